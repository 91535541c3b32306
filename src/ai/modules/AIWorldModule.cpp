/*
 * Gives the world modules their common base: links to the fact store and the match, empty defaults
 * for the hooks, and readers that turn settings text into numbers. The faction is looked up by id
 * on each call instead of being cached, so no module holds a stale pointer through this class.
 */
#include "ai/modules/AIWorldModule.h"

#include <cmath>
#include <cstdio>

#include <tinyxml.h>

#include "gamedata/GameData.h"

AIWorldModule::AIWorldModule(int index, AIFactStore* facts, int32_t factionId, GameData* gameData)
    : index(index), facts(facts), factionId(factionId), gameData(gameData)
{
}

AIWorldModule::~AIWorldModule() = default;

void AIWorldModule::update(AIAgent*) {}

void AIWorldModule::notify(int32_t, int32_t) {}

void AIWorldModule::planFinished(AIAgent*, int, AIBlackboard&, bool) {}

Faction* AIWorldModule::getFaction() const { return gameData ? gameData->getFaction(factionId) : nullptr; }

namespace {
const char* childText(const TiXmlElement* parent, const char* name)
{
    const TiXmlElement* child = parent ? parent->FirstChildElement(name) : nullptr;
    return child ? child->GetText() : nullptr;
}
} // namespace

// "%i" takes the base from the prefix, so "0x10" reads as 16 and "010" as 8.
int32_t AIWorldModule::readIntSetting(const TiXmlElement* worldValues, const char* name, int32_t fallback)
{
    const char* text = childText(worldValues, name);
    int value = 0;
    return text && std::sscanf(text, "%i", &value) == 1 ? value : fallback;
}

float AIWorldModule::readFloatSetting(const TiXmlElement* worldValues, const char* name, float fallback)
{
    const char* text = childText(worldValues, name);
    float value = 0.0f;
    // "%f" also accepts "nan" and "inf" as a match, hence the extra isfinite test.
    return text && std::sscanf(text, "%f", &value) == 1 && std::isfinite(value) ? value : fallback;
}
