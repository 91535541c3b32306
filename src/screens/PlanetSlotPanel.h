#pragma once
// One building site of the planet management screen: a square cell showing the slot's kind by its texture,
// the component on it as an icon child (tinted while it is being built) and a tooltip; it takes dropped planet
// components, asks before tearing a building down and, in the editor, opens a context panel that changes
// the slot's kind or puts a xeno ruin on it. Built by the screen at each slot rebuild and owned by its slot
// container. It keeps the slot's id, never the record: the record is looked up on the screen's planet at
// each use, since the client replaces a planet's slot records whenever the server's answer arrives.
#include <cstdint>
#include <string>

#include <OgreColourValue.h>

#include "gui/ActionListener.h"
#include "gui/Panel.h"

class GuiTextureInfo;
class MessageDialog;
class PlanetBuildingEvent;
class PlanetManagementControl;

class PlanetSlotPanel : public Panel, public ActionListener {
public:
    static const Ogre::ColourValue TEAR_DOWN_TINT;
    static const Ogre::ColourValue UNDER_CONSTRUCTION_TINT;
    static const char* const TEAR_DOWN_DIALOG;
    // The building icon's side as a share of the slot's.
    static constexpr float ICON_SHARE = 0.62f;

    // id: "slotId" + the slot's id; the name is "planetSlot" + the slot's id.
    PlanetSlotPanel(const std::string& id, PlanetBuildingEvent* slot, int width, int height,
                    PlanetManagementControl* screen);
    // Closes an open tear-down dialog or context panel: their answers must not reach a freed panel.
    ~PlanetSlotPanel() override;

    void refresh();
    void removeBuildingPanel();
    void setTerraforming();
    void clearTearDownHighlight();
    void handleAction(ActionEvent& event) override;
    Tooltip* getTooltip() const override;

    bool mouseEntered(GameMessage& event) override;
    bool mouseExited(GameMessage& event) override;
    bool mousePressed(GameMessage& event) override;
    bool elementDropped(Panel* dropped, GameMessage& event, IntPair grabOffset) override;

    void openTearDownDialog();
    void closeTearDownDialog();
    void openContextPanel();
    void syncContextPanel();
    void showContextPanel();
    void closeContextPanel();

    // The screen is going: the panel no longer calls it.
    void detachScreen() { mScreen = nullptr; }
    // The slot's current record on the screen's planet; null once the planet no longer holds the slot.
    PlanetBuildingEvent* getSlot() const;
    int32_t getSlotId() const { return mSlotId; }
    int32_t getType() const { return mType; }
    bool isTerraforming() const { return mTerraforming; }
    bool hasBuilding() const { return mHasBuilding; }
    Panel* getBuildingPanel() const { return mBuildingPanel; }
    MessageDialog* getTearDownDialog() const { return mTearDownDialog; }
    Panel* getContextPanel() const { return mContextPanel; }

private:
    void loadTextures();
    void placeIcon(Panel* icon) const;
    void updateTooltip();
    bool isOrbitSlot() const;
    bool tearDownApplies() const;
    void clearSlot();
    void showTexture(bool highlighted);

    int32_t mSlotId;
    int32_t mPlanetId;
    int32_t mType;
    PlanetManagementControl* mScreen;
    Panel* mBuildingPanel = nullptr;
    Panel* mContextPanel = nullptr;
    MessageDialog* mTearDownDialog = nullptr;
    std::string mSavedCursorId;
    bool mHasBuilding = false;
    bool mTerraforming = false;
    bool mSoundsRegistered = false;
    GuiTextureInfo* mBaseTexture = nullptr;
    GuiTextureInfo* mHighlightTexture = nullptr;
    GuiTextureInfo* mPlacedTexture = nullptr;
    GuiTextureInfo* mPlacedHighlightTexture = nullptr;
    GuiTextureInfo* mTerraformingTexture = nullptr;
};
