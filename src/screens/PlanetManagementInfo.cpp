// PlanetManagementControl: the information panel of the west side (name, owner, defence, class, suitability,
// attribute icons, the invasion view) and the editor's properties panel with its commands.
#include "screens/PlanetManagementControl.h"

#include <memory>

#include "core/StartupOptions.h"
#include "core/Utilities.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/Planet.h"
#include "gamedata/PlanetDynamics.h"
#include "gui/GuiManager.h"
#include "gui/Panel.h"
#include "gui/Slider.h"
#include "gui/SlidingPanel.h"
#include "gui/TextArea.h"
#include "gui/Tooltip.h"

namespace {

// The trailing slash lets refreshPlanetInfo append the name of a child element directly. The other
// paths here name complete elements.
const char* const kMain = "PlanetManagement/WestPanel/PlanetInfo/Main/";
const char* const kAttributes = "PlanetManagement/WestPanel/PlanetInfo/Main/SpecialAttributes";
const char* const kPlanetary = "PlanetManagement/WestPanel/PlanetInfo/Planetary";
const char* const kInvasion = "PlanetManagement/WestPanel/Invasion/Background";
const char* const kRenameButton = "PlanetManagement/WestPanel/PlanetInfo/Main/BtnEditPlanetName";
const char* const kMoralPanel = "PlanetInfo/PlanetaryOverview/Moral/Background";

// One row per icon: addAttributeIcon finds it by name, takes the tooltip from description and
// nameText (both bracketed text keys) and picks the icon's colour by positive.
struct Attribute {
    const char* name;
    const char* texture;
    const char* nameText;
    const char* description;
    bool positive;
};
// Gravitation has no texture of its own and shows the toxic atmosphere's.
const Attribute kAttributeTable[] = {
    {"explorer", "Icon/PlanetAttributes/GuildExplorer", "[guild_explorer_name]", "[guild_explorer_desc]", true},
    {"merc", "Icon/PlanetAttributes/GuildMercenaries", "[guild_merc_name]", "[guild_merc_desc]", true},
    {"scientists", "Icon/PlanetAttributes/GuildScientists", "[guild_scientists_name]", "[guild_scientists_desc]",
     true},
    {"trader", "Icon/PlanetAttributes/GuildTrader", "[guild_trader_name]", "[guild_trader_desc]", true},
    {"xeno_ruins", "Icon/PlanetAttributes/XenoRuins", "[vardane_ruins_name]", "[vardane_ruins_desc]", true},
    {"magfield", "Icon/PlanetAttributes/DisruptedMagneticField", "[planet_attribute_disrupted_field]",
     "[planet_attribute_disrupted_field_desc]", false},
    {"seismic", "Icon/PlanetAttributes/SeismicInstability", "[planet_attribute_seismic_instability]",
     "[planet_attribute_seismic_instability_desc]", false},
    {"toxic", "Icon/PlanetAttributes/ToxicAtmosphere", "[planet_attribute_toxic_atmos]",
     "[planet_attribute_toxic_atmos_desc]", false},
    {"gravitation", "Icon/PlanetAttributes/ToxicAtmosphere", "[planet_attribute_gravitation]",
     "[planet_attribute_gravitation_desc]", false},
};

// The attribute of each guild (1 Mekmeran, 2 Krogul, 3 Llell, 4 Xelshok) and of each property kind (0-3).
const char* const kGuildAttributes[] = {nullptr, "explorer", "merc", "trader", "scientists"};
// The index is the kind number stored in the planet's characteristics, so the order must match
// kPropertyBoxes and the numbers in applyPropertyCommand. Kind 2, for example, gives "magfield"
// here and the Magnetic box there.
const char* const kPropertyAttributes[] = {"toxic", "seismic", "magfield", "gravitation"};

// The guild check boxes by guild number, and the property boxes by kind.
const char* const kGuildBoxes[] = {nullptr, "PlanetManagement/PropertiesPanel/Mekmeran",
                                   "PlanetManagement/PropertiesPanel/Krogul", "PlanetManagement/PropertiesPanel/Llell",
                                   "PlanetManagement/PropertiesPanel/Xelshok"};
const char* const kPropertyBoxes[] = {"PlanetManagement/PropertiesPanel/Toxic", "PlanetManagement/PropertiesPanel/Seismic",
                                      "PlanetManagement/PropertiesPanel/Magnetic",
                                      "PlanetManagement/PropertiesPanel/Gravitation"};

bool editorMode() { return StartupOptions::getSingleton()->editor; }

} // namespace

// Fills the panel from mPlanet and mPlanetState, from the top down, then picks one of three views:
// invasion, own planet, or neither. Everything is written anew on each call, so it can be repeated
// after any change to the planet, as applyPropertyCommand does.
void PlanetManagementControl::refreshPlanetInfo()
{
    if (!mPlanet || !mPlanetState)
        return;
    const std::string main = kMain;
    setPlainText(main + "PlanetName/Label", mPlanet->getDisplayName());

    // Zero goes in first, so an unsettled planet, or one whose owner can't be found, doesn't keep
    // the defence value of the planet shown before.
    setText(main + "Defense/Value", L"0");
    if (mPlanet->factionID != -1) {
        if (Faction* owner = ownerFaction()) {
            setText(main + "Defense/Value", utf8ToWide(intToString(mPlanetState->getDefenceStrength(owner))));
            setPlainText(main + "PlanetOwner/Value", owner->name);
        }
    } else {
        // The text is a key in brackets, not a name, so localising is switched on and plain text
        // off before it is set. Owner names take the other route, through setPlainText.
        if (TextArea* owner = textArea(main + "PlanetOwner/Value")) {
            owner->mLocalize = true;
            owner->mPlainText = false;
            owner->setText(L"[planet_info_unsettled]");
        }
    }

    const wchar_t* kind = mPlanet->consistency == 0 ? L"Solid" : mPlanet->consistency == 1 ? L"Gas" : L"unknown";
    setText(main + "PlanetClass/Value", kind);

    // Suitability depends on the race of the player who looks at the planet, not on its owner's.
    // In the editor, or without a local faction, the slider stands at 0.
    if (Slider* suitability = mGuiManager ? mGuiManager->getSlider("WestPanel/PlanetInfo/Main/Suitability/Slider")
                                          : nullptr) {
        Faction* local = getLocalFactionOfApp();
        suitability->setValue(editorMode() || !local ? 0.0f : mPlanet->getSuitability(local->race));
    }

    if (Panel* attributes = element(kAttributes)) {
        // The old icons must go before new ones are added: addAttributeIcon takes both the name
        // and the position of an icon from the number of children already there.
        attributes->removeAllChildren(true);
        // Guild 0 means no guild and has a null entry in the table, so only 1 to 4 may be used as
        // an index.
        if (mPlanet->guildType >= 1 && mPlanet->guildType <= 4)
            addAttributeIcon(kGuildAttributes[mPlanet->guildType]);
        if (mPlanet->hasXenoRuin())
            addAttributeIcon("xeno_ruins");
        // A planet can have several kinds at once, and each gets its own icon. Kinds outside 0 to
        // 3 have no entry in the table and are skipped.
        for (int32_t kind : mPlanet->characteristics)
            if (kind >= 0 && kind <= 3)
                addAttributeIcon(kPropertyAttributes[kind]);
    }

    // Invasion is tested before ownership, so an own planet under invasion shows the troop numbers
    // in place of the planetary panel.
    if (mPlanet->invasionInProgress) {
        setShown(kPlanetary, false);
        setShown(kInvasion, true);
        showInvasionTroops();
    } else if (mOwnPlanet) {
        // The economy figures are refreshed before the panel is shown, and only in a match; the
        // editor shows the panel without them.
        if (!editorMode())
            refreshEconomyPanel();
        setShown(kPlanetary, true);
        setShown(kInvasion, false);
        // The moral panel opens as the default only when no overview panel is open yet, so a
        // refresh doesn't override what the player has opened.
        if (!isOverviewPanelOpen())
            if (auto* moral = dynamic_cast<SlidingPanel*>(element(kMoralPanel)))
                moral->setExpanded(true);
        setButtonEnabled("PlanetManagement/EastPanel/TearDownBtn", true);
        setButtonEnabled("PlanetManagement/EastPanel/PlanetaryButton", true);
        setButtonEnabled(kRenameButton, true);
    } else {
        setShown(kPlanetary, false);
        setShown(kInvasion, false);
        setButtonEnabled(kRenameButton, false);
    }
}

// Appends one icon to the right of those already in the row. The caller empties the row first and
// decides the order by the order of its calls.
void PlanetManagementControl::addAttributeIcon(const std::string& attribute)
{
    Panel* attributes = element(kAttributes);
    if (!attributes)
        return;
    const float scale = mGuiManager ? mGuiManager->getScale() : 1.0f;
    const int size = static_cast<int>(30.0f * scale);
    // The child count is the index of the new icon. At scale 1.5 an icon is 45 wide with a gap of
    // 6, so the third one (count 2) stands at 2 * 51 = 102.
    const auto count = static_cast<int>(attributes->getChildren().size());
    auto* icon = new Panel(std::string(kAttributes) + "/" + intToString(count), attribute);
    icon->setSize(size, size);
    icon->setPosition(count * (size + static_cast<int>(4.0f * scale)), 0);
    const Attribute* row = nullptr;
    for (const Attribute& candidate : kAttributeTable)
        if (attribute == candidate.name)
            row = &candidate;
    // A name that isn't in the table still takes up a place in the row, but without texture or
    // colour and with an empty tooltip.
    if (row) {
        icon->setTexture(row->texture);
        icon->setColour(row->positive ? positiveValueColour : negativeValueColour, true);
        icon->setTooltip(std::make_unique<Tooltip>(utf8ToWide(row->description), utf8ToWide(row->nameText)));
    } else {
        icon->setTooltip(std::make_unique<Tooltip>());
    }
    attributes->add(icon, icon->layoutConstraint, true);
}

// Shows both sides' dropped troops as they stand in mPlanetState; without a state the old texts
// stay.
void PlanetManagementControl::showInvasionTroops()
{
    if (!mPlanetState)
        return;
    setText("WestPanel/Invasion/OwnTroops", utf8ToWide(intToString(mPlanetState->droppedTroops)));
    setText("WestPanel/Invasion/EnemyTroops", utf8ToWide(intToString(mPlanetState->droppedEnemyTroops)));
}

// The properties panel and the construction queue take turns in the centre: this hides the queue,
// and buildConstructionQueue does the reverse. The boxes are set from the planet each time, and
// without a planet all of them are cleared.
void PlanetManagementControl::showPropertiesPanel()
{
    setShown("PlanetManagement/CenterPanel/PropertiesPanel/Background", true);
    setShown("PlanetManagement/CenterPanel/ConstructionQueue/Background", false);
    for (int kind = 0; kind < 4; ++kind)
        setChecked(kPropertyBoxes[kind], mPlanet && mPlanet->characteristics.count(kind) > 0);
    updateGuildCheckBoxes();
}

// Sets all four boxes from guildType, which holds a single guild, so at most one box ends up
// checked.
void PlanetManagementControl::updateGuildCheckBoxes()
{
    for (int guild = 1; guild <= 4; ++guild)
        setChecked(kGuildBoxes[guild], mPlanet && mPlanet->guildType == guild);
}

// Carries out one command of the properties panel. Guild and property commands read their check
// box, change the planet and return; the slot commands fall through to rebuildSlots, and an
// unknown command returns without touching anything.
void PlanetManagementControl::applyPropertyCommand(const std::string& command)
{
    if (!mPlanet)
        return;
    struct Guild {
        const char* command;
        int guild;
    };
    for (const Guild& row : {Guild{"cmd_properties_mekmeran", 1}, Guild{"cmd_properties_krogul", 2},
                             Guild{"cmd_properties_llell", 3}, Guild{"cmd_properties_xelshok", 4}}) {
        if (command != row.command)
            continue;
        // Checking a box replaces the guild, unchecking it leaves none. If guild 1 is set and
        // Krogul gets checked, guildType becomes 2 and updateGuildCheckBoxes then clears the
        // Mekmeran box.
        mPlanet->guildType = isChecked(kGuildBoxes[row.guild]) ? row.guild : 0;
        updateGuildCheckBoxes();
        refreshPlanetInfo();
        return;
    }
    struct Property {
        const char* command;
        int kind;
    };
    for (const Property& row : {Property{"cmd_properties_toxic", 0}, Property{"cmd_properties_seismic", 1},
                                Property{"cmd_properties_magnetic", 2}}) {
        if (command != row.command)
            continue;
        // Properties don't exclude each other, so only this one kind is added or removed and the
        // other boxes need no update.
        if (isChecked(kPropertyBoxes[row.kind]))
            mPlanet->addCharacteristic(row.kind);
        else
            mPlanet->removeCharacteristic(row.kind);
        refreshPlanetInfo();
        return;
    }
    // Gravitation is accepted and changes nothing.
    if (command == "cmd_properties_add_orbitslot")
        mPlanet->addOrbitSlot();
    else if (command == "cmd_properties_del_orbitslot")
        mPlanet->removeOrbitSlot();
    else if (command == "cmd_properties_add_planetslot")
        mPlanet->addSurfaceSlot();
    else if (command == "cmd_properties_del_planetslot")
        mPlanet->removeSurfaceSlot();
    else
        return;
    // Only the commands that change the number of slots get here, because the slot panels no
    // longer match the planet.
    rebuildSlots();
}
