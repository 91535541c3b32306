/*
 * Loads the content that ships with the game (translations, ancestries, globals and default
 * settings) through the same loaders the game uses, and checks that it is complete. Paths are
 * relative with backslashes, so each test runs with the content folder as its working directory,
 * while logs and user files go to the sandbox. A failure here points to the data at least as much
 * as to the code.
 */
#include <vector>

#include <gtest/gtest.h>

#include "ProfileSandbox.h"
#include "core/Ancestry.h"
#include "core/AncestryFiles.h"
#include "core/ApplicationSettings.h"
#include "core/GlobalsSection.h"
#include "core/Localization.h"

namespace {

// The files the game ships are read as the game reads them, from the install root.
class ShippedContent : public testing::Test {
protected:
    ProfileSandbox sandbox;
    // Declared after the sandbox and so destroyed first: the working directory is moved back
    // before the sandbox clears its state and deletes its folder.
    ScopedWorkingDirectory inContent{VR_CONTENT_DIR};
};

TEST_F(ShippedContent, TranslationsHoldEveryKeyInBothLanguages)
{
    std::vector<size_t> sizes;
    for (const char* language : {"en_US", "de_DE"}) {
        SCOPED_TRACE(language);
        loadTranslations("loc\\translations.xml", language);
        ResourceTable<std::wstring>* table = ResourceMananger::getSingleton()->getTable<std::wstring>("Localization");
        ASSERT_NE(table, nullptr);
        sizes.push_back(table->size());
        for (const char* key : {"loading", "COULDNTCREATESERVER_PORT_IN_USE", "COULDNTCREATESERVER", "COULD_NOT_CONNECT",
                                "unnamed", "keyaction_open_empire_screen", "keyaction_ships_destroy_own_ships"}) {
            ASSERT_NE(table->get(key), nullptr) << key;
            // A leading bracket marks a key whose cell for this language is missing, as the loader
            // then stores the key in brackets.
            EXPECT_NE(table->get(key)->front(), L'[') << key;
        }
        // Without this the first language would stay in the table, since the registry refuses
        // existing keys, and each refusal would add a line to the log checked at the end.
        ResourceMananger::getSingleton()->releaseCategory("Localization", true);
    }
    // A row missing one language's text would give the two languages different key counts.
    ASSERT_EQ(sizes.size(), 2u);
    EXPECT_EQ(sizes[0], sizes[1]);
    EXPECT_TRUE(ProfileSandbox::logLines("logResources.txt").empty());
}

TEST_F(ShippedContent, OneDefaultAncestryPerRace)
{
    loadAncestries();
    ResourceTable<Ancestry>* table = ResourceMananger::getSingleton()->getTable<Ancestry>("Ancestries");
    ASSERT_NE(table, nullptr);
    int perRace[3] = {0, 0, 0};
    // The position of the walk is kept in the table, so no second walk of the same table may start
    // inside this loop.
    for (Ancestry* a = table->first(); a; a = table->next()) {
        // Has to stop the test and not just report: the race is used as an index into the three
        // counters below.
        ASSERT_TRUE(a->race >= 0 && a->race <= 2);
        EXPECT_EQ(a->isCustom, 0);
        ++perRace[a->race];
    }
    EXPECT_EQ(perRace[0], 1);
    EXPECT_EQ(perRace[1], 1);
    EXPECT_EQ(perRace[2], 1);
}

TEST_F(ShippedContent, GlobalsHoldEveryProfileDefault)
{
    ASSERT_TRUE(Globals::getSingleton()->load("data\\VardaneGlobals.xml"));
    const GlobalsSection* section = Globals::getSingleton()->getSection("userProfile", "standardValues");
    ASSERT_NE(section, nullptr);
    // Keys are spelled as the globals have them, which differs in case from the profile's own
    // fields, as in "mastervolume" and "showSubTitles". Numbers and strings are kept in separate
    // maps, so a default entered with the wrong type is missing from its map and fails here.
    for (const char* key : {"tooltipDelay", "showSubTitles", "mastervolume", "musicVolume", "soundVolume",
                            "speechVolume", "masterVolumeOff", "musicVolumeOff", "soundFxOff", "speechVolumeOff",
                            "actualEpisode", "serverPort"})
        EXPECT_EQ(section->numbers.count(key), 1u) << key;
    for (const char* key : {"race", "lastSaveGameFilename", "actualCampaign", "lastEditedCampaign",
                            "lastEditedScenario", "lastEditedFile", "lastDirectConnectIp"})
        EXPECT_EQ(section->strings.count(key), 1u) << key;
}

TEST_F(ShippedContent, DefaultSettingsNameAProfileAndBothKeyMaps)
{
    ApplicationSettings settings;
    readApplicationSettings("data\\default\\DefaultApplication.xml", settings);
    EXPECT_EQ(settings.language, "en_US");
    EXPECT_FALSE(settings.profile.empty());
    EXPECT_EQ(settings.languageFiles, (std::set<std::string>{"de_DE", "en_US"}));
    // at() throws for a missing language, which fails the test, where the index operator on a map
    // would add an empty entry.
    EXPECT_EQ(settings.keymapFiles.at("en_US"), "data\\default\\Keymap_en_US.xml");
    EXPECT_EQ(settings.keymapFiles.at("de_DE"), "data\\default\\Keymap_de_DE.xml");
}

} // namespace
