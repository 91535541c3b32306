#pragma once
// The module fixture's three-system row with an agent that plays for a participant: its unit orders and
// construction requests are recorded (what would reach the server), and a test may answer a request the
// way the server does, while it is still being sent.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../modules/ModuleWorld.h"
#include "ai/AIAgent.h"
#include "ai/AIUnitOrderSink.h"
#include "ai/modules/AIEconomyModule.h"
#include "ai/modules/AIMapModule.h"
#include "ai/planner/AIActionContext.h"
#include "ai/planner/AIActionTable.h"
#include "ai/planner/AIGoalTable.h"
#include "core/MessageReceiver.h"
#include "gamedata/NetworkCommand.h"
#include "network/SessionPlayer.h"
#include "ships/MoveUnitsMessage.h"

// Every unit order as "kind q<queued> u<ids> t<target> (x,y,z)".
struct RecordedOrders : AIUnitOrderSink {
    void sendUnitOrder(const MoveUnitsMessage& order) override
    {
        orders.push_back(order);
        std::string text = std::to_string(order.commandKind) + " q" + std::to_string(order.queued) + " u";
        for (size_t i = 0; i < order.unitIds.size(); ++i)
            text += (i ? "," : "") + std::to_string(order.unitIds[i]);
        text += " t" + std::to_string(order.targetId);
        const Ogre::Vector3& p = order.targetPosition;
        text += " (" + std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y)) + "," +
                std::to_string(static_cast<int>(p.z)) + ")";
        texts.push_back(text);
    }
    std::vector<MoveUnitsMessage> orders;
    std::vector<std::string> texts;
};

// The construction requests as sent, with their channel; answer (when set) runs while the request is sent.
struct RecordedRequests : MessageReceiver {
    bool handleMessage(GameMessage& message) override
    {
        if (auto* command = dynamic_cast<NetworkCommand*>(&message)) {
            requests.push_back(*command);
            if (answer)
                answer(*command);
        }
        return false;
    }
    std::vector<NetworkCommand> requests;
    std::function<void(const NetworkCommand&)> answer;
};

class AgentWorld : public ModuleWorld {
protected:
    static constexpr int CLIENT = 9;

    AgentWorld()
    {
        owner.mFactionId = OWN;
        owner.mClientId = CLIENT;
        const std::string path = profile.writeFile("agent.xml", "<agent><worldValues/></agent>");
        agent = std::make_unique<AIAgent>(&goals, path, &owner, actions);
        EXPECT_TRUE(agent->setGameData(match.get()));
        agent->setUnitOrderSink(&orders);
        owner.constructionSource.addReceiver(&requests, false);
    }
    ~AgentWorld() override { owner.constructionSource.removeReceiver(&requests); }

    SessionPlayer owner{L"AIClient 1", 3};
    AIActionTable actions;
    AIGoalTable goals;
    std::unique_ptr<AIAgent> agent;
    RecordedOrders orders;
    RecordedRequests requests;
};
