/*
 * Builds a row by cloning a template panel into itself, then lays the relation state over the
 * clone. The status and both sides' requests are read once from the game data, and small tables
 * turn them into icon, pressed button, captions and tooltips. The local side's look is applied
 * first and the other side's on top, so the order of these two steps matters. Clicks on the three
 * buttons come back to the row, which fires them again with the faction id and a parameter for the
 * listener.
 */
#include "screens/DiplomacyFactionPanel.h"

#include <memory>

#include "core/ResourceMananger.h"
#include "core/ResourceTable.h"
#include "core/Utilities.h"
#include "gamedata/Faction.h"
#include "gamedata/FactionColour.h"
#include "gamedata/GameData.h"
#include "gui/ActionEvent.h"
#include "gui/Button.h"
#include "gui/TextArea.h"
#include "gui/Tooltip.h"

const char* const DiplomacyFactionPanel::TEMPLATE = "Diplomacy/FactionPanel";
const char* const DiplomacyFactionPanel::ALLIANCE_BUTTON =
    "Diplomacy/FactionPanel/Center/ButtonGroup/AlliancePanel/Button";
const char* const DiplomacyFactionPanel::CEASEFIRE_BUTTON =
    "Diplomacy/FactionPanel/Center/ButtonGroup/CeaseFirePanel/Button";
const char* const DiplomacyFactionPanel::WAR_BUTTON = "Diplomacy/FactionPanel/Center/ButtonGroup/WarPanel/Button";

namespace {

const char* const kName = "Diplomacy/FactionPanel/Center/FactionName";
const char* const kEmblem = "Diplomacy/FactionPanel/WestPanel/PlayerIcon/Back/Icon";
const char* const kStatusIcon = "Diplomacy/FactionPanel/WestPanel/StatusIcon";
const char* const kBackgrounds[] = {"Diplomacy/FactionPanel/Center/ButtonGroup/AlliancePanel/Background",
                                    "Diplomacy/FactionPanel/Center/ButtonGroup/CeaseFirePanel/Background",
                                    "Diplomacy/FactionPanel/Center/ButtonGroup/WarPanel/Background"};

// The values from 0 to 2 index kBackgrounds, the names in button() and the buttons in
// applyOwnRequest, so all of them must keep this order. NONE must be checked before it is used as
// an index.
enum Which { ALLIANCE = 0, CEASEFIRE = 1, WAR = 2, NONE = -1 };

const char* const kAllianceTip = "[diplomacy_alliancepanel_tooltip]";
const char* const kCeasefireTip = "[diplomacy_ceasefirepanel_tooltip]";
const char* const kWarTip = "[diplomacy_warpanel_tooltip]";

struct StatusIcon {
    int status;
    const char* texture;
    const char* tooltip;
};
const StatusIcon kStatusIcons[] = {{2, "Icon/Diplomacy/Alliance", "[diplomacy_current_status_alliance]"},
                                   {3, "Icon/Diplomacy/CeaseFire", "[diplomacy_current_status_ceasefire]"},
                                   {4, "Icon/Diplomacy/War", "[diplomacy_current_status_war]"}};

// The looks by the local faction's own request (and by the status while it asks for nothing): the pressed
// button, the caption it gets (none: null) and the tooltips in the order they are set.
struct Tip {
    int button;
    const char* key;
};
struct OwnLook {
    int request;
    int status;  // -1: any
    int pressed;
    const char* caption;
    Tip tips[3];
};
// The first matching row wins. The status counts only for request 0: no request during a
// cease-fire (0, 3) presses the cease-fire button, while request 1 presses the alliance button
// under any status. Request 0 with a status other than 2, 3 or 4 matches nothing and leaves the
// buttons as the template has them.
const OwnLook kOwnLooks[] = {
    {0, 2, ALLIANCE, nullptr,
     {{ALLIANCE, "[diplomacy_alliance_confirmed]"}, {CEASEFIRE, kCeasefireTip}, {WAR, kWarTip}}},
    {0, 3, CEASEFIRE, nullptr,
     {{CEASEFIRE, "[diplomacy_ceasefire_confirmed]"}, {ALLIANCE, kAllianceTip}, {WAR, kWarTip}}},
    {0, 4, WAR, nullptr, {{WAR, "[diplomacy_war_confirmed]"}, {ALLIANCE, kAllianceTip}, {CEASEFIRE, kCeasefireTip}}},
    {1, -1, ALLIANCE, "[alliance_requested]",
     {{ALLIANCE, "[diplomacy_alliance_requested]"}, {CEASEFIRE, kCeasefireTip}, {WAR, kWarTip}}},
    {2, -1, CEASEFIRE, "[ceasefire_requested]",
     {{CEASEFIRE, "[diplomacy_ceasefire_requested]"}, {ALLIANCE, kAllianceTip}, {WAR, kWarTip}}},
    {3, -1, WAR, "[war_requested]",
     {{WAR, "[diplomacy_war_target_requested]"}, {ALLIANCE, kAllianceTip}, {CEASEFIRE, kCeasefireTip}}},
    {4, -1, ALLIANCE, "[alliance_confirmed]",
     {{ALLIANCE, "[diplomacy_alliance_confirmed]"}, {CEASEFIRE, kCeasefireTip}, {WAR, kWarTip}}},
    {5, -1, CEASEFIRE, "[ceasefire_confirmed]",
     {{CEASEFIRE, "[diplomacy_ceasefire_confirmed]"}, {ALLIANCE, kAllianceTip}, {WAR, kWarTip}}},
    {6, -1, WAR, "[war_confirmed]",
     {{WAR, "[diplomacy_war_confirmed]"}, {ALLIANCE, kAllianceTip}, {CEASEFIRE, kCeasefireTip}}},
};

// What the other faction's request shows on top: the highlighted background, the button, its caption and
// its tooltip.
struct TheirLook {
    int request;
    int background;
    int button;
    const char* caption;
    const char* tooltip;
};
// Only an incoming alliance or cease-fire request lights a background; the other rows change just
// the caption and tooltip. Request 0 has no row, so the local side's look stays.
const TheirLook kTheirLooks[] = {
    {1, ALLIANCE, ALLIANCE, "[incoming_alliance_request]", "[diplomacy_alliance_target_requested]"},
    {2, CEASEFIRE, CEASEFIRE, "[incoming_ceasefire_request]", "[diplomacy_ceasefire_target_requested]"},
    {3, NONE, WAR, "[incoming_war_requested]", "[diplomacy_war_target_requested]"},
    {4, NONE, ALLIANCE, "[alliance_confirmed]", "[diplomacy_alliance_confirmed]"},
    {5, NONE, CEASEFIRE, "[ceasefire_confirmed]", "[diplomacy_ceasefire_confirmed]"},
    {6, NONE, WAR, "[war_confirmed]", "[diplomacy_war_confirmed]"},
};

// Shows the choice in force: disabled, so it cannot be clicked again, and toggled. The state is
// checked first because setFree uses the same toggle call for the opposite direction.
void setPressed(Button* button)
{
    button->setEnabled(false);
    if (!button->isToggled())
        button->toggle(false);
}

void setFree(Button* button)
{
    button->setEnabled(true);
    if (button->isToggled())
        button->toggle(false);
}

} // namespace

DiplomacyFactionPanel::DiplomacyFactionPanel(Faction* localFaction, Faction* faction, GameData* gameData)
    : Panel(), mFaction(faction), mLocalFaction(localFaction), mGameData(gameData)
{
    build();
}

// Looks up a child by its full template name. The result is null when the name is not found, and
// callers check for that.
Panel* DiplomacyFactionPanel::part(const std::string& id)
{
    VardaneContainer* found = findByName(id);
    return found ? found->asPanel() : nullptr;
}

Button* DiplomacyFactionPanel::button(int which)
{
    // The argument must be ALLIANCE, CEASEFIRE or WAR, since the index is not checked here. An
    // absent element or one that is not a Button gives null.
    static const char* const names[] = {ALLIANCE_BUTTON, CEASEFIRE_BUTTON, WAR_BUTTON};
    return dynamic_cast<Button*>(part(names[which]));
}

void DiplomacyFactionPanel::build()
{
    // The ids are taken before the template check, so getFactionId is right even for a row that
    // stays empty. A null faction gives -1.
    mFactionId = mFaction ? mFaction->id : -1;
    mLocalFactionId = mLocalFaction ? mLocalFaction->id : -1;
    ResourceTable<Panel>* templates = ResourceMananger::getSingleton()->getTable<Panel>("Gui/Templates");
    Panel* pattern = templates ? templates->get(TEMPLATE) : nullptr;
    // Without the template the row has no parts, and the status and requests keep their initial 0.
    if (!pattern)
        return;
    // Has to come before all the part() and button() lookups below, which search the children that
    // this copies in.
    pattern->cloneInto(this);
    // The faction id at the end keeps the rows of one list apart by name: faction 7's row ends in
    // /7.
    setName(getName() + "/" + std::to_string(mFactionId));

    // A faction's name is a player's words: shown as written.
    if (auto* name = dynamic_cast<TextArea*>(part(kName))) {
        name->mLocalize = false;
        name->mPlainText = true;
        name->setText(mFaction ? mFaction->name : std::wstring());
    }
    if (Panel* emblem = part(kEmblem); emblem && mFaction) {
        emblem->setTexture(mFaction->emblemId);
        emblem->setColour(getFactionColourValue(mFaction->primary), true);
    }
    if (mGameData) {
        mStatus = mGameData->getDiplomacyStatus(mLocalFactionId, mFactionId);
        // Requests have a direction: the first id is the side that asks. The next line swaps the
        // ids to get what the other faction wants.
        mOwnRequest = mGameData->getDiplomacyRequestStatus(mLocalFactionId, mFactionId);
        mTheirRequest = mGameData->getDiplomacyRequestStatus(mFactionId, mLocalFactionId);
    }
    for (int which : {ALLIANCE, WAR, CEASEFIRE}) {
        Button* b = button(which);
        if (!b)
            continue;
        if (TextArea* caption = b->getCaption())
            caption->setModel("Default/TextS/Button");
        // The row listens to its own buttons, so that handleAction can add the faction id before
        // the screen sees the click.
        b->addActionListener(this);
    }
    showStatusIcon();
    applyOwnRequest();
    // Must follow applyOwnRequest, because it overwrites the caption and tooltip of one button. If
    // the local side asks for nothing during war (0, 4) and the other side asks for a cease-fire
    // (2), the war button stays pressed and the cease-fire button shows the incoming request.
    applyTheirRequest();
}

void DiplomacyFactionPanel::showStatusIcon()
{
    Panel* icon = part(kStatusIcon);
    if (!icon)
        return;
    for (const StatusIcon& row : kStatusIcons) {
        // A status outside the table keeps the icon that came with the template.
        if (row.status != mStatus)
            continue;
        icon->setTexture(row.texture);
        icon->setTooltip(std::make_unique<Tooltip>(L"", utf8ToWide(row.tooltip)));
    }
}

void DiplomacyFactionPanel::setTooltip(int which, const char* key)
{
    if (Button* b = button(which))
        b->setTooltip(std::make_unique<Tooltip>(L"", utf8ToWide(key)));
}

void DiplomacyFactionPanel::applyOwnRequest()
{
    for (const OwnLook& look : kOwnLooks) {
        if (look.request != mOwnRequest || (look.status != -1 && look.status != mStatus))
            continue;
        Button* buttons[3] = {button(ALLIANCE), button(CEASEFIRE), button(WAR)};
        // The look is applied to all three buttons or to none, so an incomplete template never
        // ends up half updated.
        if (!buttons[0] || !buttons[1] || !buttons[2])
            return;
        // Read before setPressed, which leaves the button toggled in any case. The caption below
        // is set only when the button was not toggled beforehand.
        const bool wasToggled = buttons[look.pressed]->isToggled();
        for (int which : {ALLIANCE, CEASEFIRE, WAR}) {
            if (which == look.pressed)
                setPressed(buttons[which]);
            else
                setFree(buttons[which]);
        }
        if (look.caption && !wasToggled)
            buttons[look.pressed]->setText(look.caption);
        for (const Tip& tip : look.tips)
            setTooltip(tip.button, tip.key);
        return;
    }
}

void DiplomacyFactionPanel::applyTheirRequest()
{
    // All highlights are hidden first, so without an incoming alliance or cease-fire request none
    // stays visible.
    for (const char* name : kBackgrounds)
        if (Panel* background = part(name))
            background->setVisible(false, false);
    for (const TheirLook& look : kTheirLooks) {
        if (look.request != mTheirRequest)
            continue;
        if (look.background != NONE)
            if (Panel* background = part(kBackgrounds[look.background]))
                background->setVisible(true, false);
        if (Button* b = button(look.button))
            b->setText(look.caption);
        setTooltip(look.button, look.tooltip);
        return;
    }
}

// Translates a button click into an event of the same command that carries the faction id. The
// parameter stays empty unless the other side already made the same request, or war is declared
// while the status is not yet war.
void DiplomacyFactionPanel::handleAction(ActionEvent& event)
{
    const std::string& command = event.mCommand;
    std::string parameter;
    if (command == "diplomacy_request_alliance" || command == "diplomacy_request_ceasefire") {
        // Read again: the request may have changed since the row was built.
        const int theirs = mGameData ? mGameData->getDiplomacyRequestStatus(mFactionId, mLocalFactionId) : 0;
        const int asked = command == "diplomacy_request_alliance" ? 1 : 2;
        // If the other faction has an open alliance request (1) and the alliance button is
        // clicked, both are 1 and the event carries askForAcceptance. A click on cease-fire
        // compares 1 with 2 and leaves the parameter empty.
        if (theirs == asked)
            parameter = "askForAcceptance";
    } else if (command == "diplomacy_declare_war") {
        if (mStatus != 4)
            parameter = "change";
    } else {
        // Other commands end here and are not passed on.
        return;
    }
    // A new event is fired and the incoming one left as it is; it keeps the original source and
    // takes the faction id as its value.
    ActionEvent again(command, event.mSource, parameter, mFactionId);
    fireAction(again);
}
