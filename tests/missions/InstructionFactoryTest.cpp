// Instruction nodes fill a step's start or finish list from their label; what does not fit is logged or,
// where the label's shape is broken, skipped without a word.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include <tinyxml.h>

#include "missions/FlowFragment.h"
#include "missions/InstructionFactory.h"
#include "missions/instructions/InstructionAddTech.h"
#include "missions/instructions/InstructionAllBlack.h"
#include "missions/instructions/InstructionCamera.h"
#include "missions/instructions/InstructionDestroySpaceUnits.h"
#include "missions/instructions/InstructionFixedCamera.h"
#include "missions/instructions/InstructionSetBool.h"
#include "missions/instructions/InstructionSetDiplomacyState.h"
#include "missions/instructions/InstructionTriggerMusic.h"
#include "MissionTestSupport.h"

namespace {

// Turns label texts into instructions through parse, or whole XML nodes into the lists of a
// FlowFragment, and compares the resulting objects and the log. The only helper takes the single
// expected instruction out of a parsed list and casts it to its class. Instructions found before
// or after a bad piece of a label survive, so the tests check the number made and the logged lines
// together. The log builds up within a test and has to be cleared before an exact comparison that
// should ignore earlier lines.
class InstructionFactoryTest : public ::testing::Test {
protected:
    // The instructions of one label, owned by the test.
    std::vector<std::unique_ptr<Instruction>> parse(const std::string& label)
    {
        std::vector<std::unique_ptr<Instruction>> out;
        // The parser hands out plain pointers and leaves deleting them to the caller, so each goes
        // straight into a unique_ptr.
        for (Instruction* instruction : parseInstructionLabel(label))
            out.emplace_back(instruction);
        return out;
    }
    // Gives null if the list does not hold exactly one instruction or if its class differs. The
    // pointer is borrowed: the list must outlive its use.
    template <class T>
    T* only(const std::vector<std::unique_ptr<Instruction>>& list)
    {
        EXPECT_EQ(list.size(), 1u);
        return list.size() == 1 ? dynamic_cast<T*>(list[0].get()) : nullptr;
    }

    MissionLogSandbox log;
};

TEST_F(InstructionFactoryTest, NodesGoToTheListTheirFillChooses)
{
    TiXmlDocument document;
    ASSERT_TRUE(document.LoadFile(std::string(VR_FIXTURES_DIR) + "/missions/nodes.graphml"));
    std::map<std::string, const TiXmlElement*> nodes;
    for (const TiXmlElement* node = document.RootElement()->FirstChildElement("graph")->FirstChildElement("node");
         node; node = node->NextSiblingElement("node"))
        nodes[node->Attribute("id")] = node;

    // White fills the start list, while green and a fill without a colour go to the finish list. A
    // node without a fill, or one that is no instruction node, is refused and leaves both lists
    // empty.
    struct Case {
        const char* node;
        bool accepted;
        size_t starts;
        size_t finishes;
    } cases[] = {
        {"white", true, 2, 0}, {"green", true, 0, 1}, {"noColour", true, 0, 1},
        {"noFill", false, 0, 0}, {"goal", false, 0, 0}, {"ellipse", false, 0, 0},
    };
    for (const Case& c : cases) {
        FlowFragment step("step", nullptr);
        EXPECT_EQ(createInstructions(nodes[c.node], &step), c.accepted) << c.node;
        EXPECT_EQ(step.startInstructions.size(), c.starts) << c.node;
        EXPECT_EQ(step.finishInstructions.size(), c.finishes) << c.node;
    }
    // The steps of the loop are gone by now, so the white node is read again into a step that
    // stays alive for the field checks.
    FlowFragment white("step", nullptr);
    createInstructions(nodes["white"], &white);
    ASSERT_EQ(white.startInstructions.size(), 2u);
    auto* tech = dynamic_cast<InstructionAddTech*>(white.startInstructions[0].get());
    auto* camera = dynamic_cast<InstructionFixedCamera*>(white.startInstructions[1].get());
    ASSERT_TRUE(tech && camera) << "label order";
    EXPECT_EQ(tech->techID, "A");
    EXPECT_FALSE(camera->enabled);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(InstructionFactoryTest, BareFlagForms)
{
    // Nothing between the parentheses, or no parentheses at all, means on, but "enabled:" with an
    // empty value means off. Any other bare word, such as "yes", also means off and is not an
    // error; spaces around "true" do no harm.
    struct Case {
        const char* label;
        bool enabled;
    } cases[] = {
        {"AllBlack(false)", false}, {"AllBlack(true)", true}, {"AllBlack()", true}, {"AllBlack", true},
        {"AllBlack(enabled:)", false}, {"AllBlack(enabled:true)", true}, {"AllBlack(yes)", false},
        {"AllBlack( true )", true},
    };
    for (const Case& c : cases) {
        auto list = parse(c.label);
        auto* black = only<InstructionAllBlack>(list);
        ASSERT_NE(black, nullptr) << c.label;
        EXPECT_EQ(black->enabled, c.enabled) << c.label;
    }
    EXPECT_TRUE(log.lines().empty());

    // The colon makes the difference: "yes" above was taken as a bare flag, whereas "colour:red"
    // is a key and must be known.
    EXPECT_TRUE(parse("AllBlack(colour:red)").empty()) << "a foreign key with a value is unknown";
    EXPECT_EQ(log.lines(), std::vector<std::string>{"ERROR: AllBlack unknown parameter: colour"});
    log.clear();
    EXPECT_TRUE(parse("FixedCamera(true)").empty()) << "FixedCamera takes no bare flag";
    EXPECT_EQ(log.lines(), std::vector<std::string>{"ERROR: FixedCamera unknown parameter: true"});
}

TEST_F(InstructionFactoryTest, LabelsThatYieldNothingOrPart)
{
    // An unknown key costs only its own instruction. A line break after the last ')' is read as
    // one more instruction with an empty type name, so the first is made and an error is logged. A
    // piece with a second '(' is skipped silently while its neighbours are still built. The three
    // menu and map instructions take any parameters. Some log lines name the type differently from
    // the label, for example SetDiplomacyStatus, and the comparison is exact.
    struct Case {
        const char* label;
        size_t made;
        std::vector<std::string> lines;
    } cases[] = {
        {"Foo(x:1)", 0, {"ERROR: unknown instruction type: Foo"}},
        {"AddTech(techID:A)\n", 1, {"ERROR: unknown instruction type: "}},
        {"AddTech(techID:A colour:red)", 0, {"ERROR: AddTech unknown parameter: colour"}},
        {"addtech(techID:A)", 0, {"ERROR: unknown instruction type: addtech"}},
        {"Camera(a(b", 0, {}},
        {"(", 0, {}},
        {"", 0, {}},
        {"AddTech(techID:A)Camera(a(b)FixedCamera()", 2, {}},
        {"BackToMainMenu(anything at:all)SwitchToGalaxymap(x:1)SkipBattleInitMenu(y)", 3, {}},
        {"SetDiplomacyState(foo:1)", 0, {"ERROR: SetDiplomacyStatus unknown parameter: foo"}},
        {"TriggerMusic(foo:1)", 0, {"ERROR: InstructionTriggerMusic unknown parameter: foo"}},
        {"SetNextScenario(foo:1)", 0, {"ERROR: InstructionNextScenario unknown parameter: foo"}},
        {"Camera(targetAliases:x)", 0, {"ERROR: Camera unknown parameter: targetAliases"}},
    };
    for (const Case& c : cases) {
        log.clear();
        EXPECT_EQ(parse(c.label).size(), c.made) << c.label;
        EXPECT_EQ(log.lines(), c.lines) << c.label;
    }
}

TEST_F(InstructionFactoryTest, FieldsIdsAndListForms)
{
    auto named = parse(" X = AddTech(techID:A)");
    ASSERT_NE(only<InstructionAddTech>(named), nullptr) << "the id is accepted and has no effect";
    EXPECT_EQ(only<InstructionAddTech>(named)->techID, "A");

    // Empty items are dropped and the repeated key appends, so "1,,2" and "3" give 1, 2, 3.
    auto destroy = parse("DestroySpaceUnits(unitIDs:1,,2 unitIDs:3 unitAliases:a,b)");
    ASSERT_NE(only<InstructionDestroySpaceUnits>(destroy), nullptr);
    EXPECT_EQ(only<InstructionDestroySpaceUnits>(destroy)->unitIDs, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(only<InstructionDestroySpaceUnits>(destroy)->unitAliases, (std::vector<std::wstring>{L"a", L"b"}));

    // A vector with too few numbers is logged, yet the instruction is still made, unlike with an
    // unknown key. The alias key has to be written exactly as here, since Camera refuses
    // targetAliases as unknown.
    auto camera = parse("Camera(position:1,2,3 pivot:4,5 targetAliasess:ship,gate targetIDs:7)");
    auto* view = only<InstructionCamera>(camera);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->position, Ogre::Vector3(1, 2, 3));
    EXPECT_EQ(view->pivot, Ogre::Vector3(4, 5, 0)) << "a short vector takes 0 for the rest";
    EXPECT_EQ(view->targetAliases, (std::vector<std::wstring>{L"ship", L"gate"}));
    EXPECT_EQ(view->targetIDs, (std::vector<int32_t>{7}));
    EXPECT_EQ(log.lines(), std::vector<std::string>{"ERROR: Camera incomplete vector: 4,5"});

    // The two single keys and the list key all feed one list, in the order of the label.
    auto diplomacy = parse("SetDiplomacyState(factionID1:1 factionID2:2 factionIDs:3,4 state:war)");
    auto* state = only<InstructionSetDiplomacyState>(diplomacy);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->factionIDs, (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(state->state, 4);

    auto music = parse("TriggerMusic(themeID:5 themeID:6 intensity:0.5)");
    auto* theme = only<InstructionTriggerMusic>(music);
    ASSERT_NE(theme, nullptr);
    EXPECT_EQ(theme->themeID, 6) << "a scalar key given twice keeps the later value";
    EXPECT_EQ(theme->intensity, 0.5f);
    EXPECT_FALSE(theme->holdIntensity);
    // The temporary list lives until the comparison is done, so the borrowed pointer is still
    // valid. Without a themeID the field holds -3.
    EXPECT_EQ(only<InstructionTriggerMusic>(parse("TriggerMusic"))->themeID, -3);

    auto flag = parse("SetBool(id:door value:TRUE)");
    ASSERT_NE(only<InstructionSetBool>(flag), nullptr);
    EXPECT_EQ(only<InstructionSetBool>(flag)->variableName, "door");
    // As with goal labels, only lower-case "true" counts, so "TRUE" stores false.
    EXPECT_FALSE(only<InstructionSetBool>(flag)->value);
}

TEST_F(InstructionFactoryTest, TheThirtySixTypesInOrder)
{
    // Compared by position with the type table, so a new instruction type must be entered at the
    // same place here.
    const std::vector<std::string> names = {
        "AddResource", "AddTech", "AllBlack", "BackToMainMenu", "Camera", "CinemaMood", "DamageSpaceUnits",
        "DestroySpaceUnits", "Explosion", "FixedCamera", "FleetSpawnObjectActivation", "GalaxyMapEnabled",
        "IgnoreEnemies", "InterObjectSelectionEnabled", "LockStargate", "MoveUnits", "NewScenario", "PauseBattle",
        "Save", "SetBattleFightTime", "SetBool", "SetDiplomacyState", "SetFactionInvisible", "SetPauseEnabled",
        "SetReputation", "SetTechnologyAvailable", "SetUnitFactionID", "SetUnitsPosition", "SkipBattleInitMenu",
        "SpawnSpaceUnits", "SpawnSpaceUnit", "SpawnFleet", "SwitchToGalaxymap", "SwitchToStarsystem",
        "TriggerMusic", "SetNextScenario"};
    // Ends the test on a different size, because the loop below indexes the table by this list's
    // length.
    ASSERT_EQ(instructionTypeTable().size(), names.size());
    for (size_t index = 0; index < names.size(); ++index) {
        EXPECT_EQ(instructionTypeTable()[index].name, names[index]);
        auto made = parse(names[index] + "()");
        ASSERT_EQ(made.size(), 1u) << names[index];
        // Each instruction runs with nothing but its default values, so execute() has to cope with
        // missing targets and missing game data without writing to the log.
        made[0]->execute();
        EXPECT_TRUE(made[0]->validate(nullptr)) << names[index];
    }
    EXPECT_TRUE(log.lines().empty());
}

} // namespace
