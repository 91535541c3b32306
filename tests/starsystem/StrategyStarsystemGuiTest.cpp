// The star system's heads-up screen on the shipped GUI file without a window, over a headless scene with the
// strategy controller: the command buttons of the selection, the battle bar, the self-destruction dialog
// (its requests caught on a server proxy's wire), the way back to the galaxy map, the hover menus and the
// ship list with its fleets, groups and the channels of its rows.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>

#include <OgreResourceGroupManager.h>
#include <OgreTextureManager.h>

#include "client/RemoteServer.h"
#include "core/Logging.h"
#include "core/ResourceMananger.h"
#include "core/SceneType.h"
#include "gamedata/UnitCommandDefinition.h"
#include "gamedata/UnitCommands.h"
#include "gui/ActionEvent.h"
#include "gui/Button.h"
#include "gui/ContentPane.h"
#include "gui/ContentPanel.h"
#include "gui/CursorInfo.h"
#include "gui/GuiElementEvent.h"
#include "gui/MessageDialog.h"
#include "gui/TextArea.h"
#include "missions/Mission.h"
#include "missions/MissionManager.h"
#include "network/GameMessageIds.h"
#include "scene/ObjectMessage.h"
#include "screens/ScreenHost.h"
#include "screens/ShipListPanel.h"
#include "screens/SpaceshipScheme.h"
#include "gui/Tooltip.h"
#include "ships/FormationTemplate.h"
#include "ships/Fleetmanager.h"
#include "ships/Spaceship.h"
#include "ships/SpaceshipFleet.h"
#include "ships/SpaceshipGroup.h"
#include "starsystem/HoverMenu.h"
#include "starsystem/StrategyStarsystemController.h"
#include "starsystem/StrategyStarsystemGui.h"
#include "support/ShippedGui.h"
#include "transport/BitStream.h"
#include "Scene3DWorld.h"

namespace {

// These are command ids, used as bit positions and not as masks: ATTACK is bit 4 of a ship's
// command mask, worth 16, not the value 4.
const int MOVE = 1, JUMP = 2, ATTACK = 4;

// Turns command ids into a mask by shifting 1 by each id, so {MOVE, ATTACK} gives 2 | 16 = 18 and
// {MOVE, JUMP} gives 2 | 4 = 6. An id given twice sets the same bit again, an empty list gives 0,
// and an id must lie between 0 and 31 to fit the 32-bit shift.
uint32_t bits(std::initializer_list<int> commands)
{
    uint32_t mask = 0;
    for (int command : commands)
        mask |= 1u << command;
    return mask;
}

// Replaces the one step that would leave the star system with a counter, so a test can ask how
// often the way back was taken while the scene stays where it is. The rest of the controller is
// the real one.
class CountingController : public StrategyStarsystemController {
public:
    CountingController() : StrategyStarsystemController(nullptr) {}
    void backToGalaxyMap() override { ++backs; }
    int backs = 0;
};

// Stands in for the application behind the screens. The getters hand out four plain pointers that
// the fixture sets and that this struct does not own, so a test can swap the scene under the
// screen by assigning host.scene. The remaining calls do nothing, and createServer() reports
// success without starting anything.
struct Host : ScreenHost {
    bool createServer(const std::string&, bool, uint16_t, bool, const std::string&, const std::string&,
                      const std::string&) override
    {
        return true;
    }
    void destroyServer() override {}
    void loadGame(const std::string&) override {}
    void quit() override {}
    PlayerProfile* getPlayerProfile() const override { return nullptr; }
    void saveUserProfile() override {}
    void changeScene(const ValueMessage&) override {}
    Faction* getLocalFaction() const override { return local; }
    GameData* getClientGameData() const override { return data; }
    Scene* getCurrentScene() const override { return scene; }
    SceneController* getCurrentController() const override { return controller; }
    Faction* local = nullptr;
    GameData* data = nullptr;
    Scene* scene = nullptr;
    SceneController* controller = nullptr;
};

// What the screen sends on its event dispatcher: channel, value, second value and visual.
struct Sent : MessageReceiver {
    bool handleMessage(GameMessage& message) override
    {
        // Other message types pass unrecorded, so a count of entries is a count of ObjectMessages.
        // The values are copied out here, and nothing keeps a pointer to the message itself.
        if (auto* object = dynamic_cast<ObjectMessage*>(&message))
            messages.push_back({message.channel, object->value, object->secondValue});
        return false;
    }
    // The field order matters: handleMessage() fills an entry by position with channel, value and
    // second value.
    struct Entry {
        int32_t channel, value, second;
    };
    std::vector<Entry> messages;
};

class StrategyStarsystemGuiTest : public Scene3DWorld {
protected:
    // Builds the whole environment anew for each test, since gtest constructs one fixture per
    // test. Environment variable, working folder, GUI and host are process-wide, so whatever is
    // set here has its counterpart in the destructor. The hud exists afterwards but has no scene
    // yet: a test first adds its ships and objects, then calls attach().
    StrategyStarsystemGuiTest()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vr-hud-XXXXXX").string();
        // mkdtemp() writes the final folder name over the six X characters in place, so it needs a
        // writable buffer, and scratch may take the path only after the call.
        EXPECT_NE(mkdtemp(&pattern[0]), nullptr);
        scratch = pattern;
        setenv("USERPROFILE", scratch.c_str(), 1);
        resetLoggingForTest();
        setupLogFolder("Halcyrex Studios\\Vardane Reach");
        // The folder has to be remembered before the next line changes it, because the destructor
        // goes back to it.
        previousFolder = std::filesystem::current_path();
        std::filesystem::current_path(VR_CONTENT_DIR);
        StartupOptions::getSingleton()->editor = false;
        loadUnitCommands(std::string(VR_CONTENT_DIR) + "/data/UnitCommands.xml");
        // The ship scheme's material lives in the GUI's texture group, which the game declares at start-up.
        if (!Ogre::TextureManager::getSingletonPtr())
            textures = std::make_unique<Ogre::DefaultTextureManager>();
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        // Ogre throws when a resource group is created a second time, so the group is declared
        // only if it is not there yet.
        if (!groups.resourceGroupExists(SpaceshipScheme::MATERIAL_GROUP))
            groups.createResourceGroup(SpaceshipScheme::MATERIAL_GROUP);
        gui = shippedgui::load();
        ScreenManager::getSingleton()->setGuiManager(gui);
        hud = new StrategyStarsystemGui(gui, gui->getOverlay("StrategyStarsystem"));
        hud->init();
        proxy.setSendObserver([this](const BitStream& stream) {
            // Keeps just the first byte of a sent stream, which the tests compare with message
            // ids, so the wire holds one entry per request and says nothing about the unit it was
            // for. An empty stream has no first byte to read and is skipped.
            if (stream.getNumberOfBytesUsed() > 0)
                wire.push_back(stream.getData()[0]);
        });
        // Leads the screen's self-destruct requests into the local proxy, whose observer above
        // records them. Both lambdas capture this, so they are valid only as long as the fixture
        // lives.
        hud->setSelfDestructSender([this](int32_t unitId) { proxy.sendSelfDestruct(unitId); });
        build();
        host.local = data.getFaction(0);
        host.data = &data;
        host.scene = scene.get();
        host.controller = &controller;
        ScreenHost::set(&host);
    }
    ~StrategyStarsystemGuiTest() override
    {
        // The controller is a member and the scene comes from the base class, so the scene would
        // outlive this body anyway; detaching first means the controller lets go while the scene,
        // the GUI and the host are all still there.
        controller.detachScene();
        // The host is a member and dies right after this body, so the global pointer to it has to
        // be cleared here.
        ScreenHost::set(nullptr);
        MissionManager::getSingleton()->setMission(nullptr);
        // The registry goes with the GUI: the command records are released first.
        ResourceMananger::getSingleton()->releaseCategory(UnitCommands::CATEGORY, true);
        shippedgui::release();
        textures.reset();
        std::filesystem::current_path(previousFolder);
        resetLoggingForTest();
        unsetenv("USERPROFILE");
        // The error_code overload reports a failed removal through its argument instead of
        // throwing, which would end the program from inside a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(scratch, ignored);
    }

    // The scene is given to the screen and the controller attaches, as the application's scene change does.
    void attach()
    {
        // The screen gets the scene before the controller does, and the recorder joins last, so
        // messages sent during the hand-over itself do not show up in sent. Tests that count
        // messages rely on starting from an empty list.
        hud->setScene(scene.get());
        controller.setScene(scene.get());
        controller.setActive(true);
        hud->getEventDispatcher().addReceiver(&sent, false);
    }
    // Makes a ship in both places the screen draws on: the unit goes into the game data, and a
    // visual for it into the scene. Neither object is deleted here. The returned pointer lets a
    // test move the ship afterwards, by changing its location fields, without going through any
    // game command.
    Spaceship* ship(int32_t id, int32_t faction, uint32_t mask, const std::wstring& name = L"ship")
    {
        auto* made = new Spaceship(id, SPACEUNIT_SPACESHIP, faction, 1, Ogre::Vector3(50.0f, 0.0f, 0.0f), nullptr);
        made->locationType = LOCATION_STARSYSTEM;
        made->commandMask = mask;
        made->name = name;
        EXPECT_TRUE(data.addSpaceUnit(made, false));
        scene->addObject(new ShipVisual(made, scene.get()));
        return made;
    }
    // The counterpart of ship() for planets and gates. It sets no command mask, and the name is
    // given before the visual is made and before attach() fills the menus.
    void object(int32_t id, int32_t kind, const std::wstring& name)
    {
        SpaceUnit* made = unit(id, kind, 1, -1);
        made->name = name;
        scene->addObject(new ShipVisual(made, scene.get()));
    }
    SpaceUnitVisual* visual(int32_t id) { return scene->findObject(id); }
    // With additive false the unit replaces the current selection, with true it joins it. The id
    // must have a visual in the scene, as visual() gives null for a ship that has left.
    void select(int32_t id, bool additive)
    {
        selectVisual(visual(id), controller, additive);
    }
    // One short step, enough for the command buttons to follow the selection but far below the
    // half second after which the ship list is looked at.
    void frame(float dt = 0.016f) { hud->update(dt); }
    // A step of 0.6 seconds is past the half second the ship list waits for, so a single call is
    // enough to bring the list up to date.
    void tick() { hud->update(0.6f); }
    std::vector<std::string> buttonNames() const
    {
        std::vector<std::string> names;
        for (VardaneContainer* child : hud->getAbilitiesBar()->getChildren())
            names.push_back(child->getName());
        return names;
    }
    // Buttons are found by their full name, the bar's name, a slash and the command. A missing
    // button gives null, since dynamic_cast passes null through, and tests use that to show that a
    // command has no button.
    Button* commandButton(const char* command) const
    {
        return dynamic_cast<Button*>(hud->getAbilitiesBar()->findChild(
            std::string(StrategyStarsystemGui::ABILITIES_BAR) + "/" + command, false));
    }
    // A missing element and a hidden one both give false; only an element that exists and is
    // visible gives true.
    bool shown(const char* id) const
    {
        Panel* panel = gui->getElement(id);
        return panel && panel->isVisible();
    }
    // Feeds an action straight into the screen's handler, without a mouse event. The event lives
    // on the stack and is gone when the call returns. Row commands need the row as source, while
    // others such as deleting a fleet carry an id in value.
    void command(const std::string& text, int32_t value = -1, VardaneContainer* source = nullptr)
    {
        ActionEvent event(text, value, source, std::string(), std::wstring());
        hud->handleAction(event);
    }
    // Gives null when the row is not in the list. Rows can be replaced when the list is rebuilt,
    // so a row should be looked up again after a tick and not kept.
    ShipListPanel* row(const std::string& name) const
    {
        return dynamic_cast<ShipListPanel*>(hud->getShipListPane()->findChild(name, false));
    }
    std::vector<std::string> rowNames() const
    {
        std::vector<std::string> names;
        for (VardaneContainer* child : hud->getShipListPane()->getChildren())
            names.push_back(child->getName());
        return names;
    }

    std::filesystem::path scratch, previousFolder;
    std::unique_ptr<Ogre::DefaultTextureManager> textures;
    GuiManager* gui = nullptr;
    StrategyStarsystemGui* hud = nullptr;
    CountingController controller;
    RemoteServer proxy;
    std::vector<uint8_t> wire;
    Host host;
    Sent sent;
};

TEST_F(StrategyStarsystemGuiTest, TheScreenFindsItsElementsAndStartsWithTheBarHidden)
{
    attach();
    EXPECT_TRUE(ScreenManager::getSingleton()->isScreenActive("StrategyStarsystem"));
    EXPECT_EQ(hud->getController(), &controller);
    ASSERT_NE(hud->getAbilitiesBar(), nullptr);
    ASSERT_NE(hud->getShipListPane(), nullptr);
    ASSERT_NE(hud->getScheme(), nullptr);
    EXPECT_EQ(hud->getScheme()->getName(), "SpaceshipStatus");
    ASSERT_NE(hud->getPlanetMenu(), nullptr);
    EXPECT_EQ(hud->getPlanetMenu()->getName(), "scrollMenueBackground/planetMenue");
    EXPECT_EQ(hud->getStructuresMenu()->getPosition(), std::make_pair(0, 119));
    // With nothing selected, neither set of parts is visible. The bar thus has three states,
    // hidden, open and closed, and the closed one only appears in the tests after a selection has
    // shrunk.
    for (const char* part : StrategyStarsystemGui::BATTLE_BAR_OPEN)
        EXPECT_FALSE(shown(part)) << part;
    for (const char* part : StrategyStarsystemGui::BATTLE_BAR_CLOSED)
        EXPECT_FALSE(shown(part)) << part;
}

TEST_F(StrategyStarsystemGuiTest, TwoShipsShowTheUnionOfTheirCommandsAfterTheNextFrame)
{
    ship(10, 0, bits({MOVE, ATTACK}));
    ship(11, 0, bits({MOVE, JUMP}));
    attach();
    select(10, false);
    select(11, true);
    // The buttons are built in update() and not by the selection itself, so they can be checked
    // only after a frame.
    frame();
    const std::string bar = StrategyStarsystemGui::ABILITIES_BAR;
    // The masks 18 and 6 join to 22, which is bits 1, 2 and 4. The shared move command gives one
    // button, and the buttons stand in the order of the command ids, not in the order the ships
    // were picked.
    EXPECT_EQ(buttonNames(), (std::vector<std::string>{bar + "/move", bar + "/jump", bar + "/attack"}));
    Button* move = commandButton("move");
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->mActionCommand, "unitcommand");
    EXPECT_EQ(move->mActionValue, MOVE);
    EXPECT_TRUE(move->isEnabled());
    ASSERT_NE(move->getTooltip(), nullptr);
    EXPECT_EQ(move->getTooltip()->mNameText, L"Move");
    for (VardaneContainer* button : hud->getAbilitiesBar()->getChildren())
        EXPECT_NE(dynamic_cast<Button*>(button)->getIcon(), nullptr) << button->getName();

    // The mask is unchanged: no rebuild, frame after frame.
    const int builds = hud->getCommandButtonBuilds();
    frame();
    frame();
    EXPECT_EQ(hud->getCommandButtonBuilds(), builds);

    // A click on a button arms its command on the controller.
    move->click();
    EXPECT_EQ(controller.getCurrentCommand(), MOVE);
    EXPECT_TRUE(controller.isCommandArmed());
}

TEST_F(StrategyStarsystemGuiTest, ACommandWithoutRecordHasNoButtonAndOneWithoutCursorIsGrey)
{
    ship(10, 0, bits({MOVE, JUMP, ATTACK}));
    attach();
    // No record for "jump"; no cursor "Target" (move and attack wait for a target).
    delete ResourceMananger::getSingleton()->getTable<UnitCommandDefinition>(UnitCommands::CATEGORY)->remove("jump");
    delete ResourceMananger::getSingleton()->getTable<CursorInfo>("Gui/CursorInfos")->remove("Target");
    select(10, false);
    frame();
    EXPECT_EQ(commandButton("jump"), nullptr);
    Button* attack = commandButton("attack");
    ASSERT_NE(attack, nullptr);
    // The command has its record, so the button exists, but without the cursor it is disabled and
    // tinted grey. A missing record is treated differently and leaves no button at all.
    EXPECT_FALSE(attack->isEnabled());
    EXPECT_EQ(attack->getColour(), Ogre::ColourValue(0.38f, 0.38f, 0.38f, 1.0f));
}

TEST_F(StrategyStarsystemGuiTest, DeselectingOneOfTwoClosesTheBarUntilTheMaskChanges)
{
    ship(10, 0, bits({MOVE}));
    ship(11, 0, bits({MOVE}));
    ship(12, 0, bits({MOVE, ATTACK}));
    attach();
    select(10, false);
    select(11, true);
    frame();
    EXPECT_TRUE(shown("StrategyStarsystem/BattleBar/Center"));
    EXPECT_FALSE(shown("StrategyStarsystem/BattleBar/Center/Closed"));
    ASSERT_EQ(buttonNames().size(), 1u);

    // Nothing calls update() between this removal and the checks below, so the bar closes and the
    // buttons go as part of the removal itself.
    controller.remove(visual(11));
    EXPECT_FALSE(shown("StrategyStarsystem/BattleBar/Center"));
    EXPECT_FALSE(shown("StrategyStarsystem/BattleBar/Left/Background"));
    EXPECT_TRUE(shown("StrategyStarsystem/BattleBar/Center/Closed"));
    EXPECT_TRUE(shown("StrategyStarsystem/BattleBar/Right/Closed"));
    EXPECT_TRUE(buttonNames().empty());
    // Ships 10 and 11 both have mask 2, so the mask is 2 before and after the removal. Buttons are
    // rebuilt only on a change of mask, and the bar stays empty although ship 10 is still
    // selected.
    frame();
    EXPECT_TRUE(buttonNames().empty()) << "the mask is what it was";
    EXPECT_EQ(hud->getSelectedIds(), (std::set<int32_t>{10}));

    // Ship 12 brings mask 18, and 2 | 18 = 18 differs from the earlier 2, so the next frame builds
    // two buttons.
    select(12, true);
    frame();
    EXPECT_EQ(buttonNames().size(), 2u);
}

// The view's refresh at the client's phase change: a selected ship that jumped away, and one removed as the
// client removes a destroyed unit, leave the selection: the bar closes and the command buttons go.
TEST_F(StrategyStarsystemGuiTest, ShipsThatLeftTheSystemOrDiedLeaveTheBarAndTheScheme)
{
    Spaceship* leaving = ship(10, 0, bits({MOVE, JUMP}));
    ship(11, 0, bits({MOVE, ATTACK}));
    ship(12, 0, bits({MOVE}));
    attach();
    select(10, false);
    frame();
    ASSERT_TRUE(shown("StrategyStarsystem/BattleBar/Center"));
    ASSERT_EQ(buttonNames().size(), 2u);

    // Changing the fields alone does not touch the scene. The refresh() below compares the ships
    // with their locations, drops the visual of this one and takes it out of the selection.
    leaving->locationType = LOCATION_STARLANE;
    leaving->locationID = 1;
    controller.refresh();
    frame();
    EXPECT_EQ(visual(10), nullptr) << "the visual of the ship on its lane";
    EXPECT_TRUE(controller.isEmpty());
    EXPECT_TRUE(hud->getSelectedIds().empty());
    EXPECT_FALSE(shown("StrategyStarsystem/BattleBar/Center"));
    EXPECT_TRUE(shown("StrategyStarsystem/BattleBar/Center/Closed"));
    EXPECT_TRUE(buttonNames().empty());
    EXPECT_NE(visual(11), nullptr) << "the ships that stayed keep theirs";
    EXPECT_NE(visual(12), nullptr);

    select(11, false);
    frame();
    // The bar must be seen open again here, or the checks after the second removal would pass on
    // what the first one left behind.
    ASSERT_TRUE(shown("StrategyStarsystem/BattleBar/Center"));
    ASSERT_FALSE(buttonNames().empty());
    // The second way out: the visual is removed directly and no refresh() follows, yet the
    // selection and the bar have to let go of the ship just the same.
    scene->removeUnitVisual(11);
    frame();
    EXPECT_TRUE(controller.isEmpty());
    EXPECT_TRUE(hud->getSelectedIds().empty());
    EXPECT_FALSE(shown("StrategyStarsystem/BattleBar/Center"));
    EXPECT_TRUE(buttonNames().empty());
}

TEST_F(StrategyStarsystemGuiTest, TheDialogSendsOneRequestPerOwnSelectedShipOnYesAndNothingOnNo)
{
    ship(10, 0, bits({MOVE}));
    ship(11, 0, bits({MOVE}));
    ship(20, 1, bits({MOVE}));
    attach();
    // Ships 10 and 11 belong to faction 0, which the fixture made the host's local faction. Ship
    // 20 belongs to faction 1 and is selected only in the last part.
    select(10, false);
    select(11, true);

    hud->openSelfDestructionDialog();
    MessageDialog* dialog = hud->getSelfDestructionDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getParent(), gui->getOverlay("GlassPane")->getContentPanel());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->getCaptionArea()->getSourceText(), L"[attention]");
    EXPECT_EQ(dialog->getMessageArea()->getSourceText(), L"[self_destroy_confirmation]");
    dialog->getButton("NO")->click();
    EXPECT_TRUE(wire.empty());
    EXPECT_EQ(hud->getSelfDestructionDialog(), nullptr);

    hud->openSelfDestructionDialog();
    // The dialog is fetched anew because the NO click ended the first one and the screen's pointer
    // went back to null. The earlier local pointer must not be used any more.
    hud->getSelfDestructionDialog()->getButton("YES")->click();
    // Two selected ships give two separate messages. The wire keeps only the leading byte of each,
    // so this proves number and kind of the requests but not which ship each one names.
    EXPECT_EQ(wire, (std::vector<uint8_t>{ID_SELF_DESTRUCT_MSG, ID_SELF_DESTRUCT_MSG}));

    // Another faction's ship selected alone: nothing is asked for it.
    wire.clear();
    // Not additive, so ships 10 and 11 drop out. If they stayed selected, YES would send for them
    // and the wire would not be empty.
    select(20, false);
    hud->openSelfDestructionDialog();
    hud->getSelfDestructionDialog()->getButton("YES")->click();
    EXPECT_TRUE(wire.empty());
}

TEST_F(StrategyStarsystemGuiTest, TheWayBackToTheGalaxyFollowsTheSceneAndTheMission)
{
    attach();
    struct Case {
        const char* name;
        bool battle;
        int mission;  // 0 none, 1 galaxy map allowed, 2 not allowed
        int backs;
    };
    const Case cases[] = {{"strategy, no mission", false, 0, 1},
                          {"strategy, mission with the galaxy map", false, 1, 1},
                          {"strategy, mission without it", false, 2, 0},
                          {"battle", true, 0, 0}};
    for (const Case& c : cases) {
        // Each case gets a scene of its own, differing in the battle flag, and the screen finds it
        // through the host. It lives for one pass of the loop only.
        Scene3D other(root.get(), 2, &data, c.battle);
        host.scene = &other;
        if (c.mission) {
            auto* mission = new Mission();
            mission->id = "test";
            mission->galaxyMapAllowed = c.mission == 1;
            MissionManager::getSingleton()->setMission(mission);
        } else {
            MissionManager::getSingleton()->setMission(nullptr);
        }
        // The counter is set back so that each case is judged alone; the first two cases would
        // otherwise add up to 2.
        controller.backs = 0;
        command("cmd_starsystem_back_to_galaxy");
        EXPECT_EQ(controller.backs, c.backs) << c.name;
        // The button is there only where it takes the player back: in a battle it did nothing, shown.
        hud->update(0.1f);
        Panel* button = gui->getElement("StrategyStarsystem/BackToGalaxy");
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->isVisible(), c.backs == 1) << c.name;
    }
    // The scene of the last case has been destroyed with its loop pass, so the host has to point
    // to the fixture's scene again before the clean-up runs.
    host.scene = scene.get();
}

TEST_F(StrategyStarsystemGuiTest, TheMenusListThePlanetsAndGatesAndTheirEntriesFocusTheCamera)
{
    // The name holds markup and a text key on purpose. Names are data and not texts to translate,
    // so the label must show the characters unchanged, with localisation switched off.
    object(30, SPACEUNIT_PLANET, L"Terra <b>[attention]</b>");
    object(31, SPACEUNIT_STARGATE, L"Gate");
    object(32, SPACEUNIT_PLANET, L"Mars");
    attach();
    HoverMenu* planets = hud->getPlanetMenu();
    ASSERT_NE(planets->getElementsPanel(), nullptr);
    // Units 30 and 32 are planets and go to one menu, the gate 31 goes to the other. No frame has
    // run since attach(), so the menus are filled while the scene is handed over.
    ASSERT_EQ(planets->getElementsPanel()->getChildCount(), 2u);
    ASSERT_EQ(hud->getStructuresMenu()->getElementsPanel()->getChildCount(), 1u);
    Panel* entry = planets->getElementsPanel()->getChildren()[0]->asPanel();
    EXPECT_EQ(entry->getName(), "starsystem/iconMenueSelection/30");
    EXPECT_EQ(entry->getSize(), std::make_pair(50, 50));
    EXPECT_EQ(planets->keywordOf(entry), "planet_selected");
    auto* label = dynamic_cast<TextArea*>(entry->findChild("planetTAName/30", false));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getSourceText(), L"Terra <b>[attention]</b>") << "shown as written";
    EXPECT_FALSE(label->mLocalize);
    auto* button = dynamic_cast<Button*>(entry->findChild("planetIconName/30", false));
    ASSERT_NE(button, nullptr);
    button->click();
    // One click gives one message on channel 12 with the unit's id. The recorder and the
    // controller hear the same dispatcher, and the controller's selection follows although the
    // test never calls select() here.
    ASSERT_EQ(sent.messages.size(), 1u);
    EXPECT_EQ(sent.messages[0].channel, 12);
    EXPECT_EQ(sent.messages[0].value, 30);
    EXPECT_EQ(controller.getSelected().size(), 1u) << "the controller selects the planet alone";
    // A unit the scene does not show: nothing.
    command("interObject_selected", 999);
    EXPECT_EQ(sent.messages.size(), 1u);
}

TEST_F(StrategyStarsystemGuiTest, TheHoverMenuOpensOverItsOpenerAndClosesWhenTheBackgroundIsLeft)
{
    object(30, SPACEUNIT_PLANET, L"Terra");
    attach();
    HoverMenu* menu = hud->getPlanetMenu();
    // Calls the menu's enter or exit handler as if the pointer had crossed the edge of source. In
    // the calls checked below, the result is true just where the menu opens or closes.
    auto fire = [menu](Panel* source, bool entered) {
        GuiElementEvent event;
        event.source = source;
        return entered ? menu->elementEntered(event) : menu->elementExited(event);
    };
    Panel* entry = menu->getElementsPanel()->getChildren()[0]->asPanel();
    EXPECT_FALSE(menu->isOpen());
    EXPECT_FALSE(menu->getElementsPanel()->isVisible());
    EXPECT_TRUE(fire(menu->getOpenPanel(), true));
    EXPECT_TRUE(menu->isOpen());
    EXPECT_TRUE(menu->getElementsPanel()->isVisible());
    // Onto an entry: the opener is left, the menu stays open.
    EXPECT_FALSE(fire(menu->getOpenPanel(), false));
    EXPECT_FALSE(fire(entry, true));
    EXPECT_FALSE(fire(entry, false));
    EXPECT_TRUE(menu->isOpen());
    // Leaving the background is what closes the menu. Leaving the opener or an entry must not,
    // because the pointer crosses them on its way through the open menu.
    EXPECT_TRUE(fire(menu->getBackground(), false));
    EXPECT_FALSE(menu->isOpen());
    EXPECT_FALSE(menu->getElementsPanel()->isVisible());

    // Pinned by a click: leaving does not close; a second click unpins.
    fire(menu->getOpenPanel(), true);
    // getOpenPanel() gives the opener as a plain Panel, so it is cast to reach click(). The menu
    // is already open at this point, and the click changes only whether it is pinned.
    dynamic_cast<Button*>(menu->getOpenPanel())->click();
    EXPECT_TRUE(menu->isPinned());
    EXPECT_FALSE(fire(menu->getBackground(), false));
    EXPECT_TRUE(menu->isOpen());
    // The second click takes the pin away but does not close the menu; that happens when the
    // background is left on the next line.
    dynamic_cast<Button*>(menu->getOpenPanel())->click();
    EXPECT_TRUE(fire(menu->getBackground(), false));
    EXPECT_FALSE(menu->isOpen());

    // The background covers the folded entries, so the pointer can reach them.
    const Panel::IntPair opener = menu->getOpenPanel()->getSize();
    // Entries are 50 wide, so a background wider than the opener plus 50 reaches past the first
    // entry. After clear() the menu's width must fall below the same bound.
    EXPECT_GT(menu->getBackground()->getSize().first, opener.first + 50);

    menu->clear();
    EXPECT_EQ(menu->getElementsPanel()->getChildCount(), 0u);
    EXPECT_LT(menu->getSize().first, opener.first + 50) << "back to the opener alone";
}

TEST_F(StrategyStarsystemGuiTest, WithoutFleetsTheListButtonsAreGreyAndShipsAreSingleRows)
{
    ship(10, 0, bits({MOVE}), L"Falcon");
    // The name is longer than the limit, and its text key lies behind 60 plain letters. The
    // caption has to come out as exactly NAME_LIMIT letters, with nothing of the key left.
    ship(11, 0, bits({MOVE}), std::wstring(60, L'x') + L"[attention]");
    ship(20, 1, bits({MOVE}), L"Foe");
    attach();
    for (const char* name : {StrategyStarsystemGui::OPEN_ALL_BUTTON, StrategyStarsystemGui::CLOSE_ALL_BUTTON}) {
        auto* button = dynamic_cast<Button*>(gui->getElement(name));
        ASSERT_NE(button, nullptr) << name;
        EXPECT_FALSE(button->isEnabled()) << name;
        EXPECT_EQ(button->getColour(), Ogre::ColourValue(0.38f, 0.38f, 0.38f, 1.0f)) << name;
    }
    // Ship 20 belongs to the other faction and gets no row, so only the local faction's two ships
    // are listed.
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"singleShipPanel/10", "singleShipPanel/11"}));
    EXPECT_EQ(row("singleShipPanel/10")->getCaption()->getSourceText(), L"Falcon");
    // A player's long name is cut, as written.
    EXPECT_EQ(row("singleShipPanel/11")->getCaption()->getSourceText(),
              std::wstring(StrategyStarsystemGui::NAME_LIMIT, L'x'));

    // A fleet made elsewhere: the buttons come on at the next rebuild.
    Fleetmanager(data.getFaction(0)).createFleet(L"Alpha");
    hud->markFleetTreeDirty();
    tick();
    EXPECT_TRUE(dynamic_cast<Button*>(gui->getElement(StrategyStarsystemGui::OPEN_ALL_BUTTON))->isEnabled());
}

// Adds a small fleet tree to the fixture: fleet Alpha with group G1 holding ships 10 and 11 and
// group G2 holding ship 12, while ship 13 stays outside any fleet. Opened fully this gives seven
// rows, folded it gives two.
class ShipListFleetsTest : public StrategyStarsystemGuiTest {
protected:
    void SetUp() override
    {
        Fleetmanager manager(data.getFaction(0));
        fleet = manager.createFleet(L"Alpha");
        first = fleet->createGroup(L"G1", nullptr);
        second = fleet->createGroup(L"G2", nullptr);
        first->addShip(ship(10, 0, bits({MOVE}), L"A"));
        first->addShip(ship(11, 0, bits({MOVE}), L"B"));
        second->addShip(ship(12, 0, bits({MOVE}), L"C"));
        ship(13, 0, bits({MOVE}), L"Loner");
        // Attaching comes last, so the list is built with the fleets already in place and the
        // tests need no tick to see the first rows.
        attach();
    }
    // Fleet and group ids are given out at run time, so row names are put together from the
    // objects and not written out as fixed strings.
    std::string fleetRow() const { return "fleetPanel/" + std::to_string(fleet->id); }
    std::string groupRow(SpaceshipGroup* group) const { return "groupPanel/" + std::to_string(group->id); }
    // A row's own left click, as the mouse gives it.
    void click(const std::string& name)
    {
        ShipListPanel* target = row(name);
        // A failed ASSERT returns from this helper only. The calling test goes on, so its later
        // checks can fail as a consequence of a missing row.
        ASSERT_NE(target, nullptr) << name;
        // The command depends on the row's present state: an unmarked row sends the selecting
        // command, a marked one the deselecting command. Two clicks on a row are therefore a pick
        // and its taking back.
        const bool select = !target->isSelected();
        command(select ? "cmd_shiplist_panel_selected" : "cmd_shiplist_panel_deselected", -1, target);
    }

    SpaceshipFleet* fleet = nullptr;
    SpaceshipGroup* first = nullptr;
    SpaceshipGroup* second = nullptr;
};

TEST_F(ShipListFleetsTest, FleetsOpenIntoGroupsAndShipsAtTheNextTick)
{
    EXPECT_EQ(rowNames(), (std::vector<std::string>{fleetRow(), "singleShipPanel/13"}));
    click(fleetRow());
    EXPECT_EQ(rowNames().size(), 2u) << "the list changes only at the tick";
    tick();
    EXPECT_EQ(rowNames(), (std::vector<std::string>{fleetRow(), groupRow(first), groupRow(second),
                                                    "singleShipPanel/13"}));
    EXPECT_TRUE(row(groupRow(second))->isLastInBranch());
    click(groupRow(first));
    tick();
    EXPECT_EQ(rowNames(), (std::vector<std::string>{fleetRow(), groupRow(first), "groupShipPanel/10",
                                                    "groupShipPanel/11", groupRow(second), "singleShipPanel/13"}));
    EXPECT_TRUE(row("groupShipPanel/11")->isLastInBranch());

    command("cmd_shiplist_closeall");
    tick();
    EXPECT_EQ(rowNames(), (std::vector<std::string>{fleetRow(), "singleShipPanel/13"}));
    command("cmd_shiplist_openall");
    tick();
    EXPECT_EQ(rowNames(), (std::vector<std::string>{fleetRow(), groupRow(first), "groupShipPanel/10",
                                                    "groupShipPanel/11", groupRow(second), "groupShipPanel/12",
                                                    "singleShipPanel/13"}));
    // Closing the fleet closes its groups with it.
    click(fleetRow());
    tick();
    click(fleetRow());
    tick();
    EXPECT_EQ(rowNames().size(), 4u);
}

TEST_F(ShipListFleetsTest, AShipThatLeavesLosesItsRowWithoutARebuildAndTheLastOfAGroupRebuilds)
{
    command("cmd_shiplist_openall");
    tick();
    const int builds = hud->getShipListBuilds();
    // Only the ship's location changes; no one tells the screen. The list has to notice it by its
    // own check in update().
    data.getSpaceUnit(10)->locationID = 2;
    hud->update(0.3f);
    EXPECT_NE(row("groupShipPanel/10"), nullptr) << "not before half a second";
    // The two steps of 0.3 add up to 0.6 seconds and so pass the half second, which neither does
    // alone.
    hud->update(0.3f);
    EXPECT_EQ(row("groupShipPanel/10"), nullptr);
    // An unchanged counter proves that the single row was taken out and the others were left as
    // they were.
    EXPECT_EQ(hud->getShipListBuilds(), builds);
    EXPECT_FALSE(hud->isShipListRebuildPending());

    // Ship 12 is the only one in G2, so its group is empty once it has gone. The first tick
    // removes the row and asks for a rebuild, and the second one carries it out, which makes
    // builds + 1.
    data.getSpaceUnit(12)->locationID = 2;
    tick();
    EXPECT_EQ(row("groupShipPanel/12"), nullptr);
    EXPECT_TRUE(hud->isShipListRebuildPending()) << "the last ship of its group";
    tick();
    EXPECT_EQ(hud->getShipListBuilds(), builds + 1);
}

TEST_F(ShipListFleetsTest, EachRowKindSendsOnItsChannel)
{
    // The group and ship rows used in the table exist only while the fleets are open.
    command("cmd_shiplist_openall");
    tick();
    struct Case {
        std::string command;
        std::string row;
        int32_t channel, value, second;
    };
    const Case cases[] = {
        {"cmd_shiplist_panel_selected", "singleShipPanel/13", 5, 13, -1},
        {"cmd_shiplist_panel_deselected", "singleShipPanel/13", 6, 13, -1},
        {"cmd_shiplist_panel_selected", "groupShipPanel/10", 5, 10, -1},
        {"cmd_shiplist_fleetpanel_right_click", fleetRow(), 7, fleet->id, -1},
        {"cmd_shiplist_grouppanel_right_click", groupRow(first), 8, fleet->id, first->id},
        {"cmd_shiplist_shippanel_right_click", "singleShipPanel/13", 12, 13, -1},
        {"cmd_shiplist_groupshippanel_double_click", "groupShipPanel/11", 12, 11, -1},
    };
    for (const Case& c : cases) {
        // Clearing before each command makes the count of one apply to that command alone.
        sent.messages.clear();
        ShipListPanel* target = row(c.row);
        ASSERT_NE(target, nullptr) << c.row;
        command(c.command, -1, target);
        ASSERT_EQ(sent.messages.size(), 1u) << c.command;
        EXPECT_EQ(sent.messages[0].channel, c.channel) << c.command;
        EXPECT_EQ(sent.messages[0].value, c.value) << c.command;
        EXPECT_EQ(sent.messages[0].second, c.second) << c.command;
    }
    // Ship 10 was picked in the third case and never expressly deselected, yet no pick may be left
    // once the later commands have run.
    EXPECT_TRUE(hud->getListSelectedShips().empty());
    // The controller's selection marks the rows.
    select(11, false);
    // The row follows the controller's selection at once, without a tick, in both directions.
    EXPECT_TRUE(row("groupShipPanel/11")->isSelected());
    controller.remove(visual(11));
    EXPECT_FALSE(row("groupShipPanel/11")->isSelected());
}

// A row's pick goes with the ship's selection: once the ship left it (a jump, a death, a click elsewhere) the
// rebuilt row is not shown picked, and the player's next click on it picks the ship again.
TEST_F(ShipListFleetsTest, ARowsPickGoesWithTheSelection)
{
    click("singleShipPanel/13");
    ASSERT_EQ(hud->getListSelectedShips(), (std::set<int32_t>{13}));
    select(13, false);
    // Removing the ship from the controller's selection must also clear the pick that came from
    // the list, although the row itself was not clicked.
    controller.remove(visual(13));
    EXPECT_TRUE(hud->getListSelectedShips().empty());
    command("cmd_shiplist_openall");
    tick();
    // The row is looked up again because the tick has rebuilt the list. A new row takes its mark
    // from the stored picks, so a leftover pick would show here.
    ShipListPanel* again = row("singleShipPanel/13");
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->isSelected());
    sent.messages.clear();
    // click() chooses its command by the row's mark. Channel 5 therefore shows that the row was
    // unmarked; a stale mark would have sent a deselection on channel 6.
    click("singleShipPanel/13");
    ASSERT_EQ(sent.messages.size(), 1u);
    EXPECT_EQ(sent.messages[0].channel, 5) << "a pick, not a taking back";
    // A new scene shows none of the last one's picks.
    hud->setScene(scene.get());
    EXPECT_TRUE(hud->getListSelectedShips().empty());
}

TEST_F(ShipListFleetsTest, CreatingAndDeletingFleetsGoesThroughTheFleetManager)
{
    click("singleShipPanel/13");
    EXPECT_EQ(hud->getListSelectedShips(), (std::set<int32_t>{13}));
    // The new fleet is made from the ships picked in the list, and the picks are used up by it.
    // Its row starts folded, so ship 13 has no row of its own after the tick.
    command("cmd_shiplist_create_fleet");
    EXPECT_TRUE(hud->getListSelectedShips().empty());
    tick();
    std::map<std::wstring, SpaceshipFleet*> fleets;
    Fleetmanager(data.getFaction(0)).getFleets(fleets);
    // The map is keyed by fleet name, so a count of two also shows that the new fleet's name
    // differs from Alpha.
    EXPECT_EQ(fleets.size(), 2u);
    EXPECT_EQ(row("singleShipPanel/13"), nullptr) << "the ship is in a fleet now";

    // The id is read before the command deletes the fleet. After this line the fixture's fleet and
    // group pointers must not be followed.
    command("cmd_shiplist_del_fleet", fleet->id);
    tick();
    // The map is emptied first, so that the entry of the deleted fleet cannot remain from the
    // earlier call and be counted.
    fleets.clear();
    Fleetmanager(data.getFaction(0)).getFleets(fleets);
    EXPECT_EQ(fleets.size(), 1u);
    // A fleet that is gone already: nothing breaks.
    command("cmd_shiplist_del_fleet", 987654);
    tick();
}

} // namespace

namespace {

TEST_F(StrategyStarsystemGuiTest, WithoutItsTemplateAMenuIsAnEmptyPanelThatTakesEntriesSafely)
{
    ResourceTable<Panel>* templates = ResourceMananger::getSingleton()->getTable<Panel>("Gui/Templates");
    // remove() hands the template over and the unique_ptr holds it for the length of the test, so
    // the menu below is built while the table has no pattern for it.
    std::unique_ptr<Panel> pattern(templates->remove(HoverMenu::TEMPLATE));
    ASSERT_NE(pattern, nullptr);
    {
        HoverMenu menu("broken", "Button/PlanetSelection");
        EXPECT_EQ(menu.getBackground(), nullptr);
        EXPECT_EQ(menu.getOpenPanel(), nullptr);
        // The entry is given away as a plain pointer and the test does not delete it, so the menu
        // has to deal with it even without a panel to put it in.
        menu.addEntry(new Panel("entry", "entry"), "planet_selected");
        menu.clear();
        GuiElementEvent event;
        // The menu itself is the source, while its opener is null. The handler must not take this
        // for an entry into the opener, and the menu stays closed.
        event.source = &menu;
        EXPECT_FALSE(menu.elementEntered(event));
        EXPECT_FALSE(menu.isOpen());
    }
    // release() gives up the unique_ptr's ownership, so the template belongs to the table again
    // and is not deleted here. The inner block has ended by now, which means the menu without a
    // template is gone before the pattern returns.
    templates->add(pattern.release(), HoverMenu::TEMPLATE);
}

} // namespace
