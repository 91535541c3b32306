// The shipped planet component file: it loads without a definition error, and the research trees link each
// buildable component to a technology of its race's tree (the basics and colonies to the tree's core).
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "core/DefinitionGroup.h"
#include "core/Globals.h"
#include "core/ResourceMananger.h"
#include "core/xml/TempProfile.h"
#include "gamedata/PlanetComponentDefinition.h"
#include "gamedata/PlanetComponentLoader.h"
#include "gamedata/Technology.h"
#include "ships/Techloader.h"

namespace {

// Runs against the real content folder instead of made-up definitions. Working directory, globals
// and resource tables are shared by the whole process, so the destructor has to undo what the
// constructor and the test load.
class DefaultContentTest : public ::testing::Test {
protected:
    DefaultContentTest()
    {
        char buffer[4096];
        // If the folder cannot be read, previous stays empty and the destructor does not try to go
        // back.
        if (getcwd(buffer, sizeof buffer))
            previous = buffer;
        // The data paths below are relative, so the change of folder must come before anything is
        // loaded.
        EXPECT_EQ(0, chdir(VR_CONTENT_DIR));
        // Globals left by an earlier test are dropped first, so that the load starts from a new
        // object.
        Globals::destroySingleton();
        Globals::getSingleton()->load("data/VardaneGlobals.xml");
    }
    ~DefaultContentTest() override
    {
        ResourceMananger* registry = ResourceMananger::getSingleton();
        registry->releaseCategory("TechnologiesNumberId", false);
        registry->releaseCategory("Technologies", true);
        registry->releaseCategory("PlanetComponentGroups", true);
        registry->releaseCategory("PlanetComponents", true);
        Globals::destroySingleton();
        if (!previous.empty() && chdir(previous.c_str()) != 0)
            ADD_FAILURE() << "could not return to " << previous;
    }

    static size_t linesWith(const std::string& text, const std::string& file)
    {
        // Counts lines, not occurrences: a line holding the text twice adds one.
        size_t count = 0;
        for (const std::string& line : TempProfile::logLines(file))
            count += line.find(text) != std::string::npos ? 1 : 0;
        return count;
    }

    // As a member it exists before the constructor's body loads anything and is destroyed only
    // after the destructor's body has released the tables.
    TempProfile profile{true};
    std::string previous;
};

TEST_F(DefaultContentTest, ComponentsLoadCleanlyAndTheTreesUnlockThemByRace)
{
    ASSERT_TRUE(loadPlanetComponents("data\\PlanetComponents.xml"));
    EXPECT_TRUE(TempProfile::logLines("log.txt").empty());
    EXPECT_TRUE(TempProfile::logLines("logResources.txt").empty());

    // The technologies come second because they are linked to the component definitions already in
    // the table.
    Techloader::load();
    EXPECT_EQ(linesWith("PlanetComponent", "logTechnology.txt"), 0u);

    // Id prefix of each race and the number of the tree core its components must belong to.
    const std::pair<std::string, int32_t> races[] = {{"Humans/", 2}, {"Xor/", 0}, {"Arthrox/", 1}};
    auto* table = ResourceMananger::getSingleton()->getTable<PlanetComponentDefinition>("PlanetComponents");
    ASSERT_NE(table, nullptr);
    int basics = 0;
    // The table itself holds the position of this walk, so nothing in the loop may start another
    // walk over it.
    for (PlanetComponentDefinition* definition = table->first(); definition; definition = table->next()) {
        SCOPED_TRACE(definition->id);
        // Ruins are not researched, so they must have no technology and skip the remaining checks.
        if (definition->componentType == STRUCTURE_XENORUIN) {
            EXPECT_EQ(definition->getTechnology(), nullptr);
            continue;
        }
        const Technology* technology = definition->getTechnology();
        ASSERT_NE(technology, nullptr);
        for (const auto& race : races) {
            // True only if the id starts with the prefix. An id with none of the three prefixes
            // still needs a technology, but its core is not checked.
            if (definition->id.rfind(race.first, 0) == 0) {
                EXPECT_EQ(technology->techCore, race.second);
            }
        }
        // The first generation of each basic building; later generations are researched.
        const bool startsAvailable = definition->generation == 1 &&
                                     definition->componentType == STRUCTURE_PLANETCOMPONENT &&
                                     (definition->category <= COMPONENT_CLASS_CULTURE ||
                                      definition->specialComponentType == STRUCTURE_COLONY) &&
                                     definition->specialComponentType != STRUCTURE_PLANETARYSHIELD;
        // Colonies count whatever their category, and planetary shields are left out even where
        // their category would let them in.
        if (startsAvailable) {
            ++basics;
            EXPECT_EQ(technology->level, 0);
        }
    }
    // The fixed total keeps the level check from passing merely because the condition matched too
    // few definitions.
    EXPECT_EQ(basics, 15);
    for (int level = 1; level <= 3; ++level)
        EXPECT_NE(ResourceMananger::getSingleton()->getResource<PlanetComponentDefinition>(
                      "PlanetComponents", "General/Internal/XenoRuin" + std::to_string(level)),
                  nullptr);
    for (const char* colony : {"Humans/Internal/OrbitalModule/Colony1", "Xor/Internal/OrbitalModule/Colony1",
                               "Arthrox/Internal/OrbitalModule/Colony1"}) {
        auto* definition =
            ResourceMananger::getSingleton()->getResource<PlanetComponentDefinition>("PlanetComponents", colony);
        ASSERT_NE(definition, nullptr) << colony;
        EXPECT_EQ(definition->specialComponentType, STRUCTURE_COLONY);
        EXPECT_GT(definition->onetime.get(11), 0.0f);
    }
}

} // namespace
