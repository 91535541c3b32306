/*
 * Maps player types to names and back for the XML exchange, using one name table for both
 * directions.
 */
#include "gamedata/PlayerType.h"

#include "core/XmlExchange.h"

namespace {
// The position is the type number, so a reordering changes what stored numbers mean; the count
// below must match.
const char* const PLAYER_TYPE_NAMES[] = {"player", "ai_hard", "ai_medium", "ai_easy"};
const int32_t PLAYER_TYPE_COUNT = 4;
}  // namespace

std::string playerTypeToString(int32_t type)
{
    return (type >= 0 && type < PLAYER_TYPE_COUNT) ? PLAYER_TYPE_NAMES[type] : "unknown";
}

int32_t parsePlayerType(const std::string& name)
{
    for (int32_t type = 0; type < PLAYER_TYPE_COUNT; ++type) {
        if (name == PLAYER_TYPE_NAMES[type])
            return type;
    }
    // Older files name the computer player "cpu".
    return name == "cpu" ? 2 : -1;
}

void exchangePlayerType(TiXmlNode* element, int32_t& type, bool write)
{
    // When reading, the text starts as a name no type has, so text left unchanged parses to -1.
    std::string text = write ? playerTypeToString(type) : "unknown";
    xmlExchangeString(element, "playerType", text, write, "");
    if (!write)
        type = parsePlayerType(text);
}
