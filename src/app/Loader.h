#pragma once
// The loading state machine: the start-up work cut into small steps, one per frame, with the loading text
// shown in between (profile, race GUI files, game-data registries and their caches, scene controllers,
// screens, engine resource groups). Created by the application's first update, deleted when it has ended.
#include <cstdint>
#include <map>
#include <string>

class ContentPane;
class GuiControl;
class GuiManager;
class VardaneApp;

class Loader {
public:
    static const int RESOURCE_GROUP_COUNT = 22;
    static const char* const RESOURCE_GROUPS[RESOURCE_GROUP_COUNT];
    static const int SCREEN_COUNT = 30;
    static const char* const SCREENS[SCREEN_COUNT];
    static const char* const HULL_CACHE;
    // The screen factory's rows: the control class of a screen by its overlay name.
    using ScreenConstructor = GuiControl* (*)(GuiManager*, ContentPane*);
    static const std::map<std::string, ScreenConstructor>& screenConstructors();
    static const char* const MODEL_CACHE;
    // The loading overlay's text area that shows the current step.
    static const char* const LOADING_TEXT_AREA;

    explicit Loader(VardaneApp* application);
    virtual ~Loader();
    Loader(const Loader&) = delete;
    Loader& operator=(const Loader&) = delete;

    // Runs one step; true when loading has ended.
    virtual bool step();
    int getStep() const { return stepIndex; }
    int getGameDataStep() const { return gameDataStep; }
    const std::string& getLoadingText() const { return shownText; }

    // The two caches the loader reads and writes itself; a broken file registers nothing and is rebuilt.
    static bool writeHullCache();
    static bool writeModelCache();
    static bool readHullCache();
    static bool readModelCache();

protected:
    void showLoadingText(const std::string& text);
    bool loadGameDataStep();
    bool initialiseNextResourceGroup();
    void loadResourceGroups(const std::string& name);
    void createSceneControllers();
    void createScreens();
    void selectRaceAudio();
    void finish();

    // The outside work of the steps; tests replace it with recording versions.
    virtual bool loadGuiFile(const std::string& file);
    virtual void runGameDataAction(int32_t action);
    virtual void initialiseResourceGroup(const std::string& name);
    virtual void loadEngineResourceGroup(const std::string& name);
    virtual void createScreen(const std::string& name, ContentPane* description);
    virtual void prepareResourceGroupLoader();

    VardaneApp* application;
    int32_t stepIndex = 0;
    int32_t gameDataStep = 2;
    GuiManager* guiManager;

private:
    void runMainStep(int32_t current);
    int32_t nextMainStep(int32_t current) const;
    void announceMainStep(int32_t next);
    int32_t nextGameDataStep(int32_t current) const;
    void announceGameDataStep(int32_t next);
    int profileRace() const;
    void loadProfile();
    void loadRaceGui(int32_t current);
    void loadGuiTextures();
    void loadShipModels();
    void loadShipHulls();

    std::string shownText;
    // The resource-group machine: the next index and the group announced last.
    int resourceGroupIndex = 0;
    std::string announcedGroup = "Bootstrap";
};
