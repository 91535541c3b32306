// Reading animation templates from a file: every kind that has a template, the kinds that have none, a
// second entry replacing the first, and broken entries each skipped with one log line.
#include "AnimationsTestSupport.h"

#include "gui/GuiKeyframeAnimation.h"

namespace {

std::string fixture(const std::string& name) { return std::string(VR_FIXTURES_DIR) + "/gui/animations/" + name; }

}  // namespace

class AnimationFileTest : public AnimationsTest {
protected:
    // Counts matching lines, not matches: a line holding the text twice still adds one.
    int logLinesWith(const std::string& text) const
    {
        int count = 0;
        for (const std::string& line : sandbox.lines("logGui.txt"))
            count += line.find(text) != std::string::npos ? 1 : 0;
        return count;
    }
    // The tests expect exact counts or an empty log, so the log read through this must start out
    // empty.
    GuiLogSandbox sandbox;
};

TEST_F(AnimationFileTest, EveryKindWithATemplateIsReadWithItsValues)
{
    animator().loadAnimations(fixture("Animations.xml"));
    EXPECT_EQ(animator().templates.size(), 7u);
    AnimatedElement element;
    // Move and MoveRel both write the element's position, and so do the two Grow entries with its
    // size, so the values checked below are those of the later one.
    for (const char* name : {"Move", "MoveRel", "Grow", "GrowRel", "In", "Out", "Blink"})
        EXPECT_TRUE(animator().startAnimation(name, &element, true, false)) << name;
    // Reverse starts apply each end value.
    EXPECT_EQ(element.position, Ogre::Vector2(-10, 20));  // MoveRel was started after Move
    EXPECT_TRUE(element.positionIsOffset);
    EXPECT_EQ(element.size, Ogre::Vector2(6, 8));
    EXPECT_TRUE(element.sizeIsOffset);
    EXPECT_EQ(element.colour, Ogre::ColourValue::White);

    const auto* move = dynamic_cast<GuiKeyframeAnimation*>(animator().findAnimation("Move"));
    ASSERT_NE(move, nullptr);
    ASSERT_EQ(move->keys.size(), 2u);
    EXPECT_EQ(move->keys[0].value, Ogre::Vector2(0, 0));
    EXPECT_EQ(move->keys[1].value, Ogre::Vector2(100, 50));
    EXPECT_FLOAT_EQ(move->keys[1].time, 1.0f);
    EXPECT_EQ(move->keys[0].interpolation, 2);
    EXPECT_FALSE(move->relative);
    EXPECT_FLOAT_EQ(animator().findAnimation("In")->getDuration(), 4.0f);  // the second entry replaced it
    // Names that have no template make the start fail. The log stays empty, so loading them was
    // not treated as an error.
    for (const char* none : {"Pulse", "Turn", "Circle", "Swirl", "Odd", "NotAnAnimation"})
        EXPECT_FALSE(animator().startAnimation(none, &element, false, false)) << none;
    EXPECT_TRUE(sandbox.lines("logGui.txt").empty());
}

TEST_F(AnimationFileTest, BrokenEntriesAreSkippedEachWithALine)
{
    animator().loadAnimations(fixture("BadAnimations.xml"));
    EXPECT_EQ(animator().templates.size(), 1u);
    EXPECT_NE(animator().findAnimation("Good"), nullptr);
    const std::string file = "BadAnimations.xml";
    // The quotes are part of the search text, so an id cannot match inside a longer one.
    for (const char* id : {"''", "'NoDuration'", "'NoType'", "'ZeroLength'", "'Negative'", "'NotANumber'",
                           "'NoTranslation'", "'NoSize'", "'HalfSize'", "'NoColour'"})
        EXPECT_EQ(logLinesWith(std::string("animation ") + id + " in "), 1) << id;
    // Ten ids with one line apiece make ten, so no further line mentions the file.
    EXPECT_EQ(logLinesWith(file), 10);
}

TEST_F(AnimationFileTest, AMissingFileGivesNoTemplates)
{
    // A file that cannot be found leaves the template list empty and does not stop the caller.
    animator().loadAnimations(fixture("NoSuchFile.xml"));
    EXPECT_TRUE(animator().templates.empty());
}

// Reads the game's own data instead of a fixture, so renaming one of these animations or changing
// the length of FadeIn there fails this test.
TEST_F(AnimationFileTest, TheShippedFileHasTheGameAnimations)
{
    animator().loadAnimations(std::string(VR_CONTENT_DIR) + "/data/Animations.xml");
    for (const char* name : {"FadeIn", "FadeOut", "TutorialColorFading", "HoverGrow"})
        EXPECT_NE(animator().findAnimation(name), nullptr) << name;
    EXPECT_FLOAT_EQ(animator().findAnimation("FadeIn")->getDuration(), 0.3f);
    EXPECT_TRUE(sandbox.lines("logGui.txt").empty());
}
