// The animator's runs: timing and reporting, restarts, ping-pong, reverse, interpolation codes, zero-length
// and keyless templates, replacement mid-run, and callbacks or deletions that change the list mid-update.
#include "AnimationsTestSupport.h"

#include "gui/GuiColourFadeAnimation.h"
#include "gui/GuiFadeInAnimation.h"
#include "gui/GuiFadeOutAnimation.h"
#include "gui/GuiResizeAnimation.h"
#include "gui/GuiTranslationAnimation.h"
#include "gui/Panel.h"

namespace {

// Builds a template with two keys, from at time 0 and to at duration. The code and the curve go on
// the first key because a key governs the segment that follows it. The caller passes the raw
// pointer on to addAnimation.
template <class Keyed>
Keyed* keyed(const std::string& name, const Ogre::Vector2& from, const Ogre::Vector2& to, float duration,
             int code = GuiAnimationKeyframe::LINEAR, std::function<float(float)> curve = nullptr)
{
    // False makes the values absolute, so the element is told that they are not offsets.
    auto* made = new Keyed(name, false);
    made->addKey(GuiAnimationKeyframe(0.0f, from, code, std::move(curve)));
    made->addKey(GuiAnimationKeyframe(duration, to, GuiAnimationKeyframe::LINEAR));
    return made;
}

}  // namespace

// A run ends only when its time goes past the duration. With 2 seconds, alpha is 0.5 after 1 and
// 1.0 after 2, still running; at 2.1 it is held at 1.0, the name is reported and the run is
// removed.
TEST_F(AnimationsTest, FadeInShowsItsAlphaAndReportsItsNameOnceWhenPastItsEnd)
{
    animator().addAnimation(new GuiFadeInAnimation("In", 2.0f));
    AnimatedElement element;
    ASSERT_TRUE(animator().startAnimation("In", &element, false, false));
    EXPECT_FLOAT_EQ(element.alpha, 0.0f);
    animator().update(1.0f);
    EXPECT_FLOAT_EQ(element.alpha, 0.5f);
    animator().update(1.0f);
    EXPECT_FLOAT_EQ(element.alpha, 1.0f);
    EXPECT_TRUE(element.finished.empty());  // exactly at its end it still runs
    animator().update(0.1f);
    EXPECT_FLOAT_EQ(element.alpha, 1.0f);
    EXPECT_EQ(element.finished, (std::vector<std::string>{"In"}));
    animator().update(0.1f);
    EXPECT_EQ(element.finished.size(), 1u);
    EXPECT_EQ(animator().runningCount(), 0u);
}

// A second start for the same element and name reuses the run and changes only its direction. From
// 1.5 of 2 seconds alpha stays 0.75, one second back gives 0.25, and another passes 0 and
// finishes, so there is one report and not two.
TEST_F(AnimationsTest, StartingARunningOneAgainTurnsItRoundFromWhereItIs)
{
    animator().addAnimation(new GuiFadeInAnimation("In", 2.0f));
    AnimatedElement element;
    animator().startAnimation("In", &element, false, false);
    animator().update(1.5f);
    EXPECT_TRUE(animator().startAnimation("In", &element, true, false));
    EXPECT_EQ(animator().runningCount(), 1u);
    EXPECT_FLOAT_EQ(element.alpha, 0.75f);  // no jump to an end
    animator().update(1.0f);
    EXPECT_FLOAT_EQ(element.alpha, 0.25f);
    animator().update(1.0f);
    EXPECT_FLOAT_EQ(element.alpha, 0.0f);
    EXPECT_EQ(element.finished, (std::vector<std::string>{"In"}));
    EXPECT_FALSE(animator().startAnimation("Unknown", &element, false, false));
}

TEST_F(AnimationsTest, PingPongSwingsBetweenItsEndsUntilStopped)
{
    animator().addAnimation(new GuiFadeInAnimation("In", 1.0f));
    AnimatedElement element;
    animator().startAnimation("In", &element, false, true);
    // Time is folded over a round trip of 2 seconds. 1.5 folds to 0.5 going back, and 1.0 more
    // passes zero and returns to 0.5 going forward. The step of 10.0 is five full round trips and
    // changes nothing, so a single bounce per update would not be enough.
    const struct {
        float dt;
        float alpha;
        bool reverse;
    } steps[] = {{1.5f, 0.5f, true}, {1.0f, 0.5f, false}, {0.25f, 0.75f, false}, {10.0f, 0.75f, false},
                 {0.5f, 0.75f, true}};
    for (const auto& step : steps) {
        animator().update(step.dt);
        EXPECT_NEAR(element.alpha, step.alpha, 1e-4f) << step.dt;
        // An assertion, because the next line uses the pointer.
        ASSERT_NE(animator().findRunning("In", &element), nullptr);
        EXPECT_EQ(animator().findRunning("In", &element)->reverse, step.reverse) << step.dt;
    }
    EXPECT_TRUE(element.finished.empty());
    EXPECT_TRUE(animator().stopAnimation("In", &element));
    // The run is already gone, so a second stop finds nothing and says so.
    EXPECT_FALSE(animator().stopAnimation("In", &element));
    animator().update(0.1f);
    EXPECT_NEAR(element.alpha, 0.75f, 1e-4f);  // nothing applied after the stop
    EXPECT_TRUE(element.finished.empty());
}

// A reverse run applies the last key at once and counts down: 0.5 gives the midpoint (50, 25). A
// further 0.6 passes zero, where the position is held at the first key and the run is reported.
TEST_F(AnimationsTest, AReverseMoveStartsAtItsEndAndRunsBack)
{
    animator().addAnimation(keyed<GuiTranslationAnimation>("Move", {0, 0}, {100, 50}, 1.0f));
    AnimatedElement element;
    animator().startAnimation("Move", &element, true, false);
    EXPECT_EQ(element.position, Ogre::Vector2(100, 50));
    EXPECT_FALSE(element.positionIsOffset);
    animator().update(0.5f);
    EXPECT_EQ(element.position, Ogre::Vector2(50, 25));
    animator().update(0.6f);
    EXPECT_EQ(element.position, Ogre::Vector2(0, 0));
    EXPECT_EQ(element.finished, (std::vector<std::string>{"Move"}));
}

TEST_F(AnimationsTest, InterpolationCodesAtAQuarterOfTheSegment)
{
    const float smooth = 100.0f * GuiAnimationKeyframe::smoothstep(0.25f);
    // Expected x for u = 0.25 over 100 units. A move gives 0 for code 1, 25 for 2, 100 * 0.25 *
    // 0.25 = 6.25 for 3, 100 * sqrt(0.25) = 50 for 4, and falls back to linear for 7 and 0. A
    // resize shares only codes 1 and 2 and is smooth for the rest.
    const struct {
        int code;
        float moved;
        float resized;
    } cases[] = {{1, 0.0f, 0.0f},     {2, 25.0f, 25.0f},      {3, 6.25f, smooth}, {4, 50.0f, smooth},
                 {5, 75.0f, smooth},  {6, smooth, smooth},    {7, 25.0f, smooth}, {0, 25.0f, smooth}};
    // Deliberately runs downwards, so code 5 gives 75 for a move, which no other code yields. A
    // resize ignores the curve.
    const auto curve = [](float u) { return 1.0f - u; };
    for (const auto& c : cases) {
        const std::string move = "Move" + std::to_string(c.code), grow = "Grow" + std::to_string(c.code);
        animator().addAnimation(keyed<GuiTranslationAnimation>(move, {0, 10}, {100, 10}, 1.0f, c.code, curve));
        animator().addAnimation(keyed<GuiResizeAnimation>(grow, {0, 10}, {100, 10}, 1.0f, c.code, curve));
        AnimatedElement element;
        animator().startAnimation(move, &element, false, false);
        animator().startAnimation(grow, &element, false, false);
        animator().update(0.25f);
        EXPECT_NEAR(element.position.x, c.moved, 1e-3f) << c.code;
        EXPECT_NEAR(element.size.x, c.resized, 1e-3f) << c.code;
        // Both keys have y = 10, so interpolation must leave it alone whatever the code.
        EXPECT_FLOAT_EQ(element.position.y, 10.0f);
        // Ends both runs while element still exists, as it goes out of scope with this round.
        animator().stopAnimations(&element);
    }
}

TEST_F(AnimationsTest, KeysPickTheirSegmentAndASingleKeyHoldsItsValue)
{
    auto* path = new GuiTranslationAnimation("Path", true);
    path->addKey(GuiAnimationKeyframe(0.0f, {0, 0}, GuiAnimationKeyframe::LINEAR));
    path->addKey(GuiAnimationKeyframe(1.0f, {10, 0}, GuiAnimationKeyframe::HOLD));
    path->addKey(GuiAnimationKeyframe(2.0f, {20, 40}, GuiAnimationKeyframe::LINEAR));
    path->addKey(GuiAnimationKeyframe(4.0f, {0, 0}, GuiAnimationKeyframe::LINEAR));
    // The duration is the time of the last key.
    EXPECT_FLOAT_EQ(path->getDuration(), 4.0f);
    // At 1.9 the holding key still gives (10, 0). At 3.0 the time is halfway between the keys at 2
    // and 4, so (20, 40) and (0, 0) give (10, 20). At 9.0, past the end, the last value stays.
    const struct {
        float time;
        Ogre::Vector2 value;
    } cases[] = {{0.5f, {5, 0}}, {1.0f, {10, 0}}, {1.9f, {10, 0}}, {3.0f, {10, 20}}, {4.0f, {0, 0}}, {9.0f, {0, 0}}};
    for (const auto& c : cases)
        EXPECT_EQ(path->valueAt(c.time), c.value) << c.time;
    animator().addAnimation(path);
    AnimatedElement element;
    animator().startAnimation("Path", &element, false, false);
    EXPECT_TRUE(element.positionIsOffset);

    GuiResizeAnimation single("Single", false);
    // The only key sits at 0.5, so both times below come before it and must still return its
    // value.
    single.addKey(GuiAnimationKeyframe(0.5f, {7, 8}, GuiAnimationKeyframe::SMOOTH));
    EXPECT_EQ(single.valueAt(0.0f), Ogre::Vector2(7, 8));
    EXPECT_EQ(single.valueAt(0.2f), Ogre::Vector2(7, 8));
}

// The fade starts at the given colour and ends at the element's base colour, white here. Halfway
// between red and white, green and blue are 0.5.
TEST_F(AnimationsTest, ColourFadeGoesFromTheDestinationToTheBaseColour)
{
    animator().addAnimation(new GuiColourFadeAnimation("Blink", 1.0f, Ogre::ColourValue(1, 0, 0, 1)));
    AnimatedElement element;
    animator().startAnimation("Blink", &element, false, false);
    EXPECT_EQ(element.colour, Ogre::ColourValue(1, 0, 0, 1));
    animator().update(0.5f);
    EXPECT_EQ(element.colour, Ogre::ColourValue(1, 0.5f, 0.5f, 1));
    animator().update(0.5f);
    EXPECT_EQ(element.colour, Ogre::ColourValue::White);
}

TEST_F(AnimationsTest, ZeroLengthTemplatesApplyTheirEndAndFinishAtTheNextUpdate)
{
    // Two keys at the same time make a segment of length zero, which must not be divided by; the
    // later key supplies the value.
    auto* none = new GuiResizeAnimation("None", true);
    none->addKey(GuiAnimationKeyframe(0.0f, {0, 0}, GuiAnimationKeyframe::LINEAR));
    none->addKey(GuiAnimationKeyframe(0.0f, {10, 20}, GuiAnimationKeyframe::LINEAR));
    animator().addAnimation(none);
    animator().addAnimation(new GuiFadeOutAnimation("Gone", 0.0f));
    AnimatedElement element;
    animator().startAnimation("None", &element, false, false);
    animator().startAnimation("Gone", &element, false, true);  // ping-pong cannot keep it alive
    // Starting does not report the end, even with nothing to play, so a caller never gets its
    // callback from inside startAnimation here.
    EXPECT_TRUE(element.finished.empty());
    animator().update(0.016f);
    EXPECT_EQ(element.size, Ogre::Vector2(10, 20));
    EXPECT_FLOAT_EQ(element.alpha, 0.0f);
    // Reports come in the order in which the runs were started.
    EXPECT_EQ(element.finished, (std::vector<std::string>{"None", "Gone"}));
    EXPECT_EQ(animator().runningCount(), 0u);
}

// A template without keys has no value to apply, so it is turned away when added and cannot be
// found or started afterwards.
TEST_F(AnimationsTest, AKeyframeTemplateWithoutKeysIsRefused)
{
    EXPECT_FALSE(animator().addAnimation(new GuiTranslationAnimation("Empty", false)));
    EXPECT_EQ(animator().findAnimation("Empty"), nullptr);
    AnimatedElement element;
    EXPECT_FALSE(animator().startAnimation("Empty", &element, false, false));
}

// Runs point to their template, so replacing it first brings them to their end: 1.0 going forward,
// 0.0 going back, with a report for both. The run of another template is not touched.
TEST_F(AnimationsTest, ReplacingATemplateFirstEndsItsRuns)
{
    animator().addAnimation(new GuiFadeInAnimation("In", 2.0f));
    AnimatedElement forward, backward, other;
    animator().addAnimation(new GuiFadeOutAnimation("Other", 2.0f));
    animator().startAnimation("In", &forward, false, false);
    animator().startAnimation("In", &backward, true, false);
    animator().startAnimation("Other", &other, false, false);
    animator().update(1.0f);
    ASSERT_TRUE(animator().addAnimation(new GuiFadeInAnimation("In", 4.0f)));
    EXPECT_FLOAT_EQ(forward.alpha, 1.0f);
    EXPECT_FLOAT_EQ(backward.alpha, 0.0f);
    EXPECT_EQ(forward.finished, (std::vector<std::string>{"In"}));
    EXPECT_EQ(backward.finished, (std::vector<std::string>{"In"}));
    EXPECT_EQ(animator().runningCount(), 1u);
    EXPECT_FLOAT_EQ(animator().findAnimation("In")->getDuration(), 4.0f);
    // The new template runs from its start.
    animator().startAnimation("In", &forward, false, false);
    // One second into the new 4-second template gives 0.25, while the other run reaches 2 of 2
    // seconds and alpha 0.
    animator().update(1.0f);
    EXPECT_FLOAT_EQ(forward.alpha, 0.25f);
    EXPECT_FLOAT_EQ(other.alpha, 0.0f);
}

TEST_F(AnimationsTest, ATemplateReplacedByACallbackDuringTheUpdate)
{
    animator().addAnimation(new GuiFadeInAnimation("Short", 0.5f));
    animator().addAnimation(new GuiFadeInAnimation("Long", 2.0f));
    AnimatedElement first, second;
    // The run of Short was started first, so this callback replaces Long during the same update,
    // before the run of second has had its turn.
    first.onFinished = [this](const std::string&) { animator().addAnimation(new GuiFadeInAnimation("Long", 8.0f)); };
    animator().startAnimation("Short", &first, false, false);
    animator().startAnimation("Long", &second, false, false);
    animator().update(1.0f);
    EXPECT_EQ(second.finished, (std::vector<std::string>{"Long"}));
    // A normal step would have left alpha at 1.0 / 2.0 = 0.5.
    EXPECT_FLOAT_EQ(second.alpha, 1.0f);  // ended by the replacement, not stepped with the freed template
    EXPECT_EQ(animator().runningCount(), 0u);
}

// A run started from a callback gets its start value at once but no step in the update under way.
// Stepped by the same 0.6 it would already be at x = 6; the next 0.5 takes it to 5.
TEST_F(AnimationsTest, ACallbackStartingOneRunsItFromTheNextUpdate)
{
    animator().addAnimation(new GuiFadeInAnimation("In", 0.5f));
    animator().addAnimation(new GuiTranslationAnimation("Then", false));  // refused: no keys
    animator().addAnimation(keyed<GuiTranslationAnimation>("Then", {0, 0}, {10, 0}, 1.0f));
    AnimatedElement element;
    element.onFinished = [&](const std::string& name) {
        // The callback also fires when Then ends, and the name check keeps it from starting that
        // one again.
        if (name == "In")
            animator().startAnimation("Then", &element, false, false);
    };
    animator().startAnimation("In", &element, false, false);
    animator().update(0.6f);
    EXPECT_EQ(element.position, Ogre::Vector2(0, 0));  // its start value only
    animator().update(0.5f);
    EXPECT_EQ(element.position, Ogre::Vector2(5, 0));
}

TEST_F(AnimationsTest, ACallbackStoppingALaterRunKeepsItFromBeingApplied)
{
    animator().addAnimation(new GuiFadeInAnimation("In", 0.5f));
    animator().addAnimation(keyed<GuiTranslationAnimation>("Move", {0, 0}, {10, 0}, 1.0f));
    AnimatedElement first, second;
    // second comes later in the same walk, so its run is stopped before it is stepped. Had it been
    // stepped by 0.6, it would stand at x = 6 and not at its start.
    first.onFinished = [&](const std::string&) { animator().stopAnimation("Move", &second); };
    animator().startAnimation("In", &first, false, false);
    animator().startAnimation("Move", &second, false, false);
    animator().update(0.6f);
    EXPECT_EQ(second.position, Ogre::Vector2(0, 0));
    EXPECT_EQ(animator().runningCount(), 0u);
}

// Destroying an element ends its runs, both between updates and from a callback while the animator
// is walking its list.
TEST_F(AnimationsTest, AnElementDeletedMidRunLeavesNoRun)
{
    animator().addAnimation(new GuiFadeInAnimation("In", 0.5f));
    animator().addAnimation(new GuiFadeOutAnimation("Out", 2.0f));
    auto* doomed = new Panel("doomed", "doomed");
    auto* later = new Panel("later", "later");
    AnimatedElement killer;
    killer.onFinished = [&](const std::string&) {
        delete later;
        // Lets the test see that the callback really ran.
        later = nullptr;
    };
    animator().startAnimation("Out", doomed, false, false);
    animator().startAnimation("In", &killer, false, false);
    animator().startAnimation("Out", later, false, false);
    animator().update(0.25f);
    delete doomed;
    EXPECT_EQ(animator().runningCount(), 2u);
    animator().update(0.5f);  // the callback deletes an element whose run comes later in this walk
    EXPECT_EQ(later, nullptr);
    EXPECT_EQ(animator().runningCount(), 0u);
    animator().update(0.5f);
}

// The panel waits for the two animations that started, and Missing is not counted. After 0.6 only
// Quick has ended; at 1.1 Slow has too, and the panel hides.
TEST_F(AnimationsTest, AContainerHidesAfterItsSecondHideAnimation)
{
    animator().addAnimation(new GuiFadeOutAnimation("Quick", 0.5f));
    animator().addAnimation(new GuiFadeOutAnimation("Slow", 1.0f));
    Panel panel("p", "p");
    panel.onHideAnimations = {"Quick", "Slow", "Missing"};
    panel.hide();
    EXPECT_TRUE(panel.isVisible());
    animator().update(0.6f);
    EXPECT_TRUE(panel.isVisible());
    animator().update(0.5f);
    EXPECT_FALSE(panel.isVisible());
}

// The result is a kind number and a relative flag: "moverel" and "resizerel" share the numbers of
// "move" and "resize" and set the flag. Anything not matched exactly gives 0, including a capital
// letter or a trailing space.
TEST_F(AnimationsTest, KindTextsAreExactAndCaseSensitive)
{
    const struct {
        const char* text;
        int kind;
        bool relative;
    } cases[] = {{"moverel", 1, true}, {"resizerel", 4, true}, {"move", 1, false},   {"orbit", 2, false},
                 {"spiral", 3, false}, {"resize", 4, false},   {"rotate", 5, false}, {"fadein", 6, false},
                 {"fadeout", 7, false}, {"colorfade", 8, false}, {"pulse", 9, false}, {"Move", 0, false},
                 {"fadein ", 0, false}, {"", 0, false}};
    for (const auto& c : cases)
        EXPECT_EQ(GuiAnimator::parseAnimationKind(c.text), std::make_pair(c.kind, c.relative)) << c.text;
}
