/*
 * Drives the editor's menus and panels by command names, as a user would, and checks what follows:
 * files on disk, visible panels, log lines, quits and scene changes. One table runs through the
 * save request, where an answer may lead to a save, a quit or the galaxy settings. Further tests
 * cover the lists of the load and save panels, the rules for paths and names, the title and the
 * creation of a galaxy. State that commands leave in the editor, the panels, the host's profile
 * and the data folder carries over to the next command, so the order of steps within a test
 * matters.
 */
#include "editor/EditorWorld.h"

#include "core/SceneType.h"
#include "editor/EditorGalaxyPaths.h"
#include "gui/Button.h"

namespace {
// One run of the table: the starting state, the commands and the state expected at the end.
struct RequestCase {
    const char* what;
    bool galaxyOpen;
    std::string currentFile;
    // Run in order. A "type:" step fills the save panel's fields, parted by bars; in
    // "type:||fresh" the first two stay empty and the third is the file name, which leads to
    // data/galaxies/fresh.xml.
    std::vector<std::string> steps;
    int quits;
    // Null is a strict check: the folder data/galaxies must not exist at all.
    const char* savedFile;  // relative path that must exist afterwards, or null for none
    // Null means that nothing is checked here, not that all panels must be closed.
    const char* panelShown; // a panel open at the end, or null
    bool settingsShown;
};
} // namespace

TEST_F(EditorTest, SaveRequestAndWhatFollowsASave)
{
    const std::vector<RequestCase> cases = {
        {"quit without galaxy quits at once", false, "", {"cmd_quit_editor"}, 1, nullptr, nullptr, false},
        {"quit asks, no quits", true, "", {"cmd_quit_editor", "saverequest_no"}, 1, nullptr, nullptr, false},
        {"new with names saves, then settings", true, "named", {"menu_new", "saverequest_yes"}, 0,
         "data/galaxies/named.xml", nullptr, true},
        {"new without names goes through the save panel", true, "",
         {"menu_new", "saverequest_yes", "type:||fresh", "save_yes"}, 0, "data/galaxies/fresh.xml", nullptr, true},
        {"cancelled quit, then save as does not quit", true, "",
         {"cmd_quit_editor", "saverequest_cancel", "menu_save_as", "type:||kept", "save_yes"}, 0,
         "data/galaxies/kept.xml", nullptr, false},
        {"cancelled new, then save as shows no settings", true, "",
         {"menu_new", "saverequest_no", "galaxySettingsCancel", "menu_save_as", "type:||other", "save_yes"}, 0,
         "data/galaxies/other.xml", nullptr, false},
        // A save without names writes nothing: the panel stays and a pending quit waits.
        {"empty names keep the panel and do not quit", true, "",
         {"cmd_quit_editor", "saverequest_yes", "type:||", "save_yes"}, 0, nullptr, "Editor/SaveGamePanel", false},
        {"refused name keeps the panel and does not quit", true, "",
         {"cmd_quit_editor", "saverequest_yes", "type:||../evil", "save_yes"}, 0, nullptr, "Editor/SaveGamePanel",
         false},
        {"plain save with names saves without panel", true, "plain", {"menu_save"}, 0, "data/galaxies/plain.xml",
         nullptr, false},
        {"plain save without names opens the panel", true, "", {"menu_save"}, 0, nullptr, "Editor/SaveGamePanel",
         false},
    };
    for (const RequestCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one editor, so each must first undo the last: close the galaxy, drop
        // what waits for an answer, hide the panels, delete the files and zero the quit count. A
        // file left over would satisfy the next case's check without any save.
        editor->closeGalaxy();
        run({"save_cancel", "galaxySettingsCancel"});
        editor->mGalaxyOpen = false;
        for (const char* panel : {"Editor/SaveGamePanel", "Editor/GalaxySettings", "Editor/SaveRequestPanel"})
            gui->getElement(panel)->setVisible(false, true);
        std::filesystem::remove_all(root / "data");
        host.quits = 0;
        if (c.galaxyOpen)
            openSmallGalaxy();
        // The names are set after the galaxy was opened, so the case starts with exactly its own.
        // Whether a file name is present decides if a save runs at once or goes through the panel.
        editor->mCurrentCampaign.clear();
        editor->mCurrentScenario.clear();
        editor->mCurrentFile = c.currentFile;
        run(c.steps);
        EXPECT_EQ(host.quits, c.quits);
        if (c.savedFile)
            EXPECT_TRUE(std::filesystem::exists(c.savedFile));
        else
            EXPECT_FALSE(std::filesystem::exists(root / "data" / "galaxies"));
        if (c.panelShown)
            EXPECT_TRUE(shown(c.panelShown));
        EXPECT_EQ(shown("Editor/GalaxySettings"), c.settingsShown);
    }
    // The log is read after the loop; these two lines belong to the cases with empty names and
    // with the refused name.
    EXPECT_TRUE(logHas("The galaxy was not saved: no scenario and no file name"));
    EXPECT_TRUE(logHas("Editor: refused galaxy name '../evil'"));
}

TEST_F(EditorTest, FailedSaveKeepsTheNamesAndTitle)
{
    openSmallGalaxy();
    // A name that differs from the empty one typed next, so the check shows that a failed save
    // does not take over the panel's fields.
    editor->mCurrentScenario = "before";
    run({"menu_save_as", "type:||", "save_yes"});
    EXPECT_EQ(editor->mCurrentScenario, "before");
    EXPECT_TRUE(shown("Editor/SaveGamePanel"));
    // A folder where the ships file must go: that write fails and is reported.
    touch("data/galaxies/spaceships", "not a folder");
    // The panel is still open from the failed save, so typing can go on without another menu
    // command. The name itself is fine this time; the write fails because "spaceships" is a plain
    // file and cannot hold blocked.xml.
    run({"type:||blocked", "save_yes"});
    EXPECT_TRUE(shown("Editor/SaveGamePanel"));
    EXPECT_EQ(editor->mCurrentFile, "");
    EXPECT_TRUE(logHas("The galaxy was not saved: could not write data\\galaxies\\spaceships\\blocked.xml"));
}

TEST_F(EditorTest, LoadPanelListsFoldersAndTakesFirstEntries)
{
    // scen1 holds a galaxy of its own name and another that sorts before it, while scen2 holds
    // none of its own name. The picks below depend on this difference.
    touch("data/missions/campA/scen1/galaxies/scen1.xml");
    touch("data/missions/campA/scen1/galaxies/other.xml");
    touch("data/missions/campA/scen2/galaxies/x.xml");
    touch("data/missions/single_missions/solo/galaxies/solo.xml");
    // Begins like the folder of the single missions but must be listed as a campaign, so that
    // folder has to be left out by its whole name and not by a prefix.
    std::filesystem::create_directories("data/missions/single_missionsX");
    std::filesystem::create_directories("data/missions/.hidden");
    std::filesystem::create_directories("data/missions/bad:name");
    touch("data/galaxies/alpha.xml");
    touch("data/galaxies/beta.xml");

    run({"menu_open"});
    EXPECT_TRUE(shown("Editor/LoadGameDataPanel"));
    const std::string campaigns = "Editor/LoadGameDataPanel/CampaignName/ComboBox";
    const std::string scenarios = "Editor/LoadGameDataPanel/ScenarioName/ComboBox";
    const std::string files = "Editor/LoadGameDataPanel/FileName/ComboBox";
    // Neither the hidden folder nor the one with a colon is listed, and single_missions is missing
    // too: its scenario "solo" appears below under no_campaign.
    EXPECT_EQ(rows(campaigns), (std::vector<std::string>{"no_campaign", "campA", "single_missionsX"}));
    EXPECT_EQ(selected(campaigns), "no_campaign");
    EXPECT_EQ(rows(scenarios), (std::vector<std::string>{"no_scenario", "solo"}));
    EXPECT_EQ(selected(scenarios), "no_scenario");
    EXPECT_EQ(rows(files), (std::vector<std::string>{"alpha", "beta"}));
    EXPECT_EQ(selected(files), "alpha");

    pick(campaigns, "campA", "CampaignNameSelected");
    EXPECT_EQ(host.profile.lastEditedCampaign, "campA");
    EXPECT_EQ(rows(scenarios), (std::vector<std::string>{"scen1", "scen2"}));
    EXPECT_EQ(editor->mSelectedScenario, "scen1");
    // Picking a campaign takes the first entry of each list below it: "scen1", and then "other",
    // which sorts before "scen1".
    EXPECT_EQ(selected(files), "other");

    pick(scenarios, "scen1", "ScenarioNameSelected");
    EXPECT_EQ(host.profile.lastEditedScenario, "scen1");
    // Picking a scenario by hand prefers the file with the scenario's name, so the selection moves
    // from "other" to "scen1".
    EXPECT_EQ(selected(files), "scen1");
    pick(scenarios, "scen2", "ScenarioNameSelected");
    EXPECT_EQ(selected(files), "<none>");
    EXPECT_EQ(editor->mSelectedFile, "scen2");

    // The profile's names preselect; a name that could not be a path part counts as none.
    host.profile.lastEditedCampaign = "campA";
    host.profile.lastEditedScenario = "scen1";
    host.profile.lastEditedFile = "other";
    // The profile names take effect when the panel opens, so it is closed and opened again after
    // each change.
    run({"load_cancel", "menu_open"});
    EXPECT_EQ(selected(campaigns), "campA");
    EXPECT_EQ(selected(scenarios), "scen1");
    EXPECT_EQ(selected(files), "other");
    host.profile.lastEditedCampaign = "../campA";
    host.profile.lastEditedScenario = "";
    host.profile.lastEditedFile = "";
    run({"load_cancel", "menu_open"});
    EXPECT_EQ(selected(campaigns), "no_campaign");
    EXPECT_EQ(editor->mSelectedCampaign, "");
}

// Unlike the load panel, this one must not preselect an existing file, or a quick confirmation
// would overwrite it. A name reaches the text box only through a pick.
TEST_F(EditorTest, SavePanelTakesNoFirstEntries)
{
    touch("data/galaxies/alpha.xml");
    touch("data/missions/single_missions/solo/galaxies/solo.xml");
    openSmallGalaxy();
    run({"menu_save_as"});
    EXPECT_EQ(rows("Editor/SaveGamePanel/ScenarioName/ComboBox"), (std::vector<std::string>{"no_scenario", "solo"}));
    EXPECT_EQ(rows("Editor/SaveGamePanel/SaveGameName/ComboBox"), (std::vector<std::string>{"alpha"}));
    EXPECT_EQ(selected("Editor/SaveGamePanel/SaveGameName/ComboBox"), "<none>");
    EXPECT_EQ(gui->getTextBox("Editor/SaveGamePanel/SaveGameName/TB")->getText(), L"");
    pick("Editor/SaveGamePanel/SaveGameName/ComboBox", "alpha", "cmd_SaveGame_SaveGameNameSelected");
    EXPECT_EQ(gui->getTextBox("Editor/SaveGamePanel/SaveGameName/TB")->getText(), L"alpha");
    pick("Editor/SaveGamePanel/ScenarioName/ComboBox", "solo", "cmd_SaveGame_ScenarioNameSelected");
    EXPECT_EQ(gui->getTextBox("Editor/SaveGamePanel/ScenarioName/TB")->getText(), L"solo");
    // Picking the scenario also refills the file list: "alpha" from the plain galaxies gives way
    // to "solo" from the scenario's folder.
    EXPECT_EQ(rows("Editor/SaveGamePanel/SaveGameName/ComboBox"), (std::vector<std::string>{"solo"}));
}

TEST_F(EditorTest, PathsByCampaignScenarioAndFile)
{
    struct Row {
        const char *campaign, *scenario, *file, *galaxy, *ships, *folder;
    };
    // The scenario decides the layout. Without one, files go to the plain galaxies even if a
    // campaign is given, and each galaxy has a ships file of its own name; with one, the ships
    // file is a single spaceships.xml beside the galaxies folder. The folder function does use a
    // campaign without scenario, which gives the doubled backslash. Neither scenario nor file
    // gives empty paths.
    const Row table[] = {
        {"", "", "g", "data\\galaxies\\g.xml", "data\\galaxies\\spaceships\\g.xml", "data\\galaxies\\"},
        {"camp", "", "g", "data\\galaxies\\g.xml", "data\\galaxies\\spaceships\\g.xml",
         "data\\missions\\camp\\\\galaxies\\"},
        {"", "solo", "g", "data\\missions\\single_missions\\solo\\galaxies\\g.xml",
         "data\\missions\\single_missions\\solo\\spaceships.xml", "data\\missions\\single_missions\\solo\\galaxies\\"},
        {"camp", "s", "", "data\\missions\\camp\\s\\galaxies\\.xml", "data\\missions\\camp\\s\\spaceships.xml",
         "data\\missions\\camp\\s\\galaxies\\"},
        {"camp", "", "", "", "", "data\\missions\\camp\\\\galaxies\\"},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(std::string(row.campaign) + "/" + row.scenario + "/" + row.file);
        EXPECT_EQ(EditorGalaxyPaths::galaxyFile(row.campaign, row.scenario, row.file), row.galaxy);
        EXPECT_EQ(EditorGalaxyPaths::shipsFile(row.campaign, row.scenario, row.file), row.ships);
        EXPECT_EQ(EditorGalaxyPaths::galaxyFolder(row.campaign, row.scenario), row.folder);
    }
}

TEST_F(EditorTest, NamesThatCannotBePathPartsAreRefused)
{
    // Two dots are refused anywhere in a name, as in "x..y", and not just as a whole name. The 65
    // characters are one more than the longest accepted name below.
    for (const std::string& name : std::vector<std::string>{"/abs", "a\\b", "a/b", "c:", "..", "x..y", std::string("tab\tname"),
                                    std::string(65, 'n')})
        EXPECT_FALSE(EditorGalaxyPaths::isSafeName(name)) << name;
    // The empty name passes because it stands for "none"; callers that need a name must check for
    // that themselves.
    for (const std::string& name : std::vector<std::string>{"", "galaxy one", std::string(64, 'n'), "Zwölf"})
        EXPECT_TRUE(EditorGalaxyPaths::isSafeName(name)) << name;

    openSmallGalaxy();
    std::string reason;
    EXPECT_FALSE(editor->saveGameData("", "..", "x", &reason));
    // The refusal has to come before any folder is created, so not even data may exist.
    EXPECT_FALSE(std::filesystem::exists(root / "data"));
    editor->loadGameData("", "", "../../etc/passwd");
    // The name is checked before the open galaxy is closed. A load that passes this check but
    // finds no file does close it.
    EXPECT_NE(editor->getGameData(), nullptr) << "a refused load closes nothing";
    EXPECT_TRUE(logHas("Editor: refused galaxy name '../../etc/passwd'"));
}

TEST_F(EditorTest, TitleShowsCampaignAndScenario)
{
    openSmallGalaxy();
    ASSERT_TRUE(editor->saveGameData("camp", "scen", "g"));
    // Both names are joined by a comma and a space; with an empty campaign the separator must go
    // as well, as the next save shows.
    EXPECT_EQ(title(), "camp, scen");
    ASSERT_TRUE(editor->saveGameData("", "solo", "g"));
    EXPECT_EQ(title(), "solo");
    ASSERT_TRUE(editor->saveGameData("", "", "g"));
    EXPECT_EQ(title(), "");
    EXPECT_EQ(host.profile.lastEditedFile, "g");
}

TEST_F(EditorTest, GalaxySettingsWriteWhatTheyShow)
{
    // A reference into the editor's parameters, so each check after a pick sees the new value
    // without fetching it again.
    const GalaxyCreationParameters& galaxy = editor->mGameCreationParameters.galaxyCreationParameters;
    EXPECT_EQ(galaxy.type, 1);
    EXPECT_EQ(galaxy.size, 2);
    EXPECT_FLOAT_EQ(galaxy.eccentricity, 0.3f);
    EXPECT_EQ(galaxy.arms, 3);
    EXPECT_FALSE(editor->mGameCreationParameters.multiplayer);
    EXPECT_EQ(selected("GalaxySettings/GalaxyType/ComboBox"), "[spiral]");
    pick("GalaxySettings/Eccentricity/ComboBox", "[e7]", "eccentricity");
    // Compared exactly, unlike the default above: the row "[e7]" must give the very float that 7
    // times 0.1f gives.
    EXPECT_EQ(galaxy.eccentricity, 7.0f * 0.1f);
    pick("GalaxySettings/SystemSize/ComboBox", "[big]", "systemSize");
    EXPECT_EQ(galaxy.size, 3);
    pick("GalaxySettings/GalaxyType/ComboBox", "[disc]", "galaxyType");
    EXPECT_EQ(galaxy.type, 2);
}

TEST_F(EditorTest, NewGalaxyOpensTheMapAndTheToggles)
{
    pick("GalaxySettings/SystemSize/ComboBox", "[tiny]", "systemSize");
    // Checked before a galaxy exists, so the enabled state further down must be the result of
    // opening one.
    EXPECT_FALSE(gui->getButton("Editor/Toggles/Starsystems")->isEnabled());
    run({"menu_new"});
    EXPECT_TRUE(shown("Editor/GalaxySettings"));
    run({"galaxySettingsOK"});
    ASSERT_NE(editor->getGameData(), nullptr);
    EXPECT_FALSE(editor->getGameData()->getGalaxy()->getStarsystems().empty());
    EXPECT_TRUE(editor->mGalaxyOpen);
    EXPECT_EQ(host.scenes.views, (std::vector<int>{GALAXY_MAP}));
    EXPECT_TRUE(gui->getButton("Editor/Toggles/Starsystems")->isEnabled());
    // An open galaxy does not enable all toggles: on the galaxy map the one for star systems works
    // while the one for planets stays off.
    EXPECT_FALSE(gui->getButton("Editor/Toggles/Planets")->isEnabled());
    EXPECT_TRUE(gui->getButton("Editor/Buttons/Properties")->isEnabled());
    // The second galaxy closes the first: the map, then the idle view, then the new map.
    run({"menu_new"});
    // With a galaxy open, menu_new first asks about saving; the settings follow only after the
    // answer, so saverequest_no has to come before galaxySettingsOK.
    EXPECT_TRUE(shown("Editor/SaveRequestPanel"));
    run({"saverequest_no", "galaxySettingsOK"});
    EXPECT_EQ(host.scenes.views, (std::vector<int>{GALAXY_MAP, GALAXY_MAP, IDLE, GALAXY_MAP}));
}
