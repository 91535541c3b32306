// The wire forms of the unit and round messages: every layout against bits written independently of the
// bit stream, a reader that refuses every cut of every message and consumes nothing then, and the values
// that come back out of a whole message.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "gamedata/Asteroid.h"
#include "gamedata/Economy.h"
#include "gamedata/Faction.h"
#include "statistics/LayoutStatistics.h"
#include "gamedata/GameCreationParameters.h"
#include "gamedata/GameData.h"
#include "gamedata/Planet.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/UnitCommand.h"
#include "network/GameMessageIds.h"
#include "network/UnitPayloads.h"
#include "ships/MoveUnitsMessage.h"
#include "statistics/FactionStatistics.h"
#include "support/BitStreamCuts.h"
#include "transport/BitStream.h"

namespace {

// The resource that the sample asteroid holds; its number goes ahead of the amount in the 191
// layout.
const ResourceType BORONIUM = 1;

// The expected bits of a message, most significant bit first, built without the bit stream under test.
class Wire {
public:
    // Values go in without alignment, each right after the one before, and each call returns the
    // object so that a layout reads as a chain in wire order.
    Wire& u8(uint8_t value) { return bits(value, 8); }
    Wire& u16(uint16_t value) { return bits(value, 16); }
    // The cast keeps the two's complement form, so -1 becomes 32 one bits.
    Wire& i32(int32_t value) { return bits(static_cast<uint32_t>(value), 32); }
    Wire& f32(float value)
    {
        uint32_t raw = 0;
        // Copies the float's bits without breaking the aliasing rules; 0.5f gives 0x3F000000.
        std::memcpy(&raw, &value, sizeof raw);
        return bits(raw, 32);
    }
    Wire& vec(float x, float y, float z) { return f32(x).f32(y).f32(z); }
    Wire& bit(bool value)
    {
        out.push_back(value);
        return *this;
    }
    // A text in the string form: its byte length in 8 bits, then the bytes.
    Wire& text(const std::string& utf8)
    {
        // The length has to fit into 8 bits; beyond 255 bytes the cast would wrap and the expected
        // bits would be wrong.
        u8(static_cast<uint8_t>(utf8.size()));
        for (char c : utf8)
            u8(static_cast<uint8_t>(c));
        return *this;
    }
    // A statistics record with empty maps and zero counters: identity, three map ends, four counters,
    // seven map ends, three floats, the planet and star-system counters, the domination ratio, twelve
    // counters with the galaxy size in the eleventh, four spare bits, then thirty-three counters.
    Wire& record(int32_t id, int32_t race, const std::string& name, int32_t galaxySize)
    {
        // Apart from the name the record has a fixed size: 59 values of 32 bits, 14 single bits
        // and the 8-bit length, 1910 bits in all. With "Ny" it has 1926.
        i32(id).i32(race).text(name);
        // An empty map is a single 0 bit, because a 1 bit stands ahead of each entry and a 0
        // closes the list.
        for (int i = 0; i < 3; ++i)
            bit(false);
        for (int i = 0; i < 4; ++i)
            i32(0);
        for (int i = 0; i < 7; ++i)
            bit(false);
        // Zero as a float and zero as an integer are the same 32 bits, so the types only document
        // the order here; the bits alone would not show a mix-up between them.
        f32(0).f32(0).f32(0).i32(0).i32(0).i32(0).i32(0).f32(0);
        for (int i = 0; i < 12; ++i)
            i32(i == 10 ? galaxySize : 0);
        for (int i = 0; i < 4; ++i)
            bit(false);
        for (int i = 0; i < 33; ++i)
            i32(0);
        return *this;
    }
    // Counts bits and not bytes.
    size_t size() const { return out.size(); }
    std::vector<uint8_t> bytes() const
    {
        // Rounds up to whole bytes: 10 bits need 2. The bits left over in the last byte stay 0,
        // which the stream under test has to match.
        std::vector<uint8_t> packed((out.size() + 7) / 8, 0);
        for (size_t i = 0; i < out.size(); ++i)
            if (out[i])
                packed[i / 8] |= static_cast<uint8_t>(0x80u >> (i % 8));
        return packed;
    }

private:
    Wire& bits(uint32_t value, unsigned count)
    {
        // Tests before it decrements, so the unsigned counter runs down to bit 0 and stops there.
        // The value 5 in 8 bits gives 00000101.
        for (unsigned i = count; i-- > 0;)
            out.push_back(((value >> i) & 1u) != 0);
        return *this;
    }
    std::vector<bool> out;
};

// A last byte that is only partly used is included whole, so the exact length in bits has to be
// compared apart from this.
std::vector<uint8_t> bytesOf(const BitStream& stream)
{
    return std::vector<uint8_t>(stream.getData(), stream.getData() + stream.getNumberOfBytesUsed());
}

// A match with two factions and no galaxy content, for the messages that embed faction forms.
struct SmallMatch {
    SmallMatch()
    {
        auto* parameters = new GameCreationParameters();
        // Cleared before the match is set up, so that its factions are the two added below, with
        // the ids 0 and 1.
        parameters->clearFactionDefinitions();
        match.initWithoutStream(parameters, nullptr);
        for (int id : {0, 1}) {
            FactionDefinition definition;
            definition.id = id;
            definition.name = L"faction";
            // Each faction keeps company with the address of match, so a SmallMatch must stay
            // where it was built and not be copied.
            match.addFaction(new Faction(definition, &match));
        }
    }
    // Declared last but built before the constructor's body runs, so the body can already use it.
    GameData match{"Server"};
};

MoveUnitsMessage sampleOrder()
{
    MoveUnitsMessage order =
        MoveUnitsMessage::createToPosition(3, true, 11, 1, Ogre::Vector3(1.0f, 2.0f, 0.5f), 4, 6, false);
    // A second unit gives the list more than one entry, so the count of 2 and the order of the ids
    // 11 and 12 both show in the layout.
    order.unitIds.push_back(12);
    order.channel = order.secondId;  // as the dispatcher stamps it
    return order;
}

// A copy of a unit drops its commands, so the sample lives on the heap.
std::unique_ptr<SpaceUnit> sampleUnit()
{
    auto unit = std::make_unique<SpaceUnit>(21, 2, 1, 7, 0, Ogre::Vector3(1.0f, 2.0f, 0.5f));
    unit->face = Ogre::Vector3(0.0f, 0.0f, -1.0f);
    unit->hitpoints = 40;
    unit->commandMask = ~0u;
    // The only command, which makes the route of the 142 layout one entry long.
    unit->addCommand(UNITCOMMAND_MOVE, -1, Ogre::Vector3(2.0f, 0.0f, 0.0f), 5, false);
    return unit;
}

// One message: how to write it, its bits on the wire, and a reader of the whole message.
struct Layout {
    std::string name;
    std::function<void(BitStream&)> write;
    Wire expected;
    std::function<bool(BitStream&)> readWhole;
};

// Each name starts with the number of the message, which failures print. Field values within a row
// mostly differ from one another, so that swapped fields change the bits.
std::vector<Layout> layouts()
{
    std::vector<Layout> table;
    // The target goes as three plain floats. At the end come the extra value 6, the count 2 and
    // the two unit ids.
    table.push_back({"141 order", [](BitStream& s) { UnitPayloads::writeMoveUnits(s, sampleOrder()); },
                     Wire().u8(141).i32(3).i32(5).bit(true).bit(false).i32(1).i32(4).vec(1, 2, 0.5f).i32(6).i32(2)
                         .i32(11).i32(12),
                     [](BitStream& s) {
                         MoveUnitsMessage order = MoveUnitsMessage::createEmpty();
                         return UnitPayloads::readMoveUnits(s, order);
                     }});
    // The position (2, 0, 0) goes packed, as its length 2 and a direction in three 16-bit numbers.
    // These map -1 to 1 onto 0 to 65535: the component 1 gives 65535, and 0 gives 32767.5, cut to
    // 32767. The unit is a temporary that lives until the write has returned.
    table.push_back({"142 route", [](BitStream& s) { UnitPayloads::writeUnitRoute(s, *sampleUnit()); },
                     Wire().u8(142).i32(21).i32(1).i32(UNITCOMMAND_MOVE).i32(-1).f32(2).u16(65535).u16(32767).u16(32767)
                         .i32(5),
                     [](BitStream& s) {
                         int32_t id = 0;
                         UnitCommandQueue route;
                         // Two readers run one after the other, so a cut inside the route fails
                         // when the header is already consumed. The start is kept here to undo
                         // both.
                         const size_t start = s.getReadOffset();
                         if (UnitPayloads::readUnitRouteHeader(s, id) && route.readFromBitStream(s))
                             return true;
                         s.setReadOffset(start);
                         return false;
                     }});
    // The unit's 40 hitpoints and its command have no place in this message.
    table.push_back({"143 state",
                     [](BitStream& s) { UnitPayloads::writeUnitState(s, UnitPayloads::unitStateOf(*sampleUnit())); },
                     Wire().u8(143).i32(21).vec(1, 2, 0.5f).vec(0, 0, -1).i32(0).i32(7).vec(1, 2, 0.5f).i32(-1),
                     [](BitStream& s) {
                         UnitPayloads::UnitState state;
                         return UnitPayloads::readUnitState(s, state);
                     }});
    // Two lists, each with a 1 bit ahead of an entry and a 0 bit at its end. An arrived unit also
    // carries its location, a moving one does not: 8 + 161 + 1 + 129 + 1 = 300 bits, so the
    // entries do not start on byte borders.
    table.push_back({"145 positions",
                     [](BitStream& s) {
                         UnitPayloads::writeUnitPositions(s, {{7, Ogre::Vector3(1, 2, 0.5f), 3}},
                                                          {{9, Ogre::Vector3(-1, 0, 2)}});
                     },
                     Wire().u8(145).bit(true).i32(7).vec(1, 2, 0.5f).i32(3).bit(false).bit(true).i32(9).vec(-1, 0, 2)
                         .bit(false),
                     [](BitStream& s) {
                         std::vector<UnitPayloads::ArrivedUnit> arrived;
                         std::vector<UnitPayloads::MovingUnit> moving;
                         return UnitPayloads::readUnitPositions(s, arrived, moving);
                     }});
    table.push_back({"132 progress", [](BitStream& s) { UnitPayloads::writeStructureProgress(s, 30, 0.5f); },
                     Wire().u8(132).i32(30).f32(0.5f),
                     [](BitStream& s) {
                         int32_t id = 0;
                         float progress = 0.0f;
                         return UnitPayloads::readStructureProgress(s, id, progress);
                     }});
    // A negative value shows that hitpoints are signed on the wire.
    table.push_back({"172 hitpoints", [](BitStream& s) { UnitPayloads::writeHitpoints(s, 21, -3); },
                     Wire().u8(172).i32(21).i32(-3), [](BitStream& s) {
                         int32_t id = 0, hitpoints = 0;
                         return UnitPayloads::readHitpoints(s, id, hitpoints);
                     }});
    // Ogre's constructor takes w first, so w is 4 here, but the wire has x, y, z and then w. Four
    // different values make a wrong order visible.
    table.push_back({"173 docking xyzw",
                     [](BitStream& s) {
                         UnitPayloads::writeUnitDocking(s, 21, Ogre::Vector3(1, 2, 0.5f),
                                                        Ogre::Quaternion(4.0f, 1.0f, 2.0f, 0.5f));
                     },
                     Wire().u8(173).i32(21).vec(1, 2, 0.5f).f32(1.0f).f32(2.0f).f32(0.5f).f32(4.0f),
                     [](BitStream& s) {
                         int32_t id = 0;
                         Ogre::Vector3 position;
                         Ogre::Quaternion orientation;
                         return UnitPayloads::readUnitDocking(s, id, position, orientation);
                     }});
    table.push_back({"174 owner", [](BitStream& s) { UnitPayloads::writeUnitFaction(s, 21, 2); },
                     Wire().u8(174).i32(21).i32(2), [](BitStream& s) {
                         int32_t id = 0, faction = 0;
                         return UnitPayloads::readUnitFaction(s, id, faction);
                     }});
    // The two flags differ, so writing them in the wrong order would change the bits.
    table.push_back({"175 lock", [](BitStream& s) { UnitPayloads::writeStargateLock(s, {40, 1, true, false}); },
                     Wire().u8(175).i32(40).i32(1).bit(true).bit(false), [](BitStream& s) {
                         UnitPayloads::StargateLock lock;
                         return UnitPayloads::readStargateLock(s, lock);
                     }});
    // This list has its count in front and no bits between the ids, unlike the lists of 145 and
    // 189.
    table.push_back({"188 settlements", [](BitStream& s) { UnitPayloads::writeSettlementStatus(s, 1, {4, 9}); },
                     Wire().u8(188).i32(1).i32(2).i32(4).i32(9), [](BitStream& s) {
                         int32_t faction = 0;
                         std::vector<int32_t> ids;
                         return UnitPayloads::readSettlementStatus(s, faction, ids);
                     }});
    // Each record takes 66 bits: the 1 bit ahead of it, two numbers and its own flag. The whole
    // message has 8 + 32 + 132 + 1 = 173 bits.
    table.push_back({"189 visibility",
                     [](BitStream& s) { UnitPayloads::writeUnitVisibility(s, 1, {{21, 8, true}, {22, -1, false}}); },
                     Wire().u8(189).i32(1).bit(true).i32(21).i32(8).bit(true).bit(true).i32(22).i32(-1).bit(false)
                         .bit(false),
                     [](BitStream& s) {
                         int32_t faction = 0;
                         std::vector<UnitVisibilityRecord> records;
                         return UnitPayloads::readUnitVisibility(s, faction, records);
                     }});
    table.push_back({"191 asteroid",
                     [](BitStream& s) {
                         Asteroid rock;
                         rock.id = 50;
                         rock.resources.set(BORONIUM, 2.0f);
                         UnitPayloads::writeAsteroidUpdate(s, rock);
                     },
                     Wire().u8(191).i32(50).i32(1).i32(BORONIUM).f32(2.0f), [](BitStream& s) {
                         int32_t id = 0;
                         Asteroid rock;
                         // As with the route, the header and the resources are read in two steps,
                         // so the offset is put back here if the second one fails.
                         const size_t start = s.getReadOffset();
                         if (UnitPayloads::readAsteroidUpdateHeader(s, id) && rock.readResources(s))
                             return true;
                         s.setReadOffset(start);
                         return false;
                     }});
    table.push_back({"192 shield", [](BitStream& s) { UnitPayloads::writeShield(s, 21, 120); },
                     Wire().u8(192).i32(21).i32(120), [](BitStream& s) {
                         int32_t id = 0, capacity = 0;
                         return UnitPayloads::readShield(s, id, capacity);
                     }});
    table.push_back({"194 round end faction",
                     [](BitStream& s) {
                         SmallMatch small;
                         UnitPayloads::writeRoundEndFaction(s, *small.match.getFaction(1));
                     },
                     // No research, no technologies, none current; then the economy's six settings and stock.
                     Wire().u8(194).i32(0).i32(0).i32(-1).f32(0).f32(0).f32(0).f32(0).f32(0).f32(0).i32(0),
                     [](BitStream& s) {
                         SmallMatch small;
                         return UnitPayloads::readRoundEndFaction(s, *small.match.getFaction(1));
                     }});
    // Warp start and warp end have the same shape and differ only in the first byte.
    table.push_back({"196 warp start", [](BitStream& s) { UnitPayloads::writeWarpStart(s, 21); },
                     Wire().u8(196).i32(21), [](BitStream& s) {
                         int32_t id = 0;
                         return UnitPayloads::readWarpStart(s, id);
                     }});
    table.push_back({"197 warp end", [](BitStream& s) { UnitPayloads::writeWarpEnd(s, 21); }, Wire().u8(197).i32(21),
                     [](BitStream& s) {
                         int32_t id = 0;
                         return UnitPayloads::readWarpEnd(s, id);
                     }});
    // The galaxy size is the one counter set here, so its place among the zeros is what this row
    // pins down. The message has 8 + 1926 = 1934 bits.
    table.push_back({"198 statistics",
                     [](BitStream& s) {
                         FactionStatistics record(1, L"Ny", 2);
                         record.galaxySize = 30;
                         UnitPayloads::writeStatistics(s, record);
                     },
                     Wire().u8(198).record(1, 2, "Ny", 30), [](BitStream& s) {
                         FactionStatistics record(-1, L"", 0);
                         return UnitPayloads::readStatistics(s, record);
                     }});
    // The shared record comes first, then the list of layouts with its bits. The galaxy size is
    // not set, and a new record holds -1 there.
    table.push_back({"199 faction statistics",
                     [](BitStream& s) {
                         LayoutStatistics statistics(1, L"Ny", 2);
                         statistics.addLayout(7);
                         UnitPayloads::writeFactionStatistics(s, statistics);
                     },
                     Wire().u8(199).record(1, 2, "Ny", -1).bit(true).i32(7).bit(false), [](BitStream& s) {
                         LayoutStatistics statistics(-1, L"", 0);
                         return UnitPayloads::readFactionStatistics(s, statistics);
                     }});
    // The two keys go ahead of the record, so a reader can know them before it reaches the
    // statistics.
    table.push_back({"200 statistics report",
                     [](BitStream& s) { UnitPayloads::writeStatisticsReport(s, 3, 8, FactionStatistics(1, L"", 99)); },
                     Wire().u8(200).i32(3).i32(8).record(1, 99, "", -1), [](BitStream& s) {
                         int32_t key1 = 0, key2 = 0;
                         FactionStatistics record(-1, L"", 99);
                         return UnitPayloads::readStatisticsReport(s, key1, key2, record);
                     }});
    return table;
}

TEST(UnitPayloadWire, EveryLayoutHasItsBitsInWireOrder)
{
    for (const Layout& layout : layouts()) {
        BitStream stream;
        layout.write(stream);
        // Compared apart from the bytes, because padding hides small differences: 10 and 12 bits
        // both fill 2 bytes.
        EXPECT_EQ(layout.expected.size(), stream.getNumberOfBitsUsed()) << layout.name;
        EXPECT_EQ(layout.expected.bytes(), bytesOf(stream)) << layout.name;
    }
}

TEST(UnitPayloadWire, EveryWholeMessageReadsAndEveryCutOneIsRefusedWithoutConsuming)
{
    for (const Layout& layout : layouts()) {
        BitStream whole;
        layout.write(whole);
        // Built from whole bytes, as a received packet would be. The reader therefore has to
        // accept up to seven padding bits after the message.
        BitStream intact(whole.getData(), whole.getNumberOfBytesUsed());
        EXPECT_TRUE(layout.readWhole(intact)) << layout.name;
        // Goes through each shorter length from no bits at all to one bit missing; for 145 that
        // makes 300 cuts.
        for (size_t bits = 0; bits < whole.getNumberOfBitsUsed(); ++bits) {
            BitStream cut = firstBitsOf(whole, bits);
            EXPECT_FALSE(layout.readWhole(cut)) << layout.name << " cut at bit " << bits;
            // A refused message must look untouched, so that the caller can still hand the stream
            // to another reader.
            EXPECT_EQ(0u, cut.getReadOffset()) << layout.name << " cut at bit " << bits;
        }
    }
}

TEST(UnitPayloadWire, AReaderRefusesAnotherMessage)
{
    // Hitpoints and shield have the same shape, an id byte and two 32-bit numbers, so nothing but
    // the first byte can give the mistake away.
    BitStream hitpoints;
    UnitPayloads::writeHitpoints(hitpoints, 21, 5);
    int32_t id = 0, capacity = 0;
    EXPECT_FALSE(UnitPayloads::readShield(hitpoints, id, capacity));
    EXPECT_EQ(0u, hitpoints.getReadOffset());
}

TEST(UnitPayloadWire, AFactionThatSeesNothingGetsTwoZeroBits)
{
    SmallMatch small;
    SpaceUnit unknown(21, 2, 0, 7, 0, Ogre::Vector3::ZERO);
    BitStream stream;
    // The unit is offered in both lists, but the faction has no entry for it, so both come out
    // empty.
    UnitPayloads::writeUnitPositionsFor(stream, *small.match.getFaction(1), {&unknown}, {&unknown});
    EXPECT_EQ(10u, stream.getNumberOfBitsUsed());
    // 0x91 is 145; the two 0 bits that end the lists take up a second byte.
    EXPECT_EQ((std::vector<uint8_t>{0x91, 0x00}), bytesOf(stream));
}

TEST(UnitPayloadWire, PositionsListOnlyTheUnitsTheFactionKnows)
{
    SmallMatch small;
    Faction& faction = *small.match.getFaction(1);
    SpaceUnit known(21, 2, 0, 7, 0, Ogre::Vector3(1, 2, 3));
    SpaceUnit forgotten(22, 2, 0, 7, 0, Ogre::Vector3::ZERO);
    SpaceUnit never(23, 2, 0, 7, 0, Ogre::Vector3::ZERO);
    // Three states are tried: unit 21 has the membership 1, unit 22 has an entry of 0, and unit 23
    // has no entry. Only the first counts as known.
    faction.setSpaceUnitMembership(21, 1);
    faction.setSpaceUnitMembership(22, 0);
    BitStream stream;
    // The known unit stands first in one list and last in the other, so the filter has to skip
    // units on either side of it.
    UnitPayloads::writeUnitPositionsFor(stream, faction, {&known, &forgotten, &never}, {&never, &known});

    std::vector<UnitPayloads::ArrivedUnit> arrived;
    std::vector<UnitPayloads::MovingUnit> moving;
    ASSERT_TRUE(UnitPayloads::readUnitPositions(stream, arrived, moving));
    ASSERT_EQ(1u, arrived.size());
    EXPECT_EQ(21, arrived[0].unitId);
    EXPECT_EQ(7, arrived[0].locationID);
    EXPECT_EQ(Ogre::Vector3(1, 2, 3), arrived[0].position);
    ASSERT_EQ(1u, moving.size());
    EXPECT_EQ(21, moving[0].unitId);
}

TEST(UnitPayloadWire, AnEmptyVisibilityUpdateIsTheFactionIdAndOneZeroBit)
{
    BitStream stream;
    UnitPayloads::writeUnitVisibility(stream, 2, {});
    // 8 bits of id, 32 of faction and the 0 bit that ends the list.
    EXPECT_EQ(41u, stream.getNumberOfBitsUsed());
    // 0xBD is 189, then come the four bytes of faction 2; the last byte holds the single 0 bit and
    // its padding.
    EXPECT_EQ((std::vector<uint8_t>{0xBD, 0x00, 0x00, 0x00, 0x02, 0x00}), bytesOf(stream));
}

TEST(UnitPayloadWire, RoundEndWithoutPlanetsStillCarriesABlobOfOneByte)
{
    SmallMatch small;
    // A unit that is no planet: the match is not empty, yet the list of planets is.
    small.match.addSpaceUnit(new SpaceUnit(21, 2, 0, 7, 0, Ogre::Vector3::ZERO), false);
    BitStream stream;
    ASSERT_TRUE(UnitPayloads::writeRoundEndPlanets(stream, small.match));
    // Makes sure that the nine bytes of header read below exist.
    ASSERT_GE(stream.getNumberOfBytesUsed(), 9u);
    EXPECT_EQ(0xC1, stream.getData()[0]);
    // Byte 0 is the id 193, bytes 1 to 4 hold the compressed length and 5 to 8 the raw one. The
    // raw length is 1, since the lone 0 bit of an empty list still fills a byte.
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 1}), std::vector<uint8_t>(stream.getData() + 5, stream.getData() + 9))
        << "the raw length after the compressed one";

    std::unique_ptr<BitStream> list = UnitPayloads::readRoundEndPlanets(stream);
    ASSERT_TRUE(list);
    EXPECT_EQ(1u, list->getNumberOfBytesUsed());
    // Starts as true, so that false can only come from the reader.
    bool more = true;
    int32_t planetId = -1;
    ASSERT_TRUE(UnitPayloads::readRoundEndPlanetItem(*list, more, planetId));
    EXPECT_FALSE(more);

    for (size_t bits = 0; bits < stream.getNumberOfBitsUsed(); ++bits) {
        BitStream cut = firstBitsOf(stream, bits);
        // On failure the reader returns a null pointer, which also covers cuts inside the
        // compressed data.
        EXPECT_FALSE(UnitPayloads::readRoundEndPlanets(cut)) << "cut at bit " << bits;
        EXPECT_EQ(0u, cut.getReadOffset()) << "cut at bit " << bits;
    }
}

TEST(UnitPayloadWire, RoundEndPlanetsGoInIdOrderEachWithItsOwnForm)
{
    SmallMatch small;
    // Added in falling order, so the rising order expected at the end cannot be the order of
    // insertion.
    for (int32_t id : {31, 30}) {
        auto* planet = new Planet();
        planet->id = id;
        // Derived from the id, giving 310 and 300, so a form that went out under the wrong id
        // would be noticed.
        planet->hitpoints = id * 10;
        ASSERT_TRUE(small.match.addSpaceUnit(planet, false));
    }
    // Has the lowest id and would head the list if units other than planets were let in.
    small.match.addSpaceUnit(new SpaceUnit(29, 2, 0, 7, 0, Ogre::Vector3::ZERO), false);
    BitStream stream;
    ASSERT_TRUE(UnitPayloads::writeRoundEndPlanets(stream, small.match));
    std::unique_ptr<BitStream> list = UnitPayloads::readRoundEndPlanets(stream);
    ASSERT_TRUE(list);

    std::vector<int32_t> ids;
    bool more = true;
    int32_t planetId = -1;
    // The item reader takes only the flag and the id. The planet's own form follows directly and
    // has to be read before the next call, or the next flag would be taken from the middle of it.
    while (UnitPayloads::readRoundEndPlanetItem(*list, more, planetId) && more) {
        Planet copy;
        ASSERT_TRUE(copy.readFromBitStream(&small.match, *list));
        EXPECT_EQ(planetId, copy.id);
        EXPECT_EQ(planetId * 10, copy.hitpoints);
        ids.push_back(planetId);
    }
    // The loop also ends when a read fails; a flag of false shows that the end of the list was
    // reached.
    EXPECT_FALSE(more);
    EXPECT_EQ((std::vector<int32_t>{30, 31}), ids);
}

TEST(UnitPayloadWire, ValuesComeBackOutOfAWholeMessage)
{
    BitStream docking;
    // The signs alternate, so components moved by one place would come back with the wrong sign.
    // In Ogre's order w is 0.5 and x is -0.5.
    UnitPayloads::writeUnitDocking(docking, 21, Ogre::Vector3(1, 2, 3), Ogre::Quaternion(0.5f, -0.5f, 0.5f, -0.5f));
    int32_t id = 0;
    Ogre::Vector3 position;
    Ogre::Quaternion orientation;
    ASSERT_TRUE(UnitPayloads::readUnitDocking(docking, id, position, orientation));
    EXPECT_EQ(21, id);
    EXPECT_EQ(Ogre::Vector3(1, 2, 3), position);
    EXPECT_EQ(Ogre::Quaternion(0.5f, -0.5f, 0.5f, -0.5f), orientation) << "w back in OGRE's first place";

    BitStream order;
    UnitPayloads::writeMoveUnits(order, sampleOrder());
    MoveUnitsMessage read = MoveUnitsMessage::createEmpty();
    ASSERT_TRUE(UnitPayloads::readMoveUnits(order, read));
    EXPECT_EQ(3, read.issuerId());
    EXPECT_EQ((std::vector<int32_t>{11, 12}), read.unitIds);
    EXPECT_EQ(Ogre::Vector3(1, 2, 0.5f), read.targetPosition);
    EXPECT_EQ(6, read.extra);

    BitStream report;
    UnitPayloads::writeStatisticsReport(report, 3, 8, FactionStatistics(1, L"", 99));
    int32_t key1 = 0, key2 = 0;
    // Starts with the faction id -1, so the 1 found later must come from the message.
    FactionStatistics record(-1, L"", 99);
    ASSERT_TRUE(UnitPayloads::readStatisticsReport(report, key1, key2, record));
    EXPECT_EQ(1, record.factionID);
    EXPECT_EQ(3, key1);
    EXPECT_EQ(8, key2);
}

TEST(UnitPayloadWire, TheRoundEndFactionReachesTheEconomyOnlyWhenWhole)
{
    SmallMatch sender;
    Faction& source = *sender.match.getFaction(1);
    // SmallMatch sets up no Economy, so the sender and the receiver each get one for the budget to
    // be read from and stored in.
    source.resources = new Economy(&source, nullptr);
    // 0.25 is exact in binary, so the comparisons below need no tolerance. It also has to differ
    // from what a new Economy starts with, or the first check would fail.
    source.resources->militaryBudget = 0.25f;
    BitStream whole;
    UnitPayloads::writeRoundEndFaction(whole, source);

    SmallMatch receiver;
    Faction& target = *receiver.match.getFaction(1);
    target.resources = new Economy(&target, nullptr);
    // Leaves out just the last bit. By then the budget has long been read, so a reader that stored
    // values as it went would have changed the target already.
    BitStream cut = firstBitsOf(whole, whole.getNumberOfBitsUsed() - 1);
    EXPECT_FALSE(UnitPayloads::readRoundEndFaction(cut, target));
    EXPECT_NE(0.25f, target.resources->militaryBudget);
    BitStream intact(whole.getData(), whole.getNumberOfBytesUsed());
    ASSERT_TRUE(UnitPayloads::readRoundEndFaction(intact, target));
    EXPECT_EQ(0.25f, target.resources->militaryBudget);
}

// Vectors and quaternions that are not finite never reach a unit.
TEST(UnitPayloadWire, ValuesThatAreNotFiniteAreRefused)
{
    // The writers pass these values on unchanged, so it is the readers that have to turn them
    // away.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        std::string name;
        std::function<void(BitStream&)> write;
        std::function<bool(BitStream&)> read;
    };
    const std::vector<Case> cases = {
        {"143 position", [&](BitStream& s) {
             // A default state with a single bad value. Its other fields must be acceptable to the
             // reader, or the refusal would prove nothing about the position.
             UnitPayloads::UnitState state;
             state.position.x = nan;
             UnitPayloads::writeUnitState(s, state);
         },
         [](BitStream& s) {
             UnitPayloads::UnitState state;
             return UnitPayloads::readUnitState(s, state);
         }},
        {"143 destination", [&](BitStream& s) {
             UnitPayloads::UnitState state;
             // Uses negative infinity in the last component, so both the sign and the place differ
             // from the case before.
             state.destination.z = -inf;
             UnitPayloads::writeUnitState(s, state);
         },
         [](BitStream& s) {
             UnitPayloads::UnitState state;
             return UnitPayloads::readUnitState(s, state);
         }},
        {"145 moving", [&](BitStream& s) { UnitPayloads::writeUnitPositions(s, {}, {{9, Ogre::Vector3(0, inf, 0)}}); },
         [](BitStream& s) {
             std::vector<UnitPayloads::ArrivedUnit> arrived;
             std::vector<UnitPayloads::MovingUnit> moving;
             return UnitPayloads::readUnitPositions(s, arrived, moving);
         }},
        {"173 quaternion", [&](BitStream& s) {
             // The bad value is w, which goes last on the wire, so the reader meets it only after
             // the other fields have been read.
             UnitPayloads::writeUnitDocking(s, 21, Ogre::Vector3::ZERO, Ogre::Quaternion(nan, 0, 0, 0));
         },
         [](BitStream& s) {
             int32_t id = 0;
             Ogre::Vector3 position;
             Ogre::Quaternion orientation;
             return UnitPayloads::readUnitDocking(s, id, position, orientation);
         }},
        {"141 target", [&](BitStream& s) {
             // Starts from the valid sample order, so the target is the only reason to refuse it.
             MoveUnitsMessage order = sampleOrder();
             order.targetPosition.y = nan;
             UnitPayloads::writeMoveUnits(s, order);
         },
         [](BitStream& s) {
             MoveUnitsMessage order = MoveUnitsMessage::createEmpty();
             return UnitPayloads::readMoveUnits(s, order);
         }},
    };
    for (const Case& entry : cases) {
        BitStream stream;
        entry.write(stream);
        EXPECT_FALSE(entry.read(stream)) << entry.name;
        // All bits are present here, yet the offset has to go back to 0 just as for a message cut
        // short.
        EXPECT_EQ(0u, stream.getReadOffset()) << entry.name;
    }
}

TEST(UnitPayloadWire, AHostileSettlementCountIsRefused)
{
    // Three ways for a count to be wrong: negative, one above the maximum, and within the range
    // but larger than the ids that follow.
    for (int32_t count : {-1, UnitPayloads::MAX_SETTLED_STARSYSTEMS + 1, 3}) {
        BitStream stream;
        // Written by hand, because writeSettlementStatus takes the count from its list and could
        // not state a false one.
        stream.writeUInt8(ID_SETTLEMENT_STATUS_MSG);
        stream.writeInt32(1);
        stream.writeInt32(count);
        stream.writeInt32(4);  // one id where the count claims more
        // The outputs start with marks of their own. The faction id 1 in the stream can be read
        // without trouble, so finding -5 and 99 afterwards shows that nothing is stored before the
        // whole message has been checked.
        int32_t faction = -5;
        std::vector<int32_t> ids{99};
        EXPECT_FALSE(UnitPayloads::readSettlementStatus(stream, faction, ids)) << count;
        EXPECT_EQ(-5, faction);
        EXPECT_EQ(std::vector<int32_t>{99}, ids);
    }
}

} // namespace
