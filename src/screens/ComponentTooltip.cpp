/*
 * Builds the tooltip of a ship component: icon, name, description, costs, the values of its kind
 * and its unit command icons, stacked from top to bottom. build() makes one pass, or two if a row
 * does not fit, and adds the height of each part to a running offset. The values come from
 * addKindRows(), which picks rows by component type, while addValueRows() wraps it and decides on
 * a closing spacer. That decision relies on rowCount, which addRow() raises and build() resets for
 * each pass.
 */
#include "screens/ComponentTooltip.h"

#include <memory>

#include "gamedata/ResourceType.h"
#include "gui/BorderLayout.h"
#include "gui/GuiTextureInfo.h"
#include "gui/TextArea.h"
#include "screens/TooltipContent.h"
#include "ships/ArmorComponent.h"
#include "ships/ComponentValueTables.h"
#include "ships/EmpBlockComponent.h"
#include "ships/EmpComponent.h"
#include "ships/EnergyComponent.h"
#include "ships/EnergyTransmitterComponent.h"
#include "ships/EngineComponent.h"
#include "ships/FieldGeneratorComponent.h"
#include "ships/MinerComponent.h"
#include "ships/RepairModuleComponent.h"
#include "ships/ScannerComponent.h"
#include "ships/ShieldComponent.h"
#include "ships/ShipComponent.h"
#include "ships/TractorBeamComponent.h"
#include "ships/WeaponComponent.h"

// Shared by all tooltips of this class and not restarted by a rebuild. Its text goes along with
// each row, so that even spacers, whose name is empty, can be told apart.
int ComponentTooltip::nextRowNumber = 0;

namespace {

using Num = TooltipContent;

// A factor of 0.25 is formatted as 25 and followed by the percent sign.
std::string percent(float factor) { return Num::number(factor * 100.0f) + "%"; }

} // namespace

// Leaves the tooltip unbuilt. instantiate() uses it for copies.
ComponentTooltip::ComponentTooltip() : PlanetComponentTooltip(99) {}

ComponentTooltip::ComponentTooltip(ShipComponent* shown, int viewerRace)
    : PlanetComponentTooltip(viewerRace), component(shown)
{
    // Has to be called here, not from the base constructor: only now is component set, and a
    // virtual call made during base construction would not reach this class's build().
    build();
}

void ComponentTooltip::build()
{
    // Kept outside the loop so that the values rowsFit works with in the first pass are there for
    // setName and beginValues in the second.
    int minimum = MINIMUM_WIDTH;
    int valueColumn = 0;
    // A second build widens the tooltip when a row would not fit its columns.
    for (int pass = 0; pass < 2; ++pass) {
        // Without this reset the second pass would start with the rows of the first, and the test
        // for more than one row in addValueRows() would pass too early.
        rowCount = 0;
        TooltipContent content(*this);
        // The template is filled first, so a tooltip without a component still has its parts, only
        // without content.
        if (!content.fillFromTemplate() || !component)
            return;
        content.setIcon(component->getGuiTextureName<GuiTextureInfo>(race));
        const int width = content.setName(component->name, minimum, false);
        const int description = content.setDescription(component->description, width, 0, false);
        int top = content.iconBottom + description;

        // Stays 0 when the template has no costs part, and the values then follow the description
        // directly.
        int costsBottom = 0;
        if (Panel* costs = content.part(TooltipContent::COSTS)) {
            // Read before placeBelow changes it, because the template's offset is the gap to keep
            // above the costs. With top 100, gap 5 and two rows giving an outer height of 50, the
            // costs go to 105 and top moves on to 155.
            const int gap = costs->getOffsetPosition().second;
            createCostRows(costs, width);
            content.placeBelow(costs, top + gap);
            costsBottom = gap + costs->getOuterSize().second;
        }
        top += costsBottom;

        Panel* values = content.beginValues(width, valueColumn);
        content.placeBelow(values, top);
        // Holds the height of all rows together, so it can be added to the offset.
        const int rows = addValueRows();
        content.endValues(width, rows);
        top += rows;

        const int icons = content.addUnitCommandIcons(component->unitCommands);
        const int firstRow = content.placeBelow(content.part(TooltipContent::ICONS1), top);
        content.placeBelow(content.part(TooltipContent::ICONS2), firstRow);
        content.finish(width, top + icons);
        // A fitting layout ends the work after the first pass. After the second, the result stands
        // as it is.
        if (content.rowsFit(width, minimum, valueColumn))
            return;
    }
}

// Every cost entry gets a row, whatever its type or amount. Rows have a fixed height of 25 and do
// not follow the gui scale.
void ComponentTooltip::createCostRows(Panel* costs, int width)
{
    for (const auto& entry : component->getCosts().entries()) {
        const std::string resource = resourceTypeToString(entry.first);
        auto* row = new Panel("costBack/" + resource, "costBack/" + resource);
        row->setSize(width, 25);
        row->setLayout(std::make_unique<BorderLayout>(true, true, false));
        auto* icon = new Panel("costIcon/" + resource, "costIcon/" + resource);
        icon->setSize(25, 25);
        const std::string iconName = resourceTypeIcon(race, entry.first);
        // Without an icon name the panel stays untextured but keeps its 25 pixels, so the amounts
        // remain in line.
        if (!iconName.empty())
            icon->setTexture(iconName);
        auto* amount = new TextArea("costTA/" + resource, "costTA/" + resource, "Default/Text");
        // Cuts the fraction off: 7.9 shows as 7.
        amount->setTextUtf8(Num::number(static_cast<int>(entry.second)));
        amount->setMargin(10, 0, 0, 0);
        row->add(icon, BorderLayout::WEST, true);
        row->add(amount, BorderLayout::CENTER, true);
        costs->add(row, -1, true);
    }
    // Must follow the last row, since build() takes the outer size of this panel to place the
    // values.
    costs->pack(false, false);
}

// Both counters move only when a row was really added. rowCount therefore matches the rows of the
// current pass, spacers included.
int ComponentTooltip::addRow(Panel* values, int& height, const std::string& name, const std::string& label,
                             const std::string& value)
{
    if (!TooltipContent::addRow(values, height, name, label, value, 0, TooltipContent::COLOUR_LABEL,
                                std::to_string(nextRowNumber)))
        return 0;
    ++nextRowNumber;
    ++rowCount;
    return 1;
}

int ComponentTooltip::addValueRows()
{
    TooltipContent content(*this);
    Panel* values = content.part(TooltipContent::VALUES);
    int height = 0;
    if (!component || !values)
        return height;
    // Comes before the switch because the spacer test for shields and armor looks at the rows
    // written here.
    addKindRows(values, height);
    const bool commands = component->unitCommands != 0;
    bool spacer = false;
    switch (component->type) {
    case SHIP_COMPONENT_SHIELD:
    // A shield with no value above 0 leaves only its leading spacer, so rowCount is 1 and no
    // closing spacer follows unless there are commands. With a strength row the count is 2 and the
    // spacer is added.
    case SHIP_COMPONENT_ARMOR:
        // The leading spacer alone does not earn a trailing one.
        spacer = rowCount > 1 || commands;
        break;
    // These kinds write no rows, so a spacer is needed only to set off command icons.
    case SHIP_COMPONENT_DEEPSPACESTRUCTURE:
    case SHIP_COMPONENT_ORBITAL:
        spacer = commands;
        break;
    default:
        // The range test depends on the order of the enum: a type placed between the weapon and
        // the capture module gets a closing spacer by itself. Types outside get one only with
        // commands.
        spacer = component->type >= SHIP_COMPONENT_WEAPON && component->type <= SHIP_COMPONENT_CAPTUREMODULE
                     ? true
                     : commands;
        break;
    }
    if (spacer)
        addRow(values, height, "", " ", " ");
    return height;
}

// The type chooses the rows and a dynamic_cast fetches the values. If the object's class does not
// match its type, the rows of that class are left out, while rows read from the base component,
// such as energy use, still appear.
void ComponentTooltip::addKindRows(Panel* values, int& height)
{
    // Captures height by reference, so each call moves the running total of addValueRows().
    auto row = [&](const std::string& name, const std::string& label, const std::string& value) {
        addRow(values, height, name, label, value);
    };
    auto spacer = [&]() { row("", " ", " "); };
    auto energyUse = [&]() { row("energy_use", "[energy_use]", Num::number(component->energyDrain)); };
    // Used for shields, where a drain of 0 is left out. The other kinds that show energy use print
    // it even at 0.
    auto energyUseAbove0 = [&]() {
        if (component->energyDrain > 0.0f)
            energyUse();
    };
    ShipComponent* c = component;
    switch (c->type) {
    case SHIP_COMPONENT_WEAPON: {
        spacer();
        const auto* weapon = dynamic_cast<WeaponComponent*>(c);
        if (weapon) {
            row("damage", "[damage]", Num::number(weapon->damageAmount));
            row("range", "[range]", Num::number(weapon->range));
            // Damage types 0 and 2 show velocity and salve, type 1 shows the fire time, and any
            // other type shows neither. The type is read from the component itself, not from the
            // weapon class.
            if (c->damageType == 0 || c->damageType == 2) {
                row("velocity", "[velocity]", Num::number(c->velocity));
                row("salve", "[salve]", Num::number(weapon->salve));
            } else if (c->damageType == 1) {
                row("fire_time", "[fire_time]", Num::number(weapon->fireTime));
            }
            row("cooldown", "[cool_down]", Num::number(weapon->cooldown));
        }
        energyUse();
        break;
    }
    case SHIP_COMPONENT_SHIELD: {
        spacer();
        if (const auto* shield = dynamic_cast<ShieldComponent*>(c)) {
            // Values of 0 or less are skipped one by one, so a shield may end up with no rows
            // beyond the spacer.
            if (shield->energy > 0)
                row("energy", "[energy]", Num::number(shield->energy));
            if (shield->strength > 0)
                row("strength", "[strength]", Num::number(shield->strength));
            if (shield->reloadDelay > 0.0f)
                row("reload_delay", "[reload_delay]", Num::number(shield->reloadDelay));
            if (shield->reloadRate > 0)
                row("reload_rate", "[reload_rate]", Num::number(shield->reloadRate));
        }
        // The shield record holds no values by damage type, so it shows none.
        energyUseAbove0();
        break;
    }
    case SHIP_COMPONENT_ENGINE: {
        spacer();
        if (const auto* engine = dynamic_cast<EngineComponent*>(c)) {
            row("power", "[power]", Num::number(engine->power));
            row("maxVelocity", "[max_velocity]", Num::number(engine->impulse));
        }
        energyUse();
        break;
    }
    case SHIP_COMPONENT_REACTOR:
        spacer();
        if (const auto* reactor = dynamic_cast<EnergyComponent*>(c))
            row("generates", "[generates]", Num::number(reactor->output));
        break;
    case SHIP_COMPONENT_REPAIRMODULE:
        spacer();
        if (const auto* repair = dynamic_cast<RepairModuleComponent*>(c)) {
            row("range", "[range]", Num::number(repair->radius));
            row("value", "[value]", Num::number(repair->value));
            // The name is put in brackets to form a text key, as the labels are.
            row("type", "[type]", "[" + repairModuleTypeName(repair->repairModuleType) + "]");
        }
        energyUse();
        break;
    case SHIP_COMPONENT_SCANNER:
        spacer();
        if (const auto* scanner = dynamic_cast<ScannerComponent*>(c))
            row("range", "[range]", Num::number(scanner->range));
        energyUse();
        break;
    case SHIP_COMPONENT_SENSOR:
        spacer();
        // A sensor holds no figure for "[range]" beside the two shown, so that row is left out.
        if (const auto* sensor = dynamic_cast<ScannerComponent*>(c)) {
            // Sensors share the scanner class: its strength appears as accuracy and its range as
            // sensivity.
            row("accuracy", "[accuracy]", Num::number(sensor->strength));
            row("sensivity", "[sensivity]", Num::number(sensor->range));
        }
        energyUse();
        break;
    case SHIP_COMPONENT_FIELDGENERATOR:
        spacer();
        if (const auto* field = dynamic_cast<FieldGeneratorComponent*>(c)) {
            row("range", "[range]", Num::number(field->radius));
            row("strength", "[strength]", Num::number(field->strength));
            // Field type 0 gets no type row.
            if (field->fieldType != 0)
                row("type", "[type]", "[" + fieldGeneratorKindName(field->fieldType) + "]");
        }
        energyUse();
        break;
    case SHIP_COMPONENT_TRACTORBEAM:
        spacer();
        if (const auto* beam = dynamic_cast<TractorBeamComponent*>(c)) {
            row("power", "[power]", Num::number(beam->power));
            row("range", "[range]", Num::number(beam->range));
            row("type", "[type]", "[" + tractorBeamTypeName(beam->tractorBeamType) + "]");
        }
        break;
    case SHIP_COMPONENT_ENERGYTRANSFER:
        spacer();
        if (const auto* transfer = dynamic_cast<EnergyTransmitterComponent*>(c)) {
            row("range", "[range]", Num::number(transfer->range));
            row("value", "[value]", Num::number(transfer->value));
        }
        energyUse();
        break;
    case SHIP_COMPONENT_MINER:
        spacer();
        if (const auto* miner = dynamic_cast<MinerComponent*>(c))
            row("value", "[value]", Num::number(miner->value));
        energyUse();
        break;
    // Not even a leading spacer is written, which is why addValueRows() looks only at the commands
    // for these two.
    case SHIP_COMPONENT_DEEPSPACESTRUCTURE:
    case SHIP_COMPONENT_ORBITAL:
        break;
    case SHIP_COMPONENT_EMPBLOCK:
        spacer();
        if (const auto* block = dynamic_cast<EmpBlockComponent*>(c))
            row("level", "[level]", Num::number(block->level));
        energyUse();
        break;
    case SHIP_COMPONENT_HANGAR:
        spacer();
        // Read through the base component, so no cast is needed.
        row("battle_strength", "[battle_strength]", Num::number(c->getBattleStrength()));
        energyUse();
        break;
    case SHIP_COMPONENT_ARMOR:
        spacer();
        if (const auto* armor = dynamic_cast<ArmorComponent*>(c)) {
            if (armor->hitpointsFactor > 0.0f)
                row("hp_bonus", "[hp_bonus]", percent(armor->hitpointsFactor));
            if (armor->massFactor > 0.0f)
                row("mass_factor", "[mass_factor]", percent(armor->massFactor));
            // One row for each resistance above 0. The damage type's name serves both as row name
            // and, in brackets, as label.
            for (const auto& resistance : armor->resistances) {
                if (resistance.second > 0.0f) {
                    const std::string kind = damageTypeName(resistance.first);
                    row(kind, "[" + kind + "]", Num::number(resistance.second));
                }
            }
        }
        break;
    // These kinds have no values of their own to show and start without a leading spacer.
    case SHIP_COMPONENT_AFTERBURNER:
    case SHIP_COMPONENT_TARGETINGCOMPUTER:
    case SHIP_COMPONENT_SHIELDREGENERATOR:
    case SHIP_COMPONENT_SHIELDBOOSTER:
    case SHIP_COMPONENT_STARLANE:
    case SHIP_COMPONENT_LAUNCHPAD:
    case SHIP_COMPONENT_CAPTUREMODULE:
        energyUse();
        break;
    case SHIP_COMPONENT_EMP:
        spacer();
        if (const auto* emp = dynamic_cast<EmpComponent*>(c)) {
            row("level", "[level]", Num::number(emp->level));
            row("duration", "[duration]", Num::number(emp->duration));
            row("range", "[range]", Num::number(emp->range));
            row("cooldown", "[cooldown]", Num::number(emp->cooldown));
        }
        energyUse();
        break;
    default:
        break;
    }
}

// Id and name are set before cloneInto() hands over the content. The caller receives a raw pointer
// to the new tooltip.
Panel* ComponentTooltip::instantiate(const std::string& copyId, const std::string& copyName)
{
    auto* copy = new ComponentTooltip();
    copy->setId(copyId);
    copy->setName(copyName);
    cloneInto(copy);
    return copy;
}

// Takes only the component pointer, so both tooltips refer to the same component. A source of
// another class leaves the current one unchanged.
void ComponentTooltip::takeRecord(const PlanetComponentTooltip& source)
{
    if (const auto* same = dynamic_cast<const ComponentTooltip*>(&source))
        component = same->component;
}
