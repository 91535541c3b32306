/*
 * Converts slot status numbers to names and back, the number being the index into one name array,
 * and exchanges the name as XML.
 */
#include "gamedata/SlotStatus.h"

#include "core/XmlExchange.h"

namespace {
const char* const SLOT_STATUS_NAMES[] = {"closed", "open", "occupied"};
const int32_t SLOT_STATUS_COUNT = 3;
}  // namespace

std::string slotStatusToString(int32_t status)
{
    return (status >= 0 && status < SLOT_STATUS_COUNT) ? SLOT_STATUS_NAMES[status] : "unknown";
}

int32_t parseSlotStatus(const std::string& name)
{
    for (int32_t status = 0; status < SLOT_STATUS_COUNT; ++status) {
        if (name == SLOT_STATUS_NAMES[status])
            return status;
    }
    // The short form "close" is accepted on reading too.
    return name == "close" ? 0 : -1;
}

void exchangeSlotStatus(TiXmlNode* element, int32_t& status, bool write)
{
    // Neither "unknown" nor an empty text names a status, so both parse to -1.
    std::string text = write ? slotStatusToString(status) : "unknown";
    xmlExchangeString(element, "slotStatus", text, write, "");
    if (!write)
        status = parseSlotStatus(text);
}
