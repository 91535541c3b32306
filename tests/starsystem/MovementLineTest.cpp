// Movement lines: which chain each new segment takes as segments are laid, cleared and laid again, the
// element values, the chain left with one element, refused indices, names taken twice and destruction.
#include "SceneBlocksWorld.h"

#include <map>
#include <random>

#include <OgreBillboardChain.h>
#include <OgreSceneNode.h>

#include "starsystem/MovementLine.h"

namespace {

// Lays, moves and clears segments on a MovementLine and reads the outcome back from its Ogre
// billboard chain, where a laid segment is one chain of two elements. The fixture builds lines
// under one parent node and finds elements by position, so that the checks do not lean on the
// engine's element order. The number setPoints() returns is the handle that moveSegment() and
// clearSegment() take afterwards. Refused calls are checked twice: by the log lines they leave and
// by chains that stay as they were.
const Ogre::ColourValue laneBlue(0.2f, 0.4f, 1.0f, 0.8f);

class MovementLineTest : public SceneBlocksWorld {
protected:
    // The line starts with the sum of both counts as empty chains: first 3 and second 2 give five
    // chains.
    std::unique_ptr<MovementLine> line(const std::string& name, uint32_t first, uint32_t second)
    {
        return std::make_unique<MovementLine>(parent, scene, "GalaxyLane", first, 1.5f, name, second, laneBlue);
    }
    // The chain's end points in either order (the engine's element order is its own).
    static bool holds(const MovementLine& made, uint32_t chain, const Ogre::Vector3& a, const Ogre::Vector3& b)
    {
        Ogre::BillboardChain* c = made.getChain();
        // Exactly two elements are required, so a stale point left in the chain fails the check
        // just as a missing one does.
        if (c->getNumChainElements(chain) != 2)
            return false;
        // Compared without tolerance, since the points must come back exactly as they were passed
        // in.
        const Ogre::Vector3 p0 = c->getChainElement(chain, 0).position;
        const Ogre::Vector3 p1 = c->getChainElement(chain, 1).position;
        return (p0 == a && p1 == b) || (p0 == b && p1 == a);
    }
    // The element at the position, for its width, colour and texture coordinate.
    static Ogre::BillboardChain::Element at(const MovementLine& made, uint32_t chain, const Ogre::Vector3& position)
    {
        for (size_t e = 0; e < made.getChain()->getNumChainElements(chain); ++e)
            if (made.getChain()->getChainElement(chain, e).position == position)
                return made.getChain()->getChainElement(chain, e);
        // ADD_FAILURE marks the test as failed but does not leave the function, so a value still
        // has to be returned.
        ADD_FAILURE() << "no element at " << position;
        return {};
    }
    static Ogre::Vector3 p(float i) { return Ogre::Vector3(i, 0, 0); }
    static Ogre::Vector3 q(float i) { return Ogre::Vector3(i, 10, 0); }

    // Member initialisers run after the base class is constructed, so the scene already exists
    // here. The node's child count later shows whether a line has left its own node behind.
    Ogre::SceneNode* parent = scene->getRootSceneNode()->createChildSceneNode("GalaxyMap");
};

TEST_F(MovementLineTest, IsOneChainOfTwoElementChainsOnAChildNodeOfItsName)
{
    auto made = line("lanes/known", 3, 2);
    ASSERT_TRUE(made->isValid());
    Ogre::BillboardChain* chain = made->getChain();
    EXPECT_EQ(chain->getName(), "lanes/known");
    EXPECT_EQ(chain->getMaxChainElements(), 2u);
    EXPECT_EQ(chain->getNumberOfChains(), 5u);
    // With no flag bit set the line matches no query mask, so scene queries pass over it.
    EXPECT_EQ(chain->getQueryFlags(), 0u);
    EXPECT_EQ(chain->getMaterialName(), "GalaxyLane");
    EXPECT_TRUE(chain->getUseTextureCoords());
    EXPECT_TRUE(chain->getUseVertexColours());
    EXPECT_EQ(made->getNode()->getName(), "lanes/known");
    EXPECT_EQ(made->getNode()->getParent(), parent);
    EXPECT_EQ(chain->getParentSceneNode(), made->getNode());
    for (uint32_t i = 0; i < 5; ++i)
        EXPECT_EQ(chain->getNumChainElements(i), 0u);
}

TEST_F(MovementLineTest, SegmentsTakeTheLowestFreeChainOrAppendOneAndEarlierOnesStay)
{
    auto made = line("routes", 1, 0);
    // Each step: lay (index: the segment's number) or clear (index: a chain); the chain expected back.
    const struct {
        bool lay;
        int index;
        uint32_t chain;
        uint32_t chainsAfter;
    } steps[] = {{true, 0, 0, 1},  {true, 1, 1, 2},  {true, 2, 2, 3},  {true, 3, 3, 4},
                 {false, 1, 0, 4}, {true, 4, 1, 4},  {false, 0, 0, 4}, {false, 3, 0, 4},
                 {true, 5, 0, 4},  {true, 6, 3, 4},  {true, 7, 4, 5}};
    std::map<uint32_t, int> segmentIn; // chain -> segment number
    // Traced: segments 0 to 3 fill chains 0 to 3; clearing chain 1 lets segment 4 take it. After
    // chains 0 and 3 are cleared, segment 5 goes to 0 and segment 6 to 3. All four are then full,
    // so segment 7 appends chain 4 and the count becomes 5. Clearing never lowers the count.
    for (const auto& step : steps) {
        if (step.lay) {
            const uint32_t used = made->setPoints(p(step.index), q(step.index));
            EXPECT_EQ(used, step.chain) << "segment " << step.index;
            segmentIn[used] = step.index;
        } else {
            made->clearSegment(static_cast<uint32_t>(step.index));
            EXPECT_EQ(made->getChain()->getNumChainElements(step.index), 0u);
            segmentIn.erase(static_cast<uint32_t>(step.index));
        }
        EXPECT_EQ(made->getChainCount(), step.chainsAfter);
        // Checked after every step, clears included, so a call that disturbs a neighbouring chain
        // is caught at the step that did it.
        for (const auto& entry : segmentIn)
            EXPECT_TRUE(holds(*made, entry.first, p(entry.second), q(entry.second)))
                << "chain " << entry.first << " lost segment " << entry.second;
    }
}

TEST_F(MovementLineTest, EveryNewSegmentTakesTheLowestFreeChainOverALongMixOfLayingAndClearing)
{
    auto made = line("routes", 3, 2);
    // A fixed seed makes the sequence the same on every run, so a failing step number can be
    // reproduced.
    std::mt19937 random(43);
    for (int step = 0; step < 3000; ++step) {
        const uint32_t chains = made->getChainCount();
        // About one step in three clears, and the chain drawn may already be free. Laying
        // outweighs clearing, so both the reuse of gaps and the appending of chains are exercised.
        if (random() % 3 == 0) {
            made->clearSegment(static_cast<uint32_t>(random() % chains));
            continue;
        }
        // The reference: the first chain, counted from 0, that holds fewer than two elements.
        uint32_t lowest = 0;
        while (lowest < chains && made->getChain()->getNumChainElements(lowest) == 2)
            ++lowest;
        const uint32_t used = made->setPoints(p(static_cast<float>(step)), q(static_cast<float>(step)));
        ASSERT_EQ(used, lowest) << "step " << step;
        // The count grows only when no chain was free: with five full chains the segment gets
        // chain 5 and the count becomes 6.
        ASSERT_EQ(made->getChainCount(), lowest == chains ? chains + 1 : chains);
    }
    // Clearing a chain that is already empty is no error: the whole mix must leave no line in the
    // log.
    EXPECT_EQ(countLogged("MovementLine"), 0u);
}

TEST_F(MovementLineTest, ALineWithoutChainsGrowsOneChainPerSegment)
{
    auto made = line("routes", 0, 0);
    EXPECT_EQ(made->getChainCount(), 0u);
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(made->setPoints(p(static_cast<float>(i)), q(static_cast<float>(i))), i);
        EXPECT_EQ(made->getChainCount(), i + 1);
    }
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_TRUE(holds(*made, i, p(static_cast<float>(i)), q(static_cast<float>(i))));
}

TEST_F(MovementLineTest, TextureCoordinatesGrowWithLengthAndEveryElementHasWidthAndColour)
{
    auto made = line("lanes", 2, 0);
    // The end coordinate is a tenth of the length: (15, 20, 0) is 25 long and gives 2.5, and 100
    // units give 10. The middle case has no length at all.
    const struct {
        Ogre::Vector3 from, to;
        float endCoordinate;
    } cases[] = {{{0, 0, 0}, {15, 20, 0}, 2.5f}, {{3, 3, 3}, {3, 3, 3}, 0.0f}, {{0, 0, 0}, {0, 0, -100}, 10.0f}};
    for (const auto& c : cases) {
        const uint32_t chain = made->setPoints(c.from, c.to);
        const Ogre::BillboardChain::Element start = at(*made, chain, c.from);
        EXPECT_EQ(start.texCoord, 0.0f);
        if (c.from != c.to) {
            const Ogre::BillboardChain::Element end = at(*made, chain, c.to);
            EXPECT_NEAR(end.texCoord, c.endCoordinate, 1e-5f);
        }
        for (size_t e = 0; e < 2; ++e) {
            EXPECT_EQ(made->getChain()->getChainElement(chain, e).width, 1.5f);
            EXPECT_EQ(made->getChain()->getChainElement(chain, e).colour, laneBlue);
        }
        // With both points in one place, a search by position finds just the first of them, so the
        // two elements are read by index here.
        if (c.from == c.to) {
            EXPECT_EQ(made->getChain()->getChainElement(chain, 0).texCoord, 0.0f);
            EXPECT_EQ(made->getChain()->getChainElement(chain, 1).texCoord, 0.0f);
        }
    }
}

TEST_F(MovementLineTest, AChainWithOneElementIsReusedAndEndsWithTheTwoNewPoints)
{
    auto made = line("lanes", 2, 0);
    // Puts a lone element into chain 0 behind the line's back. Such a chain counts as free, and
    // the stray point must be gone after laying, as holds() accepts two elements only.
    made->getChain()->addChainElement(
        0, Ogre::BillboardChain::Element({99, 99, 99}, 1, 0, Ogre::ColourValue::Red, Ogre::Quaternion::IDENTITY));
    EXPECT_EQ(made->setPoints(p(1), q(1)), 0u);
    EXPECT_TRUE(holds(*made, 0, p(1), q(1)));
}

TEST_F(MovementLineTest, MoveSegmentPutsFromFirstAndToSecond)
{
    auto made = line("routes", 1, 0);
    const uint32_t chain = made->setPoints(p(1), q(1));
    // Mind the argument order: the end point comes first and the start point last. The start
    // becomes element 0 with coordinate 0, the end element 1 with 40 / 10 = 4.
    made->moveSegment(Ogre::Vector3(0, 0, 30), chain, Ogre::Vector3(0, 40, 30));
    Ogre::BillboardChain* c = made->getChain();
    EXPECT_EQ(c->getChainElement(chain, 0).position, Ogre::Vector3(0, 40, 30));
    EXPECT_EQ(c->getChainElement(chain, 0).texCoord, 0.0f);
    EXPECT_EQ(c->getChainElement(chain, 1).position, Ogre::Vector3(0, 0, 30));
    EXPECT_NEAR(c->getChainElement(chain, 1).texCoord, 4.0f, 1e-5f);
    EXPECT_EQ(c->getChainElement(chain, 1).width, 1.5f);
    EXPECT_EQ(c->getChainElement(chain, 1).colour, laneBlue);
    EXPECT_EQ(countLogged("MovementLine"), 0u);
}

TEST_F(MovementLineTest, IndicesPastTheChainsOrChainsWithoutASegmentAreRefusedWithALine)
{
    auto made = line("routes", 2, 0);
    made->setPoints(p(1), q(1));
    made->getChain()->addChainElement(
        1, Ogre::BillboardChain::Element({5, 5, 5}, 1, 0, Ogre::ColourValue::Red, Ogre::Quaternion::IDENTITY));
    // Three ways to have no segment: one past the last chain, far past it, and chain 1, which
    // exists but holds a single element.
    made->moveSegment(q(2), 2, p(2));
    made->moveSegment(q(2), 1000000, p(2));
    made->moveSegment(q(2), 1, p(2));
    // Clearing needs only an existing chain, so its refusals carry a different text and are
    // counted apart from those of moving.
    made->clearSegment(2);
    made->clearSegment(0xFFFFFFFFu);
    EXPECT_EQ(countLogged("MovementLine: 'routes' has no segment in chain"), 3u);
    EXPECT_EQ(countLogged("MovementLine: 'routes' has no chain"), 2u);
    EXPECT_EQ(made->getChainCount(), 2u);
    EXPECT_TRUE(holds(*made, 0, p(1), q(1)));
    EXPECT_EQ(made->getChain()->getNumChainElements(1), 1u);
    made->clearSegment(0);
    made->moveSegment(q(3), 0, p(3));
    // The text ends in the chain number, so the three earlier refusals, for chains 2, 1000000 and
    // 1, do not count here.
    EXPECT_EQ(countLogged("MovementLine: 'routes' has no segment in chain 0"), 1u) << "a cleared chain is free";
}

TEST_F(MovementLineTest, ANameTakenInTheSceneGivesALineThatDrawsNothing)
{
    auto first = line("lanes/explored", 1, 0);
    first->setPoints(p(1), q(1));
    auto second = line("lanes/explored", 1, 0);
    EXPECT_FALSE(second->isValid());
    EXPECT_EQ(countLogged("MovementLine: the name 'lanes/explored' is taken"), 1u);
    // The 0 returned here is also a valid chain number, so the result alone does not tell that
    // nothing was laid; isValid() does.
    EXPECT_EQ(second->setPoints(p(2), q(2)), 0u);
    EXPECT_EQ(second->getChainCount(), 0u);
    second->clearSegment(0);
    second->moveSegment(q(2), 0, p(2));
    EXPECT_EQ(parent->numChildren(), 1u);
    // Both lines carry the same name, so the invalid one must not remove the node by that name
    // when it goes: it belongs to the first line.
    second.reset();
    EXPECT_TRUE(first->isValid());
    EXPECT_TRUE(holds(*first, 0, p(1), q(1)));
    EXPECT_TRUE(scene->hasSceneNode("lanes/explored")) << "the first line keeps its node";
}

TEST_F(MovementLineTest, DestructionTakesTheNodeFromTheParent)
{
    auto made = line("routes/highlight", 4, 0);
    made->setPoints(p(1), q(1));
    // The node has to go along with the line, or its name would stay taken and the second line
    // below would be invalid.
    made.reset();
    EXPECT_EQ(parent->numChildren(), 0u);
    EXPECT_FALSE(scene->hasSceneNode("routes/highlight"));
    auto again = line("routes/highlight", 1, 0);
    EXPECT_TRUE(again->isValid()) << "the name is free again";
}

} // namespace
