// The small parts around the planet: the saturating truncation, the construction queue's stream form and the
// editor's filling of slots with components.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "core/StartupOptions.h"
#include "core/Utilities.h"
#include "core/xml/TempProfile.h"
#include "gamedata/ConstructionQueue.h"
#include "gamedata/GameData.h"
#include "gamedata/Planet.h"
#include "gamedata/PlanetBuildingEvent.h"
#include "gamedata/PlanetComponentOrder.h"
#include "gamedata/PlanetTypes.h"
#include "gamedata/SaturatingTruncate.h"
#include "planets/PlanetTestWorld.h"
#include "support/BitStreamCuts.h"
#include "transport/BitStream.h"

// Converting a double outside the target's range is undefined in C++, so truncateTo has to handle
// those cases before the cast. Inside the range it cuts towards zero: -7.99 becomes -7, where
// rounding down would give -8. The limits depend on the target: 3e9 fits uint32_t but is held at
// 2147483647 for int32_t.
TEST(SaturatingTruncate, NanIsZeroAndValuesClampToTheTargetRange)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(0u, truncateTo<uint32_t>(nan));
    EXPECT_EQ(0u, truncateTo<uint32_t>(-0.5));
    EXPECT_EQ(0u, truncateTo<uint32_t>(-3e9));
    EXPECT_EQ(4294967295u, truncateTo<uint32_t>(5e9));
    EXPECT_EQ(4294967295u, truncateTo<uint32_t>(inf));
    EXPECT_EQ(7u, truncateTo<uint32_t>(7.99));
    EXPECT_EQ(-7, truncateTo<int32_t>(-7.99));
    EXPECT_EQ(std::numeric_limits<int32_t>::min(), truncateTo<int32_t>(-inf));
    EXPECT_EQ(std::numeric_limits<int32_t>::max(), truncateTo<int32_t>(3e9));
    EXPECT_EQ(0, truncateTo<int32_t>(nan));
}

namespace {

class PlanetPartsTest : public ::testing::Test {
protected:
    TempProfile profile{true};
    ComponentRegistry components;
};

} // namespace

TEST_F(PlanetPartsTest, QueueStreamKeepsEntriesAndTakesOrdersFromTheSlots)
{
    PlanetComponentDefinition* mine = components.add("Humans/Mine", COMPONENT_CLASS_INDUSTRIAL, 2);
    Planet planet;
    planet.id = 10200;
    planet.addSurfaceSlot();
    planet.addSurfaceSlot();
    planet.getSlot(1)->link(0, mine->createOrder(planet.id, 1));
    ConstructionQueue& queue = planet.getConstructionQueue();
    queue.setPlanetID(planet.id);
    // appendElement returns the id of the new entry, counting from 0. Later lookups and the
    // removal use this id.
    EXPECT_EQ(0, queue.appendElement(3, planet.getSlot(1)->getOrder(), 7, 1, -1));
    // An entry without an order and with a slot the planet lacks is legal in the queue and has to
    // survive the stream.
    EXPECT_EQ(1, queue.appendElement(3, nullptr, 7, 9, 10300));
    queue.findElement(1)->paused = true;
    EXPECT_EQ(queue.findElement(0), queue.firstActiveElement());
    EXPECT_EQ(queue.findElement(1), queue.findElementByUnit(10300));

    BitStream stream;
    queue.writeToBitStream(stream);
    ConstructionQueue read(planet.id);
    // The planet is needed for reading because the orders come from its slots. The entry for slot
    // 1 must end up with the very pointer held there, not a copy.
    ASSERT_TRUE(read.readFromBitStream(stream, planet));
    ASSERT_EQ(2u, read.size());
    // The counter holds the last id given out, so it is 1 after two entries and further entries
    // won't reuse an id.
    EXPECT_EQ(1, read.getIdCounter());
    EXPECT_EQ(planet.getSlot(1)->getOrder(), read.findElement(0)->order);
    EXPECT_EQ(nullptr, read.findElement(1)->order);  // slot 9 does not exist
    EXPECT_TRUE(read.findElement(1)->paused);
    EXPECT_EQ(7, read.findElement(1)->starsystemID);
    EXPECT_EQ(10200, read.findElement(0)->planetID);

    // Tries each cut, from the empty stream to one bit short of the full one. Reading has to fail
    // each time and keep the entry that was already queued, so a partial read must not be applied.
    for (size_t bits = 0; bits < stream.getNumberOfBitsUsed(); ++bits) {
        BitStream cut = firstBitsOf(stream, bits);
        ConstructionQueue partial(planet.id);
        partial.appendElement(1, nullptr, 1, 1, 1);
        EXPECT_FALSE(partial.readFromBitStream(cut, planet));
        EXPECT_EQ(1u, partial.size());
    }
    // What remains is the entry with a null order, so the colony check has to cope with that as
    // well.
    queue.removeElement(0);
    EXPECT_EQ(nullptr, queue.findElement(0));
    EXPECT_FALSE(queue.hasColonyOrder());
}

TEST_F(PlanetPartsTest, OrdersCostTheDefinitionsProductionOutsideTheEditor)
{
    PlanetComponentDefinition* mine = components.add("Humans/Mine", COMPONENT_CLASS_INDUSTRIAL, 2);
    // The 300 stored at index 6 becomes the remaining production of an order. The 50 at index 0
    // belongs to the definition and must not show up in the order's own cost.
    mine->setCost(6, 300.0f);
    mine->setCost(0, 50.0f);
    std::unique_ptr<PlanetComponentOrder> order(mine->createOrder(10001, 2));
    EXPECT_EQ(300.0f, order->getRemainingProductionPoints());
    EXPECT_EQ(0.0f, order->getCost(0));
    EXPECT_EQ(0.0f, order->getProgress());
    StartupOptions::getSingleton()->editor = true;
    std::unique_ptr<PlanetComponentOrder> editorOrder(mine->createOrder(10001, 2));
    // The options are shared by the whole process, so the flag is cleared at once for later tests.
    // The progress is read afterwards, which shows that the editor's effect is fixed when the
    // order is created.
    StartupOptions::getSingleton()->editor = false;
    EXPECT_EQ(1.0f, editorOrder->getProgress());
}

TEST_F(PlanetPartsTest, FillingPicksComponentsOfTheRacesTreeWithinTheLevels)
{
    // Xor (race 1) build from tree 0; levels 2 to 3 only.
    components.add("Xor/Culture", COMPONENT_CLASS_CULTURE, 0, 2);
    components.add("Xor/OldCulture", COMPONENT_CLASS_CULTURE, 0, 1);
    components.add("Humans/Culture", COMPONENT_CLASS_CULTURE, 2, 2);
    components.add("Xor/Forge", COMPONENT_CLASS_INDUSTRIAL, 0, 3);
    GameData data;
    // The faction receives a pointer to data, so data is declared first and destroyed last.
    std::unique_ptr<Faction> xor_(makeFaction(&data, 1, 1));
    Planet planet;
    for (int i = 0; i < 4; ++i)
        planet.addSurfaceSlot();
    planet.addOrbitSlot();
    planet.getSlot(2)->type = SLOT_INDUSTRIAL;
    // Fixes the random choices, since the expected slot numbers below are exact.
    seedRandom(4);
    // trunc(0.5 x 5 slots) = 2 placements; auto focus takes the industrial slot first.
    planet.fillWithComponents(xor_.get(), FOCUS_AUTO, 0.5f, 2, 3);
    std::vector<std::string> placed;
    for (const auto& entry : planet.getSlots()) {
        const auto* order = dynamic_cast<const PlanetComponentOrder*>(entry.second->getOrder());
        if (!order)
            continue;
        EXPECT_TRUE(entry.second->buildingFinished);
        placed.push_back(std::to_string(entry.first) + " " + order->component->id);
    }
    // The list follows the slot numbers, not the order of placement, so the culture in slot 1
    // comes before the forge although the industrial slot was filled first.
    EXPECT_EQ((std::vector<std::string>{"1 Xor/Culture", "2 Xor/Forge"}), placed);

    Planet empty;
    // Even a full share of no slots is zero placements, and filling must not create slots.
    empty.fillWithComponents(xor_.get(), FOCUS_CULTURE, 1.0f, 2, 3);
    EXPECT_TRUE(empty.getSlots().empty());
    // No research component is registered, so there is nothing to pick and the result is null.
    EXPECT_EQ(nullptr, pickRandomPlanetComponent(COMPONENT_CLASS_RESEARCH, 9, 0, 0));
}
