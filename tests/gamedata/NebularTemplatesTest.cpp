// The nebula templates: the loader on a small file (a repeated id, a missing scaling, a broken colour, an
// element without id, a missing file) and the registry table that holds them (replace, clear with and
// without deletion, the shutdown release).
#include <gtest/gtest.h>

#include <algorithm>

#include "core/ResourceMananger.h"
#include "core/xml/TempProfile.h"
#include "gamedata/NebularData.h"
#include "gamedata/NebularTemplate.h"
#include "gamedata/NebularTemplates.h"

namespace {

// Counts the templates alive, so a test sees which the table deleted.
int alive = 0;
struct CountedTemplate : NebularTemplate {
    CountedTemplate() { ++alive; }
    ~CountedTemplate() { --alive; }
};

class NebularTemplatesTest : public ::testing::Test {
protected:
    ~NebularTemplatesTest() override { ResourceMananger::getSingleton()->releaseCategory("NebularTemplates", true); }
    ResourceTable<NebularTemplate>* table()
    {
        return ResourceMananger::getSingleton()->getTable<NebularTemplate>("NebularTemplates");
    }
    int lines(const std::string& text)
    {
        const std::vector<std::string> all = logFileLines("log.txt");
        return int(std::count_if(all.begin(), all.end(),
                                 [&](const std::string& line) { return line.find(text) != std::string::npos; }));
    }
    TempProfile profile{true};
};

TEST_F(NebularTemplatesTest, LoadKeepsTheFirstOfARepeatedIdAndReadsDefaultsWhereTheFileIsSilent)
{
    EXPECT_EQ(table(), nullptr) << "the category is made by the first registration";
    EXPECT_EQ(NebularTemplates::load("gamedata/nebulartemplate.xml"), 2);
    ASSERT_NE(table(), nullptr);
    EXPECT_EQ(table()->size(), 2u);
    const NebularTemplate* gas = table()->get("Gas");
    ASSERT_NE(gas, nullptr);
    EXPECT_EQ(gas->materialName, "Nebula/Gas") << "the first of two with one id stays";
    EXPECT_EQ(gas->type, 1);
    EXPECT_EQ(gas->colour, Ogre::ColourValue(0.5f, 0.25f, 0.75f, 0.5f));
    EXPECT_FLOAT_EQ(gas->getBillboardScaling(), 2.5f);
    const NebularTemplate* dust = table()->get("Dust");
    ASSERT_NE(dust, nullptr);
    EXPECT_EQ(dust->type, 0);
    EXPECT_FLOAT_EQ(dust->getBillboardScaling(), 1.0f);
    EXPECT_EQ(dust->colour, Ogre::ColourValue(1.0f, 0.5f, 1.0f, 1.0f)) << "what does not parse or is missing: 1";
    EXPECT_EQ(logFileLines("logResources.txt"), std::vector<std::string>{"resource 'Gas' already exists"});
    EXPECT_EQ(lines("without \"id\""), 1);

    // A nebula finds its template by name.
    NebularData nebula(1, Ogre::Vector3(100.0f), "Dust", Ogre::Vector3::ZERO);
    EXPECT_EQ(nebula.nebularTemplate, dust);
}

TEST_F(NebularTemplatesTest, AMissingFileLoadsNothingWithOneLine)
{
    EXPECT_EQ(NebularTemplates::load("gamedata/none.xml"), 0);
    EXPECT_EQ(table(), nullptr);
    EXPECT_EQ(lines("no nebula templates"), 1);
}

TEST_F(NebularTemplatesTest, ReplaceDestroysTheHeldTemplateAndClearDeletesOnlyWhenAsked)
{
    auto* first = new CountedTemplate();
    ASSERT_TRUE(NebularTemplates::add(first, "A"));
    auto* second = new CountedTemplate();
    EXPECT_FALSE(table()->replace(second, "A", false)) << "without the flag the id stays taken";
    EXPECT_EQ(alive, 2);
    EXPECT_TRUE(table()->replace(second, "A", true));
    EXPECT_EQ(alive, 1) << "the held one was destroyed";
    EXPECT_EQ(table()->get("A"), second);

    auto* third = new CountedTemplate();
    ASSERT_TRUE(NebularTemplates::add(third, "B"));
    table()->clear(false);
    EXPECT_EQ(table()->size(), 0u);
    EXPECT_EQ(table()->first(), nullptr) << "the walk starts at the end";
    EXPECT_EQ(alive, 2) << "dropped, not destroyed";
    ASSERT_TRUE(NebularTemplates::add(second, "A"));
    ASSERT_TRUE(NebularTemplates::add(third, "B"));
    table()->clear(true);
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(table()->size(), 0u);

    // The shutdown release: the table clears with deletion and the category goes.
    ASSERT_TRUE(NebularTemplates::add(new CountedTemplate(), "C"));
    ResourceMananger::getSingleton()->releaseCategory("NebularTemplates", true);
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(table(), nullptr);
}

} // namespace
