// The ship component loader: every reader kind, the common and ship keys, sounds, groups and numbering,
// weapon templates by kind, and the entries that fail.
#include "ShipTestSupport.h"

#include <algorithm>

#include "ships/ArmorComponent.h"
#include "ships/ComponentValueTables.h"
#include "ships/DeepSpaceStructureComponent.h"
#include "ships/EmpBlockComponent.h"
#include "ships/EnergyComponent.h"
#include "ships/EngineComponent.h"
#include "ships/FieldGeneratorComponent.h"
#include "ships/MinerComponent.h"
#include "ships/RepairModuleComponent.h"
#include "ships/ScannerComponent.h"
#include "ships/ShieldComponent.h"
#include "ships/ShipComponentLoader.h"
#include "ships/TractorBeamComponent.h"
#include "ships/WeaponComponent.h"
#include "ships/WeaponTemplates.h"
#include "ships/ExplosionTemplates.h"

namespace {

// Each test starts from a fresh load of the same component file, so one test can check what
// another one ignores about the same entries.
class ShipComponentLoaderTest : public ShipDataTest {
protected:
    void SetUp() override
    {
        ShipDataTest::SetUp();
        // Both template files must be loaded before the components, because a weapon looks up its
        // template while its own entry is being read. A failed ASSERT here also keeps the test
        // body from running on half-loaded data.
        ASSERT_TRUE(loadExplosionTemplates(writeFile(
            "explosions.xml", "<explosiontemplates><explosiontemplate><id>boom</id></explosiontemplate>"
                              "</explosiontemplates>")));
        // One bullet and one beam template, but no rocket template. The weapon tests rely on that
        // gap.
        ASSERT_TRUE(loadWeaponTemplates(writeFile("weapons.xml", "<weapontemplates>"
                                                                 "<bullettemplate><id>bullet_t</id></bullettemplate>"
                                                                 "<beamtemplate><id>beam_t</id></beamtemplate>"
                                                                 "</weapontemplates>")));
        ASSERT_TRUE(ShipComponentLoader::loadFile("ships\\components.xml"));
    }
    // The look-up uses the base type and casts afterwards. The result is null both for an unknown
    // id and for a component of another class, so a non-null result also proves which class the
    // reader built.
    template <class T = ShipComponent>
    T* component(const std::string& id)
    {
        return dynamic_cast<T*>(ResourceMananger::getSingleton()->getResource<ShipComponent>("ShipComponents", id));
    }
    ShipComponent* byNumber(int number)
    {
        // The numbers are registered as decimal text, so number 5 is found under "5".
        return ResourceMananger::getSingleton()->getResource<ShipComponent>("ShipComponentsByNumberID",
                                                                          std::to_string(number));
    }
};

} // namespace

TEST(ComponentValueTablesTest, NamesAndFallbacks)
{
    // Most of these parsers answer -1 for an unknown name, but empTypeFromName answers 2. Names
    // are compared with their case, and the field generator table mixes both styles: "Plasmafield"
    // has a capital, "ionfield" has none.
    const struct {
        int32_t (*parse)(const std::string&);
        const char* text;
        int32_t value;
    } cases[] = {
        {shipComponentTypeFromName, "scsensor", 6},  {shipComponentTypeFromName, "sccapturemodule", 23},
        {shipComponentTypeFromName, "Weapon", -1},  {shipComponentClassFromName, "electronics", 6},
        {damageTypeFromName, "neutron", 1},         {damageTypeFromName, "biokinetic", 4},
        {damageTypeFromName, "Laser", -1},          {weaponKindFromName, "rocket", 2},
        {weaponKindFromName, "missile", -1},        {repairModuleTypeFromName, "other_structures", 2},
        {scannerTypeFromName, "tactical_layout", 3}, {tractorBeamTypeFromName, "multi", 2},
        {tractorBeamTypeFromName, "double", -1},    {empTypeFromName, "area", 1},
        {empTypeFromName, "bogus", 2},              {fieldGeneratorKindFromName, "Plasmafield", 4},
        {fieldGeneratorKindFromName, "ionfield", 5}, {fieldGeneratorKindFromName, "IONFIELD", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value, c.parse(c.text)) << c.text;
    EXPECT_EQ("EnergyTransmitter", shipComponentTypeDisplayName(9));
    // The highest type in the table above is 23, so 24 is the first number past the names.
    EXPECT_EQ("unknown", shipComponentTypeDisplayName(24));
    EXPECT_EQ("multi", tractorBeamTypeName(2));
    // The tractor beam numbers have a gap: "multi" is 2, while 1 has no name.
    EXPECT_EQ("unknown", tractorBeamTypeName(1));
    EXPECT_EQ("other_spaceships", repairModuleTypeName(1));
    EXPECT_EQ("ionfield", fieldGeneratorKindName(5));
    EXPECT_EQ("unknown", shipComponentClassName(8));
}

TEST_F(ShipComponentLoaderTest, CommonKeysWithTheirReadDefaults)
{
    WeaponComponent* laser = component<WeaponComponent>("Test/Weapon/Laser");
    ASSERT_NE(nullptr, laser);
    EXPECT_TRUE(laser->ingame);
    EXPECT_EQ(1, laser->generation);
    EXPECT_EQ(15.0f, laser->getCost(0)); // two "ore" entries add up
    // Index 6 holds the production share of the build costs.
    EXPECT_EQ(20.0f, laser->getCost(6));
    // Nothing has been produced yet, so the remaining points equal the full production cost of 20.
    EXPECT_EQ(20.0f, laser->getRemainingProductionPoints());
    // An unknown resource costs the entry nothing but a log line, and the resources around it
    // still count.
    EXPECT_TRUE(logged("ComponentDefinition: unknown resource 'gold' in buildCosts of 'Test/Weapon/Laser' skipped"));

    EngineComponent* engine = component<EngineComponent>("Test/Engine/Small");
    ASSERT_NE(nullptr, engine);
    EXPECT_FALSE(engine->ingame); // only "true" is in game
    EXPECT_EQ(0, component("Test/Sensor")->generation); // a missing generation reads 0
    EXPECT_FALSE(component("Test/Sensor")->ingame);
}

TEST_F(ShipComponentLoaderTest, KindsAndTheirOwnValues)
{
    EXPECT_EQ(2500.0f, component<EngineComponent>("Test/Engine/Small")->power);
    EXPECT_EQ(5, component<ScannerComponent>("Test/Sensor")->type);
    // This is the number of "tactical_layout" in the scanner table and is separate from the
    // component type checked above.
    EXPECT_EQ(3, component<ScannerComponent>("Test/Sensor")->scannerType);
    EmpBlockComponent* pad = component<EmpBlockComponent>("Test/Launchpad");
    ASSERT_NE(nullptr, pad);
    EXPECT_EQ(13, pad->type);
    EXPECT_EQ(1, pad->level);
    // The tractor beam table gives 2 for "multi".
    EXPECT_EQ(2, component<TractorBeamComponent>("Test/Tractor")->tractorBeamType);
    EXPECT_EQ(50.0f, component<EnergyComponent>("Test/Reactor")->output);
    ShieldComponent* shield = component<ShieldComponent>("Test/Shield");
    EXPECT_EQ(300, shield->strength);
    EXPECT_EQ(0, shield->energy); // read, so the constructor's 2000 is gone
    EXPECT_EQ(2.5f, shield->reloadDelay);
    // The impact effects are set one by one, so a light effect does not imply a medium one. Code
    // that uses them has to expect null.
    EXPECT_NE(nullptr, shield->impactEffectLight);
    EXPECT_EQ(nullptr, shield->impactEffectMedium);
    // at() throws when the entry is missing, so a resistance that was not read fails the test
    // instead of appearing as a default.
    EXPECT_EQ(0.25f, component<ArmorComponent>("Test/Armor")->resistances.at(6));
    // The field generator table gives 5 for "ionfield".
    EXPECT_EQ(5, component<FieldGeneratorComponent>("Test/Field")->fieldType);
    DeepSpaceStructureComponent* outpost = component<DeepSpaceStructureComponent>("Test/Outpost");
    EXPECT_EQ(L"_Outpost", outpost->structureLayoutName);
    EXPECT_TRUE(outpost->hasUnitCommand(12));
    // The repair module table gives 1 for "other_spaceships".
    EXPECT_EQ(1, component<RepairModuleComponent>("Test/Repair")->repairModuleType);
    EXPECT_EQ(14, component("Test/Hangar")->type);
    EXPECT_EQ(2, component<MinerComponent>("Test/Miner")->resourceType);
    EXPECT_EQ(7.5f, component<MinerComponent>("Test/Miner")->value);
}

TEST_F(ShipComponentLoaderTest, WeaponKeysTemplatesAndStrength)
{
    WeaponComponent* laser = component<WeaponComponent>("Test/Weapon/Laser");
    EXPECT_EQ(1, laser->weaponType);
    ASSERT_NE(nullptr, laser->weaponTemplate);
    // The weapon kind decides which templates are searched, and kind 1 finds its template among
    // the beams.
    EXPECT_EQ("beam_t", laser->weaponTemplate->name);
    EXPECT_EQ(1, laser->salve);
    EXPECT_EQ(0.0f, laser->salveCooldown); // missing: 0, not the constructor's 1
    EXPECT_EQ(3.0f, laser->getBattleStrength());
    EXPECT_EQ(5, laser->damageType);
    EXPECT_EQ(2, laser->targetPrimary);
    EXPECT_EQ(0, laser->targetSecondary);
    EXPECT_EQ(2, laser->getSounds()->getCategory("special"));
    // The whole mask is compared, not just one bit, so this also shows that the unknown command
    // "hover" has set no bit of its own.
    EXPECT_EQ(1u << 4, laser->unitCommands);
    EXPECT_TRUE(logged("unit command 'hover' not found"));

    WeaponComponent* mislabelled = component<WeaponComponent>("Test/Weapon/Mislabelled");
    // "bullet_t" does exist, but it belongs to another weapon kind. The template is then left null
    // instead of being used across kinds.
    EXPECT_EQ(nullptr, mislabelled->weaponTemplate);
    EXPECT_TRUE(logged("False weapon template: weapon template 'bullet_t' used for 'Test/Weapon/Mislabelled'"));
    // The battle strength depends on the template, so a weapon without one counts as 0.
    EXPECT_EQ(0.0f, mislabelled->getBattleStrength());
    // A refused template does not end the reading, and the other weapon keys still take effect.
    EXPECT_EQ(0.5f, mislabelled->salveCooldown);

    // A rocket looks only among the rocket templates, where no "bullet_t" is.
    EXPECT_EQ(nullptr, component<WeaponComponent>("Test/Weapon/Rocket")->weaponTemplate);
    // One missing template leaves two log lines with different texts.
    EXPECT_TRUE(logged("Could not find weapon template for weapon Test/Weapon/Rocket"));
    EXPECT_TRUE(logged("WeaponTemplate for weapon 'Test/Weapon/Rocket' not found"));
}

TEST_F(ShipComponentLoaderTest, ShapesClassesAndCommands)
{
    const SlotBoard& shape = component("Test/Weapon/Laser")->getComponentBoard();
    // The board has 6 columns and 3 rows, stored row by row. The first six values are row 0, with
    // columns 0, 1 and 4 filled, and the other twelve are the empty rows 1 and 2.
    const std::vector<int32_t> expected = {1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(expected, shape.getCells());
    // Column 4 is filled too but lies behind the gap, so the area is 2 although three cells are
    // set.
    EXPECT_EQ(2, component("Test/Weapon/Laser")->getBoardArea()); // the run from row 0 stops at its 0
    EXPECT_EQ(2, component("Test/Engine/Small")->getBoardArea());

    ShipComponent* reactor = component("Test/Reactor");
    EXPECT_FALSE(reactor->hasShape());
    // A component without a shape still has a board with the usual 6 columns. Callers have to ask
    // hasShape to tell it from a component with a real layout.
    EXPECT_EQ(6, reactor->getComponentBoard().getCols());
    EXPECT_EQ(0, reactor->getBoardArea());
    EXPECT_TRUE(logged("Could not load layoutBoard for shipcomponent 'Test/Reactor' not set"));

    // An unknown class does not stop the component from loading; it stays registered with class
    // -1.
    EXPECT_EQ(-1, component("Test/Field")->componentClass);
    EXPECT_TRUE(logged("unknown ShipComponentClass: 'plating'."));
    // The same bad class is logged a second time, now with the id of the component it was found
    // in.
    EXPECT_TRUE(logged("unknown ShipComponentClass: 'plating for ShipComponent: 'Test/Field'."));
    // Commands 1, 2 and 3 together make the mask 2 + 4 + 8 = 14.
    const uint32_t travel = (1u << 1) | (1u << 2) | (1u << 3);
    EXPECT_EQ(travel, component("Test/Engine/Small")->unitCommands);
}

TEST_F(ShipComponentLoaderTest, SoundsTakeTheComponentBankAndCategory)
{
    const SoundSet* sounds = component("Test/Engine/Small")->getSounds();
    ASSERT_NE(nullptr, sounds);
    EXPECT_EQ(SoundSet::Sound("Engines", "hum"), *sounds->getActiveSound("engine"));
    // This sound comes from the bank "Boosters", so sounds of one component need not share a bank.
    EXPECT_EQ(SoundSet::Sound("Boosters", "whoosh"), *sounds->getActiveSound("boost"));
    EXPECT_EQ(22, sounds->getCategory("default"));
    // A category but no sound: an empty set, without the "default" category.
    const SoundSet* quiet = component("Test/Engine/Better")->getSounds();
    // The set exists although nothing is in it, so a non-null pointer does not mean that there is
    // something to play.
    ASSERT_NE(nullptr, quiet);
    EXPECT_TRUE(quiet->empty());
    EXPECT_FALSE(quiet->hasCategory("default"));
}

TEST_F(ShipComponentLoaderTest, EntriesWithoutAReaderLogBothErrorLines)
{
    const std::vector<std::string> lines = logLines();
    // Counting equal lines shows that each message appears exactly once, or not at all, which a
    // mere search for the text would not.
    const auto count = [&lines](const std::string& text) { return std::count(lines.begin(), lines.end(), text); };
    EXPECT_EQ(1, count("unknown ShipComponentType: 'sccloak'."));
    // "scshieldregenerator" is a known type name, so the type table does not complain. It fails
    // one step later, because no reader exists for it.
    EXPECT_EQ(0, count("unknown ShipComponentType: 'scshieldregenerator'."));
    // Known and unknown type names end in the same two error lines, one for the failed creation
    // and one for the failed load.
    for (const char* kind : {"scshieldregenerator", "sccloak"}) {
        EXPECT_EQ(1, count(std::string("## ERROR - ShipComponentLoader.cpp ## Could not create ShipComponent for Type: ") + kind));
        EXPECT_EQ(1, count(std::string("## ERROR - ShipComponentLoader.cpp ## Could not load ShipComponent for Type: ") + kind));
    }
    EXPECT_EQ(nullptr, component("Test/Regenerator"));
}

TEST_F(ShipComponentLoaderTest, NumbersGroupsAndRefusedIds)
{
    // Load order numbers; the two entries without a reader take none.
    EXPECT_EQ(component("Test/Weapon/Laser"), byNumber(0));
    EXPECT_EQ(component("Test/Sensor"), byNumber(5));
    EXPECT_EQ(component("Test/Reactor"), byNumber(8));
    // The second "Test/Engine/Small" (number 15) is refused: dropped, with no number entry and no group
    // place, while the numbers after it go on.
    EXPECT_EQ(nullptr, byNumber(15));
    // The refused entry has used up number 15, so the next one gets 16. Numbers can therefore have
    // holes and are no count of the components.
    EXPECT_EQ(component("Test/Miner"), byNumber(16));
    EXPECT_TRUE(logged("ShipComponentLoader: component 'Test/Engine/Small' described twice, the later one dropped"));
    // For equal ids the first description wins, so its power is still in place.
    EXPECT_EQ(2500.0f, component<EngineComponent>("Test/Engine/Small")->power);

    auto* engines = ResourceMananger::getSingleton()->getResource<DefinitionGroup<ShipComponent>>(
        "ShipComponentGroups", "Test/Engine");
    ASSERT_NE(nullptr, engines);
    // Of two members with one generation the group keeps the later; both stay registered.
    EXPECT_EQ(component("Test/Engine/Better"), engines->getItem(1));
    // Groups are asked by generation, not by position, and no engine of generation 2 was loaded.
    EXPECT_EQ(nullptr, engines->getItem(2));
    // The member that lost its group place can still be found by id.
    EXPECT_NE(nullptr, component("Test/Engine/Small"));
}

TEST_F(ShipComponentLoaderTest, AMissingFileIsLogged)
{
    // A missing file is reported through the return value and the log.
    EXPECT_FALSE(ShipComponentLoader::loadFile("data\\no_such_components.xml"));
    EXPECT_TRUE(logged("ShipComponentLoader: could not load 'data\\no_such_components.xml', no ship components"));
}
