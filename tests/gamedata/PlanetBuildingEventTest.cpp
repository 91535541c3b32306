/*
 * Checks the record of one building slot on a planet and the production order it owns. The slot
 * goes through its XML and stream forms, where a has-order bit separates the fields from the
 * order, and streams cut at each possible bit show what a failed read leaves behind. Other tests
 * cover linking, which sets the finished flag and takes ownership of the order, and destruction,
 * which reports the queue element to the owning planet. Small subclasses record calls and count
 * deletions, since ownership cannot be seen from outside.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <tinyxml.h>

#include "core/XmlExchange.h"
#include "core/xml/TempProfile.h"
#include "gamedata/PlanetBuildingEvent.h"
#include "gamedata/PlanetSlotOwner.h"
#include "gamedata/ProductionOrder.h"
#include "transport/BitStream.h"

namespace {

// A planet that records what its slots ask of it.
class RecordingPlanet : public PlanetSlotOwner {
public:
    // Called from the destructor of a slot; the list shows which queue ids were reported and how
    // often.
    void removeClientConstructionElement(int32_t constructionQueueId) override { removed.push_back(constructionQueueId); }
    std::vector<int32_t> removed;
};

// An order that counts its deletion.
class CountedOrder : public ProductionOrder {
public:
    explicit CountedOrder(int& deletions) : deletions(deletions) {}
    ~CountedOrder() override { ++deletions; }
    // A reference to the test's own counter, which therefore has to outlive the order.
    int& deletions;
};

// An order standing for one that links a component definition of the given type.
class LinkedOrder : public ProductionOrder {
public:
    explicit LinkedOrder(int32_t componentType) : componentType(componentType) {}
    int32_t getComponentType() const override { return componentType; }
    int32_t getSpecialComponentType() const override { return 9; }
    // Makes the order count as linked although no real definition stands behind it, so that its
    // component ids take part in the stream.
    bool hasDefinition() const override { return true; }
    std::string readComponentID;
    std::string readLastComponentID;

protected:
    std::string getComponentID() const override { return "General/Mine"; }
    std::string getLastComponentID() const override { return ""; }
    // Only notes the ids that a read hands over. Both strings stay empty if the stream carried
    // none.
    void setComponentIDs(GameData*, const std::string& componentID, const std::string& lastComponentID) override
    {
        readComponentID = componentID;
        readLastComponentID = lastComponentID;
    }

private:
    int32_t componentType;
};

// Returns a copy, because the parsed element belongs to the document and that ends with this
// function. The text must contain a root element.
TiXmlElement parse(const std::string& text)
{
    TiXmlDocument document;
    document.Parse(text.c_str());
    return *document.RootElement();
}

std::vector<std::string> childNames(const TiXmlElement& element)
{
    std::vector<std::string> names;
    for (const TiXmlElement* child = element.FirstChildElement(); child; child = child->NextSiblingElement())
        names.push_back(child->Value());
    return names;
}

std::string childText(const TiXmlElement& element, const char* name)
{
    return getElementText(element.FirstChildElement(name));
}

// Makes a slot in which each field differs from its default, so a field lost on the way shows up.
// The bonuses are exact in binary, which allows comparing them with ==. The caller owns the slot.
PlanetBuildingEvent* filledSlot(bool withOrder = true)
{
    auto* slot = new PlanetBuildingEvent(3, 2, 10042);
    slot->industrialBonus = 0.25f;
    slot->socialBonus = -1.5f;
    slot->researchBonus = 2.0f;
    slot->constructionQueueId = 17;
    if (!withOrder)
        return slot;
    auto* order = new ProductionOrder();
    order->setCost(ProductionOrder::PRODUCTION_POINTS, 300.0f);
    // Differs from the cost of 300, so a form that mixed up the two values would be noticed.
    order->setRemainingProductionPoints(120.0f);
    slot->link(17, order);
    return slot;
}

class PlanetBuildingEventFixture : public ::testing::Test {
protected:
    TempProfile profile{true};
};

} // namespace

// Fixes the order of the child elements as well as their values. Without an order there is no
// componentInstance at the end.
TEST_F(PlanetBuildingEventFixture, DefaultRecordWritesItsDefaultsWithoutComponent)
{
    PlanetBuildingEvent slot;
    TiXmlElement element("planetSlot");
    slot.exchange(nullptr, &element, true);

    EXPECT_EQ((std::vector<std::string>{"id", "industrialBonus", "socialBonus", "researchBonus", "buildingFinished",
                                        "constructionQueueId", "planetID", "type"}),
              childNames(element));
    EXPECT_EQ("-1", childText(element, "id"));
    EXPECT_EQ("-1", childText(element, "constructionQueueId"));
    EXPECT_EQ("-1", childText(element, "planetID"));
    EXPECT_EQ("16", childText(element, "type"));
    EXPECT_EQ("false", childText(element, "buildingFinished"));
}

TEST_F(PlanetBuildingEventFixture, MissingKeysReadZeroButQueueAndPlanetMinusOneAndTypeNeutral)
{
    // A missing queue id or type is a broken file: the record's defaults, not 0 (queue element 0, no kind).
    struct Case {
        const char* xml;
        int32_t id, queueId, type, planetID;
        bool finished;
        size_t logLines;
    };
    // One log line appears when the queue id or the type is missing, and still only one when both
    // are, as in the first case. The last case has both and logs nothing, although its id and
    // planet are missing. Its "TRUE" reads as false, since only the lower-case word counts.
    const Case cases[] = {
        {"<planetSlot/>", 0, -1, 16, -1, false, 1},
        {"<planetSlot><id>4</id><type>32</type></planetSlot>", 4, -1, 32, -1, false, 1},
        {"<planetSlot><planetID>10001</planetID><buildingFinished>true</buildingFinished>"
         "<constructionQueueId>-1</constructionQueueId></planetSlot>",
         0, -1, 16, 10001, true, 1},
        {"<planetSlot><constructionQueueId>0</constructionQueueId><type>2</type>"
         "<buildingFinished>TRUE</buildingFinished></planetSlot>",
         0, 0, 2, -1, false, 0},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so that the count below covers this read alone.
        clearLogFiles();
        // The slot starts with values that no case expects, so a field the read failed to reset
        // would keep its old value and be noticed.
        PlanetBuildingEvent slot(9, 4, 77);
        slot.industrialBonus = 5.0f;
        TiXmlElement element = parse(c.xml);
        slot.exchange(nullptr, &element, false);
        SCOPED_TRACE(c.xml);
        EXPECT_EQ(c.id, slot.id);
        EXPECT_EQ(c.queueId, slot.constructionQueueId);
        EXPECT_EQ(c.type, slot.type);
        EXPECT_EQ(c.planetID, slot.planetID);
        EXPECT_EQ(c.finished, slot.buildingFinished);
        EXPECT_EQ(0.0f, slot.industrialBonus);
        EXPECT_EQ(nullptr, slot.getOrder());
        EXPECT_EQ(c.logLines, TempProfile::logLines("log.txt").size());
    }
}

// The component carries planet 99 and slot 2 of its own, but the order must follow the slot that
// holds it: planet 10007 and slot 5 win, while the remaining points come from the component.
TEST_F(PlanetBuildingEventFixture, ReadComponentTakesTheRecordsPlanetAndSlot)
{
    TiXmlElement element = parse("<planetSlot><id>5</id><planetID>10007</planetID><type>1</type>"
                                 "<componentInstance><remainingProductionPoints>40</remainingProductionPoints>"
                                 "<planetID>99</planetID><planetSlotID>2</planetSlotID></componentInstance>"
                                 "</planetSlot>");
    PlanetBuildingEvent slot;
    slot.exchange(nullptr, &element, false);

    ASSERT_NE(nullptr, slot.getOrder());
    EXPECT_EQ(10007, slot.getOrder()->planetID);
    EXPECT_EQ(5, slot.getOrder()->planetSlotID);
    EXPECT_EQ(40.0f, slot.getOrder()->getRemainingProductionPoints());
}

TEST_F(PlanetBuildingEventFixture, XmlRoundTripKeepsFieldsAndComponent)
{
    std::unique_ptr<PlanetBuildingEvent> original(filledSlot());
    TiXmlElement element("planetSlot");
    original->exchange(nullptr, &element, true);
    // The component comes last, after the plain fields.
    EXPECT_EQ("componentInstance", childNames(element).back());

    PlanetBuildingEvent copy;
    copy.exchange(nullptr, &element, false);
    EXPECT_EQ(3, copy.id);
    EXPECT_EQ(2, copy.type);
    EXPECT_EQ(10042, copy.planetID);
    EXPECT_EQ(17, copy.constructionQueueId);
    EXPECT_FALSE(copy.buildingFinished);
    EXPECT_EQ(0.25f, copy.industrialBonus);
    EXPECT_EQ(-1.5f, copy.socialBonus);
    EXPECT_EQ(2.0f, copy.researchBonus);
    ASSERT_NE(nullptr, copy.getOrder());
    EXPECT_EQ(120.0f, copy.getOrder()->getRemainingProductionPoints());
    EXPECT_EQ(300.0f, copy.getOrder()->getCost(ProductionOrder::PRODUCTION_POINTS));
}

// Queue id -1 means that no queue element is left, so the building is finished. Any other id means
// it is still being built, and that includes 0, which is a valid queue element.
TEST_F(PlanetBuildingEventFixture, LinkFinishesExactlyWithoutQueueElement)
{
    struct Case {
        int32_t queueId;
        bool finished;
    };
    for (const Case& c : {Case{-1, true}, Case{12, false}, Case{0, false}}) {
        PlanetBuildingEvent slot(6, 16, 10003);
        slot.constructionQueueId = 40;
        // Set to the opposite of the expected result, so the test passes only if link really sets
        // the flag.
        slot.buildingFinished = !c.finished;
        // The order starts with planet 1 and slot 1; link must overwrite both with the slot's own
        // ids.
        auto* order = new ProductionOrder(1, 1);
        slot.link(c.queueId, order);
        SCOPED_TRACE(c.queueId);
        EXPECT_EQ(order, slot.getOrder());
        EXPECT_EQ(c.finished, slot.buildingFinished);
        EXPECT_EQ(c.queueId, slot.constructionQueueId);
        EXPECT_EQ(10003, order->planetID);
        EXPECT_EQ(6, order->planetSlotID);
    }
}

// link takes ownership: a different order deletes the one held before, the same order is kept, and
// the destructor of the slot deletes the last one. The counter is declared outside the block
// because that last deletion happens when the block ends.
TEST_F(PlanetBuildingEventFixture, LinkOwnsItsOrder)
{
    int deletions = 0;
    {
        PlanetBuildingEvent slot(1, 16, 10000);
        auto* first = new CountedOrder(deletions);
        slot.link(8, first);
        // Completion links the same order again: it must stay.
        slot.link(-1, first);
        EXPECT_EQ(0, deletions);
        EXPECT_TRUE(slot.buildingFinished);
        slot.link(-1, new CountedOrder(deletions));
        EXPECT_EQ(1, deletions);
    }
    EXPECT_EQ(2, deletions);
}

TEST_F(PlanetBuildingEventFixture, StreamRoundTripWithAndWithoutOrder)
{
    for (bool withOrder : {false, true}) {
        std::unique_ptr<PlanetBuildingEvent> original(filledSlot(withOrder));
        BitStream stream;
        original->writeToBitStream(stream);

        PlanetBuildingEvent copy;
        SCOPED_TRACE(withOrder);
        // The result tells whether an order was read, not whether the fields were: without an
        // order it is false even though the whole record has arrived.
        EXPECT_EQ(withOrder, copy.readFromBitStream(nullptr, stream));
        // Nothing may be left over, or the next record in the same stream would be read from the
        // wrong place.
        EXPECT_EQ(0u, stream.getNumberOfUnreadBits());
        EXPECT_EQ(original->id, copy.id);
        EXPECT_EQ(original->constructionQueueId, copy.constructionQueueId);
        EXPECT_EQ(original->industrialBonus, copy.industrialBonus);
        EXPECT_EQ(original->socialBonus, copy.socialBonus);
        EXPECT_EQ(original->researchBonus, copy.researchBonus);
        EXPECT_EQ(original->buildingFinished, copy.buildingFinished);
        EXPECT_EQ(original->type, copy.type);
        EXPECT_EQ(original->planetID, copy.planetID);
        ASSERT_EQ(withOrder, copy.getOrder() != nullptr);
        if (withOrder) {
            EXPECT_EQ(120.0f, copy.getOrder()->getRemainingProductionPoints());
            EXPECT_EQ(10042, copy.getOrder()->planetID);
            EXPECT_EQ(3, copy.getOrder()->planetSlotID);
        }
    }
}

TEST_F(PlanetBuildingEventFixture, HasOrderBitZeroOrMissingClearsTheOrder)
{
    PlanetBuildingEvent empty(2, 4, 10010);
    BitStream full;
    empty.writeToBitStream(full);
    // The same record cut just before its has-order bit.
    BitStream cut(full.getData(), full.getNumberOfBytesUsed());
    // The buffer was given as whole bytes, so the end has to be set in bits. One bit less removes
    // exactly the has-order bit, which stands last in a record without an order.
    cut.setWriteOffset(full.getNumberOfBitsUsed() - 1);

    // Both streams must give the same result: the fields are taken over, the order held before is
    // deleted and none takes its place.
    for (BitStream* stream : {&full, &cut}) {
        int deletions = 0;
        PlanetBuildingEvent slot(7, 16, 1);
        slot.link(3, new CountedOrder(deletions));
        EXPECT_FALSE(slot.readFromBitStream(nullptr, *stream));
        EXPECT_EQ(nullptr, slot.getOrder());
        EXPECT_EQ(1, deletions);
        EXPECT_EQ(2, slot.id);
        EXPECT_EQ(4, slot.type);
        EXPECT_EQ(10010, slot.planetID);
    }
}

// Cuts the stream after each possible number of bits and checks that the slot keeps either all of
// its old fields or all of the new ones, never a mixture.
TEST_F(PlanetBuildingEventFixture, StreamCutInsideTheFieldsOrTheOrderLeavesNoHalfRecord)
{
    std::unique_ptr<PlanetBuildingEvent> original(filledSlot());
    BitStream full;
    original->writeToBitStream(full);
    // Five 32-bit values (id, queue id and three bonuses), one bit for the finished flag and two
    // more 32-bit values (type and planet) make 160 + 1 + 64 = 225 bits.
    const size_t fieldBits = 5 * 32 + 1 + 2 * 32;
    for (size_t bits = 0; bits < full.getNumberOfBitsUsed(); ++bits) {
        if (bits == fieldBits)
            continue;  // the cut before the has-order bit: a record without order
        BitStream stream(full.getData(), full.getNumberOfBytesUsed());
        stream.setWriteOffset(bits);
        int deletions = 0;
        PlanetBuildingEvent slot(8, 1, 5);
        slot.link(-1, new CountedOrder(deletions));
        SCOPED_TRACE(bits);
        EXPECT_FALSE(slot.readFromBitStream(nullptr, stream));
        // Below 225 bits the fields are incomplete, so the slot stays as it was, with id 8 and its
        // old order. From 226 bits on the fields are complete and id 3 is taken over, but the
        // order is cut, so neither the old one nor a partial new one remains.
        if (bits < fieldBits) {
            EXPECT_EQ(8, slot.id);
            EXPECT_NE(nullptr, slot.getOrder());
            EXPECT_EQ(0, deletions);
        } else {
            EXPECT_EQ(3, slot.id);
            EXPECT_EQ(nullptr, slot.getOrder());
        }
    }
    // A cut record must not pass silently: the reads above have left lines in the network log.
    EXPECT_FALSE(TempProfile::logLines("logNetwork.txt").empty());
}

TEST_F(PlanetBuildingEventFixture, DestructionTellsOnlyTheOwningPlanet)
{
    // The server and a client hold copies of the same planet and slot.
    RecordingPlanet serverPlanet;
    RecordingPlanet clientPlanet;
    int deletions = 0;
    // Created with new so that the test decides when each slot is destroyed; the planets do not
    // delete them.
    auto* serverSlot = new PlanetBuildingEvent(4, 16, 10020);
    auto* clientSlot = new PlanetBuildingEvent(4, 16, 10020);
    // The slot reports to the planet set here and does not search for one by id, as both copies
    // have the same planet and slot ids.
    serverSlot->setOwner(&serverPlanet);
    clientSlot->setOwner(&clientPlanet);
    serverSlot->link(31, new CountedOrder(deletions));
    clientSlot->link(31, new CountedOrder(deletions));

    delete serverSlot;
    EXPECT_EQ(std::vector<int32_t>{31}, serverPlanet.removed);
    EXPECT_TRUE(clientPlanet.removed.empty());
    EXPECT_EQ(1, deletions);

    // A planet that is being destroyed detaches its slots first: nothing reaches it.
    clientSlot->setOwner(nullptr);
    delete clientSlot;
    EXPECT_TRUE(clientPlanet.removed.empty());
    // Without an owner nothing is reported, but the slot still deletes its order.
    EXPECT_EQ(2, deletions);
}

// Being linked as finished is not enough: with queue id -1 the building is complete, yet a plain
// order without a definition still gives false.
TEST_F(PlanetBuildingEventFixture, EmptySlotOrPlainOrderIsNoXenoSite)
{
    PlanetBuildingEvent slot(1, 16, 10000);
    EXPECT_FALSE(slot.isFinishedState());
    slot.link(-1, new ProductionOrder());
    EXPECT_FALSE(slot.isFinishedState());
}

TEST_F(PlanetBuildingEventFixture, OrderXmlFormAndMissingIds)
{
    ProductionOrder order(10005, 2);
    order.setCost(ProductionOrder::PRODUCTION_POINTS, 50.0f);
    TiXmlElement element("componentInstance");
    order.exchange(nullptr, &element, true);
    const std::vector<std::string> names = childNames(element);
    // Guards the iterator arithmetic below, which steps back four places from the end. What stands
    // between the first name and the last four is not checked.
    ASSERT_GE(names.size(), 5u);
    EXPECT_EQ("remainingProductionPoints", names.front());
    EXPECT_EQ((std::vector<std::string>{"componentID", "lastComponentID", "planetID", "planetSlotID"}),
              std::vector<std::string>(names.end() - 4, names.end()));

    ProductionOrder read;
    TiXmlElement bare = parse("<componentInstance/>");
    read.exchange(nullptr, &bare, false);
    // Missing ids read as 0 here, unlike the planet of a slot, which reads as -1 when missing.
    EXPECT_EQ(0, read.planetID);
    EXPECT_EQ(0, read.planetSlotID);
}

// The component ids are left out for LAYOUT_CONSTRUCTION and sent for the other two types tried.
// The planet, the slot and the points travel in each case.
TEST_F(PlanetBuildingEventFixture, OrderStreamCarriesIdsExceptForShipyardBuilds)
{
    struct Case {
        int32_t componentType;
        bool idsSent;
    };
    for (const Case& c : {Case{0, true}, Case{6, true}, Case{ProductionOrder::LAYOUT_CONSTRUCTION, false}}) {
        LinkedOrder original(c.componentType);
        original.planetID = 10030;
        original.planetSlotID = 5;
        original.setCost(ProductionOrder::PRODUCTION_POINTS, 120.0f);
        BitStream stream;
        original.writeToBitStream(stream);

        int32_t type = 0;
        int32_t special = 0;
        // The component type and the special type stand first, so a reader can know the type
        // before it has to decide whether ids follow.
        ASSERT_TRUE(stream.readInt32(type) && stream.readInt32(special));
        EXPECT_EQ(c.componentType, type);
        EXPECT_EQ(9, special);
        // Goes back to the start, because readFromStream expects to read the two types itself.
        stream.setReadOffset(0);

        LinkedOrder copy(c.componentType);
        SCOPED_TRACE(c.componentType);
        EXPECT_TRUE(copy.readFromStream(nullptr, stream));
        EXPECT_EQ(0u, stream.getNumberOfUnreadBits());
        EXPECT_EQ(10030, copy.planetID);
        EXPECT_EQ(5, copy.planetSlotID);
        EXPECT_EQ(120.0f, copy.getRemainingProductionPoints());
        EXPECT_EQ(c.idsSent ? "General/Mine" : "", copy.readComponentID);
        EXPECT_EQ("", copy.readLastComponentID);
    }
}
