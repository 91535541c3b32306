/*
 * Builds one faction slot of the lobby from a GUI template and redraws it from a faction
 * definition plus what the local viewer may see and do. Construction clones the template and looks
 * up its elements once; the later methods work on those stored pointers and tolerate missing ones.
 * Each refresh goes through setFactionDefinition(), which classes the slot as one of ten
 * situations and reads visibility, enabling and texts from a table. The refresh also leaves behind
 * the definition, the player count and the open flag, and blocksStart() answers from the first
 * two. Clicks are not handled here but go to the lobby, tagged with the faction id.
 */
#include "frontend/LobbyPlayerSlot.h"

#include "audio/AudioManagers.h"
#include "core/ResourceMananger.h"
#include "core/ResourceTable.h"
#include "gamedata/FactionDefinition.h"
#include "gamedata/GameCreationParameters.h"
#include "gui/Button.h"
#include "gui/ComboBox.h"
#include "gui/GuiElementListener.h"
#include "gui/TextArea.h"
#include "core/PlayerProfile.h"
#include "core/Utilities.h"
#include "screens/ScreenHost.h"

namespace {

const int kPlayer = 0;
const int kAiHard = 1;
const int kAiMedium = 2;
const int kAiEasy = 3;
const int kClosed = 0;
const int kOpen = 1;
const int kOccupied = 2;

const Ogre::ColourValue kGrey(0.38f, 0.38f, 0.38f, 1.0f);
const Ogre::ColourValue kReadyGreen(0.56f, 0.93f, 0.56f, 1.0f);

// Tells AI slots from player slots; any value outside the three AI constants counts as no
// computer.
bool isComputer(int type) { return type == kAiHard || type == kAiMedium || type == kAiEasy; }

} // namespace

LobbyPlayerSlot::LobbyPlayerSlot(int factionId, ActionListener* lobby, GuiElementListener* doubleClicks)
    : Panel("LobbyPlayerSlot/" + std::to_string(factionId), "LobbyPlayerSlot/" + std::to_string(factionId)),
      factionId(factionId), lobby(lobby)
{
    caption = std::wstring(getName().begin(), getName().end());
    init(lobby, doubleClicks);
}

// The path is relative to this slot, and an unknown one gives null. The const_cast is there
// because this method is const while the search and the panel it hands out are not.
Panel* LobbyPlayerSlot::part(const std::string& name) const
{
    // Eight slots hold elements of the same names: only this slot's own subtree is searched.
    VardaneContainer* found = const_cast<LobbyPlayerSlot*>(this)->findByName(name);
    return found ? found->asPanel() : nullptr;
}

// The template must be cloned before the first part() call, since the look-ups search the clone.
// If the template is missing, every element pointer stays null and the refresh code skips those
// elements.
void LobbyPlayerSlot::init(ActionListener* listener, GuiElementListener* doubleClicks)
{
    // The hasReceiver() test keeps the sound manager from being registered again by each further
    // slot that shares the dispatcher.
    if (MessageReceiver* sounds = getSoundManagerReceiver())
        if (!getSoundDispatcher().hasReceiver(sounds))
            getSoundDispatcher().addReceiver(sounds, false);
    ResourceTable<Panel>* templates = ResourceMananger::getSingleton()->getTable<Panel>("Gui/Templates");
    if (Panel* pattern = templates ? templates->get("Lobby/FactionPanel/PlayerSlot") : nullptr)
        pattern->cloneInto(this);
    if (doubleClicks)
        addGuiElementListener(doubleClicks);
    // dynamic_cast turns both a missing element and one of another type into null, so one null
    // test later covers both cases.
    configBox = dynamic_cast<ComboBox*>(part("SlotSelector/SteamName/ConfigBtn"));
    factionName = dynamic_cast<TextArea*>(part("SlotSelector/FactionName"));
    playerLine = dynamic_cast<TextArea*>(part("SlotSelector/SteamName"));
    raceIcon = part("FactionOptions/RaceRdy/Icon");
    raceButton = dynamic_cast<Button*>(part("FactionOptions/RaceSelection/ButtonShade"));
    techIcon = part("FactionOptions/TechRdy/Icon");
    techButton = dynamic_cast<Button*>(part("FactionOptions/TechSelection/ButtonShade"));
    colourButton = dynamic_cast<Button*>(part("FactionOptions/ColorBtn"));
    colourFrame = part("FactionOptions/ColorSelection");
    primaryColour = part("FactionOptions/ColorSelection/PrimaryColor");
    secondaryColour = part("FactionOptions/ColorSelection/SecondaryColor");
    teamBox = dynamic_cast<ComboBox*>(part("FactionOptions/TeamId/Combobox"));
    teamText = dynamic_cast<TextArea*>(part("FactionOptions/TeamId/Textarea"));
    joinButton = dynamic_cast<Button*>(part("FactionOptions/Coop/JoinBtn"));
    leaveButton = dynamic_cast<Button*>(part("FactionOptions/Coop/LeaveBtn"));
    readyIcon = part("FactionOptions/PlayerReady/Icon");
    // One listener serves all the slots, so each button carries the faction id as its action value
    // to tell which slot was clicked.
    for (Button* button : {raceButton, techButton, colourButton, joinButton, leaveButton}) {
        if (!button)
            continue;
        button->mActionValue = factionId;
        button->addActionListener(listener);
    }
    if (teamBox) {
        // Team numbers 1 to 8 are passed as text for both item strings. setFactionDefinition()
        // selects with the same std::to_string() form, so team 3 finds the item "3".
        for (int team = 1; team <= 8; ++team)
            teamBox->addItem(std::to_string(team), std::to_string(team), -1, nullptr);
        teamBox->mActionValue = factionId;
        teamBox->addActionListener(listener);
    }
}

// Returns the bracketed text key of an AI level, or an empty string for a player slot. The caller
// shows it with localisation on.
std::string LobbyPlayerSlot::computerPlayerName(int playerType)
{
    switch (playerType) {
    case kAiEasy: return "[ai_easy_name]";
    case kAiMedium: return "[ai_normal_name]";
    case kAiHard: return "[ai_hard_name]";
    default: return std::string();
    }
}

// Rebuilds the host's choices from the slot's current state. It needs a non-null definition, which
// setFactionDefinition() has checked before calling.
void LobbyPlayerSlot::fillConfigBox(bool computerPlayerExists)
{
    if (!configBox)
        return;
    // This runs at every refresh, so without clearing, the items of earlier refreshes would pile
    // up.
    configBox->clear();
    // Only raises the minimum width; a template that already asks for more than 180 keeps its own
    // value.
    if (configBox->minListWidth < 180)
        configBox->minListWidth = 180;
    std::vector<std::string> items;
    // The AI test comes first, so for a computer slot the status does not matter. An AI slot
    // offers open and close; an occupied player slot offers only kick.
    if (isComputer(definition->playerType))
        items = {"[open]", "[close]"};
    else if (definition->slotStatus == kClosed)
        items = {"[open]"};
    else if (definition->slotStatus == kOpen)
        items = {"[close]"};
    else if (definition->slotStatus == kOccupied)
        items = {"[kick]"};
    // The AI levels are offered only while no computer player exists. An open slot then lists four
    // items, close and three levels, and otherwise just close.
    if (!computerPlayerExists)
        items.insert(items.end(), {"[ai_easy_name]", "[ai_normal_name]", "[ai_hard_name]"});
    for (const std::string& item : items)
        configBox->addItem(item, item, -1, nullptr);
    configBox->mActionValue = factionId;
    configBox->addActionListener(lobby);
}

void LobbyPlayerSlot::showPart(Panel* element, bool shown)
{
    if (element)
        element->setVisible(shown, false);
}

// Plain text is shown literally, while other text may hold bracketed keys to be translated. Both
// flags are set on every call because the same line switches between player names and keys from
// one refresh to the next.
void LobbyPlayerSlot::setLineText(TextArea* line, const std::wstring& text, bool plain)
{
    if (!line)
        return;
    // Player and faction names are the players' own words: shown as written, never translated.
    line->mLocalize = !plain;
    line->mPlainText = plain;
    line->setText(text);
}

// Keeps the caption's tint in step with the enabled state: white when usable, grey when not.
void LobbyPlayerSlot::setButtonEnabled(Button* button, bool enabled)
{
    if (!button)
        return;
    button->setEnabled(enabled);
    if (TextArea* text = button->getCaption())
        text->tintGlyphs(enabled ? Ogre::ColourValue::White : kGrey);
}

// The pointers refer into viewer.players, so they hold only as long as that vector lives
// unchanged. The viewer's order is kept, and it decides the order of the joined names.
std::vector<const LobbyPlayerSlot::Player*> LobbyPlayerSlot::playersOf(const Viewer& viewer) const
{
    std::vector<const Player*> out;
    for (const Player& player : viewer.players)
        if (player.factionId == factionId)
            out.push_back(&player);
    return out;
}

// Reads openPlayerSlot, so that flag must be up to date before the call. The icon turns green only
// when all the slot's players are ready: with two players and one not ready it stays white.
void LobbyPlayerSlot::updateReadyIcon(const Viewer& viewer)
{
    if (!readyIcon || !definition)
        return;
    readyIcon->setTexture(definition->emblemId);
    // With no players the loop never runs and this stays true, so an AI slot shows as ready.
    bool allReady = true;
    for (const Player* player : playersOf(viewer))
        allReady = allReady && player->ready;
    readyIcon->setColour(allReady && !openPlayerSlot ? kReadyGreen : Ogre::ColourValue::White, true);
}

// Refreshes the whole slot in layers: general values first, then the table row for the situation,
// then exceptions for single rows. Later steps overwrite earlier ones on purpose, so their order
// matters.
void LobbyPlayerSlot::setFactionDefinition(const std::shared_ptr<FactionDefinition>& shown, bool loadGamePending,
                                           const Viewer& viewer)
{
    // Shared ownership keeps the definition alive for blocksStart() and updateReadyIcon() between
    // refreshes. A null definition empties the slot and ends the refresh.
    definition = shown;
    if (!definition) {
        blank();
        return;
    }
    fillConfigBox(viewer.computerPlayerExists);
    const std::vector<const Player*> players = playersOf(viewer);
    assignedPlayers = players.size();
    const char* const raceIcons[] = {"Icon/Techcore/Human", "Icon/Techcore/Xor", "Icon/Techcore/Arthrox"};
    // The range test guards the array index; race 1 picks the Xor icon, and a value outside 0 to 2
    // leaves the icon as it was.
    if (raceIcon && definition->race >= 0 && definition->race <= 2)
        raceIcon->setTexture(raceIcons[definition->race]);
    // Undoes the question-mark texture that an open slot gets further down; otherwise it would
    // remain after a player has taken the slot.
    for (Panel* colour : {primaryColour, secondaryColour})
        if (colour)
            colour->setTexture("White");
    if (primaryColour)
        primaryColour->setColour(definition->getPrimaryTeamColor(), true);
    if (secondaryColour)
        secondaryColour->setColour(definition->getSecondaryTeamColor(), true);
    if (teamText)
        setLineText(teamText, std::to_wstring(definition->teamID), true);

    const int type = definition->playerType;
    const int status = definition->slotStatus;
    // Must be set before updateReadyIcon(), which keeps the icon white for an open slot.
    openPlayerSlot = type == kPlayer && status == kOpen;
    updateReadyIcon(viewer);

    showPart(joinButton, false);
    showPart(leaveButton, false);
    const bool coop = viewer.parameters && viewer.parameters->gameSettings.coop;
    if (coop) {
        showPart(joinButton, true);
        // A faction takes at most two players in coop: with one player on an occupied slot joining
        // is possible, with two the button turns grey.
        setButtonEnabled(joinButton, players.size() < 2 && type == kPlayer && (status == kOpen || status == kOccupied));
    }
    // A pending saved game overrides the coop limit and makes the slot joinable; only the viewer's
    // own slot changes this again below.
    if (loadGamePending) {
        showPart(joinButton, true);
        setButtonEnabled(joinButton, true);
    }

    // Two players called A and B give "A / B"; no player gives an empty line.
    std::wstring names;
    for (const Player* player : players)
        names += (names.empty() ? L"" : L" / ") + player->name;
    const std::wstring computer = utf8ToWide(computerPlayerName(type));

    // The values index the looks table, so both must keep the same order and length.
    enum Row { OWN, HOST_AI_OPEN, HOST_AI_CLOSED, HOST_OCCUPIED, HOST_CLOSED, HOST_OPEN, GUEST_CLOSED, GUEST_OPEN,
               GUEST_AI_CLOSED, OTHER };
    Row row = OTHER;
    // The viewer's own slot is tested first, so a host sees it as OWN too. Whatever no branch
    // names stays OTHER, such as an occupied slot seen by a guest.
    if (viewer.localFactionId == factionId)
        row = OWN;
    else if (viewer.host && isComputer(type))
        row = status == kOpen ? HOST_AI_OPEN : status == kClosed ? HOST_AI_CLOSED : OTHER;
    else if (viewer.host && type == kPlayer)
        row = status == kOccupied ? HOST_OCCUPIED : status == kClosed ? HOST_CLOSED : HOST_OPEN;
    else if (!viewer.host && type == kPlayer && status == kClosed)
        row = GUEST_CLOSED;
    else if (!viewer.host && type == kPlayer && status == kOpen)
        row = GUEST_OPEN;
    else if (!viewer.host && isComputer(type) && status == kClosed)
        row = GUEST_AI_CLOSED;

    // Columns: ready icon, name line, player line, config box, icons shown, buttons enabled, colours shown,
    // colour button enabled, team box shown, team text shown.
    struct Look {
        bool ready;
        bool name;
        int line;  // 0 names, 1 computer name + open, 2 computer name, 3 closed, 4 open for players
        bool config;
        // Also decides whether the race and tech buttons are visible; the next field only enables
        // them.
        bool icons;
        bool buttons;
        bool colours;
        // Enables the colour button only; whether it is seen follows the colours field.
        bool colourButton;
        bool teamBoxShown;
        bool teamTextShown;
    };
    static const Look looks[] = {
        /* OWN */ {true, true, 0, false, true, true, true, true, true, false},
        /* HOST_AI_OPEN */ {true, true, 1, true, true, true, true, true, true, false},
        /* HOST_AI_CLOSED */ {true, true, 2, true, true, true, true, true, true, false},
        /* HOST_OCCUPIED */ {true, true, 0, true, true, false, true, false, false, true},
        /* HOST_CLOSED */ {false, false, 3, true, false, false, false, false, false, false},
        /* HOST_OPEN */ {true, false, 4, true, true, false, true, false, false, true},
        /* GUEST_CLOSED */ {false, false, 3, false, false, false, false, false, false, false},
        /* GUEST_OPEN */ {true, false, 4, false, false, false, false, false, false, false},
        /* GUEST_AI_CLOSED */ {true, true, 2, false, true, false, true, false, false, true},
        /* OTHER */ {true, true, 0, false, true, false, true, false, false, true},
    };
    const Look& look = looks[row];
    showPart(readyIcon, look.ready);
    // A name that is not to be shown is overwritten with empty text, so the name from an earlier
    // refresh does not linger.
    setLineText(factionName, look.name ? definition->name : std::wstring(), true);
    switch (look.line) {
    case 0: setLineText(playerLine, names, true); break;
    case 1: setLineText(playerLine, computer + L" " + utf8ToWide("[open_for_player_join]..."), false); break;
    case 2: setLineText(playerLine, computer, false); break;
    case 3: setLineText(playerLine, L"[slot_closed]", false); break;
    default: setLineText(playerLine, L"[open_for_players]...", false); break;
    }
    showPart(configBox, look.config);
    for (Panel* icon : {raceIcon, techIcon})
        showPart(icon, look.icons);
    for (Button* button : {raceButton, techButton}) {
        showPart(button, look.icons);
        setButtonEnabled(button, look.buttons);
    }
    showPart(colourFrame, look.colours);
    showPart(colourButton, look.colours);
    setButtonEnabled(colourButton, look.colourButton);
    showPart(teamBox, look.teamBoxShown);
    showPart(teamText, look.teamTextShown);
    if (look.teamBoxShown && teamBox)
        teamBox->selectItem(std::to_string(definition->teamID));
    if (row == HOST_CLOSED && readyIcon)
        readyIcon->setTexture("Icon/Gamesettings/ReadySign/Off");
    // Has to follow updateReadyIcon(), which put the faction emblem there. The next refresh sets
    // the emblem again before this test.
    if ((row == HOST_OPEN || row == GUEST_OPEN) && readyIcon)
        readyIcon->setTexture("Icon/Gamesettings/Unknown");
    if (row == HOST_OPEN) {
        if (raceIcon)
            raceIcon->setTexture("Icon/Techcore/Random");
        for (Panel* colour : {primaryColour, secondaryColour})
            if (colour) {
                colour->setTexture("Icon/Gamesettings/Unknown");
                // White removes the team colour applied above, so the placeholder appears in its
                // own colours.
                colour->setColour(Ogre::ColourValue::White, true);
            }
    }
    // Overrides the coop and load choices for the viewer's own slot: the join button is hidden
    // while the player is alone and shown greyed once a second one shares the faction.
    if (row == OWN) {
        showPart(joinButton, players.size() > 1);
        if (players.size() > 1)
            setButtonEnabled(joinButton, false);
        showPart(leaveButton, false);
        ScreenHost* host = ScreenHost::get();
        // Refreshing the own slot also carries its race into the local player's profile.
        if (PlayerProfile* profile = host ? host->getPlayerProfile() : nullptr)
            profile->race = definition->race;
    }
    if (techIcon) {
        // The main tech tree counts too: with two additional trees set, the sign turns on at three
        // chosen ones. Without parameters one is enough.
        const size_t needed = static_cast<size_t>(
            (viewer.parameters ? viewer.parameters->gameSettings.additionalTechtreeCount : 0) + 1);
        techIcon->setTexture(definition->techTrees.size() >= needed ? "Icon/Gamesettings/TechSign/On"
                                                                    : "Icon/Gamesettings/TechSign/Off");
    }
}

void LobbyPlayerSlot::blank()
{
    // The casts give all list entries the type Panel*, without which the compiler could not deduce
    // the list's type.
    for (Panel* element : {static_cast<Panel*>(configBox), readyIcon, raceIcon, techIcon, colourFrame,
                           static_cast<Panel*>(teamBox), static_cast<Panel*>(teamText)})
        showPart(element, false);
    setLineText(factionName, std::wstring(), true);
    setLineText(playerLine, std::wstring(), true);
    for (Button* button : {raceButton, techButton, colourButton})
        setButtonEnabled(button, false);
}

// Only a player slot still open holds up the start; a slot without a definition never does. With a
// saved game pending, it blocks only if the last refresh found no player assigned to it.
bool LobbyPlayerSlot::blocksStart(bool loadGamePending) const
{
    if (!definition)
        return false;
    if (definition->playerType != kPlayer || definition->slotStatus != kOpen)
        return false;
    return !loadGamePending || assignedPlayers == 0;
}
