// The tooltips of hulls, ship components and planet components on the shipped template: the rows each record
// adds (name, label, value, colour), the costs, the unit-command icons, the widths and heights, and a template
// that lacks a part. Records are made in code, one per case.
#include "ScreensFixture.h"

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <regex>

#include "core/Globals.h"
#include "core/MouseMessage.h"
#include "core/MouseState.h"
#include "core/ResourceMananger.h"
#include "core/ResourceTable.h"
#include "core/Utilities.h"
#include "gamedata/PlanetComponentDefinition.h"
#include "gamedata/ResourceType.h"
#include "gamedata/SpecialComponentDefinition.h"
#include "gamedata/Technology.h"
#include "gamedata/UnitCommandDefinition.h"
#include "gamedata/UnitCommands.h"
#include "gui/GuiTextureInfo.h"
#include "gui/ListLayout.h"
#include "gui/TextArea.h"
#include "screens/BuildingTooltip.h"
#include "screens/ComponentInfoPanel.h"
#include "screens/ComponentTooltip.h"
#include "screens/PlanetComponentTooltip.h"
#include "screens/TechnologyPanel.h"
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
#include "ships/ShipHull.h"
#include "ships/SpaceshipLayout.h"
#include "ships/TractorBeamComponent.h"
#include "ships/WeaponComponent.h"
#include "ships/WeaponMount.h"

namespace {

// One shown row: "name|label|value", the row's number cut off; colour types of label and value (0 none).
struct Row {
    // Holds name, label and value joined by bars, for example "damage|[damage]|12".
    std::string text;
    int labelColour = 0;
    int valueColour = 0;
};

// Turns a colour back into its row type by exact comparison with the colours of types 1 to 4.
// Anything else, such as the default text colour, gives 0.
int colourType(const Ogre::ColourValue& colour)
{
    for (int type = 1; type <= 4; ++type)
        if (colour == *TooltipContent::rowColour(type))
            return type;
    return 0;
}

// Copies character by character and so suits ASCII only, which the keys and numbers compared here
// are.
std::string utf8(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// Reads the values part as alternating label and value children. The bound i + 1 leaves out a last
// child without a partner, and a null part gives no rows.
std::vector<Row> rowsOf(Panel* values)
{
    std::vector<Row> rows;
    if (!values)
        return rows;
    const auto& children = values->getChildren();
    for (size_t i = 0; i + 1 < children.size(); i += 2) {
        auto* label = dynamic_cast<TextArea*>(children[i]);
        auto* value = dynamic_cast<TextArea*>(children[i + 1]);
        if (!label || !value)
            continue;
        // Cuts the running number so that expectations do not depend on rows built earlier:
        // "damage/Label12" becomes "damage". The digits are optional, since planet component rows
        // end in a bare "/Label". A spacer, whose own name is empty, leaves "".
        const std::string name = std::regex_replace(label->getName(), std::regex("/Label[0-9]*$"), "");
        rows.push_back({name + "|" + utf8(label->getSourceText()) + "|" + utf8(value->getSourceText()),
                        colourType(label->getColour()), colourType(value->getColour())});
    }
    return rows;
}

std::vector<std::string> textsOf(const std::vector<Row>& rows)
{
    std::vector<std::string> texts;
    for (const Row& row : rows)
        texts.push_back(row.text);
    return texts;
}

// Gives null when the template lacks the part or the element is no panel.
Panel* partOf(Panel& tooltip, const char* name)
{
    VardaneContainer* found = tooltip.findByName(name);
    return found ? found->asPanel() : nullptr;
}

// The form most tests compare: texts only, without colours, and an empty list when the tooltip has
// no values part.
std::vector<std::string> shownRows(Panel& tooltip) { return textsOf(rowsOf(partOf(tooltip, TooltipContent::VALUES))); }

// A row with an empty name and one blank each for label and value. Named separators differ from it
// by the text before the first bar.
const std::string kSpacer = "| | ";

class ComponentTooltipsTest : public ScreensFixture {
protected:
    void TearDown() override
    {
        // Globals is a singleton that outlives the test, so the upkeep set by the planet component
        // test is put back here, even when that test fails halfway.
        Globals::getSingleton()->setNumberForTest("planetManagement", "planetFactors",
                                                  "defaultCultureUpkeepPerPerson", 0.0f);
        ScreensFixture::TearDown();
    }

    // The named children of a costs or icons part, in order.
    static std::vector<std::string> childNames(Panel* part)
    {
        // A missing part gives the same empty list as a part without children; tests that care
        // about the difference check the part itself.
        std::vector<std::string> names;
        if (part)
            for (VardaneContainer* child : part->getChildren())
                names.push_back(child->getName());
        return names;
    }
};

// make is a function and not a finished object, so a component is created when its case runs and
// then belongs to the loop. rows lists the full expected result in order.
struct ComponentCase {
    const char* what;
    std::function<std::unique_ptr<ShipComponent>()> make;
    std::vector<std::string> rows;
};

// Sets the fields through the concrete type, then hands the object over as a base pointer. Callers
// must name T, as in made<ShieldComponent>(...), because it cannot be deduced from a lambda passed
// as std::function.
template <class T>
std::unique_ptr<ShipComponent> made(std::function<void(T&)> fill, T* component)
{
    fill(*component);
    return std::unique_ptr<ShipComponent>(component);
}

// Sets every number a weapon row may show, whatever the damage type. A row missing from the
// tooltip is therefore left out by the branch for that type and not because its value is 0.
std::unique_ptr<ShipComponent> weapon(int damageType)
{
    auto* w = new WeaponComponent("W");
    w->damageType = damageType;
    w->damageAmount = 12;
    w->range = 300.5f;
    w->velocity = 80.0f;
    w->salve = 3;
    w->fireTime = 0.5f;
    w->cooldown = 1.5f;
    w->energyDrain = 2.0f;
    return std::unique_ptr<ShipComponent>(w);
}

} // namespace

// A table of components, each shown for race 0 and compared row by row. The usual shape is a
// spacer, the kind's own rows and a closing spacer; the cases also fix where that shape is broken.
TEST_F(ComponentTooltipsTest, EveryShipComponentKindShowsItsRowsAndTheTrailingSpacerRules)
{
    // The four weapons differ in damage type alone. Types 0 and 2 show velocity and salve, type 1
    // shows the fire time instead, and type 5 shows none of the three, though all are set.
    const std::vector<ComponentCase> cases = {
        {"particle weapon", [] { return weapon(0); },
         {kSpacer, "damage|[damage]|12", "range|[range]|300.5", "velocity|[velocity]|80", "salve|[salve]|3",
          "cooldown|[cool_down]|1.5", "energy_use|[energy_use]|2", kSpacer}},
        {"antimatter weapon", [] { return weapon(2); },
         {kSpacer, "damage|[damage]|12", "range|[range]|300.5", "velocity|[velocity]|80", "salve|[salve]|3",
          "cooldown|[cool_down]|1.5", "energy_use|[energy_use]|2", kSpacer}},
        {"neutron weapon", [] { return weapon(1); },
         {kSpacer, "damage|[damage]|12", "range|[range]|300.5", "fire_time|[fire_time]|0.5",
          "cooldown|[cool_down]|1.5", "energy_use|[energy_use]|2", kSpacer}},
        {"laser weapon: the branch follows the damage type", [] { return weapon(5); },
         {kSpacer, "damage|[damage]|12", "range|[range]|300.5", "cooldown|[cool_down]|1.5",
          "energy_use|[energy_use]|2", kSpacer}},
        {"shield of zeros without commands: the leading spacer only",
         [] {
             return made<ShieldComponent>(
                 [](ShieldComponent& s) {
                     // Rows of value 0 are left out for a shield, the energy use among them. With
                     // no row and no command the closing spacer goes too.
                     s.energy = 0;
                     s.strength = 0;
                     s.reloadDelay = 0.0f;
                     s.reloadRate = 0;
                 },
                 new ShieldComponent("S"));
         },
         {kSpacer}},
        {"shield of zeros with a command: the trailing spacer too",
         [] {
             return made<ShieldComponent>(
                 [](ShieldComponent& s) {
                     s.energy = 0;
                     s.strength = 0;
                     s.reloadDelay = 0.0f;
                     s.reloadRate = 0;
                     // unitCommands is a bit mask with bit n standing for command n. One set bit
                     // is enough to bring the closing spacer back, although there is still no
                     // value row.
                     s.unitCommands = 1u << UNITCOMMAND_DEFEND;
                 },
                 new ShieldComponent("S"));
         },
         {kSpacer, kSpacer}},
        {"shield",
         [] {
             return made<ShieldComponent>(
                 [](ShieldComponent& s) {
                     // Strength alone is 0, so its row alone is absent: the rule works on single
                     // rows, not on the whole shield.
                     s.energy = 2000;
                     s.strength = 0;
                     s.reloadDelay = 2.5f;
                     s.reloadRate = 20;
                     s.energyDrain = 3.0f;
                 },
                 new ShieldComponent("S"));
         },
         {kSpacer, "energy|[energy]|2000", "reload_delay|[reload_delay]|2.5", "reload_rate|[reload_rate]|20",
          "energy_use|[energy_use]|3", kSpacer}},
        {"engine",
         [] {
             return made<EngineComponent>(
                 [](EngineComponent& e) {
                     // The impulse is what the row named maxVelocity shows, and power comes before
                     // it.
                     e.power = 5.0f;
                     e.impulse = 40.0f;
                     e.energyDrain = 1.0f;
                 },
                 new EngineComponent("E"));
         },
         {kSpacer, "power|[power]|5", "maxVelocity|[max_velocity]|40", "energy_use|[energy_use]|1", kSpacer}},
        {"reactor: no energy use",
         [] {
             // The repair module below shows an energy use of 0, so the reactor's missing row is a
             // matter of its kind and not of the value.
             return made<EnergyComponent>([](EnergyComponent& r) { r.output = 12.0f; }, new EnergyComponent("R"));
         },
         {kSpacer, "generates|[generates]|12", kSpacer}},
        {"repair module",
         [] {
             return made<RepairModuleComponent>(
                 [](RepairModuleComponent& r) {
                     // Type 1 is shown as a key, [other_spaceships], and not as the number.
                     r.radius = 100.0f;
                     r.value = 5.0f;
                     r.repairModuleType = 1;
                 },
                 new RepairModuleComponent("Rep"));
         },
         {kSpacer, "range|[range]|100", "value|[value]|5", "type|[type]|[other_spaceships]",
          "energy_use|[energy_use]|0", kSpacer}},
        {"scanner",
         [] {
             return made<ScannerComponent>([](ScannerComponent& s) { s.range = 500.0f; }, new ScannerComponent("Sc"));
         },
         {kSpacer, "range|[range]|500", "energy_use|[energy_use]|0", kSpacer}},
        {"sensor: its range row shows nothing",
         [] {
             // Built as a scanner and turned into a sensor by its type field. The same fields then
             // appear under other names: strength as accuracy and range as sensivity.
             auto sensor = std::make_unique<ScannerComponent>("Se");
             sensor->type = SHIP_COMPONENT_SENSOR;
             sensor->strength = 2.0f;
             sensor->range = 300.0f;
             return std::unique_ptr<ShipComponent>(sensor.release());
         },
         {kSpacer, "accuracy|[accuracy]|2", "sensivity|[sensivity]|300", "energy_use|[energy_use]|0", kSpacer}},
        {"field generator of kind sublight: no type",
         [] {
             return made<FieldGeneratorComponent>(
                 [](FieldGeneratorComponent& f) {
                     // Field type 0 yields no type row, while type 5 in the next case yields
                     // [ionfield].
                     f.fieldType = 0;
                     f.radius = 50.0f;
                     f.strength = 4.0f;
                 },
                 new FieldGeneratorComponent("F"));
         },
         {kSpacer, "range|[range]|50", "strength|[strength]|4", "energy_use|[energy_use]|0", kSpacer}},
        {"field generator of kind ionfield",
         [] {
             // Radius and strength keep their defaults and show as 0. A field generator keeps such
             // rows, unlike a shield.
             return made<FieldGeneratorComponent>([](FieldGeneratorComponent& f) { f.fieldType = 5; },
                                                  new FieldGeneratorComponent("F"));
         },
         {kSpacer, "range|[range]|0", "strength|[strength]|0", "type|[type]|[ionfield]",
          "energy_use|[energy_use]|0", kSpacer}},
        {"tractor beam of type 1: unknown, no energy use",
         [] {
             return made<TractorBeamComponent>(
                 [](TractorBeamComponent& t) {
                     // The drain of 4 is set on purpose: it shows that a tractor beam leaves out
                     // the energy use even when there is one.
                     t.tractorBeamType = 1;
                     t.power = 7.0f;
                     t.range = 90.0f;
                     t.energyDrain = 4.0f;
                 },
                 new TractorBeamComponent("T"));
         },
         {kSpacer, "power|[power]|7", "range|[range]|90", "type|[type]|[unknown]", kSpacer}},
        {"energy transfer",
         [] {
             return made<EnergyTransmitterComponent>(
                 [](EnergyTransmitterComponent& e) {
                     e.range = 30.0f;
                     e.value = 6.0f;
                 },
                 new EnergyTransmitterComponent("ET"));
         },
         {kSpacer, "range|[range]|30", "value|[value]|6", "energy_use|[energy_use]|0", kSpacer}},
        {"miner",
         [] { return made<MinerComponent>([](MinerComponent& m) { m.value = 1.25f; }, new MinerComponent("M")); },
         {kSpacer, "value|[value]|1.25", "energy_use|[energy_use]|0", kSpacer}},
        {"orbital module without commands: nothing",
         [] { return std::make_unique<ShipComponent>("O", SHIP_COMPONENT_ORBITAL); }, {}},
        {"deep-space structure with a command: one spacer",
         [] {
             // Without commands an orbital module shows nothing at all. For these plain kinds a
             // command adds a single spacer, not the pair of a shield.
             auto c = std::make_unique<ShipComponent>("D", SHIP_COMPONENT_DEEPSPACESTRUCTURE);
             c->unitCommands = 1u << UNITCOMMAND_BUILD_STRUCTURE;
             return c;
         },
         {kSpacer}},
        {"EMP block", [] { return std::unique_ptr<ShipComponent>(new EmpBlockComponent("B", 2)); },
         {kSpacer, "level|[level]|2", "energy_use|[energy_use]|0", kSpacer}},
        {"hangar", [] { return std::make_unique<ShipComponent>("H", SHIP_COMPONENT_HANGAR); },
         {kSpacer, "battle_strength|[battle_strength]|0", "energy_use|[energy_use]|0", kSpacer}},
        {"armour: percentages and damage types above 0",
         [] {
             return made<ArmorComponent>(
                 [](ArmorComponent& a) {
                     // Factors become percentages, 0.25 to 25%. Of the resistances, given in the
                     // order 5, 1, 0, the zero for type 1 is dropped and the other two appear with
                     // type 0 before type 5.
                     a.hitpointsFactor = 0.25f;
                     a.massFactor = 0.5f;
                     a.resistances = {{5, 0.2f}, {1, 0.0f}, {0, 0.1f}};
                 },
                 new ArmorComponent("A"));
         },
         {kSpacer, "hp_bonus|[hp_bonus]|25%", "mass_factor|[mass_factor]|50%", "particle|[particle]|0.1",
          "laser|[laser]|0.2", kSpacer}},
        {"armour of zeros: the leading spacer only", [] { return std::unique_ptr<ShipComponent>(new ArmorComponent("A")); },
         {kSpacer}},
        {"afterburner: starts with the energy use",
         [] {
             // This kind has no leading spacer, so the energy use is its first row.
             auto c = std::make_unique<ShipComponent>("AB", SHIP_COMPONENT_AFTERBURNER);
             c->energyDrain = 0.75f;
             return c;
         },
         {"energy_use|[energy_use]|0.75", kSpacer}},
        {"capture module: a drain that is no number shows as a dash",
         [] {
             auto c = std::make_unique<ShipComponent>("C", SHIP_COMPONENT_CAPTUREMODULE);
             // A NaN must still give a row, with "-" in place of a number.
             c->energyDrain = std::numeric_limits<float>::quiet_NaN();
             return c;
         },
         {"energy_use|[energy_use]|-", kSpacer}},
        {"EMP",
         [] {
             return made<EmpComponent>(
                 [](EmpComponent& e) {
                     // The cooldown row uses the key [cooldown] here, whereas weapons use
                     // [cool_down]; both must stay as they are in the translations.
                     e.level = 2;
                     e.duration = 3.0f;
                     e.range = 4.0f;
                     e.cooldown = 5.0f;
                 },
                 new EmpComponent("EMP"));
         },
         {kSpacer, "level|[level]|2", "duration|[duration]|3", "range|[range]|4", "cooldown|[cooldown]|5",
          "energy_use|[energy_use]|0", kSpacer}},
        {"unknown kind with a command: one spacer",
         [] {
             auto c = std::make_unique<ShipComponent>("U", 40);
             c->unitCommands = 1u << UNITCOMMAND_MOVE;
             return c;
         },
         {kSpacer}},
    };
    for (const ComponentCase& c : cases) {
        // Declared before the tooltip, which is given a bare pointer, so the component is
        // destroyed after it.
        std::unique_ptr<ShipComponent> component = c.make();
        ComponentTooltip tooltip(component.get(), 0);
        EXPECT_EQ(shownRows(tooltip), c.rows) << c.what;
        // The tooltip's own count includes spacers, so it must equal the length of the whole list.
        EXPECT_EQ(tooltip.getRowCount(), static_cast<int>(c.rows.size())) << c.what;
    }
}

// Label and value of one row share a number. Hull rows and component rows draw theirs from
// separate counters, and planet component rows have none.
TEST_F(ComponentTooltipsTest, RowNamesOfHullAndComponentRowsCarryTheirOwnRunningNumbers)
{
    ShipHull hull("H");
    hull.shipclass = -1;
    std::unique_ptr<ShipComponent> gun = weapon(0);
    // The weapon's tooltip is built between the two hull ones on purpose. If the first hull row is
    // number 5, the third tooltip must start at 8, however many rows the weapon drew in between.
    PlanetComponentTooltip first(&hull, 0);
    ComponentTooltip second(gun.get(), 0);
    PlanetComponentTooltip third(&hull, 0);
    auto number = [](Panel& tooltip, size_t child) {
        const std::string name = partOf(tooltip, TooltipContent::VALUES)->getChildren().at(child)->getName();
        // Skips the 6 characters of "/Label", so "/Label12" gives 12. The index passed in must be
        // that of a label, an even one.
        return std::stoi(name.substr(name.rfind("/Label") + 6));
    };
    // Three hull rows each; the component rows count apart.
    EXPECT_EQ(number(third, 0), number(first, 0) + 3);
    EXPECT_EQ(partOf(first, TooltipContent::VALUES)->getChildren().at(1)->getName(),
              "/Value" + std::to_string(number(first, 0)));
    // STRUCTURE_NONE yields just the closing separator, which makes it child 0.
    PlanetComponentDefinition definition("P", STRUCTURE_NONE);
    BuildingTooltip building(&definition, 0);
    EXPECT_EQ(partOf(building, TooltipContent::VALUES)->getChildren().at(0)->getName(), "globalSeparator/Label")
        << "planet component rows have no number";
}

// The ship class decides the rows ahead of hit points and mass: class 0 describes a module, -1
// adds nothing, and class 2 names the ship type and lists its weapon slots.
TEST_F(ComponentTooltipsTest, HullRowsByShipClassWithWeaponSlotsPerMountType)
{
    ShipHull module("Mod");
    // Class 0 makes the tooltip read moduletype and modulesize, which become [military_module] and
    // [mod_medium].
    module.shipclass = 0;
    module.moduletype = 2;
    module.modulesize = 1;
    module.hitpoints = 800;
    module.mass = 12.5f;
    PlanetComponentTooltip moduleTip(&module, 0);
    EXPECT_EQ(shownRows(moduleTip),
              (std::vector<std::string>{kSpacer, "type_module|[military_module]| ", "size|[size]|[mod_medium]",
                                        "seperator| | ", "hp|[hp]|800", "mass|[mass]|12.5"}));

    // Only the class is set, so the row of 500 shows the hull's default hit points. The mass of 0
    // is shown as well.
    ShipHull plain("Plain");
    plain.shipclass = -1;
    PlanetComponentTooltip plainTip(&plain, 0);
    EXPECT_EQ(shownRows(plainTip), (std::vector<std::string>{kSpacer, "hp|[hp]|500", "mass|[mass]|0"}));

    ShipHull ship("Ship");
    ship.shipclass = 2;
    ship.hitpoints = 1200;
    ship.mass = 300.0f;
    // Two light turrets go in before the fighter mount, yet the fighter slot is listed first:
    // mounts are grouped by type with a count, not kept in the order they were added.
    ship.addWeaponMount(new WeaponMount(0, WEAPON_MOUNT_TURRET_LIGHT));
    ship.addWeaponMount(new WeaponMount(1, WEAPON_MOUNT_TURRET_LIGHT));
    ship.addWeaponMount(new WeaponMount(0, WEAPON_MOUNT_FIGHTER_LIGHT));
    const std::vector<std::string> shipRows = {kSpacer,
                                               "type|[human_corvette]| ",
                                               "hp|[hp]|1200",
                                               "mass|[mass]|300",
                                               "seperator| | ",
                                               "weapon_slots|[weapon_slots]| ",
                                               "Weapon_Slot0fighter_light|[fighter_light_slot]|1",
                                               "Weapon_Slot1turret_light|[turret_light_slot]|2"};
    // Pairs a viewer's race with the colour type expected on the ship class label.
    struct RaceColour {
        int race;
        int colour;
    };
    // The texts must be the same for all viewers; only the colour of row 1 follows the race. Race
    // 99 is unknown and gets colour 1.
    for (const RaceColour& viewer : {RaceColour{0, 3}, RaceColour{2, 2}, RaceColour{1, 1}, RaceColour{99, 1}}) {
        PlanetComponentTooltip tip(&ship, viewer.race);
        const std::vector<Row> rows = rowsOf(partOf(tip, TooltipContent::VALUES));
        EXPECT_EQ(textsOf(rows), shipRows) << viewer.race;
        // Stops before the indexed checks below if the rows do not match in number.
        ASSERT_EQ(rows.size(), shipRows.size());
        EXPECT_EQ(rows[1].labelColour, viewer.colour) << viewer.race;
        EXPECT_EQ(rows[1].valueColour, 0) << "the hull tooltip colours the label only";
        EXPECT_EQ(rows[5].labelColour, 4);
        EXPECT_EQ(rows[6].labelColour, 0);
    }
}

// A planet component shows its one-time costs, output and upkeep as sections, and empty ones are
// left out. Each case fills a definition and fixes the exact separators and rows.
TEST_F(ComponentTooltipsTest, PlanetComponentSectionsSeparatorsAndUpkeepLevels)
{
    // Serves as the culture upkeep of buildings that set none themselves. At 3 it lies between 2.5
    // and 5 and shows as [medium].
    Globals::getSingleton()->setNumberForTest("planetManagement", "planetFactors", "defaultCultureUpkeepPerPerson",
                                              3.0f);
    struct Case {
        const char* what;
        std::function<void(PlanetComponentDefinition&)> fill;
        int type;
        int race;
        std::vector<std::string> rows;
    };
    // Separator names depend on what came before: the output section opens with outputSeperator
    // when it is first and with outputSeperator2 after one-time costs. If the upkeep is just the
    // default and follows an output, layoutSeparator2 opens it. The spellings are part of the
    // expected names.
    const std::vector<Case> cases = {
        {"a building with nothing: its culture upkeep from the globals", [](PlanetComponentDefinition&) {},
         STRUCTURE_PLANETCOMPONENT, 0,
         {"upkeepSeperator| | ", "upkeep_costs|[upkeep_costs]| ", "culture_pp|[culture_pp]|[medium]",
          "globalSeparator| | "}},
        {"a building with an output: the upkeep header after the second separator",
         [](PlanetComponentDefinition& d) { d.output.set(7, 4.5f); }, STRUCTURE_PLANETCOMPONENT, 0,
         {"outputSeperator| | ", "produces|[produces]| ", "researchpoints|[researchpoints]|4.5",
          "layoutSeparator2| | ", "upkeep_costs|[upkeep_costs]| ", "culture_pp|[culture_pp]|[medium]",
          "globalSeparator| | "}},
        {"all three sections; levels from the culture entry on, the borders included",
         [](PlanetComponentDefinition& d) {
             d.onetime.set(0, 100.0f);
             d.output.set(6, 2.0f);
             // Entry 9 lies before the culture entry and shows its number. From entry 10 on a
             // level is shown instead: 5 is still [medium] and 2.5 is already [low].
             d.upkeep.set(9, 9.0f);
             d.upkeep.set(10, 5.0f);
             d.upkeep.set(11, 2.5f);
         },
         STRUCTURE_PLANETCOMPONENT, 0,
         {"onetimeSeperator| | ", "ore|[ore]|100", "outputSeperator2| | ", "produces|[produces]| ",
          "productionpoints|[productionpoints]|2", "upkeepSeperator2| | ", "upkeep_costs|[upkeep_costs]| ",
          "culture|[culture]|9", "culture_pp|[culture_pp]|[medium]", "population|[population]|[low]",
          "globalSeparator| | "}},
        {"a culture upkeep above 5 is high and stands for the default",
         [](PlanetComponentDefinition& d) { d.upkeep.set(10, 5.5f); }, STRUCTURE_PLANETCOMPONENT, 0,
         {"upkeepSeperator| | ", "upkeep_costs|[upkeep_costs]| ", "culture_pp|[culture_pp]|[high]",
          "globalSeparator| | "}},
        {"a race resource for an arthrox viewer", [](PlanetComponentDefinition& d) { d.upkeep.set(3, 1.5f); },
         STRUCTURE_ORBITAL_STRUCTURE, 2,
         {"upkeepSeperator| | ", "upkeep_costs|[upkeep_costs]| ", "race1|[race1_arthrox]|1.5",
          "globalSeparator| | "}},
        {"a xeno ruin", [](PlanetComponentDefinition&) {}, STRUCTURE_XENORUIN, 0,
         {"ruinSeparator| | ", "level|[level]|3", "globalSeparator| | "}},
        {"a xeno researcher after an output", [](PlanetComponentDefinition& d) { d.output.set(7, 1.0f); },
         STRUCTURE_XENORESEARCHER, 0,
         {"outputSeperator| | ", "produces|[produces]| ", "researchpoints|[researchpoints]|1",
          "xenoSeparator2| | ", "other|[other]| ", "level|[level]|3", "globalSeparator| | "}},
        {"another type: only the closing separator", [](PlanetComponentDefinition&) {}, STRUCTURE_SHIPYARD, 0,
         {"globalSeparator| | "}},
    };
    for (const Case& c : cases) {
        // The 3 is the level. It is given to all cases but appears only for the two xeno types.
        SpecialComponentDefinition definition("P", c.type, 3);
        c.fill(definition);
        BuildingTooltip tooltip(&definition, c.race);
        EXPECT_EQ(shownRows(tooltip), c.rows) << c.what;
    }

    // Header colours: types 1 to 3 tint label and value.
    PlanetComponentDefinition colours("P");
    colours.output.set(7, 1.0f);
    BuildingTooltip tooltip(&colours, 0);
    const std::vector<Row> rows = rowsOf(partOf(tooltip, TooltipContent::VALUES));
    // The rows counted on here are 0 separator, 1 produces, 2 research points, 3 separator and 4
    // upkeep header. The texts are compared along with the colours, so a shifted row is noticed as
    // such.
    ASSERT_GE(rows.size(), 5u);
    EXPECT_EQ(rows[1].text, "produces|[produces]| ");
    EXPECT_EQ(rows[1].labelColour, 2);
    EXPECT_EQ(rows[1].valueColour, 2);
    EXPECT_EQ(rows[4].text, "upkeep_costs|[upkeep_costs]| ");
    EXPECT_EQ(rows[4].labelColour, 3);
    EXPECT_EQ(rows[4].valueColour, 3);
    EXPECT_EQ(rows[2].labelColour, 0);
}

// A construction entry for a ship layout describes that ship: always its hull, the weapons section
// only if it carries weapons, and the unit commands of its components as icons.
TEST_F(ComponentTooltipsTest, ALayoutConstructionShowsItsHullAndWithWeaponsTheirCountsAndStrength)
{
    ShipHull hull("Hull");
    hull.shipclass = 3;
    hull.mass = 250.0f;
    hull.hitpoints = 900;
    // Shown as the armour class, where 3 becomes "Medium".
    hull.targettype = 3;
    WeaponComponent light("Light");
    light.mountType = WEAPON_MOUNT_TURRET_LIGHT;
    WeaponComponent heavy("Heavy");
    heavy.mountType = WEAPON_MOUNT_TURRET_HEAVY;
    ShipComponent reactor("Reactor", SHIP_COMPONENT_REACTOR);
    // Two command bits on a component that is no weapon, so the unarmed layout gets icons without
    // a weapons section.
    reactor.unitCommands = (1u << UNITCOMMAND_MOVE) | (1u << UNITCOMMAND_ATTACK);

    // Shared by both halves of the test: the armed layout repeats these seven rows and adds its
    // own behind them.
    const std::vector<std::string> hullRows = {"layoutSeparator| | ",  "ship_class|[human_frigate]| ",
                                               "mass|[mass]|250",      "layoutSeparator3| | ",
                                               "armor|[armor]| ",      "hp|[hp]|900",
                                               "armor_class|[armor_class]|Medium"};
    {
        SpaceshipLayout unarmed(L"Unarmed", 1, &hull);
        unarmed.addComponent(0, 0, &reactor, 0);
        PlanetComponentDefinition definition("L", STRUCTURE_LAYOUT_CONSTRUCTION);
        definition.layout = &unarmed;
        BuildingTooltip tooltip(&definition, 0);
        std::vector<std::string> expected = hullRows;
        expected.push_back("globalSeparator| | ");
        EXPECT_EQ(shownRows(tooltip), expected);
        EXPECT_EQ(childNames(partOf(tooltip, TooltipContent::ICONS1)), (std::vector<std::string>{"move", "attack"}))
            << "the commands of the layout's components";
    }
    // One heavy turret and two light ones. The weapon rows group them by mount type, so three
    // weapons give two rows, with counts 1 and 2.
    SpaceshipLayout armed(L"Armed", 2, &hull);
    armed.addComponent(0, 0, &heavy, 0);
    armed.addComponent(1, 0, &light, 0);
    armed.addComponent(2, 0, &light, 0);
    PlanetComponentDefinition definition("L", STRUCTURE_LAYOUT_CONSTRUCTION);
    definition.layout = &armed;
    BuildingTooltip tooltip(&definition, 0);
    std::vector<std::string> expected = hullRows;
    // Taken from the layout instead of written as a number, and formatted with floatToString() so
    // that the text can match the tooltip's.
    const std::string strength = floatToString(armed.getBattleStrength());
    for (const std::string& row : {std::string("layoutSeparator4| | "), std::string("weapons|[weapons]| "),
                                   std::string("Weapon0[turret_heavy]|[turret_heavy]|1"),
                                   std::string("Weapon1[turret_light]|[turret_light]|2"),
                                   "battle_strength|[battle_strength]|" + strength, std::string("globalSeparator| | ")})
        expected.push_back(row);
    EXPECT_EQ(shownRows(tooltip), expected);
    const std::vector<Row> rows = rowsOf(partOf(tooltip, TooltipContent::VALUES));
    // The seven hull rows take 0 to 6 and layoutSeparator4 is 7, which puts the weapons header at
    // 8. The armour header is 4, inside the hull rows.
    EXPECT_EQ(rows[8].labelColour, 1) << "the weapons header";
    EXPECT_EQ(rows[4].labelColour, 3) << "the armour header";
}

// A ship component lists each cost it has. A building lists race resources alone, the ids 3 and 4,
// under a build_cost header.
TEST_F(ComponentTooltipsTest, CostRowsEveryCostForAShipComponentRaceResourcesUnderAHeaderForABuilding)
{
    std::unique_ptr<ShipComponent> gun = weapon(0);
    gun->setCost(0, 40.0f);
    // Costs are shown as whole numbers with the fraction cut, not rounded: 12.7 appears as 12.
    gun->setCost(3, 12.7f);
    gun->setCost(6, 80.0f);
    ComponentTooltip shipTip(gun.get(), 1);
    Panel* costs = partOf(shipTip, TooltipContent::COSTS);
    EXPECT_EQ(childNames(costs),
              (std::vector<std::string>{"costBack/ore", "costBack/race1", "costBack/productionpoints"}));
    auto* amount = dynamic_cast<TextArea*>(shipTip.findByName("costTA/race1"));
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->getSourceText(), L"12");
    auto* icon = partOf(shipTip, "costIcon/race1");
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(icon->getTextureInfo(), nullptr);
    // The icon of resource 3 depends on the viewer, here race 1.
    EXPECT_EQ(icon->getTextureInfo()->id, resourceTypeIcon(1, 3)) << "the viewer's own race resource";

    struct Case {
        const char* what;
        std::vector<std::pair<int, float>> costs;
        std::vector<std::string> children;
    };
    // What brings the header is an entry for a race resource, not its amount. A cost of 0 for
    // resource 4 gives the header without a cost below it, while ore and production points alone
    // give nothing.
    const std::vector<Case> cases = {
        {"no race resource: nothing", {{0, 10.0f}, {6, 5.0f}}, {}},
        {"only a race resource of 0: the header alone", {{0, 10.0f}, {4, 0.0f}}, {"build_cost"}},
        {"both race resources", {{3, 2.0f}, {4, 7.0f}, {6, 5.0f}}, {"build_cost", "costBack/race1", "costBack/race2"}},
    };
    for (const Case& c : cases) {
        PlanetComponentDefinition definition("P", STRUCTURE_ORBITAL_STRUCTURE);
        for (const auto& cost : c.costs)
            definition.getCosts().set(cost.first, cost.second);
        BuildingTooltip tooltip(&definition, 0);
        EXPECT_EQ(childNames(partOf(tooltip, TooltipContent::COSTS)), c.children) << c.what;
        if (!c.children.empty()) {
            const std::vector<Row> header = rowsOf(partOf(tooltip, "build_cost"));
            // The header is itself a label and value pair, so rowsOf() can read it like the values
            // part.
            ASSERT_EQ(header.size(), 1u) << c.what;
            EXPECT_EQ(header[0].text, "build_cost|[build_cost]| ");
            EXPECT_EQ(header[0].labelColour, 4);
            EXPECT_EQ(header[0].valueColour, 0) << "type 4 colours the label only";
        }
    }
    PlanetComponentDefinition both("P", STRUCTURE_ORBITAL_STRUCTURE);
    both.getCosts().set(4, 7.0f);
    BuildingTooltip tooltip(&both, 0);
    Panel* race2 = partOf(tooltip, "costIcon/race2");
    ASSERT_NE(race2, nullptr);
    ASSERT_NE(race2->getTextureInfo(), nullptr);
    EXPECT_EQ(race2->getTextureInfo()->id, "Icon/Resources/Race2");
}

// Icons go into the first row up to five, and the rest go into the second. A filled row also makes
// the tooltip taller, which is checked without the height of the value rows.
TEST_F(ComponentTooltipsTest, FiveUnitCommandsFillOneIconRowSixStartTheSecond)
{
    // Only "move" gets a record. The other commands have none and show what happens to an icon
    // without a picture.
    auto* move = new UnitCommandDefinition();
    move->type = UNITCOMMAND_MOVE;
    move->icon = "Icon/Resources/Race1";
    ResourceMananger::getSingleton()->addResource<UnitCommandDefinition>(UnitCommands::CATEGORY, "move", move);
    // Bits 1, 4, 9, 12 and 26 are move, attack, defend, build_structure and sublightfield, and the
    // icons follow the order of the bits. Adding bit 0, idle, puts it in front and pushes
    // sublightfield into the second row.
    const uint32_t five = (1u << 1) | (1u << 4) | (1u << 9) | (1u << 12) | (1u << 26);
    struct Case {
        uint32_t commands;
        std::vector<std::string> first;
        std::vector<std::string> second;
        // Height beyond the tooltip without commands: 40 with one icon row, 90 with both.
        int extraHeight;
    };
    const std::vector<Case> cases = {
        {0, {}, {}, 0},
        {five, {"move", "attack", "defend", "build_structure", "sublightfield"}, {}, 40},
        {five | (1u << 0), {"idle", "move", "attack", "defend", "build_structure"}, {"sublightfield"}, 90},
    };
    // Stays negative until the first case sets it. That case must be the one without commands,
    // since the later heights are measured against it, and it has no value rows to subtract.
    int baseHeight = -1;
    for (const Case& c : cases) {
        std::unique_ptr<ShipComponent> component = std::make_unique<ShipComponent>("O", SHIP_COMPONENT_ORBITAL);
        component->unitCommands = c.commands;
        ComponentTooltip tooltip(component.get(), 0);
        EXPECT_EQ(childNames(partOf(tooltip, TooltipContent::ICONS1)), c.first) << c.commands;
        EXPECT_EQ(childNames(partOf(tooltip, TooltipContent::ICONS2)), c.second) << c.commands;
        // The trailing spacer a command earns an orbital module counts in the rows.
        const int rows = partOf(tooltip, TooltipContent::VALUES)->getOuterSize().second;
        if (baseHeight < 0)
            baseHeight = tooltip.mContentHeight;
        else
            EXPECT_EQ(tooltip.mContentHeight - rows, baseHeight + c.extraHeight) << c.commands;
    }
    std::unique_ptr<ShipComponent> component = std::make_unique<ShipComponent>("O", SHIP_COMPONENT_ORBITAL);
    component->unitCommands = 1u << UNITCOMMAND_MOVE | 1u << UNITCOMMAND_ATTACK;
    ComponentTooltip tooltip(component.get(), 0);
    Panel* icon = partOf(tooltip, "move");
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(icon->getTextureInfo(), nullptr);
    EXPECT_EQ(icon->getTextureInfo()->id, "Icon/Resources/Race1");
    // The icon keeps this fixed size, whatever its texture.
    EXPECT_EQ(icon->getSize(), Panel::IntPair(32, 32));
    Panel* missing = partOf(tooltip, "attack");
    ASSERT_NE(missing, nullptr) << "a command without a record keeps an empty place";
    EXPECT_EQ(missing->getTextureInfo(), nullptr);
}

// Checks the measurements in steps: the least width per kind, widening by rows, widening by a long
// name, and finally how the parts add up to the full size.
TEST_F(ComponentTooltipsTest, MinimumWidthsLongNamesAndTheHeightOfTheParts)
{
    // Raises the configured minimum, which only the building tooltip follows. Hulls keep 200 and
    // ship components 160. The names are short, so that nothing but the minimum decides.
    Globals::getSingleton()->setNumberForTest("gui", "resolution", "minTooltipWidth", 240.0f);
    ShipHull hull("H");
    hull.name = L"[h]";
    hull.shipclass = -1;
    ShipComponent module("O", SHIP_COMPONENT_ORBITAL);
    module.name = L"[g]";
    PlanetComponentDefinition building("P", STRUCTURE_NONE);
    building.name = L"[b]";
    PlanetComponentTooltip hullTip(&hull, 0);
    ComponentTooltip gunTip(&module, 0);
    BuildingTooltip buildingTip(&building, 0);
    EXPECT_EQ(hullTip.mContentWidth, 200);
    EXPECT_EQ(gunTip.mContentWidth, 160);
    EXPECT_EQ(buildingTip.mContentWidth, 240);
    // Put back at once, because the setting outlives this test and the tooltips below must not
    // depend on it.
    Globals::getSingleton()->setNumberForTest("gui", "resolution", "minTooltipWidth", 0.0f);

    // Rows wider than the minimum widen the tooltip until no label or value is cut.
    std::unique_ptr<ShipComponent> gun = weapon(0);
    gun->name = L"[g]";
    ComponentTooltip rowsTip(gun.get(), 0);
    Panel* rowsValues = partOf(rowsTip, TooltipContent::VALUES);
    auto* rowsList = dynamic_cast<ListLayout*>(rowsValues->getLayout());
    ASSERT_NE(rowsList, nullptr);
    int widestLabel = 0;
    // Steps over label and value pairs, finds the widest label, and checks that both columns are
    // wide enough for their texts.
    for (size_t i = 0; i + 1 < rowsValues->getChildCount(); i += 2) {
        auto* label = dynamic_cast<TextArea*>(rowsValues->getChildren()[i]);
        auto* value = dynamic_cast<TextArea*>(rowsValues->getChildren()[i + 1]);
        widestLabel = std::max(widestLabel, label->getPreferredWidth());
        EXPECT_LE(label->getPreferredWidth(), rowsList->mLabelWidth) << utf8(label->getSourceText());
        EXPECT_LE(value->getPreferredWidth(), rowsTip.mContentWidth - rowsList->mLabelWidth)
            << utf8(value->getSourceText());
    }
    // The template's values part is 200 wide with 130 for labels, which leaves 70 for values. A
    // widest label of 110 would then need 180. The result must exceed the minimum of 160, or the
    // next check would prove nothing.
    ASSERT_GT(widestLabel + 200 - 130, 160) << "the fixture's labels need more than the minimum";
    EXPECT_EQ(rowsTip.mContentWidth, widestLabel + 200 - 130) << "as wide as the widest label needs";

    // A long name widens the description and the values to the same width; the value column keeps its size.
    Panel* icon = partOf(gunTip, TooltipContent::ICON);
    // Taken from the earlier tooltip, since the icon has the same place in both. The name starts
    // at this edge, so the width needed is the edge plus the name's own width.
    const int iconRight = icon->getOffsetPosition().first + icon->getOuterSize().first;
    gun->name = L"[a_very_long_component_name_that_needs_more_room_than_the_minimum]";
    gun->description = L"[a_description]";
    ComponentTooltip wide(gun.get(), 0);
    auto* name = dynamic_cast<TextArea*>(partOf(wide, TooltipContent::NAME));
    ASSERT_NE(name, nullptr);
    const int width = iconRight + name->getPreferredWidth();
    ASSERT_GT(width, 160);
    EXPECT_EQ(wide.mContentWidth, width);
    EXPECT_EQ(partOf(wide, TooltipContent::DESCRIPTION)->getSize().first, width);
    Panel* values = partOf(wide, TooltipContent::VALUES);
    EXPECT_EQ(values->getSize().first, width);
    auto* list = dynamic_cast<ListLayout*>(values->getLayout());
    ASSERT_NE(list, nullptr);
    // The label column takes up all of the extra width. Values stay 70 wide at the right edge.
    EXPECT_EQ(width - list->mLabelWidth, 200 - 130) << "the template's value column";

    // The size: content plus the frame's padding; the parts stack without overlapping.
    const GuiTextureInfo* frame = wide.getTextureInfo();
    ASSERT_NE(frame, nullptr);
    // Padding entries 0 and 2 are the horizontal pair, 1 and 3 the vertical one.
    EXPECT_EQ(wide.getSize().first, width + frame->padding[0] + frame->padding[2]);
    EXPECT_EQ(wide.getSize().second, wide.mContentHeight + frame->padding[1] + frame->padding[3]);
    Panel* description = partOf(wide, TooltipContent::DESCRIPTION);
    Panel* costs = partOf(wide, TooltipContent::COSTS);
    const int iconBottom = icon->getOffsetPosition().second + icon->getOuterSize().second;
    EXPECT_EQ(description->getOffsetPosition().second, iconBottom);
    EXPECT_GE(costs->getOffsetPosition().second,
              description->getOffsetPosition().second + description->getOuterSize().second);
    EXPECT_EQ(values->getOffsetPosition().second, costs->getOffsetPosition().second + costs->getOuterSize().second);
    EXPECT_EQ(wide.mContentHeight, values->getOffsetPosition().second + values->getOuterSize().second);
    // Sums one text height and one line spacing per row. Only labels are counted, because a value
    // stands on the same line as its label.
    int rowHeights = 0;
    for (VardaneContainer* child : values->getChildren())
        if (child->getName().find("/Label") != std::string::npos)
            rowHeights += dynamic_cast<TextArea*>(child)->getPreferredHeight() + list->mLineSpacing;
    EXPECT_EQ(values->getSize().second, rowHeights);
}

// addRow() returns the number of rows it added and raises the height passed to it. An empty value
// must leave children, count and height untouched, so callers can pass values without checking
// them first.
TEST_F(ComponentTooltipsTest, AnEmptyValueAddsNothingAndASpacerAddsARow)
{
    ShipHull hull("H");
    PlanetComponentTooltip tooltip(&hull, 0);
    Panel* values = partOf(tooltip, TooltipContent::VALUES);
    const size_t children = values->getChildCount();
    const int rows = tooltip.getRowCount();
    int height = 0;
    EXPECT_EQ(tooltip.addRow(values, height, "x", "[x]", ""), 0);
    EXPECT_EQ(height, 0);
    EXPECT_EQ(values->getChildCount(), children);
    EXPECT_EQ(tooltip.getRowCount(), rows);
    // A single blank is not empty, so it makes a real row of two children, a label and a value.
    // Spacers are built this way.
    EXPECT_EQ(tooltip.addRow(values, height, "", " ", " "), 1);
    EXPECT_GT(height, 0);
    EXPECT_EQ(values->getChildCount(), children + 2);
    EXPECT_EQ(tooltip.getRowCount(), rows + 1);
}

// When the technology's core is shared, the viewer's race is added inside the brackets:
// "[factory]" becomes "[factory_arthrox]" for race 2. Core 8 counts as shared here, while core 2
// belongs to a race and leaves the keys alone.
TEST_F(ComponentTooltipsTest, ASharedCoreComponentGetsTheRaceKeysARaceCoreKeepsItsOwn)
{
    Technology shared("T", 1);
    shared.techCore = 8;
    Technology own("O", 2);
    own.techCore = 2;
    PlanetComponentDefinition definition("P", STRUCTURE_NONE);
    definition.name = L"[factory]";
    definition.description = L"[factory_desc]";
    definition.setTechnology(&shared);
    BuildingTooltip sharedTip(&definition, 2);
    EXPECT_EQ(dynamic_cast<TextArea*>(partOf(sharedTip, TooltipContent::NAME))->getSourceText(), L"[factory_arthrox]");
    EXPECT_EQ(dynamic_cast<TextArea*>(partOf(sharedTip, TooltipContent::DESCRIPTION))->getSourceText(),
              L"[factory_desc_arthrox]");
    // The same definition is switched to the other technology, so the core is the only difference
    // between the two tooltips.
    definition.setTechnology(&own);
    BuildingTooltip ownTip(&definition, 2);
    EXPECT_EQ(dynamic_cast<TextArea*>(partOf(ownTip, TooltipContent::NAME))->getSourceText(), L"[factory]");
}

// First removes the costs part from the template, then checks that copying a tooltip rebuilds its
// content from the same record.
TEST_F(ComponentTooltipsTest, ATemplateWithoutAPartSkipsThatPartAndACopyRebuildsForTheSameRecord)
{
    Panel* pattern = ResourceMananger::getSingleton()->getTable<Panel>("Gui/Templates")->get(TooltipContent::TEMPLATE);
    ASSERT_NE(pattern, nullptr);
    VardaneContainer* costs = pattern->findByName(TooltipContent::COSTS);
    ASSERT_NE(costs, nullptr);
    // This alters the stored template itself, so tooltips made later in this test lack the part as
    // well.
    pattern->removeChild(costs, true);

    PlanetComponentDefinition definition("P", STRUCTURE_XENORUIN);
    // A race resource would normally give a header and a cost. The tooltip has to cope with having
    // no part to put them in.
    definition.getCosts().set(3, 5.0f);
    BuildingTooltip tooltip(&definition, 0);
    EXPECT_EQ(partOf(tooltip, TooltipContent::COSTS), nullptr);
    EXPECT_EQ(shownRows(tooltip),
              (std::vector<std::string>{"ruinSeparator| | ", "level|[level]|0", "globalSeparator| | "}));

    // instantiate() returns a plain panel pointer, but the copy must still be a building tooltip
    // for the same definition. Rows copied from the original have to go before new ones are added,
    // or they would show twice.
    std::unique_ptr<Panel> copy(tooltip.instantiate("copy", "copy"));
    auto* building = dynamic_cast<BuildingTooltip*>(copy.get());
    ASSERT_NE(building, nullptr);
    EXPECT_EQ(building->getDefinition(), &definition);
    EXPECT_EQ(shownRows(*building), shownRows(tooltip)) << "built again, not doubled";

    std::unique_ptr<ShipComponent> gun = weapon(1);
    ComponentTooltip gunTip(gun.get(), 2);
    std::unique_ptr<Panel> gunCopy(gunTip.instantiate("copy2", "copy2"));
    auto* copiedGun = dynamic_cast<ComponentTooltip*>(gunCopy.get());
    ASSERT_NE(copiedGun, nullptr);
    EXPECT_EQ(copiedGun->getComponent(), gun.get());
    // The race has to travel with the copy, since it selects colours, icons and names when the
    // content is rebuilt.
    EXPECT_EQ(copiedGun->getRace(), 2);
    EXPECT_EQ(shownRows(*copiedGun), shownRows(gunTip));
}

TEST(ComponentTooltipNames, DamageTypesArmourClassesAndUpkeepLevels)
{
    // Damage types run from 0 to 6, and numbers on either side give "unknown". Armour classes run
    // from 0 to 5, and there the fallback is an empty text.
    EXPECT_EQ(damageTypeName(0), "particle");
    EXPECT_EQ(damageTypeName(6), "plasma");
    EXPECT_EQ(damageTypeName(7), "unknown");
    EXPECT_EQ(damageTypeName(-1), "unknown");
    EXPECT_EQ(fighterClassToString(0), "Missles");
    EXPECT_EQ(fighterClassToString(5), "Structure");
    EXPECT_EQ(fighterClassToString(6), "");
    EXPECT_EQ(fighterClassToString(-1), "");
    // The borders belong to the lower level: exactly 5 is still medium and exactly 2.5 is low, so
    // only values above them move up.
    EXPECT_EQ(upkeepLevelName(5.01f), "[high]");
    EXPECT_EQ(upkeepLevelName(5.0f), "[medium]");
    EXPECT_EQ(upkeepLevelName(2.51f), "[medium]");
    EXPECT_EQ(upkeepLevelName(2.5f), "[low]");
    EXPECT_EQ(upkeepLevelName(0.0f), "[low]");
}

// A technology card chooses the tooltip by the kind of entry and passes on the race of the local
// faction, here 2.
TEST_F(ComponentTooltipsTest, ATechnologyCardGivesShipComponentsAndBuildingsTheirTooltipsAndHullsThePlainOne)
{
    addFaction(1, L"Local", 0)->race = 2;
    Technology technology("T", 1);
    std::unique_ptr<ShipComponent> gun = weapon(0);
    gun->id = "Gun";
    PlanetComponentDefinition factory("Factory");
    ShipHull hull("Hull");
    hull.name = L"[hull]";
    // The technology holds bare pointers. The records are declared before the card, so they
    // outlive it.
    technology.components = {gun.get(), &factory};
    technology.hulls = {&hull};
    TechnologyPanel card(&technology, false, false);
    auto* gunTip = dynamic_cast<ComponentTooltip*>(partOf(card, "componentIconGun")->getTooltip());
    ASSERT_NE(gunTip, nullptr);
    EXPECT_EQ(gunTip->getRace(), 2) << "the local faction's race";
    auto* buildingTip = dynamic_cast<BuildingTooltip*>(partOf(card, "componentIconFactory")->getTooltip());
    ASSERT_NE(buildingTip, nullptr);
    EXPECT_EQ(buildingTip->getRace(), 2);
    // Hull icons are named with a slash before the id, component icons without one. The hull's
    // tooltip is read through the base class, which keeps the name as a text.
    Tooltip* hullTip = partOf(card, "componentIcon/Hull")->getTooltip();
    ASSERT_NE(hullTip, nullptr);
    EXPECT_EQ(hullTip->mNameText, L"[hull]");
}

// containsPoint() does more than answer: on a hit it also makes the entry the gui's hover element,
// which is how its tooltip comes to be shown.
TEST_F(ComponentTooltipsTest, AComponentListEntryBecomesTheHoverElementSoItsBuildingTooltipShows)
{
    PlanetComponentDefinition factory("Factory");
    ComponentInfoPanel entry("entry", &factory, L"[factory]", 64, 80, std::string());
    // At 100,100 with a size of 64 by 80 the entry reaches to 164,180. The point 130,120 is
    // inside, and x = 300 is outside.
    entry.setPosition(100, 100);
    ASSERT_NE(dynamic_cast<BuildingTooltip*>(entry.getTooltip()), nullptr);
    MouseState pointer;
    pointer.x = 130;
    pointer.y = 120;
    // The message keeps a pointer to the mouse state, so changing pointer.x below also moves the
    // point this message reports.
    MouseMessage move(&pointer, 0, nullptr, 1);
    // Cleared before each check, so the hover element found afterwards can only come from that
    // call.
    gui->setHoverElement(nullptr);
    EXPECT_TRUE(entry.containsPoint(move));
    EXPECT_EQ(gui->getHoverElement(), &entry);
    pointer.x = 300;
    gui->setHoverElement(nullptr);
    EXPECT_FALSE(entry.containsPoint(move));
    EXPECT_EQ(gui->getHoverElement(), nullptr);
}

// During bulk loading the gui holds back layout work. A tooltip needs its measurements while it is
// being built, so it must lay itself out and leave the batch running.
TEST_F(ComponentTooltipsTest, ATooltipMadeWhileAListIsFilledInOneBatchLaysItsRowsOutAtOnce)
{
    ShipHull hull("H");
    hull.shipclass = 2;
    gui->setBulkLoading(true);
    PlanetComponentTooltip tooltip(&hull, 0);
    EXPECT_TRUE(gui->isBulkLoading()) << "the batch goes on";
    gui->setBulkLoading(false);
    Panel* values = partOf(tooltip, TooltipContent::VALUES);
    // Six children are three rows, enough to compare positions.
    ASSERT_GE(values->getChildCount(), 6u);
    std::vector<int> rows;
    // Even children are the labels, so this gives one vertical offset per row.
    for (size_t i = 0; i < values->getChildCount(); i += 2)
        rows.push_back(values->getChildren()[i]->asPanel()->getOffsetPosition().second);
    // Had the layout been held back, the rows would not yet stand one below the other. Strictly
    // rising offsets show that it ran.
    for (size_t i = 1; i < rows.size(); ++i)
        EXPECT_GT(rows[i], rows[i - 1]) << "row " << i << " below the one before";
}
