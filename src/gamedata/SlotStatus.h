#pragma once
// Whether players may take a faction slot: 0 "closed", 1 "open", 2 "occupied", with the XML exchange
// ("slotStatus"). Used by faction definitions and the lobby. Stateless.
#include <cstdint>
#include <string>

class TiXmlNode;

// "unknown" for any other value.
std::string slotStatusToString(int32_t status);
// Exact match; "close" also reads as 0 (closed); -1 for any other text.
int32_t parseSlotStatus(const std::string& name);
// The child element "slotStatus": written by name, read back through parseSlotStatus.
void exchangeSlotStatus(TiXmlNode* element, int32_t& status, bool write);
