#pragma once
// The small GUI panel beside a star system on the galaxy map: the system's name (a button in the game, a
// text area in the editor), one ship icon per faction with ships there, one icon per planet tinted with its
// owner's colour, and the owners' home or settled flags. Clicks on the name or a ship icon go out as actions
// to the panel's listeners. Made and owned by the galaxy map panel (or the map editor); borrows the system.
#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "gui/ActionListener.h"
#include "gui/ActionSource.h"
#include "gui/Panel.h"

class GameData;
class SpaceUnit;
class Starsystem;
class TextArea;

class StarsystemInfoPanel : public Panel, public ActionListener, public ActionSource {
public:
    static constexpr int WIDTH = 152;
    static constexpr int HEIGHT = 104;
    static constexpr int EDITOR_HEIGHT = 129;
    static constexpr int NAME_HEIGHT = 32;
    static constexpr int ROW_HEIGHT = 36;
    static constexpr int FLAGS_WIDTH = 36;
    static constexpr int ICON_SIZE = 32;
    static constexpr int FLAG_SIZE = 24;
    static const char* const LABEL_COMMAND;      // "StarsystemLabelClicked"
    static const char* const SHIP_ICON_COMMAND;  // "ShipIconClicked"
    static const char* const SHIPS_COMMAND;      // "Spaceships"

    // What the panel shows of its system's units: the owners of ships there, and its planets in id order.
    struct Contents {
        std::set<int32_t> shipOwners;
        std::vector<const SpaceUnit*> planets;
    };
    using ContentsBySystem = std::unordered_map<int32_t, Contents>;

    // The system's data comes from gameData (its units from the contents when given); owner is kept only for
    // whoever made the panel.
    StarsystemInfoPanel(Starsystem* starsystem, int32_t viewingFactionId, GameData* gameData,
                        VardaneContainer* owner = nullptr, const Contents* contents = nullptr);
    ~StarsystemInfoPanel() override;

    // The contents of every star system with units, in one pass over the game data's units.
    static void gatherContents(const GameData& data, ContentsBySystem& out);
    // Every round: the icons and flags are made anew only when what they show changed. Without contents
    // the panel looks its system's units up itself.
    void refresh();
    void refresh(const Contents& contents);
    void setName(const std::wstring& name);
    void setAlias(const std::string& alias);
    void clearIcons();
    void fillOwnerFlags(const std::set<int32_t>& owners);
    void handleAction(ActionEvent& event) override;
    // Only the name takes the colour, also as its base colour.
    void setColour(const Ogre::ColourValue& colour, bool alsoBase) override;
    void setColour(const Ogre::ColourValue& colour) override { setColour(colour, true); }

    Starsystem* getStarsystem() const { return starsystem; }
    Panel* getNameLabel() const { return nameLabel; }
    Panel* getShipIconsPanel() const { return shipIcons; }
    Panel* getPlanetsPanel() const { return planets; }
    Panel* getOwnerFlagsPanel() const { return ownerFlags; }
    TextArea* getAliasLabel() const { return aliasLabel; }

private:
    void build(const Contents* contents);
    static int scaled(int value);
    Contents ownContents() const;
    // What the icons and flags show, as numbers: explored, the ship owners, the planets and their owners.
    std::vector<int32_t> shownState(const Contents& contents) const;
    void buildIcons(const Contents& contents);

    Panel* nameLabel = nullptr;
    Panel* shipIcons = nullptr;
    Panel* planets = nullptr;
    Panel* ownerFlags = nullptr;
    TextArea* aliasLabel = nullptr;
    GameData* gameData;
    Starsystem* starsystem;
    int32_t viewingFactionId;
    VardaneContainer* owner;
    bool editor;
    bool iconsBuilt = false;
    std::vector<int32_t> iconsState;
    std::vector<std::string> flagNames;
};
