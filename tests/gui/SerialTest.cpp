/*
 * Builds one panel before any test runs, notes its two serial numbers, and later checks them
 * against the expected starts of 0 and 1.
 */
#include <gtest/gtest.h>

#include "gui/GuiAnimator.h"
#include "gui/GuiManager.h"
#include "gui/Panel.h"

namespace {
int firstElementSerial = -1;
int firstContainerSerial = -1;

// Runs before any test builds an element, so it sees both counters at their start.
struct FirstElement : ::testing::Environment {
    void SetUp() override
    {
        // The probe panel gets a manager of its own, taken down again before the tests start.
        GuiManager::replaceSingleton(new GuiManager());
        {
            Panel first("first", "first");
            firstElementSerial = first.getSerialNumber();
            firstContainerSerial = first.getSerial();
        }
        GuiManager::destroySingleton();
        GuiAnimator::destroySingleton();
    }
};
::testing::Environment* const environment = ::testing::AddGlobalTestEnvironment(new FirstElement());
}  // namespace

TEST(SerialTest, ElementsCountFromZeroContainersFromOne)
{
    EXPECT_EQ(firstElementSerial, 0);
    EXPECT_EQ(firstContainerSerial, 1);
    VardaneContainer plain;
    Panel next("n", "n");
    // Plain containers and panels draw from the same container counter.
    EXPECT_EQ(next.getSerial(), plain.getSerial() + 1);
}
