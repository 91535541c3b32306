/*
 * Shows one star system's name, ship owners, planets and owner flags, as far as the viewing
 * faction has explored it. Building creates the fixed rows once; each refresh turns the system's
 * units into a list of numbers and rebuilds the ship and planet icons only when that list differs
 * from the last one. The flags are compared separately, by name. Clicks from the child buttons
 * arrive in handleAction and leave again as the panel's own actions, carrying the system's id.
 */
#include "scene/galaxymap/StarsystemInfoPanel.h"

#include <map>
#include <memory>

#include "core/StartupOptions.h"
#include "core/Utilities.h"
#include "gamedata/Faction.h"
#include "gamedata/FactionColour.h"
#include "gamedata/GameData.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/Starsystem.h"
#include "gui/ActionEvent.h"
#include "gui/BorderLayout.h"
#include "gui/Button.h"
#include "gui/FlowLayout.h"
#include "gui/GuiManager.h"
#include "gui/TextArea.h"

const char* const StarsystemInfoPanel::LABEL_COMMAND = "StarsystemLabelClicked";
const char* const StarsystemInfoPanel::SHIP_ICON_COMMAND = "ShipIconClicked";
const char* const StarsystemInfoPanel::SHIPS_COMMAND = "Spaceships";

namespace {

const int HORIZONTAL = 0;

std::unique_ptr<BorderLayout> borders() { return std::make_unique<BorderLayout>(true, true, false); }

// Names come from the host's galaxy file and from players: shown as written.
void plain(TextArea* area)
{
    if (!area)
        return;
    area->mLocalize = false;
    area->mPlainText = true;
}

std::string decimal(int32_t value) { return std::to_string(value); }

} // namespace

// The result is cut, not rounded: 24 at a scale of 1.3 gives 31. Without a GuiManager the scale is
// 1.
int StarsystemInfoPanel::scaled(int value)
{
    const float scale = GuiManager::singletonExists() ? GuiManager::getSingletonPtr()->getScale() : 1.0f;
    return static_cast<int>(static_cast<float>(value) * scale);
}

// A null system is allowed: the ids end in -1, the name is empty and the rows stay without icons.
StarsystemInfoPanel::StarsystemInfoPanel(Starsystem* starsystem, int32_t viewingFactionId, GameData* gameData,
                                         VardaneContainer* owner, const Contents* contents)
    : Panel("GalaxyMap/StarsystemInfoPanel/id" + decimal(starsystem ? starsystem->id : -1),
            "StarsystemInfoPanel/id" + decimal(starsystem ? starsystem->id : -1)),
      gameData(gameData), starsystem(starsystem), viewingFactionId(viewingFactionId), owner(owner),
      editor(StartupOptions::getSingleton()->editor)
{
    build(contents);
}

StarsystemInfoPanel::~StarsystemInfoPanel()
{
    // Only the game's label is a Button that had this panel added as listener; the editor's
    // TextArea makes the cast null.
    if (auto* button = dynamic_cast<Button*>(nameLabel))
        button->removeActionListener(this);
}

void StarsystemInfoPanel::build(const Contents* contents)
{
    const int32_t n = starsystem ? starsystem->id : -1;
    setPosition(0, 0);
    setLayout(borders());
    // The editor's 129 is HEIGHT plus 25, the height setAlias gives the alias label above the
    // background. It is used unscaled.
    setSize(scaled(WIDTH), editor ? EDITOR_HEIGHT : scaled(HEIGHT));
    if (editor && starsystem && !starsystem->aliasName.empty())
        setAlias(wideToUtf8(starsystem->aliasName));

    // The background holds three bands: ship icons north, name in the centre, planets south. The
    // alias and the owner flags lie outside it, on the panel's own north and east borders.
    auto* background = new Panel("", "starsystemInfoBackground" + decimal(n));
    background->setLayout(borders());
    background->setSize(scaled(WIDTH), scaled(HEIGHT));
    add(background, BorderLayout::CENTER, true);

    if (editor) {
        auto* area = new TextArea("StarsystemName", "StarsystemName", "Default/Text");
        plain(area);
        area->setTexture("Default/TextBox");
        nameLabel = area;
    } else {
        auto* button = new Button("", std::wstring(), "StarsystemName", "Default/Button4",
                                  GuiRect{0, 0, scaled(WIDTH), scaled(NAME_HEIGHT)});
        button->mActionCommand = LABEL_COMMAND;
        button->mActionValue = -1;
        button->setSound(Button::SOUND_ENTERED, "list_over");
        button->addActionListener(this);
        plain(button->getCaption());
        nameLabel = button;
    }
    nameLabel->setSize(scaled(WIDTH), scaled(NAME_HEIGHT), this);
    background->add(nameLabel, BorderLayout::CENTER, true);

    shipIcons = new Panel("", "ShipIconsPanel");
    shipIcons->setLayout(std::make_unique<FlowLayout>(HORIZONTAL, 0, false, true, false, 0.0f));
    shipIcons->setSize(scaled(WIDTH), scaled(ROW_HEIGHT));
    background->add(shipIcons, BorderLayout::NORTH, true);
    planets = new Panel("", "PlanetsPanel");
    planets->setLayout(std::make_unique<FlowLayout>(HORIZONTAL, 0, false, true, false, 0.0f));
    planets->setSize(scaled(WIDTH), scaled(ROW_HEIGHT));
    background->add(planets, BorderLayout::SOUTH, true);
    ownerFlags = new Panel("", "OwnerFlagsPanel");
    ownerFlags->setLayout(std::make_unique<FlowLayout>(HORIZONTAL, 1, true, false, false, 0.0f));
    ownerFlags->setSize(scaled(FLAGS_WIDTH), 1);
    add(ownerFlags, BorderLayout::EAST, true);

    // The label and all three rows must exist by now, since setName writes into the one and
    // refresh fills the others.
    setName(starsystem ? starsystem->name : std::wstring());
    if (contents)
        refresh(*contents);
    else
        refresh();
}

void StarsystemInfoPanel::setName(const std::wstring& name)
{
    if (auto* button = dynamic_cast<Button*>(nameLabel)) {
        if (TextArea* caption = button->getCaption()) {
            plain(caption);
            caption->setText(name);
        }
    } else if (auto* area = dynamic_cast<TextArea*>(nameLabel)) {
        area->setText(name);
    }
}

void StarsystemInfoPanel::setAlias(const std::string& alias)
{
    if (!aliasLabel) {
        aliasLabel = new TextArea(getId() + "/SystemAlias", "SystemAlias", "Default/Text");
        plain(aliasLabel);
        aliasLabel->setSize(1, 25);
        add(aliasLabel, BorderLayout::NORTH, true);
    }
    aliasLabel->setTextUtf8(alias);
}

// Empties the rows but leaves iconsState and flagNames as they were. After a call from outside, a
// refresh with unchanged contents therefore brings back the flags, whose count is checked, but not
// the ship and planet icons.
void StarsystemInfoPanel::clearIcons()
{
    for (Panel* row : {shipIcons, planets, ownerFlags})
        if (row)
            row->removeAllChildren(true);
}

// The planet pointers are borrowed from the game data, so the result must not be kept past a
// change that deletes units. A system with neither ships nor planets gets no entry. Owners form a
// set: five ships of one faction lead to one icon.
void StarsystemInfoPanel::gatherContents(const GameData& data, ContentsBySystem& out)
{
    out.clear();
    for (const auto& entry : data.getSpaceUnits()) {
        const SpaceUnit* unit = entry.second;
        if (!unit || unit->locationType != LOCATION_STARSYSTEM)
            continue;
        if (unit->unitType == SPACEUNIT_SPACESHIP)
            out[unit->locationID].shipOwners.insert(unit->factionID);
        else if (unit->unitType == SPACEUNIT_PLANET)
            out[unit->locationID].planets.push_back(unit);
    }
}

StarsystemInfoPanel::Contents StarsystemInfoPanel::ownContents() const
{
    Contents contents;
    if (!gameData || !starsystem)
        return contents;
    GameData::UnitMap units;
    gameData->getSpaceUnitsInStarsystem(units, starsystem->id);
    for (const auto& entry : units) {
        const SpaceUnit* unit = entry.second;
        if (unit && unit->unitType == SPACEUNIT_SPACESHIP)
            contents.shipOwners.insert(unit->factionID);
        else if (unit && unit->unitType == SPACEUNIT_PLANET)
            contents.planets.push_back(unit);
    }
    return contents;
}

// An empty list means no data or no system, a lone 0 an unexplored system. An explored system with
// ships of factions 1 and 3 and planet 12 owned by 3 gives 1, 1, 3, -2, 12, 3. A viewer without a
// faction record sees everything.
std::vector<int32_t> StarsystemInfoPanel::shownState(const Contents& contents) const
{
    std::vector<int32_t> state;
    if (!gameData || !starsystem)
        return state;
    const Faction* viewer = gameData->getFaction(viewingFactionId);
    const bool explored = !viewer || viewer->hasExplored(starsystem->id);
    state.push_back(explored ? 1 : 0);
    if (!explored)
        return state;
    state.insert(state.end(), contents.shipOwners.begin(), contents.shipOwners.end());
    // Faction ids are never below -1: -2 parts the ship owners from the planets.
    state.push_back(-2);
    for (const SpaceUnit* planet : contents.planets) {
        state.push_back(planet->id);
        state.push_back(planet->factionID);
    }
    return state;
}

void StarsystemInfoPanel::refresh() { refresh(ownContents()); }

void StarsystemInfoPanel::refresh(const Contents& contents)
{
    std::vector<int32_t> state = shownState(contents);
    // iconsBuilt forces the first build, because a first state that is empty would equal the
    // initial iconsState.
    if (!iconsBuilt || state != iconsState) {
        iconsState = std::move(state);
        buildIcons(contents);
        iconsBuilt = true;
    }
    if (!gameData || !starsystem || iconsState.empty() || iconsState.front() == 0)
        return;
    // Runs even when the icons were kept: whether a system is a faction's home is not part of the
    // state, so only fillOwnerFlags can notice that change.
    std::set<int32_t> owners;
    starsystem->collectPlanetOwners(owners);
    fillOwnerFlags(owners);
}

void StarsystemInfoPanel::buildIcons(const Contents& contents)
{
    clearIcons();
    if (!gameData || !starsystem)
        return;
    const Faction* viewer = gameData->getFaction(viewingFactionId);
    if (viewer && !viewer->hasExplored(starsystem->id)) {
        // clearIcons has just removed the flags, so their names go too and the two stay in step.
        flagNames.clear();
        return;
    }
    const int icon = scaled(ICON_SIZE);

    for (int32_t factionId : contents.shipOwners) {
        auto* button = new Button("", std::wstring(), "ShipIconFactionId/" + decimal(factionId),
                                  "GalaxyMap/FewShipsButton", GuiRect{0, 0, icon, icon});
        // The qualified call runs Panel's own setColour and bypasses any override in Button.
        if (const Faction* faction = gameData->getFaction(factionId))
            button->Panel::setColour(faction->getPrimaryTeamColor(), true);
        button->mActionCommand = SHIP_ICON_COMMAND;
        button->mActionValue = -1;
        // The faction travels as text. The value stays -1 because handleAction puts in the
        // system's id itself.
        button->mActionText = decimal(factionId);
        button->addActionListener(this);
        shipIcons->add(button, -1, true);
    }

    for (const SpaceUnit* planet : contents.planets) {
        auto* mark = new Panel("", "PlanetIcon/PlanetId/" + decimal(planet->id));
        mark->setBounds(0, 0, icon, icon);
        mark->setTexture("GalaxyMap/ESSIP/PlanetIcon");
        // -1 marks a planet without an owner; its icon keeps the texture's own colour.
        if (planet->factionID != -1)
            if (const Faction* owner = gameData->getFaction(planet->factionID))
                mark->setColour(getFactionColourValue(owner->primary), true);
        planets->add(mark, -1, true);
    }
}

// A home system's flag is shown to every viewer, a settled flag only if the viewer owns a planet
// here too. With owners 2 and 5, viewer 2 and the home of 5, the row gets settledIconFaction2 and
// homesystemIconFaction5; for viewer 7 only the latter. Owners without a faction record are left
// out.
void StarsystemInfoPanel::fillOwnerFlags(const std::set<int32_t>& owners)
{
    if (!ownerFlags)
        return;
    std::vector<std::pair<const Faction*, std::string>> flags;
    const bool viewerOwns = owners.count(viewingFactionId) != 0;
    if (gameData && starsystem)
        for (int32_t factionId : owners) {
            const Faction* faction = gameData->getFaction(factionId);
            if (!faction)
                continue;
            if (starsystem->isHomeSystemOf(*faction))
                flags.emplace_back(faction, "homesystemIconFaction" + decimal(factionId));
            else if (viewerOwns)
                flags.emplace_back(faction, "settledIconFaction" + decimal(factionId));
        }
    // A name encodes both faction and kind of flag, so equal lists mean equal flags. The child
    // count is compared as well, since clearIcons can empty the row while flagNames still lists
    // its flags.
    std::vector<std::string> names;
    for (const auto& entry : flags)
        names.push_back(entry.second);
    // The same flags as shown: nothing to make again.
    if (names == flagNames && ownerFlags->getChildCount() == names.size())
        return;
    flagNames = std::move(names);
    ownerFlags->removeAllChildren(true);
    const int flag = scaled(FLAG_SIZE);
    for (const auto& [faction, name] : flags) {
        auto* mark = new Panel("", name);
        mark->setSize(flag, flag);
        mark->setTexture(faction->emblemId);
        mark->setColour(getFactionColourValue(faction->primary), true);
        ownerFlags->add(mark, -1, true);
    }
}

// A label click keeps its command and gains the system's id. A ship icon click goes out under
// SHIPS_COMMAND, with the id and the event's text passed on.
void StarsystemInfoPanel::handleAction(ActionEvent& event)
{
    if (!starsystem)
        return;
    if (event.mCommand == LABEL_COMMAND) {
        ActionEvent out(LABEL_COMMAND, starsystem->id, this);
        fireAction(out);
    } else if (event.mCommand == SHIP_ICON_COMMAND) {
        ActionEvent out(SHIPS_COMMAND, starsystem->id, this, event.mText, std::wstring());
        fireAction(out);
    }
}

void StarsystemInfoPanel::setColour(const Ogre::ColourValue& colour, bool)
{
    if (nameLabel)
        nameLabel->setColour(colour, true);
}
