/*
 * Puts process-wide state into a known condition before each test and removes it afterwards.
 * Globals, the call-sign registry, the id counters, the local-faction source and the assigner are
 * shared by the whole process, so SetUp fills them and TearDown drops them again. Factions go into
 * data and ships into ships; tests create ships with ship(), hand lookup() to code that needs
 * ships by id, and check messages with countLog().
 */
#pragma once
// Test helper for fleets and groups: a temporary profile with logging, the fleet globals, the fixture
// formation templates, call-sign patterns for the local race, a client match with two factions whose
// assigner is installed, and ships (optionally shown by a recording visual) owned by the world.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/Globals.h"
#include "core/RaceTypes.h"
#include "core/ResourceMananger.h"
#include "core/xml/TempProfile.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/LocalFaction.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/SpaceshipVisualView.h"
#include "gamedata/UnitAliasRegistry.h"
#include "ships/FormationTemplates.h"
#include "ships/Spaceship.h"
#include "ships/SpaceshipFleet.h"
#include "ships/SpaceshipGroup.h"
#include "ships/UnitAliasAssigner.h"

// Does nothing for each notification, reports itself alive and hands back the unit it was built
// with, so ship code can have a visual without a scene.
class ShownShip : public SpaceshipVisualView {
public:
    explicit ShownShip(SpaceUnit* unit) : unit(unit) {}
    void setTargetPose(const UnitPose&) override {}
    void showLevelUp() override {}
    void applyWarpTemplate() override {}
    void removeWarpEffect() override {}
    void notifyInOptimalAttackRange() override {}
    bool isVisualDead() const override { return false; }
    SpaceUnit* getUnit() const override { return unit; }

private:
    SpaceUnit* unit;
};

class FleetWorld : public ::testing::Test {
protected:
    static constexpr int OWN = 0;
    static constexpr int ENEMY = 1;

    void SetUp() override
    {
        setFleetGlobals(4, 6);
        FormationTemplates::load(fixture("fleet-formations.xml"));
        // The counters are static and would carry over from the previous test; starting both at -1
        // makes the ids in a test independent of the tests run before it.
        SpaceshipGroup::setIdCounter(-1);
        SpaceshipFleet::setIdCounter(-1);
        fillCallSigns();
        addFaction(OWN);
        addFaction(ENEMY);
        LocalFaction::setSource([] { return OWN; });
        // The assigner keeps working on the fixture's own data, which is why TearDown destroys the
        // assigner before data goes away.
        UnitAliasAssigner::getSingleton()->setGameData(&data);
        UnitAliasAssigner::getSingleton()->resetCounters();
    }

    void TearDown() override
    {
        // The members of a fixture outlive TearDown, so without this line the ships would be
        // destroyed after the assigner, the registry and the globals.
        ships.clear();
        UnitAliasAssigner::destroySingleton();
        LocalFaction::setSource(nullptr);
        destroyUnitAliasRegistry();
        ResourceMananger::getSingleton()->releaseCategory("FormationTemplates", true);
        Globals::destroySingleton();
    }

    static std::string fixture(const std::string& name) { return std::string(VR_FIXTURES_DIR) + "/fleets/" + name; }

    // Replaces the whole Globals instance, so a later call discards the earlier values. The
    // numbers are written with std::to_string: 4 becomes "4.000000" in the XML.
    void setFleetGlobals(float groupsInFleet, float shipsInGroup)
    {
        const std::string text = "<basic><fleetmanagement>"
                                 "<groupsInFleet value=\"" + std::to_string(groupsInFleet) + "\"/>"
                                 "<shipsInGroup value=\"" + std::to_string(shipsInGroup) + "\"/>"
                                 "<fleetFormationDistanceFactor value=\"100\"/>"
                                 "<groupFormationDistanceFactor value=\"10\"/>"
                                 "<fleetDefaultFormationID value=\"1\"/>"
                                 "<groupDefaultFormationID value=\"2\"/>"
                                 "</fleetmanagement></basic>";
        Globals::destroySingleton();
        ASSERT_TRUE(Globals::getSingleton()->load(profile.writeFile("globals.xml", text)));
    }

    // Group members "u:unit" + number, groups "g:group" + number, single ships by relation.
    static void fillCallSigns()
    {
        UnitAliasRegistry& registry = getUnitAliasRegistry();
        registry.alphabets["numbers"] = {"numbers:0", "numbers:1", "numbers:2", "numbers:3", "numbers:4",
                                         "numbers:5", "numbers:6", "numbers:7", "numbers:8", "numbers:9"};
        auto* record = new RaceCallSigns();
        // Must be the race that addFaction gives both factions. Keys 0 and 4 get no pattern here.
        record->race = RACE_HUMANS;
        record->patterns[1] = {"g:group", "numbers"};
        record->patterns[2] = {"u:unit", "numbers"};
        record->patterns[3] = {"own:ship", "numbers"};
        record->patterns[5] = {"enemy:ship", "numbers"};
        registry.setRaceCallSigns(record);
    }

    void addFaction(int id)
    {
        auto* faction = new Faction(&data);
        faction->id = id;
        faction->race = RACE_HUMANS;
        ASSERT_TRUE(data.addFaction(faction));
    }

    // The ship is owned here and not entered in data. The pointer stays valid until TearDown even
    // when the vector grows, because only the unique_ptr moves.
    Spaceship* ship(int id, int faction = OWN, bool shown = false)
    {
        ships.push_back(std::make_unique<Spaceship>(id, SPACEUNIT_SPACESHIP, faction, 7, Ogre::Vector3::ZERO, nullptr));
        Spaceship* made = ships.back().get();
        if (shown)
            made->setVisual(new ShownShip(made));
        return made;
    }

    // A snapshot of borrowed pointers: ships made later are missing, and of two ships with the
    // same id the later one wins.
    SpaceshipGroup::ShipLookup lookup() const
    {
        SpaceshipGroup::ShipLookup table;
        for (const auto& owned : ships)
            table[owned->id] = owned.get();
        return table;
    }

    // Counts lines, not occurrences: a line that holds the text twice counts once.
    static int countLog(const std::string& part)
    {
        const std::vector<std::string> lines = TempProfile::logLines("log.txt");
        return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                              [&](const std::string& l) { return l.find(part) != std::string::npos; }));
    }

    // Declared first and so destroyed last, after data and ships.
    TempProfile profile{true};
    GameData data;
    std::vector<std::unique_ptr<Spaceship>> ships;
};
