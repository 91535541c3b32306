/*
 * Keeps amounts in a map from resource type to float and converts it to and from XML, network
 * streams and binary files. Stock checks compare one set with another entry by entry. The forms
 * treat old contents differently: the network read replaces the table, while the named XML read
 * and the binary read assign over what is there. The XML forms depend on the type names, the other
 * two on the type numbers.
 */
#include "gamedata/ResourceSet.h"

#include <cstring>
#include <string>

#include <tinyxml.h>

#include "core/BinaryFile.h"
#include "core/Logging.h"
#include "core/Utilities.h"
#include "core/XmlExchange.h"
#include "transport/BitStream.h"

namespace {

// Must match what writeToBitStream emits for each entry, 32 + 32 bits; readCount receives it along
// with the entry limit.
const size_t ENTRY_BITS = 64; // int32 type + float32 amount

float readAmount(const TiXmlElement* element)
{
    const std::string text = getElementText(element);
    return text.empty() ? 0.0f : parseFloat(text);
}

} // namespace

float ResourceSet::get(ResourceType type) const
{
    auto it = amounts.find(type);
    return it == amounts.end() ? 0.0f : it->second;
}

void ResourceSet::add(ResourceType type, float amount)
{
    // operator[] starts a missing type at 0, so the first add stores the amount itself.
    amounts[type] += amount;
}

void ResourceSet::set(ResourceType type, float amount)
{
    amounts[type] = amount;
}

bool ResourceSet::hasAmount(ResourceType type, float amount) const
{
    if (type >= 5)
        return true;
    // A stock that lacks the type fails even for an amount of 0.
    auto it = amounts.find(type);
    return it != amounts.end() && amount <= it->second;
}

bool ResourceSet::covers(const ResourceSet& costs) const
{
    // Costs of 50 ore (0) and 200 production points (6) are covered by a stock of 60 ore alone,
    // because type 6 passes without a look at the stock; 40 ore would fail.
    for (const auto& entry : costs.amounts) {
        if (!hasAmount(entry.first, entry.second))
            return false;
    }
    return true;
}

void ResourceSet::exchange(TiXmlElement* element, ResourceSet& set, bool writing)
{
    if (!element)
        return;
    if (writing) {
        for (auto& entry : set.amounts) {
            float amount = entry.second;
            xmlExchangeFloat(element, resourceTypeToString(entry.first), amount, true, 0.0f);
        }
        return;
    }
    for (TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
        const ResourceType type = resourceTypeFromString(child->ValueStr());
        // Other fields in the element, such as "planetID", give -1 and are skipped. Two spellings
        // of one type, such as "ore" and "metal", share an entry, and the later child wins.
        if (type >= 0)
            set.amounts[type] = readAmount(child);
    }
}

void ResourceSet::exchangeAllTypes(TiXmlElement* element, ResourceSet& set, bool writing)
{
    for (ResourceType type = 0; type <= 11; ++type) {
        // Type 5 has no name of its own and would go out as "unknown".
        if (type == 5)
            continue;
        float amount = set.get(type);
        xmlExchangeFloat(element, resourceTypeToString(type), amount, writing, 0.0f);
        // Runs when writing too, which gives absent types an entry of 0.
        set.amounts[type] = amount;
    }
}

void ResourceSet::writeToBitStream(BitStream& stream) const
{
    stream.writeInt32(static_cast<int32_t>(amounts.size()));
    for (const auto& entry : amounts) {
        stream.writeInt32(entry.first);
        stream.writeFloat(entry.second);
    }
}

bool ResourceSet::readFromBitStream(BitStream& stream)
{
    amounts.clear();
    int32_t count = 0;
    if (!stream.readCount(count, MAX_ENTRIES, ENTRY_BITS)) {
        logNetworkRefusal("ResourceSet: refused a resource count in a stream");
        return false;
    }
    // Entries gather in a local table and are swapped in at the end, so a stream that breaks off
    // leaves the set empty, not half filled. A repeated type keeps its last amount.
    Table read;
    for (int32_t i = 0; i < count; ++i) {
        int32_t type = 0;
        float amount = 0.0f;
        if (!stream.readInt32(type) || !stream.readFloat(amount)) {
            logNetwork("ResourceSet: stream ended inside a resource entry");
            return false;
        }
        read[type] = amount;
    }
    amounts.swap(read);
    return true;
}

bool ResourceSet::writeBinary(std::FILE* file) const
{
    bool ok = writeUInt32LE(file, static_cast<uint32_t>(amounts.size()));
    for (const auto& entry : amounts) {
        // Once a write fails, ok stays false and the remaining writes are skipped.
        ok = ok && writeUInt32LE(file, static_cast<uint32_t>(entry.first));
        ok = ok && writeFloatLE(file, entry.second);
    }
    return ok;
}

bool ResourceSet::readBinary(std::FILE* file)
{
    uint32_t count = 0;
    if (!readUInt32LE(file, count) || count > static_cast<uint32_t>(MAX_ENTRIES)) {
        writeLog("ResourceSet: refused the resource count of a binary cache", "log.txt");
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t type = 0;
        float amount = 0.0f;
        if (!readUInt32LE(file, type) || !readFloatLE(file, amount)) {
            writeLog("ResourceSet: binary cache ended inside a resource entry", "log.txt");
            return false;
        }
        // Pairs go straight into the table, so those read before a short end remain in it.
        amounts[static_cast<int32_t>(type)] = amount;
    }
    return true;
}
