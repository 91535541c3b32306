#pragma once
// Test helpers of the planet tests: globals built from keys, the fixture appearance registry made active,
// component definitions registered under "PlanetComponents", factions with fixed passive bonuses, and a
// control copy of the random generator's next draw.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Globals.h"
#include "core/ResourceMananger.h"
#include "core/Utilities.h"
#include "core/xml/TempProfile.h"
#include "gamedata/Economy.h"
#include "gamedata/Faction.h"
#include "gamedata/PassiveBonusHolder.h"
#include "gamedata/PlanetAppearance.h"
#include "gamedata/PlanetComponentDefinition.h"
#include "gamedata/Technology.h"

// The globals replaced by the given keys ("group/section/key" -> value) while the object lives.
class PlanetGlobals {
public:
    using Keys = std::map<std::string, std::string>;

    PlanetGlobals(TempProfile& profile, const Keys& keys)
    {
        std::map<std::string, std::map<std::string, std::string>> sections;
        for (const auto& entry : keys) {
            const std::string& path = entry.first;
            const size_t last = path.rfind('/');
            sections[path.substr(0, last)][path.substr(last + 1)] = entry.second;
        }
        std::map<std::string, std::string> groups;
        for (const auto& section : sections) {
            const size_t slash = section.first.find('/');
            std::string text = "<" + section.first.substr(slash + 1) + ">";
            for (const auto& key : section.second)
                text += "<" + key.first + " value=\"" + key.second + "\"/>";
            text += "</" + section.first.substr(slash + 1) + ">";
            groups[section.first.substr(0, slash)] += text;
        }
        std::string content = "<?xml version=\"1.0\"?>\n<unused/>\n";
        for (const auto& group : groups)
            content += "<" + group.first + ">" + group.second + "</" + group.first + ">\n";
        Globals::destroySingleton();
        Globals::getSingleton()->load(profile.writeFile("globals.xml", content));
    }
    ~PlanetGlobals() { Globals::destroySingleton(); }
    PlanetGlobals(const PlanetGlobals&) = delete;
    PlanetGlobals& operator=(const PlanetGlobals&) = delete;
};

// The fixture atlas as the active registry while the object lives.
class ActiveAppearance {
public:
    explicit ActiveAppearance(const std::string& path = std::string(VR_FIXTURES_DIR) + "/planets/appearance.xml")
        : registry(readPlanetAppearanceFile(path))
    {
        PlanetAppearance::setActive(registry.get());
    }
    ~ActiveAppearance() { PlanetAppearance::setActive(nullptr); }
    ActiveAppearance(const ActiveAppearance&) = delete;
    ActiveAppearance& operator=(const ActiveAppearance&) = delete;

    PlanetAppearance* get() const { return registry.get(); }

private:
    std::unique_ptr<PlanetAppearance> registry;
};

// Definitions registered under "PlanetComponents" while the object lives; the object owns them.
class ComponentRegistry {
public:
    ~ComponentRegistry() { ResourceMananger::getSingleton()->releaseCategory("PlanetComponents", false); }

    // A definition whose unlocking technology lies in the core (-1: no technology) at the level.
    PlanetComponentDefinition* add(const std::string& id, int32_t category, int32_t core = -1, int32_t level = 1,
                                   int32_t componentType = STRUCTURE_PLANETCOMPONENT)
    {
        definitions.push_back(std::make_unique<PlanetComponentDefinition>(id, componentType));
        PlanetComponentDefinition* definition = definitions.back().get();
        definition->category = category;
        if (core != -1) {
            const auto numberId = static_cast<int32_t>(technologies.size());
            technologies.push_back(std::make_unique<Technology>(id + "/tech", numberId));
            technologies.back()->techCore = core;
            technologies.back()->level = level;
            definition->setTechnology(technologies.back().get());
        }
        ResourceMananger::getSingleton()->addResource<PlanetComponentDefinition>("PlanetComponents", id, definition);
        return definition;
    }

private:
    std::vector<std::unique_ptr<PlanetComponentDefinition>> definitions;
    std::vector<std::unique_ptr<Technology>> technologies;
};

// A faction's bonus holder with fixed totals.
class FixedBonuses : public PassiveBonusHolder {
public:
    explicit FixedBonuses(std::map<int, float> totals) : totals(std::move(totals)) {}
    float getBonus(int kind) const override
    {
        const auto found = totals.find(kind);
        return found == totals.end() ? 0.0f : found->second;
    }

private:
    std::map<int, float> totals;
};

// A faction of the race with the bonuses and an economy of the given shares; the caller adds it to game data.
inline Faction* makeFaction(GameData* gameData, int32_t id, int race, std::map<int, float> bonuses = {})
{
    auto* faction = new Faction(gameData);
    faction->id = id;
    faction->race = race;
    faction->passiveBonuses = new FixedBonuses(std::move(bonuses));
    faction->resources = new Economy(nullptr, nullptr);
    faction->resources->faction = faction;
    return faction;
}

// What the generator gives next after seeding with the seed and skipping the given number of float draws.
inline float drawAfter(uint32_t seed, int skipped)
{
    seedRandom(seed);
    for (int i = 0; i < skipped; ++i)
        randomFloat(0.0f, 1.0f);
    return randomFloat(0.0f, 1.0f);
}
