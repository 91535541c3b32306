/*
 * Builds the tooltip of a planet component by stacking its parts downward: icon, name and
 * description, race costs, value rows, then unit command icons. build() drives this with a running
 * offset named top, to which each part adds its height before the next is placed. It goes through
 * the stack at most twice, the second time only when rowsFit rejects the first result. The value
 * rows come from addValueRows(), which finds the values panel again through its own
 * TooltipContent, so beginValues has to run before it. A copy takes over race and definition and
 * builds itself anew.
 */
#include "screens/BuildingTooltip.h"

#include <map>
#include <memory>
#include <vector>

#include "core/Globals.h"
#include "core/RaceTypes.h"
#include "gamedata/PlanetComponentDefinition.h"
#include "gamedata/ResourceType.h"
#include "gamedata/ShipClass.h"
#include "gamedata/SpecialComponentDefinition.h"
#include "gui/BorderLayout.h"
#include "gui/GuiManager.h"
#include "gui/GuiTextureInfo.h"
#include "gui/TextArea.h"
#include "screens/TooltipContent.h"
#include "ships/ComponentPlacement.h"
#include "ships/ComponentValueTables.h"
#include "ships/ShipComponent.h"
#include "ships/ShipHull.h"
#include "ships/SpaceshipLayout.h"
#include "ships/WeaponMountType.h"

namespace {

using Num = TooltipContent;

// Resource keys 3 and 4 are the only costs that get a row, and their labels in the value sections
// carry the viewer's race name.
const int kRace1 = 3;
const int kRace2 = 4;
// In the upkeep table this key switches the display from plain numbers to level names.
const int kCulturePerPerson = 10;

// A definition of any other class yields level 0, so the level row can still be written without a
// check by the caller.
int levelOf(const PlanetComponentDefinition& definition)
{
    const auto* special = dynamic_cast<const SpecialComponentDefinition*>(&definition);
    return special ? special->level : 0;
}

// Without a GuiManager the factor is 1, which keeps sizes at their base values. Callers cut the
// product to whole pixels: 25 at scale 1.5 gives 37.
float guiScale()
{
    GuiManager* gui = GuiManager::getSingletonPtr();
    return gui ? gui->getScale() : 1.0f;
}

// The separator before a section: its first name while nothing was shown above it, else its second.
struct Sections {
    // Counts the sections written so far. pick() only reads it, so whoever writes a section must
    // raise it afterwards or the next one gets the wrong separator name.
    int shown = 0;
    const char* pick(const char* first, const char* second) const { return shown == 0 ? first : second; }
};

} // namespace

// Builds nothing, since there is no definition yet. instantiate() starts from this state and lets
// cloneInto() fill it.
BuildingTooltip::BuildingTooltip() = default;

BuildingTooltip::BuildingTooltip(PlanetComponentDefinition* shown, int viewerRace)
    : definition(shown), race(viewerRace)
{
    // Race and definition are already set by the initialisers, which build() depends on.
    build();
}

// With a race named humans, "[mine]" becomes "[mine_humans]". The key must end in its closing
// bracket, because the last character is dropped without being looked at. An empty key is returned
// early, as pop_back on an empty string is undefined.
std::wstring BuildingTooltip::raceKey(const PlanetComponentDefinition& shown, const std::wstring& key, int viewer)
{
    if (!shown.isCoreTechnology() || key.empty())
        return key;
    std::wstring text = key;
    text.pop_back();
    const std::string raceName = raceTypeToString(viewer);
    // Each byte is widened by itself, which gives the right letters only for ASCII race names.
    return text + L"_" + std::wstring(raceName.begin(), raceName.end()) + L"]";
}

void BuildingTooltip::build()
{
    // Both values live outside the loop so that they carry over from rowsFit in the first pass to
    // setName and beginValues in the second.
    int minimum = readMinimumWidth();
    int valueColumn = 0;
    // A second build widens the tooltip when a row would not fit its columns.
    for (int pass = 0; pass < 2; ++pass) {
        TooltipContent content(*this);
        // The template is filled before the definition is tested, so a tooltip without a
        // definition still gets its template parts but no content.
        if (!content.fillFromTemplate() || !definition)
            return;
        // A layout to build carries its player's name and words: shown as written.
        const bool playersWords = definition->componentType == STRUCTURE_LAYOUT_CONSTRUCTION;
        content.setIcon(definition->getGuiTextureName<GuiTextureInfo>(race));
        const int width = content.setName(raceKey(*definition, definition->name, race), minimum, playersWords);
        const int description =
            content.setDescription(raceKey(*definition, definition->description, race), width, 0, playersWords);
        // From here on top is the y offset at which the next part starts.
        int top = content.iconBottom + description;

        int costsBottom = 0;
        if (Panel* costs = content.part(TooltipContent::COSTS)) {
            // The panel's own offset in the template serves as the gap above it, so it must be
            // read before placeBelow moves the panel. With top 120, gap 6 and an outer height of
            // 58, the costs go to 126 and top grows by 64 to 184.
            const int gap = costs->getOffsetPosition().second;
            createCostRows(costs, width);
            content.placeBelow(costs, top + gap);
            costsBottom = gap + costs->getOuterSize().second;
        }
        top += costsBottom;

        Panel* values = content.beginValues(width, valueColumn);
        content.placeBelow(values, top);
        // This is the summed height of the rows, not their number, which is why it can be added to
        // top.
        const int rows = addValueRows();
        content.endValues(width, rows);
        top += rows;

        // The mask stays 0 for everything except a layout to build, and the icon step below still
        // runs with it.
        uint32_t commands = 0;
        if (definition->componentType == STRUCTURE_LAYOUT_CONSTRUCTION && definition->layout)
            definition->layout->collectComponentFlags(commands);
        const int icons = content.addUnitCommandIcons(commands);
        // The second icon row takes its position from the result of placing the first, so the
        // order of these two calls matters.
        const int firstRow = content.placeBelow(content.part(TooltipContent::ICONS1), top);
        content.placeBelow(content.part(TooltipContent::ICONS2), firstRow);
        content.finish(width, top + icons);
        // Once the second pass is done the loop ends whatever the answer, so a row that still does
        // not fit cannot cause endless rebuilding.
        if (content.rowsFit(width, minimum, valueColumn))
            return;
    }
}

// Skips every cost other than the two race resources. The heading depends on the first such entry
// being present, while a row also needs an amount above 0.
void BuildingTooltip::createCostRows(Panel* costs, int width)
{
    bool header = false;
    for (const auto& entry : definition->getCosts().entries()) {
        if (entry.first != kRace1 && entry.first != kRace2)
            continue;
        if (!header) {
            header = true;
            auto* panel = new Panel("build_cost", "build_cost");
            // The 8 extra pixels make room for the label, which is moved down by the same 8 below.
            // At scale 1 the heading is 33 high.
            panel->setSize(width, 8 + static_cast<int>(25.0f * guiScale()));
            // addRow wants a running height, but pack() arranges the costs panel, so the heading's
            // value is dropped.
            int ignored = 0;
            addRow(panel, ignored, "build_cost", "[build_cost]", " ", 4);
            if (VardaneContainer* label = panel->findChild("build_cost/Label", false))
                if (Panel* area = label->asPanel())
                    area->setPosition(area->getOffsetPosition().first, area->getOffsetPosition().second + 8);
            costs->add(panel, -1, true);
        }
        if (entry.second > 0.0f)
            createCostRow(costs, entry.first, entry.second, width);
        // build() reads the panel's outer size right after this method, so the size has to be
        // settled here.
        costs->pack(false, false);
    }
}

void BuildingTooltip::createCostRow(Panel* costs, int type, float amount, int width)
{
    const int h = static_cast<int>(25.0f * guiScale());
    const std::string resource = resourceTypeToString(type);
    auto* row = new Panel("costBack/" + resource, "costBack/" + resource);
    row->setSize(width, h);
    const int margin[4] = {10, 0, 0, 0};
    row->setLayout(std::make_unique<BorderLayout>(true, true, false, margin));
    auto* icon = new Panel("costIcon/" + resource, "costIcon/" + resource);
    icon->setSize(h, h);
    // The caller lets only the two race resources through, so anything that is not the first must
    // be the second.
    icon->setTexture(type == kRace1 ? "Icon/Resources/Race1" : "Icon/Resources/Race2");
    auto* text = new TextArea("costTA/" + resource, "costTA/" + resource, "Default/Text");
    // The fraction is cut off, not rounded: 12.9 shows as 12.
    text->setTextUtf8(Num::number(static_cast<int>(amount)));
    row->add(icon, BorderLayout::WEST, true);
    row->add(text, BorderLayout::CENTER, true);
    costs->add(row, -1, true);
}

// Returns 1 when TooltipContent::addRow reports a row and 0 otherwise. height is the running total
// that all sections pass along.
int BuildingTooltip::addRow(Panel* values, int& height, const std::string& name, const std::string& label,
                            const std::string& value, int colourType)
{
    return TooltipContent::addRow(values, height, name, label, value, colourType,
                                  TooltipContent::COLOUR_LABEL_AND_VALUE, std::string())
               ? 1
               : 0;
}

// cultureSeen is passed by reference and stays set once the culture entry was met. With upkeep
// keys 8, 10 and 12 in that order, 8 shows its number while 10 and 12 show level names.
void BuildingTooltip::addResourceRows(Panel* values, int& height, const ResourceSet& set, bool levelsFromCulture,
                                      bool& cultureSeen)
{
    for (const auto& entry : set.entries()) {
        const std::string resource = resourceTypeToString(entry.first);
        const std::string suffix = entry.first == kRace1 || entry.first == kRace2 ? "_" + raceTypeToString(race)
                                                                                  : std::string();
        // Only the upkeep call may set the flag. A culture entry among the one-time or output
        // values must not suppress the default culture row in addValueRows().
        if (levelsFromCulture && entry.first == kCulturePerPerson)
            cultureSeen = true;
        const std::string value = levelsFromCulture && cultureSeen ? upkeepLevelName(entry.second)
                                                                   : Num::number(entry.second);
        addRow(values, height, resource, "[" + resource + suffix + "]", value);
    }
}

// Writes the sections in a fixed order, each opened by a spacer row, and returns 0 if the
// definition or the values panel is absent.
int BuildingTooltip::addValueRows()
{
    TooltipContent content(*this);
    Panel* values = content.part(TooltipContent::VALUES);
    int height = 0;
    if (!definition || !values)
        return height;
    Sections sections;
    bool cultureSeen = false;
    bool upkeepShown = false;
    if (!definition->onetime.empty()) {
        addRow(values, height, "onetimeSeperator", " ", " ");
        addResourceRows(values, height, definition->onetime, false, cultureSeen);
        ++sections.shown;
    }
    if (!definition->output.empty()) {
        addRow(values, height, sections.pick("outputSeperator", "outputSeperator2"), " ", " ");
        addRow(values, height, "produces", "[produces]", " ", 2);
        addResourceRows(values, height, definition->output, false, cultureSeen);
        ++sections.shown;
    }
    if (!definition->upkeep.empty()) {
        addRow(values, height, sections.pick("upkeepSeperator", "upkeepSeperator2"), " ", " ");
        addRow(values, height, "upkeep_costs", "[upkeep_costs]", " ", 3);
        addResourceRows(values, height, definition->upkeep, true, cultureSeen);
        ++sections.shown;
        upkeepShown = true;
    }
    switch (definition->componentType) {
    case STRUCTURE_PLANETCOMPONENT:
        // A planet component always ends up with an upkeep heading. If upkeep was written above,
        // nothing is added here. If only output was shown, layoutSeparator2 and the heading
        // follow. If nothing was shown, upkeepSeparator takes the place of the former.
        if (sections.shown == 0)
            addRow(values, height, "upkeepSeperator", " ", " ");
        if (!upkeepShown) {
            if (sections.shown > 0)
                addRow(values, height, "layoutSeparator2", " ", " ");
            addRow(values, height, "upkeep_costs", "[upkeep_costs]", " ", 3);
        }
        // Without a culture entry in the upkeep, the level is derived from the global default per
        // person.
        if (!cultureSeen) {
            const float perPerson =
                Globals::getSingleton()->getNumberOrZero("planetManagement", "planetFactors",
                                                         "defaultCultureUpkeepPerPerson");
            addRow(values, height, "culture_pp", "[culture_pp]", upkeepLevelName(perPerson));
        }
        break;
    case STRUCTURE_LAYOUT_CONSTRUCTION:
        addRow(values, height, sections.pick("layoutSeparator", "layoutSeparator2"), " ", " ");
        addLayoutRows(values, height);
        break;
    case STRUCTURE_XENORUIN:
        addRow(values, height, "ruinSeparator", " ", " ");
        addRow(values, height, "level", "[level]", Num::number(levelOf(*definition)));
        break;
    case STRUCTURE_XENORESEARCHER:
        addRow(values, height, sections.pick("xenoSeparator", "xenoSeparator2"), " ", " ");
        addRow(values, height, "other", "[other]", " ", 2);
        addRow(values, height, "level", "[level]", Num::number(levelOf(*definition)));
        break;
    default:
        break;
    }
    addRow(values, height, "globalSeparator", " ", " ");
    return height;
}

// Without a layout or hull nothing is added, and only the separator written by the caller remains.
void BuildingTooltip::addLayoutRows(Panel* values, int& height)
{
    SpaceshipLayout* layout = definition->layout;
    ShipHull* hull = layout ? layout->getHull() : nullptr;
    if (!hull)
        return;
    addRow(values, height, "ship_class", "[" + shipClassToString(hull->shipclass) + "]", " ");
    addRow(values, height, "mass", "[mass]", Num::number(hull->mass));
    addRow(values, height, "layoutSeparator3", " ", " ");
    addRow(values, height, "armor", "[armor]", " ", 3);
    addRow(values, height, "hp", "[hp]", Num::number(hull->hitpoints));
    addRow(values, height, "armor_class", "[armor_class]", fighterClassToString(hull->targettype));
    const float strength = layout->getBattleStrength();
    // Written as a negation so that a NaN strength also ends here. Weapon rows are therefore tied
    // to a positive battle strength.
    if (!(strength > 0.0f))
        return;
    addRow(values, height, "layoutSeparator4", " ", " ");
    std::vector<ComponentPlacement*> weapons;
    layout->collectComponents(weapons, SHIP_COMPONENT_WEAPON);
    // Groups the weapons by mount type, and the map sorts them by label. Three placements of type
    // a and one of type b give the rows Weapon0[a] with 3 and Weapon1[b] with 1.
    std::map<std::string, int> counts;
    for (const ComponentPlacement* placement : weapons)
        if (placement && placement->component)
            ++counts["[" + weaponMountTypeName(placement->component->mountType) + "]"];
    addRow(values, height, "weapons", "[weapons]", " ", 1);
    int i = 0;
    for (const auto& entry : counts)
        addRow(values, height, "Weapon" + std::to_string(i++) + entry.first, entry.first,
               Num::number(entry.second));
    addRow(values, height, "battle_strength", "[battle_strength]", Num::number(strength));
}

Panel* BuildingTooltip::instantiate(const std::string& copyId, const std::string& copyName)
{
    auto* copy = new BuildingTooltip();
    copy->setId(copyId);
    copy->setName(copyName);
    cloneInto(copy);
    return copy;
}

void BuildingTooltip::cloneInto(Panel* target)
{
    Panel::cloneInto(target);
    auto* copy = dynamic_cast<BuildingTooltip*>(target);
    // A target of another class keeps just what the base copied.
    if (!copy)
        return;
    copy->race = race;
    copy->definition = definition;
    // Has to come last, since it reads the race and definition assigned above.
    copy->build();
}
