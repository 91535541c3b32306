/*
 * Adds the set of built layout ids to the base statistics in both stored forms, network stream and
 * savegame XML. The base form comes first and the ids follow, so writing and reading must keep the
 * same order. On the stream an id is a set bit and an int32, and a clear bit ends the block.
 * Stream reading commits only a complete message, while XML reading goes straight into the record.
 */
#include "statistics/LayoutStatistics.h"

#include <cstdlib>
#include <string>

#include <tinyxml.h>

#include "core/Logging.h"
#include "core/XmlExchange.h"
#include "transport/BitStream.h"

LayoutStatistics::LayoutStatistics(int32_t factionID, const std::wstring& factionName, int32_t racetype)
    : FactionStatistics(factionID, factionName, racetype)
{
}

void LayoutStatistics::writeStream(BitStream& stream) const
{
    FactionStatistics::writeStream(stream);
    for (int32_t layout : constructedLayouts) {
        stream.writeBit(true);
        stream.writeInt32(layout);
    }
    stream.writeBit(false);
}

bool LayoutStatistics::readStream(BitStream& stream)
{
    const size_t start = stream.getReadOffset();
    // The base readStream would commit the base fields before the layout block had proved
    // complete, so readFields fills a copy instead.
    LayoutStatistics scratch(*this);
    bool whole = scratch.readFields(stream);
    // Layout ids are only added: ids already known stay.
    for (size_t read = 0; whole; ++read) {
        bool more = false;
        int32_t layout = 0;
        // After 65536 ids a clear bit still ends the block normally; one more set bit rejects the
        // whole message.
        if (!stream.readBit(more))
            whole = false;
        else if (!more)
            break;
        else if (read >= MAX_STREAM_LAYOUTS || !stream.readInt32(layout))
            whole = false;
        else
            scratch.constructedLayouts.insert(layout);
    }
    if (!whole) {
        stream.setReadOffset(start);
        return false;
    }
    *this = scratch;
    return true;
}

void LayoutStatistics::exchange(TiXmlElement* element, bool write)
{
    FactionStatistics::exchange(element, write);
    if (!element)
        return;
    if (write) {
        TiXmlElement* layouts = xmlExchangeChild(element, "constructedLayouts", true);
        for (int32_t layout : constructedLayouts) {
            TiXmlElement child("layout");
            child.InsertEndChild(TiXmlText(std::to_string(layout)));
            layouts->InsertEndChild(child);
        }
        return;
    }
    // Savegames of earlier builds kept the largest command-point capacity under this key.
    if (!element->FirstChildElement("maxOfficers") && element->FirstChildElement("maxCommandPoints")) {
        // The base exchange has already stored 0 for the missing maxOfficers, so this fallback
        // must run after it.
        int officers = 0;
        xmlExchangeInt(element, "maxCommandPoints", officers, false, 0);
        maxOfficers = officers;
    }
    TiXmlElement* layouts = element->FirstChildElement("constructedLayouts");
    for (TiXmlElement* child = layouts ? layouts->FirstChildElement("layout") : nullptr; child;
         child = child->NextSiblingElement("layout")) {
        // GetText gives null for an element without text, which atoi must not receive.
        const int32_t layout = std::atoi(child->GetText() ? child->GetText() : "0");
        // Layout ids are never negative; such an entry was written by hand.
        if (layout < 0) {
            writeLog("LayoutStatistics:: negative layout id " + std::to_string(layout) + " skipped", "log.txt");
            continue;
        }
        constructedLayouts.insert(layout);
    }
}
