// The layouts each race is given against the research a new match grants: in a match founded as the server
// founds one (the shipped settings' starting level), every hull and component of every layout in a faction's
// store is researched — modules included —, so the server takes each back from the designer; and each race can
// still build what a skirmish starts with: the builder, the structure it builds, an armed ship and the two
// orbital stations.
#include <gtest/gtest.h>

#include "e2e/E2eMatchTest.h"

#include <memory>
#include <string>
#include <vector>

#include "core/RaceTypes.h"
#include "core/ResourceMananger.h"
#include "gamedata/UnitCommandType.h"
#include "ships/OrbitalModuleComponent.h"
#include "core/Utilities.h"
#include "e2e/support/MatchBuilder.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/ShipLayoutCategory.h"
#include "ships/ComponentPlacement.h"
#include "ships/DeepSpaceStructureComponent.h"
#include "ships/LayoutHullBinding.h"
#include "ships/ShipComponent.h"
#include "ships/ShipComponentType.h"
#include "ships/ShipHull.h"
#include "ships/SpaceshipLayout.h"

namespace {

class StartingLayoutsTest : public E2eMatchTest {};

// "<layout>: hull|component <id>" for every part of the layout (and of its modules) the faction lacks.
void collectUnresearched(const SpaceshipLayout& layout, const Faction& faction, const std::string& name,
                         std::vector<std::string>& out)
{
    const ShipHull* hull = layout.hull;
    if (!hull)
        out.push_back(name + ": no hull");
    else if (hull->getTechnology() && !faction.hasTechnology(hull->getTechnology()))
        out.push_back(name + ": hull " + hull->id);
    for (const auto& placement : layout.getComponents()) {
        const ShipComponent* component = placement ? placement->component : nullptr;
        if (!component)
            out.push_back(name + ": a placement without component");
        else if (component->getTechnology() && !faction.hasTechnology(component->getTechnology()))
            out.push_back(name + ": component " + component->id);
        // The server's own checks of a layout a player stores: a registered component that is in play.
        else if (!component->ingame)
            out.push_back(name + ": component " + component->id + " not in play");
        else if (!placement->holdsOwnComponent() &&
                 ResourceMananger::getSingleton()->getResource<ShipComponent>("ShipComponents", component->id) !=
                     component)
            out.push_back(name + ": component " + component->id + " unknown");
    }
    for (const auto& module : layout.getModules())
        if (module && module->getSubLayout())
            collectUnresearched(*module->getSubLayout(), faction, name + "/" + wideToUtf8(module->getSubLayout()->name),
                                out);
}

bool isArmedShip(const SpaceshipLayout& layout)
{
    if (layout.isStructure())
        return false;
    std::vector<ComponentPlacement*> weapons;
    layout.collectComponents(weapons, SHIP_COMPONENT_WEAPON);
    return !weapons.empty();
}

TEST_F(StartingLayoutsTest, EveryRaceBuildsItsLayoutsFromWhatItHasResearchedAtTheStart)
{
    MatchBuilder builder;
    std::unique_ptr<GameData> match = builder.factions(3).build();
    ASSERT_NE(match, nullptr) << builder.error();

    std::vector<int> races;
    for (const auto& entry : match->getFactions()) {
        ASSERT_NE(entry.second, nullptr);
        const Faction& faction = *entry.second;
        const std::string race = raceTypeToString(faction.race);
        races.push_back(faction.race);
        SCOPED_TRACE(race);

        std::vector<std::string> unresearched;
        size_t layouts = 0;
        bool armedShip = false;
        for (const auto& category : faction.layoutCategories.getCategories())
            for (const auto& entry : category.second->layouts) {
                ASSERT_NE(entry.second, nullptr);
                ++layouts;
                collectUnresearched(*entry.second, faction, race + " " + entry.first, unresearched);
                armedShip = armedShip || isArmedShip(*entry.second);
            }
        EXPECT_GT(layouts, 0u) << "the race's layouts were loaded";
        EXPECT_EQ(unresearched, std::vector<std::string>());

        // What the start needs is among them.
        EXPECT_TRUE(armedShip) << "an armed ship";
        // The player's own designs, where the computer opponents choose: a colony ship whose orbital module
        // founds the race's colony, and a warship.
        const ShipLayoutCategory* own = faction.layoutCategories.getCategories().count("_user_spaceships")
                                            ? faction.layoutCategories.getCategories().at("_user_spaceships")
                                            : nullptr;
        ASSERT_NE(own, nullptr);
        bool colonyShip = false;
        bool warship = false;
        for (const auto& entry : own->layouts) {
            std::vector<ComponentPlacement*> modules;
            entry.second->collectComponents(modules, SHIP_COMPONENT_ORBITAL);
            for (const ComponentPlacement* module : modules) {
                const auto* orbital = dynamic_cast<const OrbitalModuleComponent*>(module->component);
                colonyShip = colonyShip ||
                             (orbital && orbital->hasUnitCommand(UNITCOMMAND_COLONIZE) &&
                              orbital->planetComponentId.find("/Internal/OrbitalModule/Colony1") !=
                                  std::string::npos);
            }
            warship = warship || isArmedShip(*entry.second);
        }
        EXPECT_TRUE(colonyShip) << "a colony ship among the own designs";
        EXPECT_TRUE(warship) << "a warship among the own designs";
        const SpaceshipLayout* scv = faction.findLayoutByName(L"[scv]");
        ASSERT_NE(scv, nullptr);
        const DeepSpaceStructureComponent* outpost = scv->findDeepSpaceStructureComponent();
        ASSERT_NE(outpost, nullptr) << "the builder carries a structure";
        for (const std::wstring& station : {outpost->structureLayoutName, std::wstring(L"_Shipyard"),
                                            std::wstring(L"_RepairDock")}) {
            const SpaceshipLayout* layout = faction.findLayoutByName(station);
            ASSERT_NE(layout, nullptr) << wideToUtf8(station);
            EXPECT_TRUE(layout->isStructure()) << wideToUtf8(station);
        }
    }
    EXPECT_EQ(races.size(), 3u) << "humans, arthrox and xor";
}

} // namespace
