/*
 * Holds one nebula's size and its link to a shared template. The template pointer and its name
 * change together in setTemplate, which XML loading, network reading and the placing constructor
 * all go through. Both stored forms carry the name and not the pointer, so whoever reads them
 * resolves it in the registry of the running process. Each form starts with the base unit's part,
 * which has to be read before the fields added here.
 */
#include "gamedata/NebularData.h"

#include <iostream>

#include <tinyxml.h>

#include "core/Logging.h"
#include "core/ResourceMananger.h"
#include "core/XmlExchange.h"
#include "gamedata/SpaceUnitIDManager.h"
#include "gamedata/SpaceUnitType.h"
#include "transport/BitStream.h"

namespace {
// The template tables belong to the views, which register them under their own record type.
NebularTemplate* lookUpTemplate(const std::string& name, bool viaRegistryLog)
{
    ResourceMananger* registry = ResourceMananger::getSingleton();
    // This route leaves reporting a miss to the registry; the one below asks the table directly
    // and also copes with a table that does not exist yet.
    if (viaRegistryLog)
        return registry->getResource<NebularTemplate>("NebularTemplates", name);
    ResourceTable<NebularTemplate>* table = registry->getTable<NebularTemplate>("NebularTemplates");
    return table ? table->get(name) : nullptr;
}
} // namespace

NebularData::NebularData() : SpaceUnit(SPACEUNIT_NEBULAR) {}

NebularData::NebularData(int32_t locationID, const Ogre::Vector3& nebulaSize, const std::string& name,
                         const Ogre::Vector3& position)
    : SpaceUnit(SpaceUnitIDManager::nextID(), SPACEUNIT_NEBULAR, -1, locationID, LOCATION_STARSYSTEM, position),
      size(nebulaSize)
{
    setTemplate(name, true);
    std::cout << "NebularData created: " << id << std::endl;
}

NebularData::NebularData(GameData* gameData, TiXmlElement* element) : SpaceUnit(SPACEUNIT_NEBULAR)
{
    // During construction the call binds to this class's exchange, so an override in a further
    // derived class would not run here.
    exchange(gameData, element, false);
}

NebularData::~NebularData() { std::cout << "NebularData deleted: " << id << std::endl; }

std::wstring NebularData::getDisplayName() const { return name.empty() ? L"Nebular" : name; }

void NebularData::setTemplate(const std::string& name, bool registryLogsMiss)
{
    nebularTemplate = name.empty() ? nullptr : lookUpTemplate(name, registryLogsMiss);
    // A failed lookup empties the name too, so a later save or send carries no template name.
    templateName = nebularTemplate ? name : std::string();
}

void NebularData::exchange(GameData* gameData, TiXmlElement* element, bool write)
{
    SpaceUnit::exchange(gameData, element, write);
    // This narrow string hides the unit's own wide name. Loading fills the local, and the member
    // changes only through setTemplate.
    std::string name = templateName;
    xmlExchangeString(element, "templateName", name, write, "");
    if (!write)
        setTemplate(name, true);
    xmlExchangeVector3Child(element, "size", size, write, Ogre::Vector3::ZERO, false);
}

void NebularData::writeToBitStream(BitStream& stream) const
{
    SpaceUnit::writeToBitStream(stream);
    stream.writeCompressedString(templateName);
    stream.writeFloat(size.x);
    stream.writeFloat(size.y);
    stream.writeFloat(size.z);
}

bool NebularData::readFromBitStream(GameData* gameData, BitStream& stream)
{
    if (!SpaceUnit::readFromBitStream(gameData, stream))
        return false;
    std::string name;
    // Size and template are taken over only once all four values have arrived; a short stream
    // leaves both unchanged, although the base part has been read by then.
    Ogre::Vector3 readSize;
    if (!stream.readCompressedString(name) || !stream.readFloat(readSize.x) || !stream.readFloat(readSize.y) ||
        !stream.readFloat(readSize.z)) {
        logNetwork("NebularData: stream ended inside nebula " + std::to_string(id));
        return false;
    }
    size = readSize;
    // False because the miss is logged just below. A missing template, or an empty name, does not
    // fail the read.
    setTemplate(name, false);
    if (!nebularTemplate)
        writeLog("NebularData::read(): template not found:< " + name + ">", "log.txt");
    return true;
}
