/*
 * Builds a list entry from a cloned GUI template and fills it from an ancestry, then switches its
 * background between two looks as the mouse and the selection change. All filling happens once, in
 * the constructor; parts the template lacks are skipped, so an incomplete template gives a poorer
 * entry instead of a crash. The Edit and Delete buttons report straight to the race selection
 * screen, while a press on the entry itself goes out through its own action listeners. The
 * selected flag ties the handlers together: it keeps the highlight on after the mouse has left,
 * until setSelected(false) clears it.
 */
#include "frontend/AncestrySelectionPanel.h"

#include <cmath>
#include <memory>
#include <set>

#include "core/Ancestry.h"
#include "core/Localization.h"
#include "core/Logging.h"
#include "core/RaceTypes.h"
#include "core/ResourceMananger.h"
#include "core/ResourceTable.h"
#include "core/Utilities.h"
#include "gamedata/SpecialAbility.h"
#include "gui/ActionEvent.h"
#include "gui/Button.h"
#include "gui/GuiControl.h"
#include "gui/GuiManager.h"
#include "gui/GuiTextureInfo.h"
#include "gui/ScreenManager.h"
#include "gui/TextArea.h"
#include "gui/Tooltip.h"
#include "gui/UVRect.h"

const char* const AncestrySelectionPanel::TEMPLATE = "RaceSelection/AncestryPanel";
const char* const AncestrySelectionPanel::NORMAL_LOOK = "AncestryPanel/Normal";
const char* const AncestrySelectionPanel::HOVERED_LOOK = "AncestryPanel/Hovered";

namespace {

const char* const kMainBackground = "RaceSelection/AncestryPanel/MainBackground";
const char* const kLabel = "RaceSelection/AncestryPanel/Label";
const char* const kEditButton = "RaceSelection/AncestryPanel/EditBtn";
const char* const kDeleteButton = "RaceSelection/AncestryPanel/DeleteBtn";
const char* const kPortrait = "RaceSelection/AncestryPanel/WestIcon";
const char* const kAbilityIcons = "AncestryPanel/SpecialSkills/Background";
const char* const kEastBackground = "RaceSelection/AncestryPanel/EastBackground";

// Null for an empty id or when the texture table is missing, so callers test the result before
// using it as a portrait.
GuiTextureInfo* guiTexture(const std::string& id)
{
    ResourceTable<GuiTextureInfo>* textures = ResourceMananger::getSingleton()->getTable<GuiTextureInfo>("Gui/Textures");
    return textures && !id.empty() ? textures->get(id) : nullptr;
}

// Null for a race without a portrait here. The caller swaps that for an empty string, since a
// std::string must not be built from a null pointer.
const char* racePortrait(int race)
{
    switch (race) {
    case RACE_HUMANS: return "Icon/Portraits/RaceSelection/Humans";
    case RACE_XOR: return "Icon/Portraits/RaceSelection/Xor";
    case RACE_ARTHROX: return "Icon/Portraits/RaceSelection/Arthrox";
    default: return nullptr;
    }
}

} // namespace

SpecialAbility* findListedAbility(const std::string& id)
{
    ResourceTable<SpecialAbility>* abilities =
        ResourceMananger::getSingleton()->getTable<SpecialAbility>("SpecialAbilities");
    if (SpecialAbility* ability = abilities ? abilities->get(id) : nullptr)
        return ability;
    // The ancestry file is the player's own: a stale id is reported once, not at every list rebuild.
    static std::set<std::string> reported;
    // Cut to 64 characters to bound both the log line and the remembered set; ids that agree in
    // their first 64 characters therefore count as one and are reported once.
    const std::string shown = id.substr(0, 64);
    if (reported.insert(shown).second)
        logGui("RaceSelection: unknown special ability '" + shown + "'");
    return nullptr;
}

// The ancestry must not be null: its id is read for the element name before the body runs. The
// pointer is kept, so the ancestry has to outlive the panel.
AncestrySelectionPanel::AncestrySelectionPanel(Ancestry* shown)
    : Panel("AncestrySelectionPanel/" + shown->id, "AncestrySelectionPanel/" + shown->id), ancestry(shown)
{
    build();
}

AncestrySelectionPanel::~AncestrySelectionPanel() = default;

// Null both when no element has the name and when the one found is no panel, so one test at the
// caller covers both.
Panel* AncestrySelectionPanel::part(const std::string& name)
{
    VardaneContainer* found = findByName(name);
    return found ? found->asPanel() : nullptr;
}

// The template is cloned first because every later step looks its elements up among the clones.
void AncestrySelectionPanel::build()
{
    const float scale = GuiManager::getSingleton() ? GuiManager::getSingleton()->getScale() : 1.0f;
    ResourceTable<Panel>* templates = ResourceMananger::getSingleton()->getTable<Panel>("Gui/Templates");
    if (Panel* pattern = templates ? templates->get(TEMPLATE) : nullptr)
        pattern->cloneInto(this);
    else
        logGui(std::string("RaceSelection: no template '") + TEMPLATE + "'");
    setTexture(NORMAL_LOOK);
    resetUVRect(uvRect);
    if (VardaneContainer* found = findChild(kMainBackground, false))
        mainBackground = found->asPanel();

    if (auto* label = dynamic_cast<TextArea*>(part(kLabel))) {
        label->setModel("Default/Caption1/Left");
        // The name is the player's own text: shown as written.
        label->mLocalize = false;
        label->mPlainText = true;
        label->setText(ancestry->name);
    }
    GuiControl* screen = ScreenManager::getSingleton()->getScreen("MainMenu/RaceSelection");
    // Casting a null screen gives null, so without the race selection screen the buttons are still
    // set up, just with no listener.
    auto* listener = dynamic_cast<ActionListener*>(screen);
    if (auto* edit = dynamic_cast<Button*>(part(kEditButton))) {
        if (listener)
            edit->addActionListener(listener);
        // One screen listens to the buttons of all entries; the id in the action text tells it
        // which ancestry is meant.
        edit->mActionText = ancestry->id;
        edit->setTooltip(std::make_unique<Tooltip>(L"", L"[edit]"));
    }
    if (auto* remove = dynamic_cast<Button*>(part(kDeleteButton))) {
        if (listener)
            remove->addActionListener(listener);
        remove->mActionText = ancestry->id;
        remove->setTooltip(std::make_unique<Tooltip>(L"", L"[delete]"));
        if (!ancestry->isCustom)
            remove->setEnabled(false);
    }
    if (Panel* portrait = part(kPortrait)) {
        // The race's portrait stands in only for an empty icon id. An icon id that is set but
        // finds no texture leaves the template's own picture.
        if (ancestry->iconId.empty()) {
            if (GuiTextureInfo* look = guiTexture(racePortrait(ancestry->race) ? racePortrait(ancestry->race) : ""))
                portrait->setTextureInfo(look);
        } else if (GuiTextureInfo* look = guiTexture(ancestry->iconId)) {
            portrait->setTextureInfo(look);
        }
    }
    Panel* icons = part(kAbilityIcons);
    // Truncated to whole pixels: at scale 1.5 an icon is 60 wide, at 0.83 it is 33 (from 33.2).
    const int side = static_cast<int>(std::trunc(ICON_SIZE * scale));
    size_t shown = 0;
    for (const std::string& id : ancestry->specialAbilities) {
        // The editor never picks more than three; a file listing more shows its first three.
        if (shown == static_cast<size_t>(Ancestry::MAX_STREAM_ABILITIES))
            break;
        SpecialAbility* ability = findListedAbility(id);
        if (!ability || !icons)
            continue;
        const std::string name = "selectionPanel/specialIcon/" + id;
        auto* icon = new Panel(name, name, guiTexture(ability->iconId));
        icon->setSize(side, side);
        icon->setTooltip(std::make_unique<Tooltip>(utf8ToWide(ability->description), utf8ToWide(ability->name)));
        icons->add(icon, icon->layoutConstraint, true);
        // Counts icons made, not ids read, so an unknown ability does not use up one of the
        // places: one stale id followed by three good ones still shows three.
        ++shown;
    }
    // Packed after the loop, once the icons are in; the east background is packed last.
    if (icons)
        icons->pack(false, false);
    if (Panel* east = part(kEastBackground))
        east->pack(false, false);
}

// Changes the main background alone, not the panel's own texture set in build(); without that
// element the call does nothing.
void AncestrySelectionPanel::setLook(const char* look)
{
    if (mainBackground)
        mainBackground->setTexture(look);
}

// Unlike mousePressed() this fires no action, so the selection can be moved from outside without a
// second "ancestry_selected".
void AncestrySelectionPanel::setSelected(bool value)
{
    selected = value;
    setLook(value ? HOVERED_LOOK : NORMAL_LOOK);
}

bool AncestrySelectionPanel::mouseEntered(GameMessage& event)
{
    Panel::mouseEntered(event);
    setLook(HOVERED_LOOK);
    return true;
}

bool AncestrySelectionPanel::mouseExited(GameMessage& event)
{
    Panel::mouseExited(event);
    // A selected entry keeps the hovered look, which doubles as the selection mark.
    if (!selected)
        setLook(NORMAL_LOOK);
    return true;
}

bool AncestrySelectionPanel::mousePressed(GameMessage& event)
{
    Panel::mousePressed(event);
    setLook(HOVERED_LOOK);
    // Set before the action is fired, so a listener that asks isSelected() already gets true.
    // Other entries are not touched here: clearing the former selection is up to whoever handles
    // the event.
    selected = true;
    ActionEvent chosen("ancestry_selected", -1, this, std::string(), std::wstring());
    fireAction(chosen);
    return true;
}
