/*
 * Holds a planet's list of things being built and converts it to and from savegame XML and the
 * network stream. Entries are kept in the order they were appended, and lookups walk the list from
 * the front. A layout order belongs to its entry and is saved or sent with it, while a component
 * order stays with its planet slot and is found again through the slot id. Both readers therefore
 * need the planet's slots to hold their orders before the queue is read.
 */
#include "gamedata/ConstructionQueue.h"

#include <algorithm>

#include <tinyxml.h>

#include "core/Logging.h"
#include "core/XmlExchange.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/LayoutConstructionOrder.h"
#include "gamedata/Planet.h"
#include "gamedata/PlanetBuildingEvent.h"
#include "gamedata/PlanetComponentDefinition.h"
#include "ships/SpaceshipLayout.h"
#include "transport/BitStream.h"

namespace {

// Six ids, the paused bit and the layout-build bit.
const size_t ELEMENT_BITS = 6 * 32 + 2;

void logQueue(const std::string& message) { writeLog("ConstructionQueue: " + message, "log.txt"); }

// Reads the fields in exactly the sequence writeToBitStream writes them, so a change to one needs
// the same change in the other and in ELEMENT_BITS. The chain stops at the first failing read and
// may leave the element partly filled. The bits come to 6 * 32 + 2 = 194 per entry, before any
// layout order that follows.
bool readElementFields(BitStream& stream, ConstructionQueueElement& element, bool& layoutBuild)
{
    return stream.readInt32(element.spaceUnitID) && stream.readInt32(element.factionID) &&
           stream.readInt32(element.planetID) && stream.readInt32(element.planetSlotID) &&
           stream.readInt32(element.constructionID) && stream.readInt32(element.starsystemID) &&
           stream.readBit(element.paused) && stream.readBit(layoutBuild);
}

// Null both for a missing slot and for a slot without an order. The slot keeps ownership.
ProductionOrder* slotOrder(const Planet& planet, int32_t slotId)
{
    const PlanetBuildingEvent* slot = planet.getSlot(slotId);
    return slot ? slot->getOrder() : nullptr;
}

} // namespace

int32_t ConstructionQueue::appendElement(int32_t factionID, ProductionOrder* order, int32_t starsystemID,
                                         int32_t planetSlotID, int32_t spaceUnitID)
{
    auto element = std::make_unique<ConstructionQueueElement>();
    // The counter starts at -1 and is raised before use, so the first entry of a new queue gets id
    // 0.
    element->constructionID = ++idCounter;
    element->factionID = factionID;
    element->order = order;
    // getLayoutOrder casts on the strength of this flag alone, without a type check, so it may be
    // true only for a real layout order. A null order gives false.
    element->ownsOrder = dynamic_cast<LayoutConstructionOrder*>(order) != nullptr;
    element->starsystemID = starsystemID;
    element->planetSlotID = planetSlotID;
    element->spaceUnitID = spaceUnitID;
    element->planetID = planetID;
    elements.push_back(std::move(element));
    return idCounter;
}

void ConstructionQueue::removeElement(int32_t constructionID)
{
    // Erasing the unique_ptr runs the entry's destructor, which deletes the order only if the
    // entry owns it. Pointers got earlier from the find methods are invalid afterwards for this
    // entry.
    elements.erase(std::remove_if(elements.begin(), elements.end(),
                                  [constructionID](const std::unique_ptr<ConstructionQueueElement>& element) {
                                      return element->constructionID == constructionID;
                                  }),
                   elements.end());
}

ConstructionQueueElement* ConstructionQueue::findElement(int32_t constructionID) const
{
    for (const auto& element : elements)
        if (element->constructionID == constructionID)
            return element.get();
    return nullptr;
}

ConstructionQueueElement* ConstructionQueue::findElementByUnit(int32_t spaceUnitID) const
{
    for (const auto& element : elements)
        if (element->spaceUnitID == spaceUnitID)
            return element.get();
    return nullptr;
}

// Paused entries are passed over but keep their place: with the first entry paused, the second is
// returned until the first resumes.
ConstructionQueueElement* ConstructionQueue::firstActiveElement() const
{
    for (const auto& element : elements)
        if (!element->paused)
            return element.get();
    return nullptr;
}

bool ConstructionQueue::hasColonyOrder() const
{
    for (const auto& element : elements)
        if (element->order && element->order->getSpecialComponentType() == STRUCTURE_COLONY)
            return true;
    return false;
}

// ---- XML --------------------------------------------------------------------------------------------

void ConstructionQueue::exchange(GameData* gameData, const Planet& planet, TiXmlElement* element, bool writing)
{
    if (!element)
        return;
    TiXmlElement* list = xmlExchangeChild(element, "ConstructionQueueElements", writing);
    if (writing) {
        for (const auto& entry : elements)
            writeElementXml(list, *entry);
        xmlExchangeInt(element, "idCounter", idCounter, true, 0);
        return;
    }
    for (TiXmlElement* child = list ? list->FirstChildElement("ConstructionQueueElement") : nullptr; child;
         child = child->NextSiblingElement("ConstructionQueueElement")) {
        // Reading appends, so entries already in the queue count towards the limit, while dropped
        // ones do not.
        if (static_cast<int32_t>(elements.size()) >= MAX_ELEMENTS) {
            logQueue("entries beyond " + std::to_string(MAX_ELEMENTS) + " of planet " + std::to_string(planetID) +
                     " ignored");
            break;
        }
        if (std::unique_ptr<ConstructionQueueElement> read = readElementXml(gameData, planet, child))
            elements.push_back(std::move(read));
    }
    // Restoring the counter lets numbering continue after the saved entries: a saved 7 makes the
    // next appended entry 8.
    xmlExchangeInt(element, "idCounter", idCounter, false, 0);
}

void ConstructionQueue::writeElementXml(TiXmlElement* list, const ConstructionQueueElement& entry) const
{
    TiXmlElement* child = xmlExchangeChild(list, "ConstructionQueueElement", true);
    int32_t values[] = {entry.spaceUnitID, entry.factionID, entry.planetID, entry.planetSlotID, entry.constructionID,
                        entry.starsystemID};
    const char* names[] = {"spaceUnitID", "factionID", "planetID", "planetSlotID", "constructionID", "starsystemID"};
    // Values and names are paired by index, so both arrays must keep the same order and length.
    for (size_t i = 0; i < 6; ++i)
        xmlExchangeInt(child, names[i], values[i], true, 0);
    bool paused = entry.paused;
    xmlExchangeBool(child, "paused", paused, true, false);
    const LayoutConstructionOrder* layoutOrder = entry.getLayoutOrder();
    const SpaceshipLayout* layout = layoutOrder ? layoutOrder->getLayout() : nullptr;
    // A layout id of -1 marks a component entry, and the reader chooses how to find the order by
    // the sign of this number.
    int32_t layoutID = layout ? layout->id : -1;
    xmlExchangeInt(child, "layoutID", layoutID, true, -1);
    // Without it a loaded game would start every ship under construction again from the full cost.
    if (layoutOrder) {
        float remaining = layoutOrder->getRemainingProductionPoints();
        xmlExchangeFloat(child, "remainingProductionPoints", remaining, true, 0.0f);
    }
}

// Builds one entry and returns null when no order can be found for it, so that exchange skips it.
// A negative layout id takes the order from the planet's slot. Otherwise the faction's layout is
// looked up by id and a new order is made from it, which needs the faction and its layouts to be
// loaded already.
std::unique_ptr<ConstructionQueueElement> ConstructionQueue::readElementXml(GameData* gameData, const Planet& planet,
                                                                            TiXmlElement* child) const
{
    auto entry = std::make_unique<ConstructionQueueElement>();
    xmlExchangeInt(child, "spaceUnitID", entry->spaceUnitID, false, 0);
    xmlExchangeInt(child, "factionID", entry->factionID, false, 0);
    xmlExchangeInt(child, "planetID", entry->planetID, false, -1);
    xmlExchangeInt(child, "planetSlotID", entry->planetSlotID, false, -1);
    xmlExchangeInt(child, "constructionID", entry->constructionID, false, 0);
    xmlExchangeInt(child, "starsystemID", entry->starsystemID, false, 0);
    xmlExchangeBool(child, "paused", entry->paused, false, false);
    int32_t layoutID = -1;
    xmlExchangeInt(child, "layoutID", layoutID, false, -1);
    if (layoutID < 0) {
        entry->order = slotOrder(planet, entry->planetSlotID);
    } else {
        const Faction* faction = gameData ? gameData->getFaction(entry->factionID) : nullptr;
        SpaceshipLayout* layout = faction ? faction->findLayoutById(layoutID) : nullptr;
        if (layout) {
            auto* order = new LayoutConstructionOrder(planetID, SpaceshipLayout::getHullData(layout),
                                                      entry->planetSlotID, entry->spaceUnitID, nullptr);
            float remaining = order->getRemainingProductionPoints();
            // The new order's own remaining points serve as the default, so an element without
            // this key starts from the full amount instead of 0.
            xmlExchangeFloat(child, "remainingProductionPoints", remaining, false, remaining);
            order->setRemainingProductionPoints(remaining);
            entry->order = order;
            // The order was created here and nothing else holds it, so the entry must delete it.
            entry->ownsOrder = true;
        }
    }
    if (!entry->order) {
        logQueue("entry " + std::to_string(entry->constructionID) + " of planet " + std::to_string(planetID) +
                 " has no order (slot " + std::to_string(entry->planetSlotID) + ", layout " +
                 std::to_string(layoutID) + ") and is dropped");
        return nullptr;
    }
    return entry;
}

// ---- stream -----------------------------------------------------------------------------------------

void ConstructionQueue::writeToBitStream(BitStream& stream) const
{
    stream.writeInt32(idCounter);
    stream.writeInt32(static_cast<int32_t>(elements.size()));
    for (const auto& element : elements) {
        for (int32_t value : {element->spaceUnitID, element->factionID, element->planetID, element->planetSlotID,
                              element->constructionID, element->starsystemID})
            stream.writeInt32(value);
        stream.writeBit(element->paused);
        const LayoutConstructionOrder* layoutOrder = element->getLayoutOrder();
        // This bit tells the reader whether a complete layout order follows or the order has to
        // come from the planet's slot.
        stream.writeBit(layoutOrder != nullptr);
        if (layoutOrder)
            layoutOrder->writeToBitStream(stream);
    }
}

bool ConstructionQueue::readFromBitStream(BitStream& stream, const Planet& planet)
{
    int32_t counter = 0;
    int32_t count = 0;
    if (!stream.readInt32(counter) || !stream.readCount(count, MAX_ELEMENTS, ELEMENT_BITS)) {
        logNetworkRefusal("ConstructionQueue: stream ended or count refused for planet " + std::to_string(planetID));
        return false;
    }
    // Entries collect in a local list and replace the queue only after the last one has been read.
    // An early return destroys the list together with the layout orders its entries own.
    std::vector<std::unique_ptr<ConstructionQueueElement>> read;
    for (int32_t i = 0; i < count; ++i) {
        auto element = std::make_unique<ConstructionQueueElement>();
        bool layoutBuild = false;
        bool ok = readElementFields(stream, *element, layoutBuild);
        if (ok && layoutBuild) {
            auto order = std::make_unique<LayoutConstructionOrder>();
            ok = order->readFromStream(nullptr, stream);
            // The order passes to the entry even when its read failed, so the entry's destructor
            // frees it on the error path below.
            element->order = order.release();
            element->ownsOrder = true;
        } else if (ok) {
            // The result may be null here and the entry is still kept, unlike in the XML reader,
            // which drops an entry without an order.
            element->order = slotOrder(planet, element->planetSlotID);
        }
        if (!ok) {
            logNetwork("ConstructionQueue: entry " + std::to_string(i) + " of planet " + std::to_string(planetID) +
                       " could not be read");
            return false;
        }
        read.push_back(std::move(element));
    }
    // Counter and entries change together, so a failed read leaves the old pair matching.
    idCounter = counter;
    elements = std::move(read);
    return true;
}
