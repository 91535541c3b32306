/*
 * Takes the base goal through its whole life without a planner: small XML texts are parsed and
 * read by readConfig, then a second goal is bound, released and asked for its wishes unconfigured.
 */
#include <gtest/gtest.h>

#include <tinyxml.h>

#include "ai/planner/AIActionContext.h"
#include "ai/planner/AIGoal.h"
#include "ai/planner/AIWorldState.h"

namespace {

TEST(AIGoalTest, TheBaseAnswersItsConfiguredRelevanceCountsReferencesAndWantsNothing)
{
    // With two relevance elements the first counts, so 0.75 wins over 2; a missing or non-numeric
    // one gives 0.
    const struct {
        const char* xml;
        float relevance;
    } cases[] = {
        {"<Explore><relevance>0.75</relevance><relevance>2</relevance></Explore>", 0.75f},
        {"<Explore/>", 0.0f},
        {"<Explore><relevance>high</relevance></Explore>", 0.0f},
    };
    for (const auto& c : cases) {
        TiXmlDocument document;
        document.Parse(c.xml);
        AIGoal goal(2);
        goal.readConfig(document.RootElement());
        EXPECT_FLOAT_EQ(c.relevance, goal.relevance(nullptr)) << c.xml;
    }

    AIGoal goal(2);
    EXPECT_EQ(0.0f, goal.relevance(nullptr)) << "unconfigured";
    AIActionContext context;
    EXPECT_TRUE(goal.bind(context));
    EXPECT_TRUE(goal.bind(context));
    goal.release(context, true);
    // Two binds less one release leave one reference.
    EXPECT_EQ(1, goal.getReferences());
    AIWorldState state;
    goal.desiredState(context, state);
    EXPECT_EQ(0u, state.mask);
    EXPECT_EQ(2, goal.getIndex());
}

} // namespace
