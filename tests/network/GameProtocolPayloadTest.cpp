/*
 * Writes game protocol messages into bit streams and checks that the matching readers restore
 * them. The table from payloadCases pairs a writer with a checking reader for each listed message
 * id; one test runs it on whole messages, another on the same messages cut at every bit. The
 * remaining tests cover what the table can't show: wrong ids, range limits, byte order, the two
 * technology forms, the nested layout, text truncation and finding the id behind a time stamp. A
 * common rule runs through them: a reader accepts a message completely or fails, and where the
 * offset is checked after a failure it is back at 0.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/DiplomacyMessage.h"
#include "core/TextMessage.h"
#include "network/ChatPayloads.h"
#include "network/CommandPayloads.h"
#include "network/ConnectionPayloads.h"
#include "network/GameFlowPayloads.h"
#include "network/GameMessageIds.h"
#include "network/ProtocolFrame.h"
#include "network/SavegamePayloads.h"
#include "support/BitStreamCuts.h"
#include "transport/BitStream.h"
#include "transport/TransportPacket.h"

namespace {

// One message type for the table-driven tests. The id is what getMessageId must find in the bytes
// that write produces, and readAndCheck returns true only if reading succeeds and the values
// match.
struct PayloadCase {
    uint8_t id;
    std::function<void(BitStream&)> write;
    // Reads the message and checks it against what write wrote; false when the reader failed.
    std::function<bool(BitStream&)> readAndCheck;
};

// In UTF-8 these characters take one, two, three and four bytes. The last lies outside the 16-bit
// range, so where wchar_t has 16 bits it is a surrogate pair that must survive the conversion both
// ways.
const std::wstring NON_ASCII_NAME = L"K\u00e4pt'n \u65e5\u672c \U0001F680";

// A message added here is covered by both the round-trip and the cut test. Choose values that
// differ from the reader's starting values and, within one message, from each other; otherwise a
// field that was never read or was swapped with its neighbour would go unnoticed.
std::vector<PayloadCase> payloadCases() {
    std::vector<PayloadCase> cases;
    cases.push_back({ID_GAMEFLOW_READY_MSG, [](BitStream& s) { GameFlowPayloads::writeGameflowReady(s, 7); },
                     [](BitStream& s) {
                         int32_t id = 0;
                         return GameFlowPayloads::readGameflowReady(s, id) && id == 7;
                     }});
    // 15 is the highest phase the reader takes: PhaseOutsideTheGamePhasesIsRefused shows 16
    // failing.
    cases.push_back({ID_PHASE_MSG, [](BitStream& s) { GameFlowPayloads::writePhase(s, 12, 15); },
                     [](BitStream& s) {
                         int32_t round = 0, phase = 0;
                         return GameFlowPayloads::readPhase(s, round, phase) && round == 12 && phase == 15;
                     }});
    // A negative count checks that the sign survives the trip.
    cases.push_back({ID_ROUND_TIMER_MSG, [](BitStream& s) { GameFlowPayloads::writeRoundTimer(s, -3); },
                     [](BitStream& s) {
                         int32_t seconds = 0;
                         return GameFlowPayloads::readRoundTimer(s, seconds) && seconds == -3;
                     }});
    // The flag is sent as true because the local starts as false; a reader that never set it would
    // fail the check.
    cases.push_back({ID_CLIENT_READY_MSG, [](BitStream& s) { GameFlowPayloads::writeClientReady(s, 4, true); },
                     [](BitStream& s) {
                         int32_t id = 0;
                         bool ready = false;
                         return GameFlowPayloads::readClientReady(s, id, ready) && id == 4 && ready;
                     }});
    cases.push_back({ID_READY_STATE_MSG, [](BitStream& s) { GameFlowPayloads::writeReadyState(s, 2, true); },
                     [](BitStream& s) {
                         int32_t id = 0;
                         bool ready = false;
                         return GameFlowPayloads::readReadyState(s, id, ready) && id == 2 && ready;
                     }});
    cases.push_back({ID_FACTION_LOST_MSG, [](BitStream& s) { GameFlowPayloads::writeFactionLost(s, 3); },
                     [](BitStream& s) {
                         int32_t faction = 0;
                         return GameFlowPayloads::readFactionLost(s, faction) && faction == 3;
                     }});
    cases.push_back({ID_FACTION_WON_MSG, [](BitStream& s) { GameFlowPayloads::writeFactionWon(s, 5); },
                     [](BitStream& s) {
                         int32_t faction = 0;
                         return GameFlowPayloads::readFactionWon(s, faction) && faction == 5;
                     }});
    // All eight bytes of the token differ, so a lost upper half or a swapped byte order would
    // change the value.
    cases.push_back({ID_CLIENT_INIT_MSG,
                     [](BitStream& s) { ConnectionPayloads::writeClientInit(s, NON_ASCII_NAME, 0x1122334455667788LL); },
                     [](BitStream& s) {
                         std::wstring name;
                         int64_t token = 0;
                         return ConnectionPayloads::readClientInit(s, name, token) && name == NON_ASCII_NAME &&
                                token == 0x1122334455667788LL;
                     }});
    cases.push_back({ID_CLIENT_ID_MSG,
                     [](BitStream& s) { ConnectionPayloads::writeClientId(s, {9, true, 2, 4}); },
                     [](BitStream& s) {
                         ConnectionPayloads::ClientIdInfo info;
                         return ConnectionPayloads::readClientId(s, info) && info.clientId == 9 && info.host &&
                                info.factionId == 2 && info.phase == 4;
                     }});
    cases.push_back({ID_CLIENT_INFO_MSG, [](BitStream& s) { ConnectionPayloads::writeClientInfo(s, 6); },
                     [](BitStream& s) {
                         int32_t faction = 0;
                         return ConnectionPayloads::readClientInfo(s, faction) && faction == 6;
                     }});
    cases.push_back({ID_SELF_DESTRUCT_MSG, [](BitStream& s) { CommandPayloads::writeSelfDestruct(s, 1234); },
                     [](BitStream& s) {
                         int32_t unit = 0;
                         return CommandPayloads::readSelfDestruct(s, unit) && unit == 1234;
                     }});
    // 77 and 1 can't be mistaken for each other, so the check also catches a reader that takes
    // layout and faction in the wrong order.
    cases.push_back({ID_REMOVE_SHIPLAYOUT_MSG, [](BitStream& s) { CommandPayloads::writeRemoveShipLayout(s, 77, 1); },
                     [](BitStream& s) {
                         int32_t layout = 0, faction = 0;
                         return CommandPayloads::readRemoveShipLayout(s, layout, faction) && layout == 77 &&
                                faction == 1;
                     }});
    // 0.75 has an exact binary form, so comparing the float with == is reliable after the trip.
    cases.push_back({ID_PLANET_SLIDER_MSG,
                     [](BitStream& s) { CommandPayloads::writePlanetSlider(s, {3, 2, 0.75f, 41}); },
                     [](BitStream& s) {
                         CommandPayloads::PlanetSlider slider;
                         return CommandPayloads::readPlanetSlider(s, slider) && slider.firstId == 3 &&
                                slider.channel == 2 && slider.value == 0.75f && slider.planetId == 41;
                     }});
    cases.push_back({ID_FACTION_FLAG_MSG, [](BitStream& s) { CommandPayloads::writeFactionFlag(s, 4, true); },
                     [](BitStream& s) {
                         int32_t faction = 0;
                         bool immune = false;
                         return CommandPayloads::readFactionFlag(s, faction, immune) && faction == 4 && immune;
                     }});
    // The writer case never assigns secondId itself, yet the reader must deliver 5 there, the same
    // number as detail1. The check therefore covers more than the fields set here, and changing
    // detail1 means looking at both expectations.
    cases.push_back({ID_GUILD_MSG,
                     [](BitStream& s) {
                         DiplomacyMessage message(0, 2, 3);
                         message.firstId = 8;
                         message.channel = 12;
                         message.detail1 = 5;
                         message.detail2 = 500;
                         ChatPayloads::writeGuild(s, message);
                     },
                     [](BitStream& s) {
                         DiplomacyMessage message;
                         return ChatPayloads::readGuild(s, message, true) && message.typeId == MSG_DIPLOMACY &&
                                message.secondId == 5 && message.firstId == 8 && message.channel == 12 &&
                                message.party1 == 2 && message.party2 == 3 && message.detail1 == 5 &&
                                message.detail2 == 500;
                     }});
    // The constructor takes the channel 3 before the id 6, the reverse of the order in the check
    // below. The receiving message starts with -1 ids, value 0 and empty text, so a match can only
    // come from the stream.
    cases.push_back({ID_CHAT_MSG,
                     [](BitStream& s) { ChatPayloads::writeChat(s, TextMessage(0, 3, 6, 11, NON_ASCII_NAME)); },
                     [](BitStream& s) {
                         TextMessage message(-1, -1, -1, 0, L"");
                         return ChatPayloads::readChat(s, message) && message.firstId == 6 && message.channel == 3 &&
                                message.value == 11 && message.text == NON_ASCII_NAME;
                     }});
    cases.push_back({ID_SAVEGAME_LOAD_RESULT_MSG, [](BitStream& s) { SavegamePayloads::writeSavegameLoadResult(s, true); },
                     [](BitStream& s) {
                         bool success = false;
                         return SavegamePayloads::readSavegameLoadResult(s, success) && success;
                     }});
    // These messages consist of the id alone, so begin writes all of it and open is the complete
    // reader. The lambdas capture bare by value because they run long after the loop variable is
    // gone.
    for (uint8_t bare : {ID_KICKED_MSG, ID_SERVER_FULL_MSG, ID_SAVEGAME_REQUEST_MSG, ID_SAVEGAME_LOADED_MSG}) {
        cases.push_back({bare, [bare](BitStream& s) { ProtocolFrame::begin(s, bare); },
                         [bare](BitStream& s) { return ProtocolFrame::open(s, bare); }});
    }
    return cases;
}

TEST(GameProtocolPayloadTest, EveryPayloadRoundTripsAfterItsId) {
    for (const PayloadCase& c : payloadCases()) {
        SCOPED_TRACE(static_cast<int>(c.id));
        BitStream stream;
        c.write(stream);
        // The id is looked up in the raw bytes, as a dispatcher would do before it picks a reader.
        EXPECT_EQ(getMessageId(stream.getData(), stream.getNumberOfBytesUsed()), c.id);
        // The copy is built from whole bytes, so a message that ends within a byte arrives with
        // padding bits, which the reader has to tolerate.
        BitStream received(stream.getData(), stream.getNumberOfBytesUsed());
        EXPECT_TRUE(c.readAndCheck(received));
    }
}

TEST(GameProtocolPayloadTest, ACutMessageIsRefusedWholeAndConsumesNothing) {
    for (const PayloadCase& c : payloadCases()) {
        SCOPED_TRACE(static_cast<int>(c.id));
        BitStream whole;
        c.write(whole);
        // Starts with the empty message and ends one bit short of the whole. Single-bit steps also
        // cut inside a field, where a test in whole bytes would miss a lost final bit.
        for (size_t bits = 0; bits < whole.getNumberOfBitsUsed(); ++bits) {
            BitStream cut = firstBitsOf(whole, bits);
            EXPECT_FALSE(c.readAndCheck(cut)) << "cut after " << bits << " bits";
            // Even when several fields were readable before the cut, the offset must return to the
            // start, id byte included.
            EXPECT_EQ(cut.getReadOffset(), 0u);
        }
    }
}

TEST(GameProtocolPayloadTest, AReaderRefusesAnotherMessage) {
    BitStream stream;
    GameFlowPayloads::writeFactionWon(stream, 5);
    int32_t faction = -1;
    // Both messages carry just one faction number, so the id is the only thing that tells them
    // apart. The -1 shows that the refused reader didn't store the 5.
    EXPECT_FALSE(GameFlowPayloads::readFactionLost(stream, faction));
    EXPECT_EQ(faction, -1);
    EXPECT_EQ(stream.getReadOffset(), 0u);
}

TEST(GameProtocolPayloadTest, PhaseOutsideTheGamePhasesIsRefused) {
    // The two values sit just outside the range, one below zero and one above the accepted 15.
    for (int32_t phase : {-1, 16}) {
        BitStream stream;
        GameFlowPayloads::writePhase(stream, 1, phase);
        int32_t round = -7, read = -7;
        EXPECT_FALSE(GameFlowPayloads::readPhase(stream, round, read)) << phase;
        // The rejected phase must not reach the caller's variable, which keeps its starting -7.
        EXPECT_EQ(read, -7);
    }
}

TEST(GameProtocolPayloadTest, IntegersAreBigEndianAfterTheIdByte) {
    BitStream stream;
    GameFlowPayloads::writeGameflowReady(stream, 1);
    ASSERT_EQ(stream.getNumberOfBytesUsed(), 5u);
    const std::vector<uint8_t> bytes(stream.getData(), stream.getData() + 5);
    // 129 pins the id's number on the wire, so renumbering the message ids breaks this test. The
    // value 1 follows in four bytes with the most significant first.
    EXPECT_EQ(bytes, (std::vector<uint8_t>{129, 0, 0, 0, 1}));
}

TEST(GameProtocolPayloadTest, TechnologyCarriesItsValueOnlyToClients) {
    const CommandPayloads::Technology sent{3, 1, 42, 9};
    BitStream toServer;
    CommandPayloads::writeTechnologyToServer(toServer, sent);
    BitStream toClient;
    CommandPayloads::writeTechnologyToClient(toClient, sent);
    // One id byte plus three 32-bit integers make 104 bits; the client form has a fourth integer,
    // the value, and takes 136.
    EXPECT_EQ(toServer.getNumberOfBitsUsed(), 8u + 3 * 32);
    EXPECT_EQ(toClient.getNumberOfBitsUsed(), 8u + 4 * 32);

    CommandPayloads::Technology onServer;
    ASSERT_TRUE(CommandPayloads::readTechnologyOnServer(toServer, onServer));
    EXPECT_EQ(onServer.firstId, 3);
    EXPECT_EQ(onServer.technology, 42);
    // The 9 was never sent in this direction, so the field has to read 0 on the server.
    EXPECT_EQ(onServer.value, 0);
    CommandPayloads::Technology onClient;
    ASSERT_TRUE(CommandPayloads::readTechnologyOnClient(toClient, onClient));
    EXPECT_EQ(onClient.value, 9);
    // The server's shorter form is no complete client message.
    BitStream shortForm(toServer.getData(), toServer.getNumberOfBytesUsed());
    // The 13 bytes of the server form end where the client reader still needs 4 more for the
    // value.
    EXPECT_FALSE(CommandPayloads::readTechnologyOnClient(shortForm, onClient));
}

TEST(GameProtocolPayloadTest, AddShipLayoutFramesTheLayoutForm) {
    const CommandPayloads::ShipLayoutHeader sent{2, "Cruisers", "layout-17"};
    BitStream stream;
    // The payload code frames the header and leaves the layout body to a callback. Here the body
    // is a single int32, so the test needs no real ship layout.
    CommandPayloads::writeAddShipLayout(stream, sent, [](BitStream& s) { s.writeInt32(31337); });
    BitStream received(stream.getData(), stream.getNumberOfBytesUsed());
    int32_t layoutValue = 0;
    CommandPayloads::ShipLayoutHeader header;
    // The reading callback has to consume exactly what the writing one produced; its bool decides
    // whether the message as a whole is accepted.
    ASSERT_TRUE(CommandPayloads::readAddShipLayout(received, header,
                                                   [&](BitStream& s) { return s.readInt32(layoutValue); }));
    EXPECT_EQ(header.factionId, 2);
    EXPECT_EQ(header.category, "Cruisers");
    EXPECT_EQ(header.replacedLayoutId, "layout-17");
    EXPECT_EQ(layoutValue, 31337);

    // A layout that does not read refuses the whole message.
    BitStream again(stream.getData(), stream.getNumberOfBytesUsed());
    EXPECT_FALSE(CommandPayloads::readAddShipLayout(again, header, [](BitStream&) { return false; }));
    // The header was sound, but the failed callback still takes the offset back to the id byte.
    EXPECT_EQ(again.getReadOffset(), 0u);
}

TEST(GameProtocolPayloadTest, LongTextIsCutAtAWholeCharacter) {
    struct Case {
        std::wstring sent;
        std::wstring expected;
    };
    // 255 one-byte characters fill the limit exactly and must stay whole, while the 300 of the
    // next case lose their last 45. The limit counts encoded bytes, not characters.
    const std::wstring e255(255, L'e');
    const std::vector<Case> cases = {
        {e255, e255},
        {std::wstring(300, L'x'), std::wstring(255, L'x')},
        // 127 two-byte characters are 254 bytes; the 128th would split at byte 255.
        {std::wstring(200, L'\u00e4'), std::wstring(127, L'\u00e4')},
    };
    for (const Case& c : cases) {
        BitStream stream;
        ChatPayloads::writeChat(stream, TextMessage(0, 0, 1, 0, c.sent));
        // The text starts as something no case expects, so a reader that succeeds without storing
        // the text is caught.
        TextMessage read(-1, -1, -1, 0, L"unchanged");
        ASSERT_TRUE(ChatPayloads::readChat(stream, read));
        EXPECT_EQ(read.text, c.expected);
    }
}

TEST(GameProtocolPayloadTest, MessageIdAfterTimeStampShortAndNull) {
    const std::vector<uint8_t> plain{ID_CHAT_MSG, 1, 2};
    // A stamped message has the time stamp marker, then eight bytes of time, then the real id at
    // index 9. The lookup must skip nine bytes and return that id, not the marker.
    std::vector<uint8_t> stamped{ID_TIMESTAMP, 0, 0, 0, 0, 0, 0, 0, 0, ID_PHASE_MSG, 7};
    // Nine bytes hold the marker and the full time but end right where the real id would be, so
    // there is no message to report.
    const std::vector<uint8_t> shortStamp{ID_TIMESTAMP, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(getMessageId(plain.data(), plain.size()), ID_CHAT_MSG);
    EXPECT_EQ(getMessageId(stamped.data(), stamped.size()), ID_PHASE_MSG);
    EXPECT_EQ(getMessageId(shortStamp.data(), shortStamp.size()), ID_NO_MESSAGE);
    // A valid pointer with size 0 and, below, a null pointer with size 5: either one alone must be
    // enough to yield ID_NO_MESSAGE without reading a byte.
    EXPECT_EQ(getMessageId(plain.data(), 0), ID_NO_MESSAGE);
    EXPECT_EQ(getMessageId(nullptr, 5), ID_NO_MESSAGE);
    // The cast gives the null pointer the packet type, so the call goes to the overload for a
    // whole packet.
    EXPECT_EQ(getMessageId(static_cast<const TransportPacket*>(nullptr)), ID_NO_MESSAGE);
    TransportPacket packet;
    packet.data = stamped;
    // The packet overload must skip the time stamp just as the one for raw bytes does.
    EXPECT_EQ(getMessageId(&packet), ID_PHASE_MSG);
}

}  // namespace
