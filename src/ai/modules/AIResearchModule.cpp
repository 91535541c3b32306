/*
 * Keeps a faction researching: when update finds nothing in progress, chooseResearch takes a
 * researchable technology whose id matches the race's priority ids, or else the first candidate,
 * and sends a request for it through the agent's owner. The faction's current research is only
 * read here, not set. The constructor parses the weights and one randomly drawn focus. Both are
 * used later only on the fallback path, where the weight bounds a random draw and the focus ends
 * up in a log line.
 */
#include "ai/modules/AIResearchModule.h"

#include <algorithm>
#include <cctype>

#include <tinyxml.h>

#include "ai/AIAgent.h"
#include "core/Logging.h"
#include "core/MessageDispatcher.h"
#include "core/RaceTypes.h"
#include "core/Utilities.h"
#include "gamedata/Faction.h"
#include "gamedata/Technology.h"
#include "gamedata/TechnologyMessage.h"
#include "network/SessionPlayer.h"

const char* const AIResearchModule::PRIORITY_SUFFIXES[PRIORITY_COUNT] = {
    "/ShipConstructions/Tier1",
    "/ShipConstructions/FrigateSystems1",
    "/Special/Tier1",
    "/Special/Colonization1",
    "/ShipConstructions/LightCivilModuleStructureB1",
    "/ShipConstructions/RaiderSystems1",
    "/ShipConstructions/ImprovedCivilSystems1"};

namespace {
const int32_t SELECT_RESEARCH = 0;
} // namespace

AIResearchModule::AIResearchModule(const TiXmlElement* worldValues, AIFactStore* facts, int32_t factionId,
                                   GameData* gameData)
    : AIWorldModule(RESEARCH, facts, factionId, gameData)
{
    // Without worldValues or a "research" child both lists stay empty and no focus is drawn, so
    // the random sequence is not advanced.
    const TiXmlElement* research = worldValues ? worldValues->FirstChildElement("research") : nullptr;
    if (!research)
        return;
    readWeights(research);
    drawFocus(research);
}

void AIResearchModule::readWeights(const TiXmlElement* research)
{
    const TiXmlElement* list = research->FirstChildElement("weights");
    if (!list)
        return;
    for (const TiXmlElement* entry = list->FirstChildElement(); entry; entry = entry->NextSiblingElement()) {
        const char* text = entry->GetText();
        // Entries keep their document order and duplicates stay, which matters because
        // weighFallback stops at the first name that fits.
        if (text)
            weights.emplace_back(entry->ValueStr(), stringToFloat(text));
    }
}

void AIResearchModule::drawFocus(const TiXmlElement* research)
{
    const TiXmlElement* list = research->FirstChildElement("focus");
    if (!list)
        return;
    int count = 0;
    for (const TiXmlElement* entry = list->FirstChildElement(); entry; entry = entry->NextSiblingElement())
        ++count;
    if (count == 0)
        return;
    // The two ends come half as often as each child between them.
    const int chosen = count == 1 ? 0 : randomInt(0, count - 1);
    const TiXmlElement* entry = list->FirstChildElement();
    for (int i = 0; i < chosen && entry; ++i)
        entry = entry->NextSiblingElement();
    const char* text = entry ? entry->GetText() : nullptr;
    if (!text)
        return;
    std::string rest = text;
    size_t comma = 0;
    // Pieces are not trimmed: "a, b" gives "a" and " b". The text after the last comma is pushed
    // below the loop, so a text without commas is one entry, and a trailing comma adds an empty
    // entry, which matches any technology id in weighFallback.
    while ((comma = rest.find(',')) != std::string::npos) {
        focus.push_back(rest.substr(0, comma));
        rest.erase(0, comma + 1);
    }
    focus.push_back(rest);
}

void AIResearchModule::update(AIAgent* agent)
{
    const Faction* faction = getFaction();
    // Until actualResearch is set, each call chooses and asks again.
    if (faction && !faction->actualResearch)
        chooseResearch(agent);
}

Technology* AIResearchModule::chooseResearch(AIAgent* agent)
{
    const Faction* faction = getFaction();
    if (!faction)
        return nullptr;
    std::vector<Technology*> candidates;
    faction->getResearchableTechnologies(candidates);
    if (candidates.empty())
        return nullptr;

    // Priority ids are built from the race name with a capital first letter. The cast to unsigned
    // char is needed because toupper is undefined for negative char values.
    std::string race = raceTypeToString(faction->race);
    if (!race.empty())
        race[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(race[0])));
    Technology* chosen = nullptr;
    // Candidates form the outer loop, so the first candidate that matches any suffix wins: their
    // order decides, not a suffix's place in the table.
    for (Technology* candidate : candidates) {
        for (const char* suffix : PRIORITY_SUFFIXES)
            if (candidate && candidate->id == race + suffix) {
                chosen = candidate;
                break;
            }
        if (chosen)
            break;
    }
    if (!chosen) {
        chosen = candidates.front();
        if (!chosen)
            return nullptr;
        weighFallback(*chosen);
    }
    sendRequest(agent, *chosen);
    return chosen;
}

void AIResearchModule::weighFallback(const Technology& technology) const
{
    float weight = 1.0f;
    // The first name found anywhere in the id sets the weight, so a specific name has to stand
    // before a general one. With "Ship" at 2.0 listed before "ShipConstructions" at 0.5, an id
    // containing "ShipConstructions" gets 2.0.
    for (const auto& entry : weights)
        if (technology.id.find(entry.first) != std::string::npos) {
            weight = entry.second;
            break;
        }
    // min and max keep the bounds in order for either sign: a weight of -2 draws from -2..0, a
    // weight of 3 from 0..3. A weight of 0 makes no draw, so the sequence then stays where it was.
    if (weight != 0.0f)
        randomFloat(std::min(0.0f, weight), std::max(0.0f, weight));
    // The draw and the focus decide nothing yet: the first candidate is taken whatever they say.
    std::string matched;
    for (const std::string& entry : focus)
        if (technology.id.find(entry) != std::string::npos) {
            matched = entry;
            break;
        }
    logAI("AIResearchModule: '" + technology.id + "' taken as the first candidate (weight " + std::to_string(weight) +
          (matched.empty() ? std::string(", no focus)") : ", focus '" + matched + "')"));
}

void AIResearchModule::sendRequest(AIAgent* agent, const Technology& technology)
{
    // The owner supplies both the client id and the source the message is dispatched on, so
    // without one the request cannot be addressed.
    SessionPlayer* owner = agent ? agent->getOwner() : nullptr;
    if (!owner)
        return;
    TechnologyMessage request(TechnologyMessage::FROM_NETWORK, technology.numberId);
    request.firstId = owner->mClientId;
    dispatchGameMessage(request, owner->technologySource, SELECT_RESEARCH);
}
