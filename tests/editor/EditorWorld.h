/*
 * Tests drive a real Editor through command events instead of mouse input, and read the outcome
 * back from its GUI elements, from the host's records and from files on disk. The Editor calls out
 * through ScreenHost, and EditorHost answers with the galaxy that same Editor holds, so an edit
 * and a save work on one GameData. SetUp must load the GUI before it changes to the temporary
 * tree, because both steps use relative paths. After that, touch and readFile resolve inside the
 * tree. TearDown closes the galaxy while the host and the GUI still exist, and only then takes
 * them away.
 */
#pragma once
// The editor screen on its shipped GUI files without a window: content/ as working folder while the GUI
// loads, then a fixture tree of mission and galaxy folders in a temporary folder as working folder; a fake
// host that records quits, profile writes and scene requests and writes the galaxy where the game does; and a
// small hand-built galaxy (two factions, three systems, a placed ship, a fleet spawner of faction 0 with a
// spawner category).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/MessageReceiver.h"
#include "core/PlayerProfile.h"
#include "core/ValueMessage.h"
#include "editor/Editor.h"
#include "gamedata/FleetSpawnObject.h"
#include "gamedata/SaveGameFile.h"
#include "gamedata/ShipLayoutCategory.h"
#include "gui/ActionEvent.h"
#include "gui/ComboBox.h"
#include "gui/GuiControl.h"
#include "gui/List.h"
#include "gui/ListRow.h"
#include "gui/Panel.h"
#include "gui/TextArea.h"
#include "gui/TextBox.h"
#include "persistence/PersistenceWorld.h"
#include "screens/ScreenHost.h"
#include "ships/SpaceshipLayout.h"
#include "support/ShippedGui.h"

struct SceneRequests : MessageReceiver {
    bool handleMessage(GameMessage& message) override
    {
        // The cast gives null for other message types, so only ValueMessages leave a record, and
        // only their first value is kept.
        if (auto* value = dynamic_cast<ValueMessage*>(&message))
            views.push_back(value->value1);
        return false;
    }
    std::vector<int> views;
};

struct EditorHost : ScreenHost {
    bool createServer(const std::string&, bool, uint16_t, bool, const std::string&, const std::string&,
                      const std::string&) override
    {
        return false;
    }
    void destroyServer() override {}
    void loadGame(const std::string&) override {}
    void quit() override { ++quits; }
    // The method is const but must hand out a mutable profile; the cast lets changes land in the
    // member that a test then inspects.
    PlayerProfile* getPlayerProfile() const override { return const_cast<PlayerProfile*>(&profile); }
    void saveUserProfile() override { ++profileSaves; }
    void changeScene(const ValueMessage&) override {}
    MessageReceiver* getSceneRequestReceiver() override { return &scenes; }
    Scene* getCurrentScene() const override { return currentScene; }
    // As the application answers in editor mode: both copies are the edited galaxy.
    GameData* getServerGameData() const override { return editedData(); }
    GameData* getClientGameData() const override { return editedData(); }
    // Looked up anew at each call, so a galaxy opened or closed meanwhile is seen at once; null
    // without an Editor screen.
    static GameData* editedData() { return Editor::findScreen() ? Editor::findScreen()->getGameData() : nullptr; }
    // The view controller's input taken away (false) and given back (true), in order.
    void setControllerListeners(bool attached) override { controllerListeners.push_back(attached); }
    // The result of the write goes back unchanged, so a save that fails here reaches the editor as
    // false.
    bool writeEditorSavegame(const std::string& path) override
    {
        SaveGameRequest request;
        request.gameData = editedData();
        request.name = path;
        return writeSaveGameAt(request);
    }

    PlayerProfile profile;
    SceneRequests scenes;
    // Null stands for no scene on screen until a test sets one.
    Scene* currentScene = nullptr;
    std::vector<bool> controllerListeners;
    int quits = 0;
    int profileSaves = 0;
};

// The host is a member and so outlives TearDown, which unhooks it from ScreenHost before the
// fixture is destroyed.
class EditorTest : public PersistenceTest {
protected:
    void SetUp() override
    {
        StartupOptions::getSingleton()->editor = true;
        // Saved before the first change of folder; TearDown returns here so that the next test
        // does not start inside this test's tree.
        previousFolder = std::filesystem::current_path();
        std::filesystem::current_path(VR_CONTENT_DIR);
        // With no window to ask, the same 1280 by 720 is given to both holders of the screen size.
        ScreenSize::getSingleton()->width = 1280;
        ScreenSize::getSingleton()->height = 720;
        setGuiRenderWindowSize(1280, 720);
        GuiAnimator::replaceSingleton(new GuiAnimator());
        GuiLoader::guiScale = 1.0f;
        gui = new GuiManager();
        GuiManager::replaceSingleton(gui);
        // A failed load leaves SetUp at once with editor still null; GoogleTest runs TearDown even
        // then.
        for (const char* file : {"gui\\Gui_InitOverlay.xml", "gui\\Gui_Editor.xml"})
            ASSERT_TRUE(gui->loadGuiFile(file)) << file;
        ScreenManager::getSingleton()->setGuiManager(gui);
        // Set before the Editor is built, so calls it makes during construction and init() already
        // reach the fake.
        ScreenHost::set(&host);
        editor = new Editor(gui, gui->getOverlay("Editor"));
        editor->init();
        root = std::filesystem::path(profile.path()) / "tree";
        std::filesystem::create_directories(root);
        std::filesystem::current_path(root);
    }

    void TearDown() override
    {
        // Null when SetUp stopped early. Otherwise the galaxy is closed first, while host and GUI
        // can still answer the editor.
        if (editor)
            editor->closeGalaxy();
        std::filesystem::current_path(previousFolder);
        ScreenHost::set(nullptr);
        shippedgui::release();
        // The counter is static and would carry over into later tests.
        FleetSpawnObject::resetIdCounter();
    }

    // Commands as the overlay's elements fire them; "type:c|s|f" fills the save panel's three boxes.
    void run(const std::vector<std::string>& steps)
    {
        for (const std::string& step : steps) {
            // rfind with position 0 can match only at the start, so this is a prefix test.
            if (step.rfind("type:", 0) == 0) {
                std::vector<std::string> parts;
                std::stringstream rest(step.substr(5));
                std::string part;
                // "type:Camp|Mission" gives two parts, and the resize below adds an empty third,
                // so SaveGameName is cleared rather than left as it was. Parts past the third are
                // dropped.
                while (std::getline(rest, part, '|'))
                    parts.push_back(part);
                parts.resize(3);
                typeInto("Editor/SaveGamePanel/CampaignName/TB", parts[0]);
                typeInto("Editor/SaveGamePanel/ScenarioName/TB", parts[1]);
                typeInto("Editor/SaveGamePanel/SaveGameName/TB", parts[2]);
                continue;
            }
            ActionEvent event(step, -1, nullptr, std::string(), std::wstring());
            editor->handleCommand(event);
        }
    }

    void typeInto(const std::string& box, const std::string& text)
    {
        TextBox* element = gui->getTextBox(box);
        // A failed assertion leaves only this helper; the calling test runs on with the failure
        // recorded.
        ASSERT_NE(element, nullptr) << box;
        element->setTextWide(utf8ToWide(text));
    }

    // A row picked in the combo box, then its command as the box fires it.
    void pick(const std::string& box, const std::string& row, const std::string& command)
    {
        ComboBox* combo = gui->getComboBox(box);
        ASSERT_NE(combo, nullptr) << box;
        // Selected before the command is sent, so a handler that reads the box finds the new row.
        combo->selectItem(row);
        ActionEvent event(command, -1, combo, row, std::wstring());
        editor->handleCommand(event);
    }

    // Gives the row ids in list order. A missing box gives the same empty result as a box without
    // rows.
    std::vector<std::string> rows(const std::string& box) const
    {
        std::vector<std::string> names;
        ComboBox* combo = gui->getComboBox(box);
        if (combo && combo->getList())
            for (Panel* row : combo->getList()->getRows())
                names.push_back(row->getId());
        return names;
    }

    // Asks the editor's own comboSelection, so the test sees the row the editor would act on.
    std::string selected(const std::string& box) const
    {
        ComboBox* combo = gui->getComboBox(box);
        ListRow* row = editor->comboSelection(combo);
        return row ? row->getId() : "<none>";
    }

    // A missing element counts as not shown.
    bool shown(const std::string& id) const
    {
        Panel* panel = gui->getElement(id);
        return panel && panel->isVisible();
    }

    std::string title() const
    {
        TextArea* area = gui->getTextArea("Editor/GalaxyName");
        // The marker text keeps a missing title area apart from an empty title.
        return area ? wideToUtf8(area->getSourceText()) : "<missing>";
    }

    // Creates the parent folders and overwrites an existing file. The path needs a folder part,
    // since the parent of a bare file name is empty.
    static void touch(const std::string& relative, const std::string& text = "<savegame/>")
    {
        std::filesystem::path path(relative);
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

    // A file that cannot be opened reads as an empty string, just like an empty file.
    static std::string readFile(const std::string& relative)
    {
        std::ifstream in(relative);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The hand-built galaxy, opened in the editor as a loaded one would be.
    void openSmallGalaxy()
    {
        std::unique_ptr<GameData> match = smallMatch();
        FleetSpawnObject::resetIdCounter();
        for (int32_t id : {1, 2}) {
            auto* spawner = new FleetSpawnObject(id, 0);
            spawner->starsystemID = 101;
            // The spawner holds the bare name "wave", while the faction keeps the category as
            // "spawner_wave"; the two differ by that prefix.
            spawner->layoutCategoryName = "wave";
            match->getGalaxy()->getStarsystem(101)->addFleetSpawnObject(spawner);
        }
        ShipLayoutCategory* category = match->getFaction(0)->layoutCategories.addCategory("spawner_wave");
        // The key is the layout's own id, 501, written as text.
        category->putLayout("501", new SpaceshipLayout(L"Raider", 501, nullptr), false);
        // release() ends the unique_ptr's ownership, so from here the galaxy's life is up to the
        // editor and the closeGalaxy() in TearDown.
        editor->mGameData = match.release();
        editor->mGalaxyOpen = true;
    }

    std::filesystem::path previousFolder;
    std::filesystem::path root;
    EditorHost host;
    GuiManager* gui = nullptr;
    Editor* editor = nullptr;
};
