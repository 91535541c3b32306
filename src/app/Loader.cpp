/*
 * Brings the game from the loading overlay to its first screen in small steps, so that the caller
 * gets control back between them. Each call of step runs one main step, picks the next from a
 * fixed graph and announces it. Two main steps repeat: game data works through a chain of its own,
 * and the engine's resource groups are initialised one after another. Their counters become -1
 * when they are done, which lets the main graph move on. The profile comes early because its race
 * selects GUI files, textures and audio; scene controllers and screens follow the game data.
 */
#include "app/Loader.h"

#include <algorithm>
#include <memory>
#include <vector>

#include <OgreResourceGroupManager.h>

#include "audio/AudioManagers.h"
#include "audio/AudioSystem.h"
#include "audio/MusicMessage.h"
#include "audio/SoundMessage.h"
#include "core/KeyConfig.h"
#include "core/Logging.h"
#include "core/PlayerProfile.h"
#include "core/ProfileFiles.h"
#include "core/RaceTypes.h"
#include "core/ResourceMananger.h"
#include "core/StartupOptions.h"
#include "app/LoaderCache.h"
#include "app/VardaneApp.h"
#include "frontend/CreditsControl.h"
#include "frontend/LoadingScreenControl.h"
#include "frontend/LobbyControl.h"
#include "frontend/MainMenuControl.h"
#include "frontend/ServerBrowserControl.h"
#include "frontend/OptionsControl.h"
#include "frontend/SavegamesControl.h"
#include "frontend/CampaignControl.h"
#include "frontend/TechnologySelectionControl.h"
#include "frontend/RaceSelectionControl.h"
#include "frontend/ColorChooserControl.h"
#include "gamedata/NebularTemplates.h"
#include "missions/DialogTemplates.h"
#include "missions/hud/MessageTickerControl.h"
#include "missions/hud/TutorialPanelControl.h"
#include "gamedata/PlanetComponentLoader.h"
#include "gamedata/PassiveBonusLoader.h"
#include "gamedata/SpecialAbility.h"
#include "gamedata/StarsystemColorPair.h"
#include "gamedata/UnitCommands.h"
#include "gui/GuiControl.h"
#include "gui/GuiManager.h"
#include "gui/ResourceGroupLoader.h"
#include "gui/ScreenManager.h"
#include "gui/TextArea.h"
#include "editor/GalaxyMapEditorController.h"
#include "editor/StarsystemEditorController.h"
#include "scene/galaxymap/GalaxyMapController.h"
#include "scene/SceneController.h"
#include "core/SceneType.h"
#include "scene/ShipModel.h"
#include "scene/ShipModelRecord.h"
#include "scene/ShipModels.h"
#include "editor/Editor.h"
#include "screens/FleetManagerControl.h"
#include "screens/DiplomacyControl.h"
#include "scene/StarsystemModels.h"
#include "screens/IngameMainMenuControl.h"
#include "screens/MainBarControl.h"
#include "screens/PlanetManagementControl.h"
#include "screens/BattleControl.h"
#include "screens/PreBattleControl.h"
#include "screens/ConsolePanel.h"
#include "screens/ResearchControl.h"
#include "screens/ReportLogControl.h"
#include "screens/GalaxyMapControl.h"
#include "statistics/screens/BattleLogControl.h"
#include "statistics/screens/MatchStatisticsControl.h"
#include "screens/EmpireControl.h"
#include "ships/ExplosionTemplates.h"
#include "ships/FormationTemplates.h"
#include "ships/ShipComponentLoader.h"
#include "ships/ShipHull.h"
#include "ships/ShipHullDataLoader.h"
#include "ships/ShipHullLoaderYed.h"
#include "ships/ShipHullRecord.h"
#include "ships/TechnologyLoading.h"
#include "ships/WeaponTemplates.h"
#include "shipdesigner/DebugStarsystemControl.h"
#include "starsystem/MfdScheme.h"
#include "starsystem/StrategyStarsystemController.h"
#include "starsystem/StrategyStarsystemGui.h"

// The order here is the order of initialisation in main step 1. The class fixes the length with
// RESOURCE_GROUP_COUNT, so a new name needs that constant raised as well; raised without a name,
// it would leave a null pointer at the end, which initialiseNextResourceGroup would try to turn
// into a string.
const char* const Loader::RESOURCE_GROUPS[RESOURCE_GROUP_COUNT] = {
    "General",          "SHADERS",          "MODELS_GENERAL",        "MODELS_GENERAL_PLANETS",
    "MODELS_GENERAL_BATTLE", "TEXTURES_SCENE_GENERAL", "MODELS_HUMANS", "MODELS_NPC",
    "MODELS_XOR",       "MODELS_ARTHROX",   "Compositors",           "Internal",              "PARTICLES",
    "TEXTURES_INITIAL_GUI", "TEXTURES_GUI_MAINMENU", "TEXTURES_GUI_XOR", "TEXTURES_GUI_HUMANS",
    "TEXTURES_GUI_ARTHROX", "TEXTURES_SHARED_ARTHROX", "TEXTURES_SHARED_XOR", "TEXTURES_SHARED_HUMANS",
    "TEXTURES_GUI_GENERAL",
};

// Decides which screens createScreens builds and, after the main menu, the order of their init. A
// new screen needs an entry here and, if it has a class of its own, a row under the same name in
// screenConstructors.
const char* const Loader::SCREENS[SCREEN_COUNT] = {
    "StrategyStarsystem", "MainMenu", "Editor", "MainMenu/Options", "MainMenu/TechnologySelection",
    "MainMenu/RaceSelection", "MainMenu/Campaign", "MainMenu/ServerBrowser", "MainMenu/Savegames",
    "MainBarAndButtons", "IngameMainMenu", "Research", "PlanetManagement", "Lobby", "PreBattle", "Battle",
    "LoadingScreen", "DebugStarsystem", "Tutorial", "MessageTicker", "Empire", "Diplomacy", "BattleLog",
    "GalaxyMap", "ReportLog", "FleetManager", "ColorChooser", "Credits", "MatchStatistics",
    "Console",
};

const char* const Loader::HULL_CACHE = "data\\SpaceshipHulls.bin";
const char* const Loader::MODEL_CACHE = "data\\ShipModels.bin";
const char* const Loader::LOADING_TEXT_AREA = "InitOverlay/InitTextTA";

namespace {

const char* const kLoadingPrefix = "[loading] ... ";
const char* const kHullGraphs[] = {
    "data\\shiphullsXor.graphml", "data\\shiphullsArthrox.graphml", "data\\shiphullsHumans.graphml",
    "data\\shiphullsGeneral.graphml",
};

// Channels of the audio managers' requests.
const int32_t kRaceChannel = 9;
const int32_t kMenuModeChannel = 11;

bool editorMode()
{
    return StartupOptions::getSingleton()->editor;
}

// Only logs. The cache reader that calls it then returns false, and that result sends the load on
// to the source files.
void reportUnreadableCache(const char* name)
{
    writeLog(std::string("Loader: cache ") + name + " unreadable, rebuilding", "log.txt");
}

// The label shown while a main step runs, announced by the step before it; empty: none.
const char* mainLabel(int32_t step)
{
    switch (step) {
    case 11: return "PlayerProfile";
    case 3: return "GUI Editor";
    case 5: return "GUI Human";
    case 6: return "GUI Xor";
    case 7: return "GUI Arthrox";
    case 4: return "GUI General";
    case 9: return "Interaction Manager";
    case 10: return "GUI Controls";
    default: return "";
    }
}

// The numbers are identifiers, not the running order, which nextGameDataStep holds. Action 8 has
// no case because announceGameDataStep words its text itself, and 2 has none because no other
// action leads to it.
const char* gameDataLabel(int32_t step)
{
    switch (step) {
    case 3: return "ExplosionTemplates";
    case 4: return "WeaponTemplates";
    case 15: return "SpecialAbilities";
    case 12: return "UnitCommands";
    case 5: return "ShipComponents";
    case 6: return "PlanetComponents";
    case 10: return "Hull Schemes";
    case 9: return "PassiveBonuses";
    case 11: return "Technology-Graph";
    case 13: return "StarsystemColors";
    case 17: return "Formations";
    case 14: return "StarsystemModels";
    case 16: return "NebularTemplates";
    default: return "";
    }
}

// Either flag makes loadShipHulls pass over the cache. announceGameDataStep asks the same question
// beforehand, so the text shown fits the work unless the cache then proves unreadable.
bool hullsRebuilt()
{
    const StartupOptions* options = StartupOptions::getSingleton();
    return options->hullCacheStale || options->writebinary;
}

} // namespace

// The GUI manager may be absent, in which case the pointer is null; the methods below test it
// before use and skip their GUI part.
Loader::Loader(VardaneApp* application) : application(application), guiManager(GuiManager::getSingletonPtr()) {}

Loader::~Loader() = default;

// To be called until it returns true. The index then stays at 13, so one more call would run
// finish a second time.
bool Loader::step()
{
    const int32_t current = stepIndex;
    if (current == 13) {
        finish();
        return true;
    }
    // The work has to come before the choice of the successor: nextMainStep reads what the step
    // has just changed, such as the loaded profile's race or a counter set to -1.
    runMainStep(current);
    stepIndex = nextMainStep(current);
    // A repeating step keeps its index and is not announced again here; steps 8 and 1 show a text
    // for each of their own parts instead.
    if (stepIndex != current)
        announceMainStep(stepIndex);
    return false;
}

void Loader::runMainStep(int32_t current)
{
    switch (current) {
    case 11: loadProfile(); break;
    case 12: selectRaceAudio(); break;
    case 3: loadGuiFile("gui\\Gui_Editor.xml"); break;
    case 5: case 6: case 7: loadRaceGui(current); break;
    case 4: loadGuiFile("gui\\Gui_General.xml"); break;
    // One game data action runs for each call. The -1 after the last one is what nextMainStep
    // looks for before it goes on to step 9.
    case 8:
        if (loadGameDataStep())
            gameDataStep = -1;
        break;
    case 9: createSceneControllers(); break;
    case 10: createScreens(); break;
    case 17:
        prepareResourceGroupLoader();
        declareGuiTextureBank();
        break;
    case 1:
        if (initialiseNextResourceGroup())
            resourceGroupIndex = -1;
        break;
    case 19: loadGuiTextures(); break;
    default: break;
    }
}

// The graph of the main steps. With a profile of race 1 the path is 0, 11, 12, 2, 6, 4, 8, 9, 10,
// 17, 1, 19, 13; in editor mode it is 0, 11, 12, 3, 8 and then the same, without the race's GUI
// file and the general one. An unknown number goes to 13, so the loading still comes to an end.
int32_t Loader::nextMainStep(int32_t current) const
{
    switch (current) {
    case 0: return 11;
    case 11: return 12;
    case 12: return editorMode() ? 3 : 2;
    // Step 2 has no work in runMainStep; it exists only to branch on the race. Race 1 goes to 6,
    // race 2 to 7, and any other value to 5, the human GUI.
    case 2: {
        const int race = profileRace();
        return race == 1 ? 6 : race == 2 ? 7 : 5;
    }
    case 3: return 8;
    case 5: case 6: case 7: return 4;
    case 4: return 8;
    case 8: return gameDataStep < 0 ? 9 : 8;
    case 9: return 10;
    case 10: return 17;
    case 17: return 1;
    case 1: return resourceGroupIndex < 0 ? 19 : 1;
    case 19: return 13;
    default: return 13;
    }
}

// A step without a label leaves the earlier text standing. After step 4, for example, "GUI
// General" stays on the screen while the ship models load, until the end of that action announces
// "ExplosionTemplates".
void Loader::announceMainStep(int32_t next)
{
    const std::string label = mainLabel(next);
    if (!label.empty())
        showLoadingText(kLoadingPrefix + label);
}

void Loader::showLoadingText(const std::string& text)
{
    shownText = text;
    // The loading overlay's text area of the GUI files; without it the log line below tells the progress.
    if (TextArea* area = guiManager ? guiManager->getTextArea(LOADING_TEXT_AREA) : nullptr)
        area->setTextUtf8(text);
    // The text is announced at the end of one step and the work it names runs in the next call of
    // step. The GUI is updated here with zero elapsed time, so the new text reaches it before that
    // work begins.
    if (guiManager)
        guiManager->update(0.0f);
    // Written with or without a GUI manager, so the log holds the whole sequence of announced
    // texts.
    writeLog("InitThread - - - " + text + " - - -", "log.txt");
}

// Without an application or a profile the answer is 0, which the callers treat as the human race.
int Loader::profileRace() const
{
    const PlayerProfile* profile = application ? application->getPlayerProfile() : nullptr;
    return profile ? profile->race : 0;
}

// The profile's files are read only if the settings name a profile and there is an object to fill;
// otherwise the key configuration gets its defaults. A profile pointer that is not null implies an
// application, which is why the audio line tests the profile alone before it uses the application.
void Loader::loadProfile()
{
    const ApplicationSettings* settings = application ? application->getSettings() : nullptr;
    PlayerProfile* profile = application ? application->getPlayerProfile() : nullptr;
    if (settings && !settings->profile.empty() && profile)
        loadProfileFiles(*profile);
    else
        KeyConfig::getSingleton()->loadDefaults();
    // The stored volumes are heard from the start, not only once the options screen has been opened.
    if (AudioSystem* audio = profile ? application->getAudioSystem() : nullptr)
        audio->applyProfileVolumes(*profile);
}

// Needs the race that loadProfile has put into the profile, so it must stay behind step 11. The
// editor gets no music messages, but the race's sound bank is requested in both modes.
void Loader::selectRaceAudio()
{
    if (!application || !application->getPlayerProfile())
        return;
    const std::string race = raceTypeToString(application->getPlayerProfile()->race);
    if (!editorMode()) {
        // The receiver has to join before the broadcasts, or it would miss them. The race's theme
        // goes out first, then the menu event, each on its own channel.
        application->musicDispatcher.addReceiver(getMusicManagerReceiver(), false);
        MusicMessage theme = MusicMessage::event(race, false);
        application->musicDispatcher.broadcast(theme, kRaceChannel);
        MusicMessage menu = MusicMessage::event("MainMenu", true);
        application->musicDispatcher.broadcast(menu, kMenuModeChannel);
    }
    application->soundDispatcher.addReceiver(getSoundManagerReceiver(), false);
    SoundMessage bank(race);
    application->soundDispatcher.broadcast(bank, kRaceChannel);
}

// Turns the step number back into the race number that indexes the file table: 5 gives 0, 6 gives
// 1 and 7 gives 2. The table's order must therefore follow the race numbers, and the choices in
// nextMainStep must match. The GUI race is set whether or not the file could be loaded.
void Loader::loadRaceGui(int32_t current)
{
    const int race = current == 6 ? 1 : current == 7 ? 2 : 0;
    const char* const files[] = {"gui\\Gui_Humans.xml", "gui\\Gui_Xor.xml", "gui\\Gui_Arthrox.xml"};
    loadGuiFile(files[race]);
    if (guiManager)
        guiManager->setGuiRace(raceTypeToString(race));
}

// False without a GUI manager as well as on a failed load. The main steps do not act on the
// result, so the start goes on either way.
bool Loader::loadGuiFile(const std::string& file)
{
    return guiManager && guiManager->loadGuiFile(file);
}

// Runs one action for each call and returns true only after action 16. Beginning with 2, the chain
// takes fifteen calls: 2, 3, 4, 15, 12, 5, 6, 8, 10, 9, 11, 13, 17, 14, 16.
bool Loader::loadGameDataStep()
{
    const int32_t current = gameDataStep;
    runGameDataAction(current);
    if (current == 16)
        return true;
    gameDataStep = nextGameDataStep(current);
    announceGameDataStep(gameDataStep);
    return false;
}

// Each pair is an action and its successor. To insert an action, split a pair into two: 7 between
// 6 and 8 would need {6, 7} and {7, 8}. A number without a pair leads to 16, which ends the chain
// early instead of looping.
int32_t Loader::nextGameDataStep(int32_t current) const
{
    static const int32_t order[][2] = {{2, 3},   {3, 4},   {4, 15},  {15, 12}, {12, 5},  {5, 6},   {6, 8},
                                       {8, 10},  {10, 9},  {9, 11},  {11, 13}, {13, 17}, {17, 14}, {14, 16}};
    for (const auto& edge : order) {
        if (edge[0] == current)
            return edge[1];
    }
    return 16;
}

void Loader::announceGameDataStep(int32_t next)
{
    // This text is chosen from the start options alone. If the cache then turns out unreadable,
    // the hulls are rebuilt although the screen speaks of the binary.
    if (next == 8) {
        showLoadingText(hullsRebuilt() ? "Writing ShipHulls ..." : "[loading] ... ShipHulls Binary");
        return;
    }
    // One operand must be a std::string, because two plain character pointers cannot be added.
    showLoadingText(kLoadingPrefix + std::string(gameDataLabel(next)));
}

void Loader::runGameDataAction(int32_t action)
{
    switch (action) {
    case 2: loadShipModels(); break;
    case 3: loadExplosionTemplates(); break;
    case 4: loadWeaponTemplates(); break;
    case 12:
        // A failure is logged under the label announced before it, and the chain goes on with the
        // next action.
        if (!loadUnitCommands("data\\UnitCommands.xml"))
            writeLog("\t->\tfailed", "log.txt");
        break;
    case 5: ShipComponentLoader::loadFile(); break;
    case 6: loadPlanetComponents("data\\PlanetComponents.xml"); break;
    case 8: loadShipHulls(); break;
    // Only the technology cache's own flag is passed on; writebinary, which forces the rebuilding
    // of hulls and models, is not looked at here.
    case 11: loadTechnologies(StartupOptions::getSingleton()->techCacheStale); break;
    case 13: loadStarsystemColors(); break;
    case 15: loadSpecialAbilities("data\\races\\SpecialAbilities.xml"); break;
    case 9: loadPassiveBonuses("data\\PassiveBonuses.xml"); break;
    case 10: loadMfdSchemeOverview("data\\schema_overview.xml"); break;
    case 17: FormationTemplates::load(); break;
    case 14: StarsystemModels::loadXml("data\\StarsystemModels.xml"); break;
    // The last action does two loads under one label, so the dialog templates load while
    // "NebularTemplates" is still shown.
    case 16:
        NebularTemplates::load();
        DialogTemplates::load();
        break;
    default: break;
    }
}

// The cache is opened only when neither flag asks for a rebuild. A stale flag, writebinary or a
// failed read all end in the same way: the XML file is loaded and the cache written anew, ready
// for a later start.
void Loader::loadShipModels()
{
    const StartupOptions* options = StartupOptions::getSingleton();
    if (!options->modelCacheStale && !options->writebinary && readModelCache())
        return;
    ShipModels::loadXml("data\\ShipModels.xml");
    writeModelCache();
}

void Loader::loadShipHulls()
{
    if (!hullsRebuilt() && readHullCache())
        return;
    // For each graph only the loader's constructor is called, and the object is gone again at the
    // end of its turn. The cache is written after the last graph so that it covers the hulls of
    // all four files.
    ShipHullDataLoader::load("data\\shiphulldata.xml");
    for (const char* graph : kHullGraphs)
        ShipHullLoaderYed loader(graph);
    writeHullCache();
}

bool Loader::writeHullCache()
{
    return ShipHullRecord::writeCache(HULL_CACHE);
}

bool Loader::writeModelCache()
{
    // The category holds the models as the view the ship rules read; only the scene's models have a record.
    const LoaderCache::Writer<ShipModelView> writer = [](std::FILE* file, const ShipModelView& view) {
        // The cast gives null for a view that is not a scene model; the writer then returns false
        // without having written anything for it.
        const auto* model = dynamic_cast<const ShipModel*>(&view);
        return model && saveShipModelRecord(file, *model);
    };
    // The category name and the type ShipModelView must be the same as in readModelCache, or
    // models from the cache would be registered differently from those this function looks up.
    return LoaderCache::write<ShipModelView>(MODEL_CACHE, "ShipModels", writer);
}

bool Loader::readHullCache()
{
    // The vector owns the hulls until the registry accepts them. If the read fails, nothing has
    // been registered yet, and whatever was read is destroyed on return, so the rebuild does not
    // meet half a set.
    std::vector<std::unique_ptr<ShipHull>> hulls;
    if (!ShipHullRecord::readCache(HULL_CACHE, hulls)) {
        reportUnreadableCache(HULL_CACHE);
        return false;
    }
    ResourceMananger* registry = ResourceMananger::getSingleton();
    for (std::unique_ptr<ShipHull>& hull : hulls) {
        ShipHull* record = hull.get();
        // Ownership passes over only when the registry reports success. A hull it turns down stays
        // with the vector and is deleted at the end of the function, and its groups are not read.
        // The raw pointer is kept because the smart pointer is empty after release.
        if (registry->addResource<ShipHull>("ShipHulls", record->id, record)) {
            hull.release();
            ShipHullDataLoader::readHullGroups(record);
        }
    }
    return true;
}

bool Loader::readModelCache()
{
    std::vector<std::unique_ptr<ShipModel>> models;
    // The record loader hands back an owning pointer. Without release, that temporary would delete
    // the model at the end of the statement and the reader would return a dangling pointer.
    const LoaderCache::Reader<ShipModel> reader = [](std::FILE* file) { return loadShipModelRecord(file).release(); };
    if (!LoaderCache::read<ShipModel>(MODEL_CACHE, models, reader)) {
        reportUnreadableCache(MODEL_CACHE);
        return false;
    }
    ResourceMananger* registry = ResourceMananger::getSingleton();
    for (std::unique_ptr<ShipModel>& model : models) {
        // Registered as ShipModelView and under the model's name, where hulls use their id. As
        // with the hulls, a model that is turned down is deleted together with the vector.
        if (registry->addResource<ShipModelView>("ShipModels", model->getName(), model.get()))
            model.release();
    }
    return true;
}

void Loader::createSceneControllers()
{
    if (!application)
        return;
    application->registerControllerKeyListener();
    // The editor gets two controllers of its own and returns before the game's are made, so the
    // game's slots are not filled here in editor mode.
    if (editorMode()) {
        auto* galaxyMapEditor = new GalaxyMapEditorController();
        // Its double click asks for the star system's view.
        if (MessageReceiver* requests = application->getSceneRequestReceiver())
            galaxyMapEditor->getEventSender().addReceiver(requests, false);
        application->setSceneController(GALAXY_MAP_EDITOR, galaxyMapEditor);
        application->setSceneController(STARSYSTEM_EDITOR,
                                        new StarsystemEditorController(application->getSceneRequestReceiver()));
        return;
    }
    auto* galaxyMap = new GalaxyMapController();
    // Its flight into a known system and its zoom through the hovered one ask for the star system's view.
    if (MessageReceiver* requests = application->getSceneRequestReceiver())
        galaxyMap->getEventSender().addReceiver(requests, false);
    application->setSceneController(GALAXY_MAP, galaxyMap);
    // One controller serves the star system and its battles.
    SceneController* starsystem = new StrategyStarsystemController(application->getSceneRequestReceiver());
    // Both slots hold the same pointer. Code that deletes controllers slot by slot has to delete
    // this one only once.
    application->setSceneController(STARSYSTEM, starsystem);
    application->setSceneController(BATTLE, starsystem);
}

void Loader::createScreens()
{
    if (!guiManager)
        return;
    // All screens are constructed before the first init runs, so a screen's init can already find
    // the others. A name without an overlay in the loaded GUI files gets no screen.
    for (const char* name : SCREENS) {
        ContentPane* description = guiManager->getOverlay(name);
        if (description)
            createScreen(name, description);
    }
    // The main menu binds itself to every action source of its overlay; the screens whose elements lie
    // there take theirs over in their own init, so it goes first and the rest follow the table's order.
    ScreenManager* screens = ScreenManager::getSingleton();
    // The list is complete before the first init is called, so a screen registered during an init
    // is not initialised by this loop.
    std::vector<GuiControl*> order;
    // Unknown names are passed over, and the search by pointer keeps a screen from entering twice.
    // "MainMenu" is put in first, for example, and skipped when the table reaches it again.
    auto enlist = [&](const std::string& name) {
        GuiControl* screen = screens->getScreen(name);
        if (screen && std::find(order.begin(), order.end(), screen) == order.end())
            order.push_back(screen);
    };
    enlist("MainMenu");
    for (const char* name : SCREENS)
        enlist(name);
    // Picks up screens that are registered but not named in the table, for instance ones that
    // another screen's constructor has made.
    for (const auto& entry : screens->getScreens())
        enlist(entry.first);
    for (GuiControl* screen : order)
        screen->init();
}

const std::map<std::string, Loader::ScreenConstructor>& Loader::screenConstructors()
{
    // Built on the first call and kept from then on. The keys must match the overlay names in
    // SCREENS exactly; a misspelt one would silently yield a plain GuiControl.
    static const std::map<std::string, ScreenConstructor> table = {
        {"MainMenu", [](GuiManager* gui, ContentPane* overlay) -> GuiControl* { return new MainMenuControl(gui, overlay); }},
        {"Lobby", [](GuiManager* gui, ContentPane* overlay) -> GuiControl* { return new LobbyControl(gui, overlay); }},
        {"LoadingScreen",
         [](GuiManager* gui, ContentPane* overlay) -> GuiControl* { return new LoadingScreenControl(gui, overlay); }},
        {"MainBarAndButtons",
         [](GuiManager* gui, ContentPane* overlay) -> GuiControl* { return new MainBarControl(gui, overlay); }},
        {"IngameMainMenu",
         [](GuiManager* gui, ContentPane* overlay) -> GuiControl* { return new IngameMainMenuControl(gui, overlay); }},
        {"MainMenu/ServerBrowser",
         [](GuiManager* gui, ContentPane* overlay) -> GuiControl* { return new ServerBrowserControl(gui, overlay); }},
        {"MainMenu/Options",
         [](GuiManager* gui, ContentPane* overlay) -> GuiControl* { return new OptionsControl(gui, overlay); }},
        {"Credits", [](GuiManager* gui, ContentPane* overlay) -> GuiControl* { return new CreditsControl(gui, overlay); }},
        {"MainMenu/Savegames",
         [](GuiManager* gui, ContentPane* overlay) -> GuiControl* { return new SavegamesControl(gui, overlay); }},
        {"MainMenu/Campaign",
         [](GuiManager* gui, ContentPane* overlay) -> GuiControl* { return new CampaignControl(gui, overlay); }},
        {"FleetManager",
         [](GuiManager* gui, ContentPane* overlay) -> GuiControl* { return new FleetManagerControl(gui, overlay); }},
        {"PlanetManagement",
         [](GuiManager* gui, ContentPane* overlay) -> GuiControl* { return new PlanetManagementControl(gui, overlay); }},
        {"Diplomacy", [](GuiManager* gui, ContentPane* overlay) -> GuiControl* { return new DiplomacyControl(gui, overlay); }},
        {"PreBattle", [](GuiManager* gui, ContentPane* overlay) -> GuiControl* { return new PreBattleControl(gui, overlay); }},
        {"Battle", [](GuiManager* gui, ContentPane* overlay) -> GuiControl* { return new BattleControl(gui, overlay); }},
        {"Research", [](GuiManager* gui, ContentPane* overlay) -> GuiControl* { return new ResearchControl(gui, overlay); }},
        {"Console", [](GuiManager* gui, ContentPane* overlay) -> GuiControl* { return new ConsolePanel(gui, overlay); }},
        {"MatchStatistics",
         [](GuiManager* gui, ContentPane* overlay) -> GuiControl* { return new MatchStatisticsControl(gui, overlay); }},
        {"BattleLog", [](GuiManager* gui, ContentPane* overlay) -> GuiControl* { return new BattleLogControl(gui, overlay); }},
        {"Empire", [](GuiManager* gui, ContentPane* overlay) -> GuiControl* { return new EmpireControl(gui, overlay); }},
        {"Editor", [](GuiManager* gui, ContentPane* overlay) -> GuiControl* { return new Editor(gui, overlay); }},
        {"MainMenu/TechnologySelection",
         [](GuiManager* gui, ContentPane* overlay) -> GuiControl* { return new TechnologySelectionControl(gui, overlay); }},
        {"MainMenu/RaceSelection",
         [](GuiManager* gui, ContentPane* overlay) -> GuiControl* { return new RaceSelectionControl(gui, overlay); }},
        {"StrategyStarsystem",
         [](GuiManager* gui, ContentPane* overlay) -> GuiControl* { return new StrategyStarsystemGui(gui, overlay); }},
        {"ColorChooser",
         [](GuiManager* gui, ContentPane* overlay) -> GuiControl* { return new ColorChooserControl(gui, overlay); }},
        {"ReportLog", [](GuiManager* gui, ContentPane* overlay) -> GuiControl* { return new ReportLogControl(gui, overlay); }},
        {"GalaxyMap", [](GuiManager* gui, ContentPane* overlay) -> GuiControl* { return new GalaxyMapControl(gui, overlay); }},
        {"MessageTicker",
         [](GuiManager* gui, ContentPane* overlay) -> GuiControl* { return new MessageTickerControl(gui, overlay); }},
        {"Tutorial",
         [](GuiManager* gui, ContentPane* overlay) -> GuiControl* { return new TutorialPanelControl(gui, overlay); }},
        {"DebugStarsystem",
         [](GuiManager* gui, ContentPane* overlay) -> GuiControl* { return new DebugStarsystemControl(gui, overlay); }},
    };
    return table;
}

void Loader::createScreen(const std::string& name, ContentPane* description)
{
    // A screen without its own control class yet is a plain control; either registers itself.
    const auto& table = screenConstructors();
    // The new object's pointer is dropped in both branches, since createScreens finds the screen
    // again by name through the ScreenManager.
    auto row = table.find(name);
    if (row != table.end())
        row->second(guiManager, description);
    else
        new GuiControl(guiManager, description);
}

void Loader::prepareResourceGroupLoader()
{
    // Runs in step 17 and again before each group loaded in step 19, so createInstance has to put
    // up with repeated calls.
    ResourceGroupLoader::createInstance();
}

// Works one call behind its text: it initialises the group announced by the previous call, then
// announces the next, so the name is on the screen while its group is being worked on. From index
// 0, 22 names take 23 calls, the last of which only initialises the final group and returns true.
bool Loader::initialiseNextResourceGroup()
{
    initialiseResourceGroup(announcedGroup);
    if (resourceGroupIndex >= RESOURCE_GROUP_COUNT)
        return true;
    announcedGroup = RESOURCE_GROUPS[resourceGroupIndex];
    showLoadingText(std::string(kLoadingPrefix) + "ResourceGroup " + announcedGroup);
    ++resourceGroupIndex;
    return false;
}

void Loader::initialiseResourceGroup(const std::string& name)
{
    // Without an engine there is nothing to do, and a group that is already initialised is left as
    // it is.
    Ogre::ResourceGroupManager* groups = Ogre::ResourceGroupManager::getSingletonPtr();
    if (groups && !groups->isResourceGroupInitialised(name))
        groups->initialiseResourceGroup(name);
}

// Only the GUI textures of the player's race and the general ones are loaded up front; Ogre loads
// resources of the other groups when they are first needed. The groups must have been initialised
// in step 1, because that is when their declared resources are created.
void Loader::loadGuiTextures()
{
    const int race = profileRace();
    loadResourceGroups(race == 1 ? "TEXTURES_GUI_XOR" : race == 2 ? "TEXTURES_GUI_ARTHROX" : "TEXTURES_GUI_HUMANS");
    loadResourceGroups("TEXTURES_GUI_GENERAL");
}

void Loader::loadResourceGroups(const std::string& name)
{
    prepareResourceGroupLoader();
    writeLog("Start loading Resource Group " + name + " ...", "log.txt");
    loadEngineResourceGroup(name);
    writeLog("Finished loading Resource Group " + name + ".", "log.txt");
}

void Loader::loadEngineResourceGroup(const std::string& name)
{
    if (Ogre::ResourceGroupManager* groups = Ogre::ResourceGroupManager::getSingletonPtr())
        groups->loadResourceGroup(name, true, true);
}

// Swaps the loading overlay for the first screen and turns the mouse cursor on. The screens must
// exist and be initialised by now, which step 10 has seen to.
void Loader::finish()
{
    if (guiManager) {
        guiManager->hide("InitOverlay");
        guiManager->showMouseCursor();
    }
    ScreenManager::getSingleton()->showScreen(editorMode() ? "Editor" : "MainMenu");
    if (guiManager)
        guiManager->show(GuiManager::GLASS_PANE);
    // Without a player profile selectRaceAudio returns before it registers anything, so in that
    // case the music manager joins the dispatcher only here.
    if (!editorMode() && application)
        application->musicDispatcher.addReceiver(getMusicManagerReceiver(), false);
}
