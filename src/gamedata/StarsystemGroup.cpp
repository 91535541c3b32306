/*
 * Keeps a list of star-system ids with a centre point and carries both through XML and a bit
 * stream. Callers hand in systems, but only the ids are stored, so updateCenter needs a table to
 * find their positions. Adding or removing a member leaves the centre as it was until updateCenter
 * is called. Both ways of reading append, so a group that already has members keeps them.
 */
#include "gamedata/StarsystemGroup.h"

#include <algorithm>

#include <tinyxml.h>

#include "core/Logging.h"
#include "core/XmlExchange.h"
#include "gamedata/Starsystem.h"
#include "gamedata/XmlTextChild.h"
#include "transport/BitStream.h"

void StarsystemGroup::addStarsystem(const Starsystem* system)
{
    if (system)
        starsystems.push_back(system->id);
}

bool StarsystemGroup::containsStarsystem(const Starsystem* system) const
{
    return system && containsStarsystem(system->id);
}

bool StarsystemGroup::containsStarsystem(int32_t starsystemID) const
{
    return std::find(starsystems.begin(), starsystems.end(), starsystemID) != starsystems.end();
}

void StarsystemGroup::removeStarsystem(const Starsystem* system)
{
    if (!system)
        return;
    auto it = std::find(starsystems.begin(), starsystems.end(), system->id);
    // Only one entry goes: after removing 7 from 7, 9, 7 the group still contains 7.
    if (it != starsystems.end())
        starsystems.erase(it);
}

void StarsystemGroup::updateCenter(const std::map<int32_t, Starsystem*>& table)
{
    Ogre::Vector3 sum = Ogre::Vector3::ZERO;
    int found = 0;
    for (int32_t id : starsystems) {
        auto it = table.find(id);
        if (it == table.end() || !it->second)
            continue;
        sum += it->second->position;
        ++found;
    }
    // The divisor is the number of systems found, not the list size: x positions 10 and 20 plus
    // one unknown id give 15.
    if (found > 0)
        center = sum / static_cast<float>(found);
}

void StarsystemGroup::exchange(TiXmlElement* element, bool write)
{
    if (!element)
        return;
    xmlExchangeWideString(element, "name", name, write, L"");
    if (write) {
        for (int32_t id : starsystems)
            appendIntTextChild(element, "starsystem", id);
    } else {
        for (const TiXmlElement* child = element->FirstChildElement("starsystem"); child;
             child = child->NextSiblingElement("starsystem"))
            starsystems.push_back(getXmlElementInt(child));
    }
    xmlExchangeVector3Child(element, "center", center, write, Ogre::Vector3::ZERO, false);
}

void StarsystemGroup::writeToBitStream(BitStream& stream) const
{
    stream.writeCompressedWideString(name);
    stream.writeFloat(center.x);
    stream.writeFloat(center.y);
    stream.writeFloat(center.z);
    stream.writeInt32(static_cast<int32_t>(starsystems.size()));
    for (int32_t id : starsystems)
        stream.writeInt32(id);
}

bool StarsystemGroup::readFromBitStream(BitStream& stream)
{
    int32_t count = 0;
    // The chain stops at the first failed read, and an excessive count is refused before any
    // member is read.
    bool ok = stream.readCompressedWideString(name) && stream.readFloat(center.x) && stream.readFloat(center.y) &&
              stream.readFloat(center.z) && stream.readCount(count, MAX_STREAM_MEMBERS, 32);
    for (int32_t i = 0; ok && i < count; ++i) {
        int32_t id = 0;
        // Reading into a local first means a failed read appends no id.
        ok = stream.readInt32(id);
        if (ok)
            starsystems.push_back(id);
    }
    if (!ok)
        writeLog("StarsystemGroup: stream ended or member count refused", "log.txt");
    return ok;
}
