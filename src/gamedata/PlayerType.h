#pragma once
// Who plays a faction slot: 0 "player", 1 "ai_hard", 2 "ai_medium", 3 "ai_easy", with the XML exchange
// ("playerType"). Used by faction definitions and the lobby. Stateless.
#include <cstdint>
#include <string>

class TiXmlNode;

// "unknown" for any other value.
std::string playerTypeToString(int32_t type);
// Exact match; "cpu" also reads as 2 (ai_medium); -1 for any other text.
int32_t parsePlayerType(const std::string& name);
// The child element "playerType": written by name, read back through parsePlayerType.
void exchangePlayerType(TiXmlNode* element, int32_t& type, bool write);
