#pragma once
// The planet management screen, controller of the overlay "PlanetManagement": one planet's information and
// attributes, its economy in six overview panels with a live preview of the five budget shifts, renaming,
// the previous and next planet of its star system, the editor's properties panel, the planet's ambient
// sounds, the list of what can be built there, its slots with the construction orders dropped on them and
// its construction queue. Built by the screen factory, owned by the screen manager;
// planet, star system and game data are borrowed from the match.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <OgreColourValue.h>
#include <OgreVector.h>

#include "core/EventSource.h"
#include "core/MessageDispatcher.h"
#include "gui/GuiControl.h"
#include "gui/SliderListener.h"
#include "screens/MatchScreen.h"

class ComponentInfoPanel;
class ConstructionQueueView;
class Faction;
class GameData;
class MessageDialog;
class NetworkCommand;
class OrbitComponentDefinition;
class Panel;
class PlanetBuildingEvent;
class PlanetComponentDefinition;
class Planet;
class PlanetDynamics;
class PlanetManagementView;
class PlanetSlotPanel;
class Scene;
class ScrollPane;
class ShipComponent;
class SpaceUnitVisual;
class Starsystem;
class TextArea;

// The local faction of the running match (null without one).
Faction* getLocalFactionOfApp();

class PlanetManagementControl : public GuiControl, public SliderListener, public MatchScreen {
public:
    static const char* const SCREEN_NAME;  // "PlanetManagement", the screen and its overlay
    static const Ogre::ColourValue positiveValueColour;
    static const Ogre::ColourValue negativeValueColour;
    // The stepped shift sliders: step 4 is no shift, each step moves it by five percent.
    static const int SHIFT_STEPS = 9;
    static const int SOUND_CATEGORY_ATMO = 45;
    static constexpr float AMBIENT_SECONDS = 12.0f;

    PlanetManagementControl(GuiManager* manager, ContentPane* overlay);
    ~PlanetManagementControl() override;

    void handleAction(ActionEvent& event) override;
    void init() override;
    void release() override;
    void reset() override;
    void setActive(bool active) override;
    bool update(float dt) override;
    void invalidate() override;
    void valueChanged(SliderEvent& event) override { onSliderValueChanged(event); }
    void onSliderValueChanged(SliderEvent& event);

    MessageDispatcher* getConstructionSender() override { return &mCommandSource; }
    MessageDispatcher* getSliderSender() override { return &mSliderSource; }
    void onPlanetChanged(GameMessage& message) override;
    void markForRefresh() override { invalidate(); }

    // Makes the planet of the star system the shown one and rebuilds every panel; an id the system does not
    // hold, a planet without its state or with an owner the match lacks changes nothing and answers false.
    bool showPlanet(int32_t planetId, Starsystem* starsystem);
    void refreshPlanetInfo();
    void refreshEconomyPanel();
    // The queue tiles show the rounds to build with the preview state.
    void previewQueueViews();
    // The entries of the shown tab show the rounds to build with the preview state.
    void previewInfoPanels();

    // ---- the component list (PlanetManagementComponents.cpp) ----
    // Unit id -> (orbital module -> how many the unit carries).
    using OrbitalModuleMap = std::map<int32_t, std::map<const ShipComponent*, int>>;
    // Refills the category tabs with what the owner can build and selects the tab.
    void buildComponentList();
    void clearComponentCategory(int32_t category);
    // name: the carrying unit's name for an orbital module, else empty.
    ComponentInfoPanel* createComponentInfoPanel(PlanetComponentDefinition* producible, const std::wstring& name);
    // The three east-panel buttons and which view shows, by the planet's owner; refills the module view.
    void updateEastPanel();
    // Returns the number of units found.
    int fillShipComponentList(Panel* list);
    int collectOrbitalModules(OrbitalModuleMap& units) const;
    // The content container of a category tab's scroll pane; null when the tab has none.
    Panel* componentTabContent(const std::string& category) const;
    ScrollPane* componentTabPane(const std::string& category) const;
    const std::vector<ComponentInfoPanel*>& getInfoPanels() const { return mInfoPanels; }
    const std::string& getComponentTab() const { return mComponentTab; }
    bool isTierExpanded(const std::string& tier) const;
    void addAttributeIcon(const std::string& attribute);
    void showInvasionTroops();
    void showPropertiesPanel();
    void updateGuildCheckBoxes();
    void onOverviewPanelOpened(const std::string& opened);
    bool isOverviewPanelOpen() const;
    // The preview first, then, only when it differs, the value in force in brackets.
    void setCreditsValue(int32_t current, int32_t preview, const std::string& element);
    // The 3-D view's right click: leave through the back button at the next frame.
    void requestBack() { mBackRequested = true; }

    // ---- slots, construction orders and the queue (PlanetManagementSlots.cpp) ----
    // A planet's construction queue takes orders from this screen while it holds fewer entries.
    static constexpr int QUEUE_LIMIT = 6;
    // Both slot views, in ascending slot id; planet slots past the usable count are terraforming slots.
    void buildSlotPanels();
    void buildConstructionQueue();
    // True when the drop was accepted (the slot panel keeps the dropped icon). A definition the screen does
    // not offer (any more) or a slot the shown planet does not hold is refused without a sound.
    bool onComponentDropped(PlanetComponentDefinition* producible, PlanetBuildingEvent* slot);
    // The view placed the pending structure at the position / the player cancelled the placement.
    void onConstructionStarted(const Ogre::Vector3& position);
    void selectCurrentSlot();
    void togglePlacementMode();
    void toggleTearDownMode();
    // Tears the slot's building down, or aborts its construction while it is still being built.
    void tearDownSlot(PlanetBuildingEvent* slot);
    void abortSelectedConstruction();
    // The planet slots to use of a planet of that many, halves up.
    static int usableSlots(int planetSlots, float suitability);

    bool isTearDownMode() const { return mTearDownMode; }
    bool isPlacementMode() const { return mPlacementMode; }
    PlanetSlotPanel* getHoveredSlot() const { return mHoveredSlot; }
    void setHoveredSlot(PlanetSlotPanel* slot) { mHoveredSlot = slot; }
    void markDirty() { mDirty = true; }
    bool isDirty() const { return mDirty; }
    // A slot panel being destroyed leaves the screen's lists.
    void forgetSlotPanel(PlanetSlotPanel* panel);
    // The shown planet's slot panel of that slot id, surface or orbit; null when there is none.
    PlanetSlotPanel* findSlotPanel(int32_t slotId) const;
    const std::vector<PlanetSlotPanel*>& getSlotPanels() const { return mSlotPanels; }
    const std::vector<PlanetSlotPanel*>& getOrbitSlotPanels() const { return mOrbitSlotPanels; }
    const std::vector<ConstructionQueueView*>& getQueueViews() const { return mQueueViews; }
    int32_t getSelectedQueueElement() const { return mSelectedQueueElement; }
    int32_t getPendingSlot() const { return mPendingSlot; }
    PlanetComponentDefinition* getPendingProducible() const { return mPendingProducible; }
    // The server's game data in the editor, else the client's.
    GameData* getMatchData() const { return matchData(); }

    // Thousands of people as the panel shows them ("1.50 [abbreviation_million]").
    static std::string formatPopulation(uint32_t thousands);
    static void setTrendIcon(Panel* element, int trend);
    static float sliderStepToShift(int step);
    static int shiftToSliderStep(float shift);
    // The slider's value as a whole step: rounded half up while dragged, toward zero on release.
    static int draggedStep(float value);
    static int releasedStep(float value);

    Planet* getPlanet() const { return mPlanet; }
    Starsystem* getStarsystem() const { return mStarsystem; }
    const PlanetDynamics* getPreviewState() const { return mPreviewState.get(); }
    bool isOwnPlanet() const { return mOwnPlanet; }
    int getSoundObjectId() const { return mSoundObjectId; }
    MessageDispatcher& getSoundDispatcher() { return mSoundDispatcher; }
    MessageDispatcher& getComplexSoundDispatcher() { return mComplexSoundDispatcher; }
    MessageDispatcher& getMusicDispatcher() { return mMusicDispatcher; }
    MessageDialog* getEditNameDialog() const { return mEditNameDialog; }
    PlanetManagementView* getView() const { return mView.get(); }

private:
    Panel* element(const std::string& id) const;
    TextArea* textArea(const std::string& id) const;
    void setText(const std::string& id, const std::wstring& text);
    // Players' words: shown as they are, never as keys.
    void setPlainText(const std::string& id, const std::wstring& text);
    void setShown(const std::string& id, bool shown);
    void setButtonEnabled(const std::string& id, bool enabled);
    bool isChecked(const std::string& id) const;
    void setChecked(const std::string& id, bool checked);
    GameData* matchData() const;
    Faction* ownerFaction() const;
    void stepPlanet(int direction);
    void answerRename(const std::string& answer);
    void sendShift(const std::string& command);
    void applyPropertyCommand(const std::string& command);
    void startAmbientSounds();
    void stopObjectSounds(float value);
    void closeOtherPanels(const std::string& opened);
    void rebuildSlots() { buildSlotPanels(); }
    bool offers(const PlanetComponentDefinition* producible) const;
    void clearSlotViews();
    // Editor mode has no server: what would go to it is logged instead, and the answer is true.
    bool keptFromServer(const std::string& what) const;
    void sendOrder(NetworkCommand& command, int32_t channel);
    void playGuiSound(const std::string& cue);
    void setPlacementMode(bool on);
    void leaveTearDownMode();
    void resizeOrbitSlotPanel();
    void selectQueueElement(ActionEvent& event);
    void cancelSelectedConstruction();
    void expandTier(const std::string& tier);
    void switchToPlanetaryComponents();
    void switchToShipComponents();
    void releaseOrbitDefinitions();
    void openHomePlanetOnRequest();

    EventSource mCommandSource;
    EventSource mSliderSource;
    EventSource mUnusedSource;
    MessageDispatcher mSoundDispatcher;
    MessageDispatcher mComplexSoundDispatcher;
    MessageDispatcher mMusicDispatcher;
    int mSoundObjectId;
    MessageDialog* mEditNameDialog = nullptr;

    Planet* mPlanet = nullptr;
    int32_t mPlanetId = -1;
    Starsystem* mStarsystem = nullptr;
    std::vector<int32_t> mSystemPlanets;
    PlanetDynamics* mPlanetState = nullptr;
    std::unique_ptr<PlanetDynamics> mPreviewState;
    GameData* mGameData = nullptr;
    Faction* mFaction = nullptr;
    bool mOwnPlanet = false;
    bool mSamePlanet = false;
    SpaceUnitVisual* mPlanetObject = nullptr;
    Scene* mScene = nullptr;
    std::unique_ptr<PlanetManagementView> mView;
    int slotCellSize = 0;
    bool mTearDownMode = false;
    bool mPlacementMode = false;
    bool mBackRequested = false;
    bool mAmbientPlaying = false;
    float mAmbientTime = 0.0f;
    std::vector<float> mAppearanceParams;
    bool mSoundsAttached = false;

    std::vector<ComponentInfoPanel*> mInfoPanels;
    std::string mComponentTab;
    std::map<std::string, bool> mExpandedTiers;
    // Children of the slot and queue containers, valid until the next rebuild.
    std::vector<PlanetSlotPanel*> mSlotPanels;
    std::vector<PlanetSlotPanel*> mOrbitSlotPanels;
    std::vector<ConstructionQueueView*> mQueueViews;
    PlanetSlotPanel* mHoveredSlot = nullptr;
    // Ids, not records: the client replaces queue and slot records with each answer of the server.
    int32_t mSelectedQueueElement = -1;
    int32_t mPendingSlot = -1;
    PlanetComponentDefinition* mPendingProducible = nullptr;
    // The orbital modules of the units in orbit as the module view lists them; freed with the view.
    std::vector<std::unique_ptr<OrbitComponentDefinition>> mOrbitDefinitions;
};
