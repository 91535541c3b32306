// A ship damaged in battle, written to a savegame and read back: its hit points, its components' condition
// and what that condition drives (engines, shield) come back as they were, and the read ship writes the same.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include <tinyxml.h>

#include "core/XmlExchange.h"
#include "gamedata/UnitCommandType.h"
#include "support/BitStreamCuts.h"
#include "transport/BitStream.h"
#include "motion/ShipWorld.h"
#include "ships/ShipComponentInstance.h"
#include "ships/ShipShield.h"

namespace {

class DamagedShipRoundTrip : public ShipWorld {
protected:
    void SetUp() override
    {
        ShipWorld::SetUp();
        shieldGenerator->energy = 400;
        layout = std::make_unique<SpaceshipLayout>(layoutWith({laser, engine, engine, shieldGenerator, reactor}));
        ship = shipOf(*layout);
    }

    ShipComponentInstance& instanceOf(const ShipComponent* component, int skip = 0)
    {
        for (auto& entry : ship->instances)
            if (entry.second->getComponent() == component && skip-- == 0)
                return *entry.second;
        throw std::runtime_error("no such instance");
    }

    // A battle's work on the ship: hull hit points the file's factor (2) does not divide, an engine and the
    // shield generator worn down; then the round end's shield reset.
    void damage()
    {
        ship->hitpoints = ship->hitpointsmax - 37;
        ShipComponentInstance& worn = instanceOf(engine, 1);
        worn.hitpoints = worn.maxHitpoints / 3;
        ShipComponentInstance& generator = instanceOf(shieldGenerator);
        generator.hitpoints = generator.maxHitpoints / 2;
        ship->updateVelocities(nullptr);
        ASSERT_NE(ship->getShield(), nullptr);
        ship->getShield()->reset();
    }

    static std::string text(Spaceship& unit)
    {
        TiXmlElement element("spaceUnit");
        unit.exchange(nullptr, &element, true);
        TiXmlPrinter printer;
        element.Accept(&printer);
        return printer.Str();
    }

    static std::unique_ptr<Spaceship> read(const std::string& xml)
    {
        TiXmlDocument document;
        document.Parse(xml.c_str());
        auto unit = std::make_unique<Spaceship>();
        unit->exchange(nullptr, document.RootElement(), false);
        return unit;
    }

    std::unique_ptr<SpaceshipLayout> layout;
    std::unique_ptr<Spaceship> ship;
};

TEST_F(DamagedShipRoundTrip, KeepsItsHitPointsComponentsEnginesAndShield)
{
    damage();
    const std::string saved = text(*ship);
    auto loaded = read(saved);

    EXPECT_EQ(loaded->hitpoints, ship->hitpoints) << "the file's scaled hit points alone would lose one";
    ASSERT_EQ(loaded->instances.size(), ship->instances.size());
    for (const auto& entry : ship->instances)
        EXPECT_EQ(loaded->instances.at(entry.first)->hitpoints, entry.second->hitpoints) << "instance " << entry.first;
    EXPECT_EQ(loaded->acceleration, ship->acceleration);
    EXPECT_EQ(loaded->impulse, ship->impulse);
    EXPECT_EQ(loaded->totalThrust, ship->totalThrust);
    ASSERT_NE(loaded->getShield(), nullptr);
    EXPECT_EQ(loaded->getShield()->capacity, ship->getShield()->capacity);
    EXPECT_EQ(loaded->getShield()->energy, ship->getShield()->energy);
    EXPECT_LT(loaded->getShield()->capacity, 400) << "a worn generator holds less than a whole one";
    EXPECT_EQ(text(*loaded), saved) << "loaded and written again";
}

TEST_F(DamagedShipRoundTrip, AFileWithoutTheConditionReadsTheShipWhole)
{
    damage();
    TiXmlDocument document;
    document.Parse(text(*ship).c_str());
    TiXmlElement* root = document.RootElement();
    root->RemoveChild(root->FirstChildElement("condition"));
    TiXmlPrinter printer;
    root->Accept(&printer);
    auto loaded = read(printer.Str());

    EXPECT_EQ(loaded->hitpoints, (ship->hitpoints / 2) * 2);
    for (const auto& entry : loaded->instances)
        EXPECT_EQ(entry.second->hitpoints, entry.second->maxHitpoints) << "instance " << entry.first;
    ASSERT_NE(loaded->getShield(), nullptr);
    EXPECT_EQ(loaded->getShield()->capacity, 400);
}

// Hand-edited or broken entries: the file's own "hitpoints" win over points that disagree with them, a
// component's points stay within its maximum, and an entry naming no component is passed over.
TEST_F(DamagedShipRoundTrip, ConditionEntriesThatDisagreeOrOverflowAreBounded)
{
    damage();
    TiXmlDocument document;
    document.Parse(text(*ship).c_str());
    TiXmlElement* condition = document.RootElement()->FirstChildElement("condition");
    ASSERT_NE(condition, nullptr);
    condition->SetAttribute("hitpoints", ship->hitpointsmax - 11);  // the scaled value says max - 38
    TiXmlElement* first = condition->FirstChildElement("instance");
    ASSERT_NE(first, nullptr);
    first->SetAttribute("hitpoints", 1 << 30);
    TiXmlElement stray("instance");
    stray.SetAttribute("id", 999);
    stray.SetAttribute("hitpoints", 1);
    condition->InsertEndChild(stray);
    TiXmlPrinter printer;
    document.RootElement()->Accept(&printer);
    auto loaded = read(printer.Str());

    EXPECT_EQ(loaded->hitpoints, ship->hitpointsmax - 38);
    const int number = getXmlAttributeInt(first, "id");
    EXPECT_EQ(loaded->instances.at(number)->hitpoints, loaded->instances.at(number)->maxHitpoints);
    EXPECT_EQ(loaded->instances.count(999), 0u);
}

// A condition that does not name every component was written for another build of the layout (the mission
// tool's ships lack the hull's weapon mounts, so its numbers fall on other components): taken by number it
// would wear down the engine and the shield of a ship the file describes whole. The components read whole;
// the hull's points still come from it.
TEST_F(DamagedShipRoundTrip, AConditionForAnotherBuildOfTheLayoutLeavesTheComponentsWhole)
{
    damage();
    TiXmlDocument document;
    document.Parse(text(*ship).c_str());
    TiXmlElement* condition = document.RootElement()->FirstChildElement("condition");
    ASSERT_NE(condition, nullptr);
    TiXmlElement* last = nullptr;
    for (TiXmlElement* entry = condition->FirstChildElement("instance"); entry;
         entry = entry->NextSiblingElement("instance"))
        last = entry;
    ASSERT_NE(last, nullptr);
    condition->RemoveChild(last);
    TiXmlPrinter printer;
    document.RootElement()->Accept(&printer);
    auto loaded = read(printer.Str());

    EXPECT_EQ(loaded->hitpoints, ship->hitpoints);
    for (const auto& entry : loaded->instances)
        EXPECT_EQ(entry.second->hitpoints, entry.second->maxHitpoints) << "instance " << entry.first;
    ASSERT_NE(loaded->getShield(), nullptr);
    EXPECT_EQ(loaded->getShield()->capacity, 400);
    EXPECT_EQ(loaded->getShield()->energy, 400.0f);
}

// The stream form a client builds its copy from: the same condition, what it drives, and the commands the
// copy accepts (the orders 141 brings are checked against them).
TEST_F(DamagedShipRoundTrip, TheStreamFormKeepsTheConditionAndTheCommandsItAccepts)
{
    damage();
    BitStream stream;
    ship->writeToBitStream(stream);
    auto copy = std::make_unique<Spaceship>();
    BitStream in(stream.getData(), stream.getNumberOfBytesUsed());
    ASSERT_TRUE(copy->readFromBitStream(nullptr, in));

    EXPECT_EQ(copy->hitpoints, ship->hitpoints);
    ASSERT_EQ(copy->instances.size(), ship->instances.size());
    for (const auto& entry : ship->instances)
        EXPECT_EQ(copy->instances.at(entry.first)->hitpoints, entry.second->hitpoints) << "instance " << entry.first;
    EXPECT_EQ(copy->acceleration, ship->acceleration) << "a worn engine pushes less on the client too";
    EXPECT_EQ(copy->impulse, ship->impulse);
    ASSERT_NE(copy->getShield(), nullptr);
    EXPECT_EQ(copy->getShield()->capacity, ship->getShield()->capacity);
    EXPECT_EQ(copy->commandMask, ship->commandMask);
    for (int kind : {UNITCOMMAND_MOVE, UNITCOMMAND_ATTACK})
        EXPECT_EQ(copy->isCommandAllowed(kind), ship->isCommandAllowed(kind)) << "command " << kind;

    // Cut anywhere inside the condition: refused, never half read.
    for (size_t bits = stream.getNumberOfBitsUsed() - 1; bits + 64 > stream.getNumberOfBitsUsed(); --bits) {
        BitStream cut = firstBitsOf(stream, bits);
        auto refused = std::make_unique<Spaceship>();
        EXPECT_FALSE(refused->readFromBitStream(nullptr, cut)) << bits;
    }
}

} // namespace
