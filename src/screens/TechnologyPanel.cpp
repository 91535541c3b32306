/*
 * Fills a research card from a technology. The constructor clones the card template into the
 * panel, then finds the template's parts by name and sets progress bar, name, remaining rounds,
 * core icon, unlock icons and bonus rows; the content is not refreshed later. After that only the
 * background changes, following mSelected and the pointer. A press selects the card and asks for
 * research to start, while the follow-ups button reports to the card, which passes the request on
 * with the technology's id. Without a technology the card stays a bare template and sends no
 * commands.
 */
#include "screens/TechnologyPanel.h"

#include <algorithm>
#include <map>
#include <memory>

#include "audio/AudioManagers.h"
#include "audio/SoundMessage.h"
#include "core/ResourceMananger.h"
#include "core/ResourceTable.h"
#include "core/Utilities.h"
#include "gamedata/ComponentDefinition.h"
#include "gamedata/Faction.h"
#include "gamedata/PassiveBonus.h"
#include "gamedata/PlanetComponentDefinition.h"
#include "gamedata/PassiveBonusType.h"
#include "gamedata/Technology.h"
#include "gui/ActionEvent.h"
#include "gui/BorderLayout.h"
#include "gui/Button.h"
#include "gui/FlowLayout.h"
#include "gui/GuiElementEvent.h"
#include "gui/GuiManager.h"
#include "gui/GuiTextureInfo.h"
#include "gui/TextArea.h"
#include "gui/Tooltip.h"
#include "screens/BuildingTooltip.h"
#include "screens/ComponentTooltip.h"
#include "screens/ScreenHost.h"
#include "ships/ShipComponent.h"
#include "ships/ShipHull.h"

const char* const TechnologyPanel::TEMPLATE = "Research/TechnologyPanel";
const char* const TechnologyPanel::NORMAL = "Research/Tech/Background/Normal";
const char* const TechnologyPanel::HOVERED = "Research/Tech/Background/NormalHovered";
const char* const TechnologyPanel::SELECTED = "Research/Tech/Background/Selected";
const char* const TechnologyPanel::FOLLOWUPS_BUTTON = "Technology/ShowTechFollowups";

namespace {

// These names are looked up among the parts of the cloned template, so a name changed there has to
// change here too; a part that is not found is left out without a message.
const char* const kProgressBar = "ProgressBar";
const char* const kName = "Research/TechnologyPanel/TechName";
const char* const kEta = "Research/TechnologyPanel/TechEta";
const char* const kCoreIcon = "Research/TechnologyPanel/CoreIcon";
const char* const kComponents = "Research/TechnologyPanel/BonusBackground/Components";
const char* const kPassiveText = "Research/TechnologyPanel/BonusBackground/PassiveText";
const char* const kStartResearch = "cmd_start_research";
const char* const kShowFollowups = "cmd_show_tech_followups";
const char* const kBonusModel = "Default/TextXL/Left";
const Ogre::ColourValue kLightGreen(0.56f, 0.93f, 0.56f, 1.0f);

struct CoreIcon {
    int core;
    const char* texture;
};
// Maps techCore numbers to pictures. The numbers need not be consecutive: 3 has no row, so
// coreIconTexture returns an empty string for it.
const CoreIcon kCoreIcons[] = {
    {0, "Icon/Techcore/Xor"},           {1, "Icon/Techcore/Arthrox"},
    {2, "Icon/Techcore/Human"},         {4, "Icon/Techcore/LaserWeapons"},
    {5, "Icon/Techcore/IonWeapons"},    {6, "Icon/Techcore/AntimatterWeapons"},
    {7, "Icon/Techcore/PlasmaWeapons"}, {8, "Icon/Techcore/BasicComponents1"},
    {9, "Icon/Techcore/BasicComponents2"}, {10, "Icon/Techcore/BasicComponents3"},
    {11, "Icon/Techcore/BasicComponents4"},
};

// Cuts off the fraction: 5 at scale 1.25 makes 6.25 and gives 6.
int scaled(float value, float scale) { return static_cast<int>(value * scale); }

Faction* localFaction()
{
    ScreenHost* host = ScreenHost::get();
    return host ? host->getLocalFaction() : nullptr;
}

// Starting rfind at position 0 allows a match only at the very beginning, so the rest of the text
// is not searched.
bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

} // namespace

// The technology may be null; the name then ends after the slash. The pointer is kept without
// taking ownership, so the technology has to outlive the card.
TechnologyPanel::TechnologyPanel(Technology* technology, bool selected, bool followupFlag)
    : Panel("TechnologyPanel", "TechnologyPanel/" + (technology ? technology->id : std::string())),
      mTechnology(technology), mSelected(selected), mFollowupFlag(followupFlag)
{
    if (MessageReceiver* sound = getSoundManagerReceiver())
        getSoundDispatcher().addReceiver(sound, false);
    build();
}

TechnologyPanel::~TechnologyPanel() = default;

int TechnologyPanel::progressWidth(int progress, int cost, int outerWidth)
{
    // A technology that costs nothing has no share to show: the bar stays empty.
    if (cost <= 0 || progress <= 0)
        return 0;
    // The cast to double keeps the share from being an integer division. 30 of 120 points on a
    // card 200 wide gives 0.25 and a bar of 50; 150 of 120 is capped at 1 and fills all 200.
    const double share = std::min(1.0, static_cast<double>(progress) / cost);
    return static_cast<int>(share * outerWidth);
}

// The sign comes from the name, not from the value: 0.25 under a name that starts with "reduced_"
// reads "-25%". Fractions of a percent are cut off, so 0.125 under another name reads "+12%".
std::string TechnologyPanel::bonusText(const std::string& name, float value)
{
    const bool lowers = startsWith(name, "decreased_") || startsWith(name, "reduced_");
    return std::string(lowers ? "-" : "+") + intToString(static_cast<int>(value * 100.0f)) + "%";
}

std::string TechnologyPanel::coreIconTexture(int techCore)
{
    for (const CoreIcon& row : kCoreIcons)
        if (row.core == techCore)
            return row.texture;
    return std::string();
}

// Gives null when the card has no element of that name. Without a template that goes for every
// part, so each caller checks the result before using it.
Panel* TechnologyPanel::part(const std::string& name)
{
    VardaneContainer* found = findByName(name);
    return found ? found->asPanel() : nullptr;
}

void TechnologyPanel::build()
{
    GuiManager* gui = GuiManager::getSingletonPtr();
    mScale = gui ? gui->getScale() : 1.0f;
    ResourceTable<Panel>* templates = ResourceMananger::getSingleton()->getTable<Panel>("Gui/Templates");
    Panel* pattern = templates ? templates->get(TEMPLATE) : nullptr;
    if (pattern) {
        // The name is saved and put back around the cloning, so the card keeps the one that
        // contains the technology's id whatever the template brings along.
        const std::string ownName = getName();
        pattern->cloneInto(this);
        setName(ownName);
    }
    // Has to follow the cloning, otherwise the template's background could replace the selected
    // one.
    if (mSelected)
        setTexture(SELECTED);
    // Everything below reads mTechnology, and the helpers called from here rely on this check
    // instead of repeating it.
    if (!mTechnology)
        return;

    Faction* faction = localFaction();
    if (Panel* bar = part(kProgressBar)) {
        int progress = 0;
        if (faction) {
            auto found = faction->researchProgress.find(mTechnology);
            // A technology without an entry has not been worked on yet and counts as progress 0.
            if (found != faction->researchProgress.end())
                progress = found->second;
        }
        const IntPair outer = getOuterSize();
        bar->setSize(progressWidth(progress, mTechnology->researchPoints, outer.first), outer.second);
        // A small share can round down to no width at all: 1 of 1000 points on a card 200 wide
        // gives 0.2, thus 0, and the bar is hidden.
        bar->setVisible(bar->getSize().first > 0, false);
    }
    if (auto* name = dynamic_cast<TextArea*>(part(kName)))
        name->setTextUtf8(mTechnology->name);
    if (auto* eta = dynamic_cast<TextArea*>(part(kEta))) {
        // -1 stands for no known number of rounds, which includes the case without a local
        // faction; the card then shows "--".
        const int left = faction ? faction->getResearchRoundsLeft(mTechnology) : -1;
        eta->setTextUtf8(left == -1 ? std::string("--") : intToString(left));
    }
    mFollowupsButton = part(FOLLOWUPS_BUTTON);
    if (mFollowupsButton) {
        // The button's action arrives in handleAction, where the technology's id is added.
        if (ActionSource* source = mFollowupsButton->getActionSource())
            source->addActionListener(this);
    }
    setCoreIcon();
    // Components are added before hulls, so they come first in the icon row that both share.
    addComponentIcons();
    addBonusRows();
    addHullIcons();
    if (mFollowupsButton && mTechnology->followTechnologies.empty())
        mFollowupsButton->setVisible(false, false);
}

void TechnologyPanel::setCoreIcon()
{
    Panel* icon = part(kCoreIcon);
    const std::string texture = coreIconTexture(mTechnology->techCore);
    // A core without a picture leaves the icon as the template made it.
    if (icon && !texture.empty())
        icon->setTexture(texture);
}

// The unlocked components and hulls share the card's one icon row: past three they get smaller, so every
// one of them stays on the card to be seen and hovered.
int TechnologyPanel::unlockIconSide(const Panel& row) const
{
    // Counts the same entries that addComponentIcons and addHullIcons will draw, leaving out null
    // ones. Both methods call this function and count both lists, so their icons get a common
    // size.
    size_t count = 0;
    for (ComponentDefinition* component : mTechnology->components)
        count += component ? 1 : 0;
    for (ShipHull* hull : mTechnology->hulls)
        count += hull ? 1 : 0;
    const int side = scaled(50, mScale);
    if (count < 2)
        return side;
    const auto* flow = dynamic_cast<const FlowLayout*>(row.getLayout());
    const int gap = flow ? flow->mSpacing : 0;
    // Signed on purpose: in a row too narrow for its gaps the quotient below can be negative and
    // is raised to 1, while a size_t would wrap to a huge number.
    const int n = static_cast<int>(count);
    const int width = row.getSize().first - row.insets[0] - row.insets[2];
    // At scale 1 with a gap of 5 and an inner width of 170, three icons could be 53 wide and are
    // held to 50; four get (170 - 15) / 4, which is 38.
    return std::max(1, std::min(side, (width - gap * (n - 1)) / n));
}

void TechnologyPanel::addComponentIcons()
{
    Panel* container = part(kComponents);
    if (!container)
        return;
    Faction* faction = localFaction();
    // Without a local faction 99 is passed on as the race, to the texture lookup and the tooltips
    // alike.
    const int race = faction ? faction->race : 99;
    const int side = unlockIconSide(*container);
    for (ComponentDefinition* component : mTechnology->components) {
        if (!component)
            continue;
        auto* icon = new Panel("componentIcon" + component->id, "componentIcon" + component->id);
        icon->setSize(side, side);
        icon->setTextureInfo(component->getGuiTextureName<GuiTextureInfo>(race));
        // The kind of component decides the tooltip: ship components and planet buildings have
        // their own, and anything else gets a plain one with description and name.
        if (auto* ship = dynamic_cast<ShipComponent*>(component))
            icon->setTooltip(std::make_unique<ComponentTooltip>(ship, race));
        else if (auto* building = dynamic_cast<PlanetComponentDefinition*>(component))
            icon->setTooltip(std::make_unique<BuildingTooltip>(building, race));
        else
            icon->setTooltip(std::make_unique<Tooltip>(component->description, component->name));
        container->add(icon, -1, true);
    }
}

void TechnologyPanel::addHullIcons()
{
    Panel* container = part(kComponents);
    if (!container)
        return;
    const int side = unlockIconSide(*container);
    for (ShipHull* hull : mTechnology->hulls) {
        if (!hull)
            continue;
        const std::string hullName = wideToUtf8(hull->name);
        // The id is built from the hull's id, while the element's name uses the displayed name,
        // converted because it is a wide string.
        auto* icon = new Panel("componentIcon/" + hull->id, "componentIcon" + hullName);
        icon->setSize(side, side);
        if (GuiTextureInfo* texture = hull->getIconTexture<GuiTextureInfo>())
            icon->setTextureInfo(texture);
        icon->setTooltip(std::make_unique<Tooltip>(hull->description, hull->name));
        container->add(icon, -1, true);
    }
}

void TechnologyPanel::addBonusRows()
{
    Panel* container = part(kPassiveText);
    if (!container)
        return;
    const int gap = scaled(5, mScale);
    for (PassiveBonus* bonus : mTechnology->passiveBonuses) {
        if (!bonus)
            continue;
        // A record holds several kinds: one row per kind, in the order of the kinds.
        const std::map<int32_t, float> kinds(bonus->bonuses.begin(), bonus->bonuses.end());
        for (const auto& entry : kinds) {
            const std::string name = passiveBonusTypeToString(entry.first);
            // The row's name doubles as the mark that a kind is already listed. When a second
            // record brings the same kind, the row made first stays and no other is added.
            if (container->findChild("bonusPanel/" + name, false))
                continue;
            // The label takes what the value leaves of the row (the card's button lies beside the text, not
            // over it) and wraps a name too long for one line; the row grows to the label's lines, which take
            // the row's height from its top (the card's bonus area holds two lines, not their margins).
            const int valueWidth = scaled(40, mScale);
            auto* label = new TextArea("bonusTaLabel", "bonusTaLabel", kBonusModel);
            label->mAutoSize = false;
            label->mMultiLine = true;
            // The width has to be set before the text, because the line count read below depends
            // on it. At scale 1 a container 300 wide leaves 300 - 15 - 40 = 245 for the label.
            label->setSize(std::max(1, container->getSize().first - 3 * gap - valueWidth), 1);
            label->setTextUtf8("[" + name + "]");
            const int upright = label->getLines().size() > 1 ? 0 : gap;
            const int margins[4] = {gap, upright, gap, upright};
            const int rowHeight = std::max(scaled(20, mScale), label->getPreferredHeight() + 2 * upright);
            auto* row = new Panel("bonusPanel/" + name, "bonusPanel/" + name,
                                  std::make_unique<BorderLayout>(true, true, false, margins), {1, rowHeight},
                                  std::string());
            auto* value = new TextArea("bonusTaValue", "bonusTaValue", kBonusModel);
            value->mAutoSize = false;
            value->setSize(valueWidth, scaled(20, mScale));
            value->setColour(kLightGreen, true);
            value->setTextUtf8(bonusText(name, entry.second));
            row->add(value, BorderLayout::WEST, true);
            row->add(label, BorderLayout::CENTER, true);
            container->add(row, -1, true);
        }
    }
}

// Changes look and state without sending a command, so the owner can use it to clear a card; the
// card itself only ever selects.
void TechnologyPanel::setSelected(bool selected)
{
    setTexture(selected ? SELECTED : NORMAL);
    mSelected = selected;
}

void TechnologyPanel::playSound(int soundEvent)
{
    auto found = getSounds().find(soundEvent);
    if (found == getSounds().end() || found->second.empty())
        return;
    SoundMessage message(getSerialNumber(), "gui", found->second, Button::GUI_SOUND_CATEGORY);
    getSoundDispatcher().broadcast(message, 0);
}

bool TechnologyPanel::mouseEntered(GameMessage& event)
{
    Panel::mouseEntered(event);
    // A selected card keeps its background under the pointer; mouseExited makes the same check, so
    // hovering cannot wipe out the selection.
    if (!mSelected)
        setTexture(HOVERED);
    playSound(Button::SOUND_ENTERED);
    return false;
}

bool TechnologyPanel::mouseExited(GameMessage& event)
{
    Panel::mouseExited(event);
    if (!mSelected)
        setTexture(NORMAL);
    return false;
}

bool TechnologyPanel::mousePressed(GameMessage& event)
{
    Panel::mousePressed(event);
    // A card made with the follow-up flag cannot be selected or start research by a press, and
    // returns false like one without a technology.
    if (mFollowupFlag || !mTechnology)
        return false;
    // Selected before the command goes out, so listeners already find the card in its new state.
    setSelected(true);
    ActionEvent action(kStartResearch, this, mTechnology->id, -1);
    fireAction(action);
    playSound(Button::SOUND_CLICKED);
    return true;
}

void TechnologyPanel::handleAction(ActionEvent& event)
{
    if (event.mCommand != kShowFollowups || !mTechnology)
        return;
    // Sent again with the card as source and the technology's id, neither of which the button's
    // own event is relied on to supply.
    ActionEvent action(kShowFollowups, this, mTechnology->id, -1);
    fireAction(action);
}

// Returns a copy of the list, empty without a technology; the pointers in it still refer to the
// technology's own hulls.
std::vector<ShipHull*> TechnologyPanel::getHulls() const
{
    return mTechnology ? mTechnology->hulls : std::vector<ShipHull*>();
}

std::vector<PassiveBonus*> TechnologyPanel::getPassiveBonuses() const
{
    return mTechnology ? mTechnology->passiveBonuses : std::vector<PassiveBonus*>();
}
