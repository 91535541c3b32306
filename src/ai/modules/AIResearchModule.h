#pragma once
// The agent's research decisions (world module 2): whenever its faction researches nothing, it picks the
// next technology and asks for it with the technology message a player's client sends. The weights and the
// focus read from the agent definition are kept; the pick itself goes by a fixed priority list. Owned by
// the agent.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ai/modules/AIWorldModule.h"

class Technology;

class AIResearchModule : public AIWorldModule {
public:
    static constexpr int PRIORITY_COUNT = 7;
    // Appended to the faction's race name with its first letter in upper case ("Humans/Special/Tier1").
    static const char* const PRIORITY_SUFFIXES[PRIORITY_COUNT];

    // Reads "research": its "weights" children with a text (name, leading number) and one "focus" child drawn
    // from the shared random generator, split at its commas. worldValues may be null.
    AIResearchModule(const TiXmlElement* worldValues, AIFactStore* facts, int32_t factionId, GameData* gameData);

    // chooseResearch when the faction researches nothing.
    void update(AIAgent* agent) override;
    // The technology asked for, null when the faction can research nothing. The request goes out on the
    // owner's technology source (channel 0, its client id first, origin 5); without an owner nothing is sent.
    Technology* chooseResearch(AIAgent* agent);

    const std::vector<std::pair<std::string, float>>& getWeights() const { return weights; }
    const std::vector<std::string>& getFocus() const { return focus; }

private:
    void readWeights(const TiXmlElement* research);
    void drawFocus(const TiXmlElement* research);
    // The fall-back's weight: its one draw advances the shared random sequence.
    void weighFallback(const Technology& technology) const;
    static void sendRequest(AIAgent* agent, const Technology& technology);

    std::vector<std::pair<std::string, float>> weights;
    std::vector<std::string> focus;
};
