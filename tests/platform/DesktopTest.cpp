/*
 * Checks which source decides the desktop rectangle: an injected one wins over the installed
 * query, and with neither the size is 0. Both settings outlive a test, so the query is cleared at
 * the start and end.
 */
#include "platform/Desktop.h"

#include <gtest/gtest.h>

namespace {
DesktopRect fakeDisplay()
{
    return DesktopRect{2560, 1440};
}
}

TEST(Desktop, InjectionWinsOverTheQueryUntilCleared)
{
    setDesktopQuery(nullptr);
    EXPECT_EQ(getDesktopRect().right, 0) << "no display query installed";
    EXPECT_EQ(getDesktopRect().bottom, 0);

    setDesktopQuery(&fakeDisplay);
    EXPECT_EQ(getDesktopRect().right, 2560);

    DesktopRect narrow{800, 600};
    setDesktopRectForTest(&narrow);
    narrow.right = 1; // the rectangle was copied
    EXPECT_EQ(getDesktopRect().right, 800);
    EXPECT_EQ(getDesktopRect().bottom, 600);

    setDesktopRectForTest(nullptr);
    EXPECT_EQ(getDesktopRect().right, 2560);
    EXPECT_EQ(getDesktopRect().bottom, 1440);
    setDesktopQuery(nullptr);
}
