#pragma once
// Test helpers of the match persistence tests: the galaxy tests' profile and globals, a small hand-built
// match (two factions, three systems, two lanes, a planet, and one unit of every kind the savegame carries),
// a generated one, and text helpers for comparing written matches.
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <tinyxml.h>

#include "galaxy/GalaxyWorld.h"
#include "gamedata/DeepSpaceStructure.h"
#include "gamedata/Economy.h"
#include "gamedata/Faction.h"
#include "gamedata/GameCreationParameters.h"
#include "gamedata/NebularData.h"
#include "gamedata/OrbitalStructureData.h"
#include "gamedata/PassiveBonusHolder.h"
#include "gamedata/ShipWreck.h"
#include "missions/MissionManager.h"
#include "ships/FleetSpawnManager.h"
#include "ships/Spaceship.h"

class PersistenceTest : public GalaxyTest {
protected:
    ~PersistenceTest() override
    {
        FleetSpawnManager::destroySingleton();
        MissionManager::destroySingleton();
    }

    // A faction as a savegame reads it back: a holder and both economies.
    static Faction* addFaction(GameData& data, int32_t id, const std::wstring& name, int race)
    {
        auto* faction = new Faction(&data);
        faction->id = id;
        faction->teamID = id + 1;
        faction->name = name;
        faction->race = race;
        faction->passiveBonuses = new PassiveBonusHolder();
        faction->resources = new Economy(faction, nullptr);
        faction->resources_on_round_start = new Economy(faction, nullptr);
        faction->setHomeSystemId(100 + id);
        data.addFaction(faction);
        return faction;
    }

    template <class Unit>
    static Unit* place(GameData& data, Unit* unit, int32_t id, int32_t faction, int32_t system)
    {
        unit->id = id;
        unit->factionID = faction;
        unit->locationID = system;
        unit->locationType = LOCATION_STARSYSTEM;
        unit->position = Ogre::Vector3(static_cast<float>(id % 97), 0.0f, 5.0f);
        data.addSpaceUnit(unit, false);
        return unit;
    }

    // Systems 100..102, lanes 100-101 and 101-102, factions 0 and 1, a planet of faction 0 in system 100,
    // and a ship, a wreck, a nebula, a deep-space structure and an orbital structure.
    std::unique_ptr<GameData> smallMatch()
    {
        auto data = std::make_unique<GameData>("Server");
        data->setGalaxy(new GalaxyData(data.get()));
        for (int32_t id : {100, 101, 102})
            addSystem(*data, id, Ogre::Vector3(static_cast<float>(id), 0.0f, 0.0f));
        addLane(*data->getGalaxy(), 100, 101);
        addLane(*data->getGalaxy(), 101, 102);
        addFaction(*data, 0, L"Ardent", 0);
        addFaction(*data, 1, L"Brood", 1);
        addPlanet(*data->getGalaxy()->getStarsystem(100), 20000, 0);
        place(*data, new Spaceship(SPACEUNIT_SPACESHIP), 10020, 0, 100);
        place(*data, new ShipWreck(), 10005, -1, 101);
        place(*data, new NebularData(101, Ogre::Vector3(10.0f, 20.0f, 30.0f), "Nebula/None",
                                     Ogre::Vector3::ZERO), 10030, -1, 101);
        auto* structure = place(*data, new DeepSpaceStructure(), 10040, 1, 102);
        structure->progress = 0.5f;
        place(*data, new OrbitalStructureData(data.get()), 10050, 0, 100);
        data->setDiplomacyStatus(0, 1, 2);
        data->setDiplomacyRequestStatus(1, 0, 3, false);
        return data;
    }

    static std::string written(GameData& data)
    {
        TiXmlElement element("gamedata");
        data.exchange(&element, true);
        return xmlText(element);
    }

    static std::unique_ptr<GameData> readBack(const std::string& text)
    {
        TiXmlDocument document;
        document.Parse(text.c_str());
        auto data = std::make_unique<GameData>();
        data->exchange(document.RootElement(), false);
        return data;
    }

    // Empty when equal; otherwise the first differing line of each text with its number.
    static std::string firstDifference(const std::string& a, const std::string& b)
    {
        if (std::getenv("VR_DUMP_DIFFERENCE")) {
            std::ofstream("/tmp/persist-a.xml") << a;
            std::ofstream("/tmp/persist-b.xml") << b;
        }
        std::istringstream left(a);
        std::istringstream right(b);
        std::string l;
        std::string r;
        for (int line = 1;; ++line) {
            const bool moreLeft = static_cast<bool>(std::getline(left, l));
            const bool moreRight = static_cast<bool>(std::getline(right, r));
            if (!moreLeft && !moreRight)
                return std::string();
            if (!moreLeft || !moreRight || l != r)
                return "line " + std::to_string(line) + ": " + (moreLeft ? l : "<end>") + " | " +
                       (moreRight ? r : "<end>");
        }
    }

    // The text without the unit counter's value, which advances with every write by design.
    static std::string withoutCounter(std::string text)
    {
        const std::string open = "<sIDSpaceUnit>";
        const size_t start = text.find(open);
        if (start == std::string::npos)
            return text;
        const size_t end = text.find("</sIDSpaceUnit>", start);
        return text.erase(start + open.size(), end - start - open.size());
    }
};
