/*
 * Keeps one slot record consistent while it is loaded, saved, sent and relinked. The XML and the
 * stream form both carry the plain fields first and the optional order last, and reading either
 * one replaces the order the slot owned. link is the central change: it takes over an order,
 * stamps the slot's ids into it and derives the finished flag from the queue id. findXenoRuin
 * builds on link, so planetID and id must be right before either is called.
 */
#include "gamedata/PlanetBuildingEvent.h"

#include <tinyxml.h>

#include "core/Logging.h"
#include "core/ResourceMananger.h"
#include "core/XmlExchange.h"
#include "gamedata/ComponentOrderFactory.h"
#include "gamedata/PlanetComponentDefinition.h"
#include "gamedata/PlanetComponentOrder.h"
#include "gamedata/PlanetSlotOwner.h"
#include "gamedata/ProductionOrder.h"
#include "transport/BitStream.h"

namespace {

// The fixed part of the stream form, read whole before the record changes.
struct SlotFields {
    int32_t id = 0;
    int32_t constructionQueueId = 0;
    float industrialBonus = 0.0f;
    float socialBonus = 0.0f;
    float researchBonus = 0.0f;
    bool buildingFinished = false;
    int32_t type = 0;
    int32_t planetID = 0;
};

// The reads must keep the order in which writeToBitStream writes. The && chain stops at the first
// failed read and leaves the later fields at their defaults, which is why the caller drops the
// whole struct on false.
bool readSlotFields(BitStream& stream, SlotFields& fields)
{
    return stream.readInt32(fields.id) && stream.readInt32(fields.constructionQueueId) &&
           stream.readFloat(fields.industrialBonus) && stream.readFloat(fields.socialBonus) &&
           stream.readFloat(fields.researchBonus) && stream.readBit(fields.buildingFinished) &&
           stream.readInt32(fields.type) && stream.readInt32(fields.planetID);
}

} // namespace

PlanetBuildingEvent::PlanetBuildingEvent() = default;

PlanetBuildingEvent::PlanetBuildingEvent(int32_t id, int32_t type, int32_t planetID)
    : id(id), type(type), planetID(planetID)
{
}

PlanetBuildingEvent::~PlanetBuildingEvent()
{
    // Only the planet that owns this copy of the slot is told; a server slot never reaches a client's
    // planet, and a planet being destroyed has detached its slots already.
    if (owner)
        owner->removeClientConstructionElement(constructionQueueId);
}

void PlanetBuildingEvent::exchange(GameData* context, TiXmlElement* element, bool writing)
{
    // The id is read first because the log message below names the slot by it.
    xmlExchangeInt(element, "id", id, writing, 0);
    xmlExchangeFloat(element, "industrialBonus", industrialBonus, writing, 0.0f);
    xmlExchangeFloat(element, "socialBonus", socialBonus, writing, 0.0f);
    xmlExchangeFloat(element, "researchBonus", researchBonus, writing, 0.0f);
    xmlExchangeBool(element, "buildingFinished", buildingFinished, writing, false);
    // A broken file without these keys gets the record's defaults: a 0 would tie the slot to queue element 0
    // and give it a kind no slot has.
    if (!writing && element &&
        (!element->FirstChildElement("constructionQueueId") || !element->FirstChildElement("type")))
        writeLog("PlanetBuildingEvent: slot " + std::to_string(id) +
                     " lacks 'constructionQueueId' or 'type'; read as -1 and 16",
                 "log.txt");
    xmlExchangeInt(element, "constructionQueueId", constructionQueueId, writing, -1);
    xmlExchangeInt(element, "planetID", planetID, writing, -1);
    xmlExchangeInt(element, "type", type, writing, 16);
    // The order comes last: stampOrder copies id and planetID into a freshly read order, so both
    // must have been read by now.
    exchangeOrder(context, element, writing);
}

void PlanetBuildingEvent::exchangeOrder(GameData* context, TiXmlElement* element, bool writing)
{
    if (writing) {
        // A free slot writes no child at all, and the missing child is how the reader recognises
        // it.
        if (order)
            order->exchange(context, xmlExchangeChild(element, "componentInstance", true), true);
        return;
    }
    // Without the child the reader returns early, so an order already attached to this record
    // stays attached.
    TiXmlElement* instance = xmlExchangeChild(element, "componentInstance", false);
    if (!instance)
        return;
    order.reset(createComponentOrderFromXml(context, instance));
    // The ids in the file's order give way to those of this record. A null result of the reader is
    // fine here, as stampOrder checks for it.
    stampOrder();
}

void PlanetBuildingEvent::writeToBitStream(BitStream& stream) const
{
    stream.writeInt32(id);
    stream.writeInt32(constructionQueueId);
    stream.writeFloat(industrialBonus);
    stream.writeFloat(socialBonus);
    stream.writeFloat(researchBonus);
    stream.writeBit(buildingFinished);
    stream.writeInt32(type);
    stream.writeInt32(planetID);
    // This bit tells the reader whether order data follows; without it a free slot could not be
    // told from an occupied one.
    stream.writeBit(order != nullptr);
    if (order)
        order->writeToBitStream(stream);
}

bool PlanetBuildingEvent::readFromBitStream(GameData* context, BitStream& stream)
{
    // Reading into a local copy keeps the record whole: if the stream ends at, say, the type,
    // neither the ids nor the old order have been touched.
    SlotFields fields;
    if (!readSlotFields(stream, fields)) {
        logNetwork("PlanetBuildingEvent: stream ended inside slot " + std::to_string(id));
        return false;
    }
    id = fields.id;
    constructionQueueId = fields.constructionQueueId;
    industrialBonus = fields.industrialBonus;
    socialBonus = fields.socialBonus;
    researchBonus = fields.researchBonus;
    buildingFinished = fields.buildingFinished;
    type = fields.type;
    planetID = fields.planetID;
    // From here on the old order is gone, whatever the rest of the stream holds, so false can also
    // mean that the fields changed and the slot is now free.
    order.reset();
    bool hasOrder = false;
    if (!stream.readBit(hasOrder) || !hasOrder)
        return false;
    PlanetComponentOrder* read = createComponentOrderFromStream(context, stream);
    if (!read) {
        logNetwork("PlanetBuildingEvent: the order of slot " + std::to_string(id) + " could not be read");
        return false;
    }
    order.reset(read);
    return true;
}

void PlanetBuildingEvent::link(int32_t queueId, ProductionOrder* value)
{
    // Calling reset with the pointer already held would delete the order and keep a dangling
    // pointer, so relinking the same order has to skip it.
    if (value != order.get())
        order.reset(value);
    stampOrder();
    // A queue id of 7 means element 7 is still building the order; -1 means nothing is left to
    // build.
    buildingFinished = queueId == -1;
    constructionQueueId = queueId;
}

bool PlanetBuildingEvent::isFinishedState() const
{
    // An empty slot, or an order without a component definition, is never a xeno site.
    if (!order || !order->hasDefinition())
        return false;
    const int32_t componentType = order->getComponentType();
    return componentType == STRUCTURE_XENORUIN || (componentType == STRUCTURE_XENORESEARCHER && !buildingFinished);
}

void PlanetBuildingEvent::findXenoRuin(int32_t level, int32_t planetOfSlot)
{
    auto* ruin = ResourceMananger::getSingleton()->getResource<PlanetComponentDefinition>(
        "PlanetComponents", "General/Internal/XenoRuin" + std::to_string(level));
    if (!ruin)
        return;
    // planetID has to be set before link, because link stamps the record's planetID over the one
    // given to createOrder.
    planetID = planetOfSlot;
    link(-1, ruin->createOrder(planetOfSlot, id));
}

void PlanetBuildingEvent::stampOrder()
{
    if (!order)
        return;
    order->planetID = planetID;
    order->planetSlotID = id;
}
