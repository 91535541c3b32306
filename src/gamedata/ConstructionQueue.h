#pragma once
// The construction queue of one planet: its entries in build order and the counter of entry ids, with the
// queue's savegame and network forms. Owned by its planet; the construction manager places, pays, completes
// and removes the entries.
#include <cstdint>
#include <memory>
#include <vector>

#include "gamedata/ConstructionQueueElement.h"

class BitStream;
class GameData;
class Planet;
class ProductionOrder;
class TiXmlElement;

class ConstructionQueue {
public:
    // No planet queues more than this; more come only from a broken file or a hostile stream.
    static constexpr int32_t MAX_ELEMENTS = 64;

    explicit ConstructionQueue(int32_t planetID) : planetID(planetID) {}
    ConstructionQueue(const ConstructionQueue&) = delete;
    ConstructionQueue& operator=(const ConstructionQueue&) = delete;

    // The new entry's id (the counter, incremented first); planet id from the queue, not paused. A layout
    // construction order passes to the entry.
    int32_t appendElement(int32_t factionID, ProductionOrder* order, int32_t starsystemID, int32_t planetSlotID,
                          int32_t spaceUnitID);
    // Deletes the entry (and a layout construction order it holds); nothing when absent.
    void removeElement(int32_t constructionID);
    void clear() { elements.clear(); }
    ConstructionQueueElement* findElement(int32_t constructionID) const;
    ConstructionQueueElement* findElementByUnit(int32_t spaceUnitID) const;
    ConstructionQueueElement* firstActiveElement() const;
    bool hasActiveElement() const { return firstActiveElement() != nullptr; }
    // Whether an entry's definition founds a colony (its special type).
    bool hasColonyOrder() const;
    size_t size() const { return elements.size(); }
    const std::vector<std::unique_ptr<ConstructionQueueElement>>& getElements() const { return elements; }

    int32_t getPlanetID() const { return planetID; }
    void setPlanetID(int32_t value) { planetID = value; }
    int32_t getIdCounter() const { return idCounter; }

    // "ConstructionQueueElements" with one "ConstructionQueueElement" per entry, then "idCounter". Reading
    // appends: a component entry takes its slot's order on the planet, a layout entry rebuilds its order
    // from the faction's layout and the production still needed. Entries that find no order are dropped.
    void exchange(GameData* gameData, const Planet& planet, TiXmlElement* element, bool writing);
    void writeToBitStream(BitStream& stream) const;
    // Replaces the entries; a component entry takes the order of its slot on the planet (none when the slot is
    // missing), a layout entry reads its order from the stream. False (logged, entries unchanged) on a short
    // stream or a refused count.
    bool readFromBitStream(BitStream& stream, const Planet& planet);

private:
    void writeElementXml(TiXmlElement* list, const ConstructionQueueElement& element) const;
    std::unique_ptr<ConstructionQueueElement> readElementXml(GameData* gameData, const Planet& planet,
                                                             TiXmlElement* child) const;

    std::vector<std::unique_ptr<ConstructionQueueElement>> elements;
    int32_t idCounter = -1;
    int32_t planetID;
};
