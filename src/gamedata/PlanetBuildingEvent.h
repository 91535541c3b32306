#pragma once
// The record of one planet slot: its id and type, its planet, the building on it (an owned production
// order, null while the slot is free), the queue element building it, whether it is finished, and three
// per-slot bonuses. Owned by the planet's slot map; the planet hands itself in as the slot's owner.
#include <cstdint>
#include <memory>

class BitStream;
class GameData;
class PlanetSlotOwner;
class ProductionOrder;
class TiXmlElement;

class PlanetBuildingEvent {
public:
    PlanetBuildingEvent();
    PlanetBuildingEvent(int32_t id, int32_t type, int32_t planetID);
    PlanetBuildingEvent(const PlanetBuildingEvent&) = delete;
    PlanetBuildingEvent& operator=(const PlanetBuildingEvent&) = delete;
    // Tells the owner, if any, to drop the client-side queue element of this slot; then deletes the order.
    virtual ~PlanetBuildingEvent();

    // Children "id" … "type", then "componentInstance" when there is an order. Missing numbers read 0,
    // a missing "planetID" or "constructionQueueId" -1, a missing "type" 16 (logged); a read order takes
    // this record's planet and slot ids.
    void exchange(GameData* context, TiXmlElement* element, bool writing);
    virtual void writeToBitStream(BitStream& stream) const;
    // Deletes the current order, then reads a new one after a 1 has-order bit; a stream that ends before
    // that bit means no order. True when an order was read. A stream that ends earlier changes nothing.
    virtual bool readFromBitStream(GameData* context, BitStream& stream);

    // Attaches the order (taking ownership; a different previous order is deleted), stamps this planet and
    // slot into it, and marks the building finished exactly when constructionQueueId is -1.
    void link(int32_t constructionQueueId, ProductionOrder* value);
    // The slot holds a xeno site (ruin, or researcher not yet finished); never without an order.
    bool isFinishedState() const;
    // Puts the finished "General/Internal/XenoRuin" + level component of the "PlanetComponents" registry on
    // this slot of that planet; nothing (the registry logs the miss) when there is no such definition.
    void findXenoRuin(int32_t level, int32_t planetID);

    ProductionOrder* getOrder() const { return order.get(); }
    // The planet that owns this slot; null detaches it (the planet does so before deleting its slots on
    // its own destruction).
    void setOwner(PlanetSlotOwner* value) { owner = value; }
    PlanetSlotOwner* getOwner() const { return owner; }

    int32_t id = -1;
    int32_t constructionQueueId = -1;
    float industrialBonus = 0.0f;
    float socialBonus = 0.0f;
    float researchBonus = 0.0f;
    bool buildingFinished = false;
    int32_t type = 16;
    int32_t planetID = -1;

private:
    void exchangeOrder(GameData* context, TiXmlElement* element, bool writing);
    void stampOrder();

    std::unique_ptr<ProductionOrder> order;
    PlanetSlotOwner* owner = nullptr;
};
