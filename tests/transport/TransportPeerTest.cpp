/*
 * Exercises TransportPeer over real UDP sockets on the loopback address: starting, handshakes and
 * refusals, ordered and split sending, closing, loss and offline pings. Pump drives the peers by
 * calling receive on each in turn and sorts what comes out into one list per peer; the tests wait
 * on conditions over those lists. The helpers server, client and Pair start peers on port 0, so
 * the system picks the ports and runs do not collide. For input that breaks the protocol, sendRaw
 * sends plain datagrams and RawClient speaks ENet with hand-made frames. Unwanted packets are
 * looked for by pumping 50 milliseconds longer and counting.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <functional>
#include <memory>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <enet/enet.h>

#include "transport/BitStream.h"
#include "transport/SplitMessageAssembler.h"
#include "transport/TransportMessageIds.h"
#include "transport/TransportPeer.h"

namespace {

const uint32_t kLoopback = 0x7F000001;

// Pumps every peer until the condition holds or two seconds pass; packets go to each peer's list.
struct Pump {
    // Not owned: the peers have to outlive the pump's last call of until.
    std::vector<TransportPeer*> peers;
    // Runs parallel to peers: got[i] holds what peers[i] received, in order of arrival. The lists
    // grow over all calls of until, so a test that waits for a second packet of the same id must
    // clear the list or count.
    std::vector<std::vector<TransportPacket>> got;

    // Members are initialised in the order of their declaration, so peers is filled before got
    // takes its size. With the two declarations swapped, got would be sized from a vector that
    // does not exist yet.
    explicit Pump(std::vector<TransportPeer*> all) : peers(std::move(all)), got(peers.size()) {}

    // Runs at least one round over the peers before it first asks done, given a positive time.
    // Returns false when the time is up, so a condition that stays false turns the call into a
    // plain wait that still drives the peers. The peer at index frozen is left alone; the default
    // SIZE_MAX matches no index.
    bool until(const std::function<bool()>& done, int milliseconds = 2000, size_t frozen = SIZE_MAX) {
        // The steady clock keeps the limit right even if the system time is changed during a run.
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (std::chrono::steady_clock::now() < end) {
            for (size_t i = 0; i < peers.size(); ++i) {
                TransportPacket packet;
                // The test of frozen stands first, so receive is not even called on that peer.
                // Otherwise the peer is drained until receive returns false, and a burst does not
                // need one round per packet.
                while (i != frozen && peers[i]->receive(packet)) {
                    got[i].push_back(std::move(packet));
                }
            }
            if (done()) {
                return true;
            }
            // Gives the processor away between rounds; without it the loop would spin for the
            // whole wait.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    // Packets of peer i whose first byte is id.
    std::vector<TransportPacket> of(size_t i, uint8_t id) const {
        // Collects copies, so a result stays valid while later rounds add to got. The order of
        // arrival is kept, and [0] is the earliest match.
        std::vector<TransportPacket> result;
        for (const TransportPacket& p : got[i]) {
            // An empty packet has no first byte, so it is passed over before data[0] is read.
            if (!p.data.empty() && p.data[0] == id) {
                result.push_back(p);
            }
        }
        return result;
    }
    bool has(size_t i, uint8_t id) const { return !of(i, id).empty(); }
};

// The limit is given both to start and to the number of incoming connections. With 0 the peer
// takes no connection but can still answer offline pings, which the ping tests use. The checks are
// EXPECT because gtest's ASSERT macros return without a value and do not compile in a function
// that returns one.
std::unique_ptr<TransportPeer> server(size_t limit, const std::string& password = std::string()) {
    auto peer = std::make_unique<TransportPeer>();
    EXPECT_EQ(peer->start(0, limit, "127.0.0.1"), TransportPeer::START_OK);
    peer->setMaximumIncomingConnections(limit);
    peer->setIncomingPassword(password);
    return peer;
}

// Room for one connection is enough for a peer that dials out. Port 0 lets several clients run
// beside each other in one test.
std::unique_ptr<TransportPeer> client() {
    auto peer = std::make_unique<TransportPeer>();
    EXPECT_EQ(peer->start(0, 1, "127.0.0.1"), TransportPeer::START_OK);
    return peer;
}

// A port nobody listens on: bound and released again.
uint16_t freePort() {
    TransportPeer probe;
    probe.start(0, 1, "127.0.0.1");
    // The port is read into the result before probe is destroyed, so the number outlives the peer
    // that held it.
    return probe.boundPort();
}

// The size counts the id: message(150, 4) is the id and three body bytes. A size of 0 still gives
// the id alone.
BitStream message(uint8_t id, size_t bytes, uint8_t seed = 0) {
    BitStream stream;
    stream.writeUInt8(id);
    for (size_t i = 1; i < bytes; ++i) {
        // The body is a pattern that shows shifted, lost or swapped bytes. With seed 0 it runs 31,
        // 62, 93 and wraps at i = 9, where 279 becomes 23. The factor is odd, so the pattern
        // repeats only after 256 bytes; another seed moves every body byte.
        stream.writeUInt8(static_cast<uint8_t>(i * 31 + seed));
    }
    return stream;
}

std::vector<uint8_t> bytesOf(const BitStream& stream) {
    return std::vector<uint8_t>(stream.getData(), stream.getData() + stream.getNumberOfBytesUsed());
}

TEST(TransportPeerTest, StartGivesARealPortAndRefusesAPortInUse) {
    TransportPeer first;
    ASSERT_EQ(first.start(0, 4, "127.0.0.1"), TransportPeer::START_OK);
    EXPECT_NE(first.boundPort(), 0);
    // A second start on a running peer is told apart from a port conflict, though the arguments
    // would suit a fresh start.
    EXPECT_EQ(first.start(0, 4), TransportPeer::START_ALREADY_STARTED);

    TransportPeer second;
    // first is still in scope and holds its port, so the same address and port cannot be bound
    // again.
    EXPECT_EQ(second.start(first.boundPort(), 4, "127.0.0.1"), TransportPeer::START_PORT_IN_USE);
    // The refused start before this one left second unstarted, so this attempt gets as far as the
    // address and does not answer START_ALREADY_STARTED.
    EXPECT_EQ(second.start(0, 4, "not an address"), TransportPeer::START_BAD_BIND_ADDRESS);
    EXPECT_FALSE(second.isStarted());
}

TEST(TransportPeerTest, LocalAddressesAreIpv4Texts) {
    const std::vector<std::string> addresses = TransportPeer::localAddresses();
    // A machine may report no address at all; the list is then empty and the test passes without
    // entering the loop.
    EXPECT_LE(addresses.size(), TransportPeer::MAX_LOCAL_ADDRESSES);
    for (const std::string& text : addresses) {
        SystemAddress parsed;
        EXPECT_TRUE(parsed.fromString(text)) << text;
    }
}

// These refusals come as the return value of connect itself, so no pump is needed and no packet is
// awaited.
TEST(TransportPeerTest, ConnectRefusesBadTargetsAtOnce) {
    auto peer = client();
    EXPECT_FALSE(peer->connect("", 1234, ""));
    EXPECT_FALSE(peer->connect("127.0.0.1", 0, ""));
    // The top-level name "invalid" is reserved and never resolves, so the lookup fails on any
    // network.
    EXPECT_FALSE(peer->connect("no.such.host.invalid", 1234, ""));
    // Never started, so connect has no socket to use and refuses a target that is otherwise well
    // formed.
    TransportPeer stopped;
    EXPECT_FALSE(stopped.connect("127.0.0.1", 1234, ""));
}

TEST(TransportPeerTest, AcceptedConnectionsReachBothSidesWithIds) {
    auto host = server(4);
    auto guest = client();
    ASSERT_TRUE(guest->connect("127.0.0.1", host->boundPort(), ""));
    Pump pump({host.get(), guest.get()});
    // The two ends learn of the connection at different moments, so the wait covers both notices
    // before either is read.
    ASSERT_TRUE(pump.until([&] { return pump.has(0, ID_NEW_INCOMING_CONNECTION) && pump.has(1, ID_CONNECTION_REQUEST_ACCEPTED); }));

    const TransportPacket accepted = pump.of(1, ID_CONNECTION_REQUEST_ACCEPTED)[0];
    const TransportPacket incoming = pump.of(0, ID_NEW_INCOMING_CONNECTION)[0];
    EXPECT_NE(accepted.connection, UNASSIGNED_CONNECTION_ID);
    EXPECT_NE(incoming.connection, UNASSIGNED_CONNECTION_ID);
    EXPECT_EQ(accepted.address, SystemAddress(kLoopback, host->boundPort()));
    EXPECT_EQ(incoming.address, SystemAddress(kLoopback, guest->boundPort()));
    EXPECT_EQ(host->connectionCount(), 1u);
    EXPECT_EQ(guest->connectionCount(), 1u);
}

// One row of the handshake table. The name ends up in the gtest name, and expected is the single
// byte that the client's application must receive.
struct HandshakeCase {
    const char* name;
    std::string serverPassword;
    std::string clientPassword;
    uint32_t clientProtocol;
    uint8_t expected;
};

class HandshakeTest : public ::testing::TestWithParam<HandshakeCase> {};

TEST_P(HandshakeTest, ClientHearsTheOutcome) {
    const HandshakeCase& c = GetParam();
    auto host = server(4, c.serverPassword);
    auto guest = client();
    // Set before connect, so that the attempt already carries this version.
    guest->setProtocolVersion(c.clientProtocol);
    ASSERT_TRUE(guest->connect("127.0.0.1", host->boundPort(), c.clientPassword));
    Pump pump({host.get(), guest.get()});
    // Waits for any packet and not for the expected id, so a wrong outcome fails at the comparison
    // below with both values shown instead of running into the time limit.
    ASSERT_TRUE(pump.until([&] { return !pump.got[1].empty(); }));
    // The braces make a vector of one element, the id; parentheses would make that many zero
    // bytes. The comparison also proves that nothing follows the id.
    EXPECT_EQ(pump.got[1][0].data, std::vector<uint8_t>{c.expected});
    // The server's application sees only accepted connections.
    pump.until([] { return false; }, 50);
    // Compares two truth values, so the check works both ways: an accepted client must appear at
    // the server, and a refused one must not.
    EXPECT_EQ(pump.has(0, ID_NEW_INCOMING_CONNECTION), c.expected == ID_CONNECTION_REQUEST_ACCEPTED);
    // After the extra wait the client still has one packet, so no second notice, such as a
    // disconnection, follows the outcome.
    EXPECT_EQ(pump.got[1].size(), 1u);
}

// Each row runs as a test of its own, named by the lambda, for instance
// Cases/HandshakeTest.ClientHearsTheOutcome/WrongPassword. gtest takes only letters, digits and
// underscores in such a name, and two rows must not share one.
INSTANTIATE_TEST_SUITE_P(
    Cases, HandshakeTest,
    ::testing::Values(HandshakeCase{"RightPassword", "secret", "secret", TransportPeer::PROTOCOL_VERSION,
                                    ID_CONNECTION_REQUEST_ACCEPTED},
                      HandshakeCase{"WrongPassword", "secret", "guess", TransportPeer::PROTOCOL_VERSION,
                                    ID_INVALID_PASSWORD},
                      HandshakeCase{"MissingPassword", "secret", "", TransportPeer::PROTOCOL_VERSION,
                                    ID_INVALID_PASSWORD},
                      HandshakeCase{"PasswordToOpenServer", "", "secret", TransportPeer::PROTOCOL_VERSION,
                                    ID_INVALID_PASSWORD},
                      HandshakeCase{"OtherProtocol", "", "", TransportPeer::PROTOCOL_VERSION + 1,
                                    ID_INCOMPATIBLE_PROTOCOL_VERSION}),
    [](const ::testing::TestParamInfo<HandshakeCase>& info) { return std::string(info.param.name); });

TEST(TransportPeerTest, OneOverTheLimitIsRefusedAndTheFirstGoesOn) {
    auto host = server(1);
    auto first = client();
    auto second = client();
    ASSERT_TRUE(first->connect("127.0.0.1", host->boundPort(), ""));
    Pump pump({host.get(), first.get(), second.get()});
    // The first client must hold the only slot before the second one dials; if both dialled at
    // once, either could win it.
    ASSERT_TRUE(pump.until([&] { return pump.has(1, ID_CONNECTION_REQUEST_ACCEPTED); }));
    ASSERT_TRUE(second->connect("127.0.0.1", host->boundPort(), ""));
    ASSERT_TRUE(pump.until([&] { return !pump.got[2].empty(); }));
    EXPECT_EQ(pump.got[2][0].data, std::vector<uint8_t>{ID_NO_FREE_INCOMING_CONNECTIONS});

    // Sent after the refusal, so its arrival shows that turning the second client away did not
    // disturb the first.
    EXPECT_TRUE(first->send(message(200, 8), pump.of(1, ID_CONNECTION_REQUEST_ACCEPTED)[0].connection));
    ASSERT_TRUE(pump.until([&] { return pump.has(0, 200); }));
    EXPECT_EQ(host->connectionCount(), 1u);
}

TEST(TransportPeerTest, NoAnswerFailsAfterTheAttempts) {
    auto guest = client();
    // connect itself succeeds here, as the target is valid; the failure comes later as a packet.
    // The last two arguments have to make the attempts end within the pump's two seconds.
    ASSERT_TRUE(guest->connect("127.0.0.1", freePort(), "", 3, 40));
    Pump pump({guest.get()});
    ASSERT_TRUE(pump.until([&] { return !pump.got[0].empty(); }));
    EXPECT_EQ(pump.got[0][0].data, std::vector<uint8_t>{ID_CONNECTION_ATTEMPT_FAILED});
    // A failed attempt must leave no entry behind, or it would go on counting as a connection.
    EXPECT_EQ(guest->connectionCount(), 0u);
}

// A connected pair; got[0] is the host's, got[1] the guest's.
struct Pair {
    std::unique_ptr<TransportPeer> host = server(4);
    std::unique_ptr<TransportPeer> guest = client();
    // Declared after host and guest because its initialiser reads their pointers. Destruction runs
    // backwards, so the pump goes before the peers it points to.
    Pump pump{{host.get(), guest.get()}};
    // Each end has its own id for the connection: atHost is valid for calls on host, atGuest for
    // calls on guest.
    ConnectionId atHost = 0;
    ConnectionId atGuest = 0;

    Pair() {
        guest->connect("127.0.0.1", host->boundPort(), "");
        // The two notices stay in the pump's lists, so every test built on Pair starts with one
        // packet in got[0] and one in got[1].
        pump.until([&] { return pump.has(0, ID_NEW_INCOMING_CONNECTION) && pump.has(1, ID_CONNECTION_REQUEST_ACCEPTED); });
        // at(0) throws if the handshake did not finish in time, which ends the test here and not
        // later with an id of 0. An ASSERT cannot be used in a constructor.
        atHost = pump.of(0, ID_NEW_INCOMING_CONNECTION).at(0).connection;
        atGuest = pump.of(1, ID_CONNECTION_REQUEST_ACCEPTED).at(0).connection;
    }
};

// Every id below 129 is a notice of the receiving peer; a remote that sends one as a message (plain, behind a
// time stamp, or split into parts) is not heard, and the connection carries on as before.
TEST(TransportPeerTest, MessagesWithTheIdsOfNoticesAreDroppedOnBothEnds) {
    Pair pair;
    // Indexed like the pump's lists: lines[0] is the host's log, lines[1] the guest's.
    std::vector<std::string> lines[2];
    pair.host->setLogSink([&](const std::string& line) { lines[0].push_back(line); });
    pair.guest->setLogSink([&](const std::string& line) { lines[1].push_back(line); });
    struct Direction {
        size_t sender;
        size_t receiver;
    };
    for (Direction d : {Direction{1, 0}, Direction{0, 1}}) {
        SCOPED_TRACE(d.sender == 1 ? "from the guest" : "from the host");
        TransportPeer& from = d.sender == 1 ? *pair.guest : *pair.host;
        const ConnectionId to = d.sender == 1 ? pair.atGuest : pair.atHost;
        // Counts what the receiver already has, at first its connection notice, so the check below
        // speaks only of what this direction adds.
        const size_t before = pair.pump.got[d.receiver].size();
        size_t sent = 0;
        for (int id = 0; id < ID_FIRST_APPLICATION_MESSAGE; ++id) {
            // The stamped form: the time stamp id, eight bytes of time, then the real id at offset
            // 9 and a body, 14 bytes in all. The receiver has to look behind the stamp, because
            // the first byte alone does not tell which message this is.
            BitStream stamped;
            stamped.writeUInt8(ID_TIMESTAMP);
            stamped.writeUInt32(0x01020304u);
            stamped.writeUInt32(0x05060708u);
            stamped.writeUInt8(static_cast<uint8_t>(id));
            stamped.writeUInt32(7);
            ASSERT_TRUE(from.send(message(static_cast<uint8_t>(id), 6), to));
            ASSERT_TRUE(from.send(stamped, to));
            sent += 2;
        }
        BitStream shortStamp;
        shortStamp.writeUInt8(ID_TIMESTAMP);
        shortStamp.writeUInt32(1);
        ASSERT_TRUE(from.send(shortStamp, to));  // no id behind the stamp
        // At 40000 bytes the message travels in parts, so the id must also be checked on the
        // reassembled message.
        ASSERT_TRUE(from.send(message(ID_DISCONNECTION_NOTIFICATION, 40000), to));  // in parts
        sent += 2;
        // An allowed id sent last works as a fence: messages arrive in order, so once it is there
        // the receiver has dealt with everything sent before it.
        ASSERT_TRUE(from.send(message(150, 4), to));
        ASSERT_TRUE(pair.pump.until([&] { return pair.pump.has(d.receiver, 150); }));
        ASSERT_EQ(pair.pump.got[d.receiver].size(), before + 1) << "only the game's message arrives";
        EXPECT_EQ(pair.pump.got[d.receiver].back().data[0], 150);
        // One line for each dropped message. With 129 ids, plain and stamped, that is 258, and the
        // two extra messages make 260.
        EXPECT_EQ(lines[d.receiver].size(), sent);
        EXPECT_TRUE(lines[d.sender].empty());
        // The loop starts at 0, so the first line is about id 0. The address comes from the
        // receiver's first packet, its connection notice, which names the remote.
        EXPECT_EQ(lines[d.receiver].at(0),
                  "transport: message with id 0 from " +
                      (d.receiver == 0 ? pair.pump.got[0].front().address : pair.pump.got[1].front().address)
                          .toString() +
                      " dropped: ids below 129 are notices of this peer");
        // This round's receiver is the next round's sender, whose log must be empty there.
        lines[d.receiver].clear();
    }
    EXPECT_EQ(pair.host->connectionCount(), 1u);
    EXPECT_EQ(pair.guest->connectionCount(), 1u);
    // A new id, because 150 is already in the guest's list and would satisfy the wait at once.
    ASSERT_TRUE(pair.host->send(message(151, 4), pair.atHost));
    ASSERT_TRUE(pair.pump.until([&] { return pair.pump.has(1, 151); }));
}

TEST(TransportPeerTest, CloseWithNoticeReachesOnlyTheRemote) {
    Pair pair;
    pair.host->send(message(150, 4), pair.atHost);
    pair.host->closeConnection(pair.atHost);
    ASSERT_TRUE(pair.pump.until([&] { return pair.pump.has(1, ID_DISCONNECTION_NOTIFICATION); }));
    // What was sent before the close arrives before the notice.
    EXPECT_EQ(pair.pump.got[1].back().data, std::vector<uint8_t>{ID_DISCONNECTION_NOTIFICATION});
    EXPECT_TRUE(pair.pump.has(1, 150));
    pair.pump.until([] { return false; }, 50);
    EXPECT_EQ(pair.pump.got[0].size(), 1u);  // the host has only its 19
    // The id is dead for the host as soon as it has closed the connection, so the send is refused
    // and not queued.
    EXPECT_FALSE(pair.host->send(message(150, 4), pair.atHost));
}

TEST(TransportPeerTest, ARemoteThatStopsServicingIsLost) {
    Pair pair;
    pair.host->setTimeout(200);
    // Peer 1, the guest, is frozen: it is never asked to receive and so does not answer the host.
    // Five seconds leave ample room for a timeout set to 200.
    ASSERT_TRUE(pair.pump.until([&] { return pair.pump.has(0, ID_CONNECTION_LOST); }, 5000, 1));
    // The notice carries the id given at the start of the connection, so an application can tell
    // which remote is gone.
    EXPECT_EQ(pair.pump.of(0, ID_CONNECTION_LOST)[0].connection, pair.atHost);
}

TEST(TransportPeerTest, ShutdownNotifiesEveryConnection) {
    Pair pair;
    pair.host->shutdown(0);
    EXPECT_FALSE(pair.host->isStarted());
    // The pump goes on calling receive on the stopped host, which has to put up with that and
    // yield nothing.
    ASSERT_TRUE(pair.pump.until([&] { return pair.pump.has(1, ID_DISCONNECTION_NOTIFICATION); }));
}

TEST(TransportPeerTest, TenThousandMixedMessagesKeepTheirOrder) {
    Pair pair;
    const size_t count = 10000;
    bool inOrder = true;
    for (size_t i = 0; i < count; ++i) {
        BitStream m;
        m.writeUInt8(140);
        m.writeUInt32(static_cast<uint32_t>(i));
        // Sizes vary so that small and larger messages mix: 5 bytes for i = 0, 42 for i = 1, 301
        // for i = 8 and 38 for i = 9, where 333 wraps to 33. None is longer than 304 bytes.
        for (size_t pad = 0; pad < (i * 37) % 300; ++pad) {
            m.writeUInt8(static_cast<uint8_t>(pad));
        }
        ASSERT_TRUE(pair.guest->send(m, pair.atGuest));
        if (i % 500 == 499) {
            // The condition holds at once, so this is a single round over both peers. It comes
            // after every 500 messages and lets the traffic drain instead of piling up for all
            // 10000.
            pair.pump.until([] { return true; });
        }
    }
    ASSERT_TRUE(pair.pump.until([&] { return pair.pump.of(0, 140).size() == count; }, 10000));
    const std::vector<TransportPacket> got = pair.pump.of(0, 140);
    for (size_t i = 0; i < got.size(); ++i) {
        BitStream in(got[i].data.data(), got[i].data.size());
        uint8_t id = 0;
        uint32_t number = 0;
        // The number must equal the position, so a lost, doubled or swapped message breaks the
        // chain. The length is checked as well; the pad bytes are not. One flag gathers the
        // result, which spares thousands of failure lines.
        inOrder = inOrder && in.readUInt8(id) && in.readUInt32(number) && number == i &&
                  got[i].data.size() == 5 + (i * 37) % 300;
    }
    EXPECT_TRUE(inOrder);
}

TEST(TransportPeerTest, OneMegabyteArrivesExactWithProgressOnlyWhenAsked) {
    for (uint32_t interval : {0u, 1u, 16u}) {
        Pair pair;
        // Set on the guest because progress is reported by the receiving peer to its own
        // application.
        pair.guest->setSplitProgressInterval(interval);
        // The interval serves as the seed, so the three rounds carry different bodies.
        const BitStream big = message(138, 1024 * 1024, static_cast<uint8_t>(interval));
        ASSERT_TRUE(pair.host->send(big, pair.atHost));
        ASSERT_TRUE(pair.pump.until([&] { return pair.pump.has(1, 138); }, 10000));
        EXPECT_EQ(pair.pump.of(1, 138)[0].data, bytesOf(big));

        const uint32_t total = SplitMessageAssembler::partsFor(1024 * 1024);
        std::vector<uint32_t> soFar;
        // A progress packet is the id, the parts received so far and the total number of parts,
        // both as 32-bit numbers.
        for (const TransportPacket& p : pair.pump.of(1, ID_DOWNLOAD_PROGRESS)) {
            BitStream in(p.data.data(), p.data.size());
            uint8_t id = 0;
            uint32_t parts = 0;
            uint32_t partsTotal = 0;
            ASSERT_TRUE(in.readUInt8(id) && in.readUInt32(parts) && in.readUInt32(partsTotal));
            EXPECT_EQ(partsTotal, total);
            soFar.push_back(parts);
        }
        if (interval == 0) {
            EXPECT_TRUE(soFar.empty());
        } else {
            // A notice comes at each multiple of the interval: 16, 32 and so on for 16. The last
            // one can equal the total only if the interval divides it, so a new part size that
            // leaves a remainder would also change what to expect here.
            ASSERT_EQ(soFar.size(), total / interval);
            EXPECT_EQ(soFar.front(), interval);
            EXPECT_EQ(soFar.back(), total);
        }
    }
}

TEST(TransportPeerTest, SendsToOneAllAndAllButOne) {
    auto host = server(4);
    std::vector<std::unique_ptr<TransportPeer>> guests;
    for (int i = 0; i < 3; ++i) {
        guests.push_back(client());
        guests.back()->connect("127.0.0.1", host->boundPort(), "");
    }
    // The host is peer 0 and guests[i - 1] is peer i, which the loops below rely on.
    Pump pump({host.get(), guests[0].get(), guests[1].get(), guests[2].get()});
    ASSERT_TRUE(pump.until([&] { return pump.of(0, ID_NEW_INCOMING_CONNECTION).size() == 3; }));
    // Becomes the host's ids in guest order: ids[0] belongs to peer 1. The order of the host's
    // notices cannot be used, as the guests may get through in any order.
    std::vector<ConnectionId> ids;
    for (int i = 1; i <= 3; ++i) {
        ASSERT_TRUE(pump.until([&] { return pump.has(i, ID_CONNECTION_REQUEST_ACCEPTED); }));
        // Match the host's id of this guest through the guest's port.
        for (const TransportPacket& p : pump.of(0, ID_NEW_INCOMING_CONNECTION)) {
            if (p.address.port == guests[i - 1]->boundPort()) {
                ids.push_back(p.connection);
            }
        }
    }
    // Guards the indexing below; a guest without a match would shift the ids after it.
    ASSERT_EQ(ids.size(), 3u);
    host->send(message(201, 2), ids[1]);
    host->sendToAll(message(202, 2));
    host->sendToAllBut(message(203, 2), ids[0]);
    // Waits for the last message due to each guest. Delivery is in order, so anything sent to that
    // guest earlier has arrived by then.
    ASSERT_TRUE(pump.until([&] { return pump.has(1, 202) && pump.has(2, 203) && pump.has(3, 203); }));
    pump.until([] { return false; }, 50);
    // Rows are the messages 201, 202 and 203, columns the guests 1 to 3. Message 201 went to
    // ids[1], the second guest, and 203 to all but the first.
    const std::vector<std::vector<bool>> expected{{false, true, false}, {true, true, true}, {false, true, true}};
    for (int guest = 1; guest <= 3; ++guest) {
        EXPECT_EQ(pump.has(guest, 201), expected[0][guest - 1]) << guest;
        EXPECT_EQ(pump.has(guest, 202), expected[1][guest - 1]) << guest;
        EXPECT_EQ(pump.has(guest, 203), expected[2][guest - 1]) << guest;
    }
    EXPECT_FALSE(host->send(message(201, 2), 999));
}

TEST(TransportPeerTest, OfflinePingIsAnsweredWithTheCurrentResponse) {
    auto answerer = server(0);
    auto pinger = client();
    const std::string first = "GameInfo-1";
    answerer->setOfflinePingResponse(reinterpret_cast<const uint8_t*>(first.data()), first.size());
    Pump pump({answerer.get(), pinger.get()});
    ASSERT_TRUE(pinger->ping("127.0.0.1", answerer->boundPort()));
    ASSERT_TRUE(pump.until([&] { return pump.has(1, ID_UNCONNECTED_PONG); }));

    TransportPacket pong = pump.of(1, ID_UNCONNECTED_PONG)[0];
    EXPECT_EQ(pong.address, SystemAddress(kLoopback, answerer->boundPort()));
    EXPECT_EQ(pong.connection, UNASSIGNED_CONNECTION_ID);
    // The application sees the id, four bytes of ping time and then the response: 5 + 10 = 15
    // bytes for this one.
    ASSERT_EQ(pong.data.size(), 5 + first.size());
    EXPECT_EQ(std::string(pong.data.begin() + 5, pong.data.end()), first);

    // A longer response is cut to the limit, and the next ping carries it.
    const std::vector<uint8_t> second(TransportPeer::MAX_OFFLINE_PING_RESPONSE + 50, 'x');
    answerer->setOfflinePingResponse(second.data(), second.size());
    // Without this the old pong would satisfy the wait, and the second response would not be
    // looked at.
    pump.got[1].clear();
    ASSERT_TRUE(pinger->ping("127.0.0.1", answerer->boundPort()));
    ASSERT_TRUE(pump.until([&] { return pump.has(1, ID_UNCONNECTED_PONG); }));
    pong = pump.of(1, ID_UNCONNECTED_PONG)[0];
    EXPECT_EQ(pong.data.size(), 5 + TransportPeer::MAX_OFFLINE_PING_RESPONSE);
    EXPECT_TRUE(pump.got[0].empty());  // pings are not the answerer's packets
}

// Opens a new socket for each datagram, so the source port is one the system picks and not that of
// a connected peer. An empty vector sends a datagram without payload, which UDP allows.
void sendRaw(uint16_t port, const std::vector<uint8_t>& datagram) {
    const int s = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(kLoopback);
    to.sin_port = htons(port);
    sendto(s, datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof(to));
    close(s);
}

// A browser lists what answers its pings: a well-formed answer before any ping, or carrying the time of no
// ping of its own, never arrives; the answers to its pings do.
TEST(TransportPeerTest, OnlyAnswersToTheOwnPingsArrive) {
    auto answerer = server(0);
    auto pinger = client();
    const std::string response = "GameInfo-1";
    answerer->setOfflinePingResponse(reinterpret_cast<const uint8_t*>(response.data()), response.size());
    Pump pump({answerer.get(), pinger.get()});
    // Builds the pong as it goes over the wire: six fixed bytes, the kind 2, the time with its
    // highest byte first, then the response. The application's form has one id byte in place of
    // the first seven.
    auto forged = [&](uint32_t time) {
        std::vector<uint8_t> pong{0xFF, 'V', 'R', 'P', 'N', 'G', 2, static_cast<uint8_t>(time >> 24),
                                  static_cast<uint8_t>(time >> 16), static_cast<uint8_t>(time >> 8),
                                  static_cast<uint8_t>(time)};
        pong.insert(pong.end(), {'f', 'o', 'r', 'g', 'e', 'd'});
        return pong;
    };
    // These reach the pinger before it has sent any ping, so no time at all can be one of its own,
    // not even 0 or 1.
    for (uint32_t time : {0u, 1u, 0xDEADBEEFu})
        sendRaw(pinger->boundPort(), forged(time));
    ASSERT_TRUE(pinger->ping("127.0.0.1", answerer->boundPort()));
    ASSERT_TRUE(pump.until([&] { return pump.has(1, ID_UNCONNECTED_PONG); }));
    // A time just before the ping's is none of the pinger's.
    const std::vector<uint8_t> answer = pump.of(1, ID_UNCONNECTED_PONG)[0].data;
    // Puts the time together from bytes 1 to 4 behind the id. Widening to uint32_t first matters,
    // because a byte promoted to int could be shifted into the sign bit.
    const uint32_t pingTime = (uint32_t{answer[1]} << 24) | (uint32_t{answer[2]} << 16) | (uint32_t{answer[3]} << 8) | answer[4];
    sendRaw(pinger->boundPort(), forged(pingTime - 1));
    ASSERT_TRUE(pinger->ping("127.0.0.1", answerer->boundPort()));
    ASSERT_TRUE(pump.until([&] { return pump.of(1, ID_UNCONNECTED_PONG).size() >= 2; }));
    pump.until([] { return false; }, 50);
    const std::vector<TransportPacket> pongs = pump.of(1, ID_UNCONNECTED_PONG);
    // Exactly the two real answers; any of the four forged ones would raise the count.
    ASSERT_EQ(pongs.size(), 2u);
    for (const TransportPacket& pong : pongs) {
        EXPECT_EQ(std::string(pong.data.begin() + 5, pong.data.end()), response);
    }
}

TEST(TransportPeerTest, GarbageDatagramsHarmNothing) {
    Pair pair;
    const std::vector<std::vector<uint8_t>> garbage{
        {},
        {0x00},
        {0xFF, 'V', 'R', 'P', 'N', 'G'},                          // magic, cut
        {0xFF, 'V', 'R', 'P', 'N', 'G', 2, 0, 0},                 // pong, cut
        {0xFF, 'V', 'R', 'P', 'N', 'G', 9, 0, 0, 0, 0},           // unknown kind
        std::vector<uint8_t>(2000, 0xAB),
        {0x80, 0x00, 0x12, 0x34, 0x82, 0xFF, 0x00, 0x01},
    };
    for (const auto& datagram : garbage) {
        sendRaw(pair.host->boundPort(), datagram);
    }
    // The connection was open while the garbage came in, so a message that still gets through
    // shows that it survived.
    pair.guest->send(message(177, 3), pair.atGuest);
    ASSERT_TRUE(pair.pump.until([&] { return pair.pump.has(0, 177); }));
    EXPECT_EQ(pair.pump.got[0].size(), 2u);  // 19 and the message
}

// A bare ENet connection, as a hostile or foreign program makes it: it says what it likes, when it likes.
struct RawClient {
    // No address makes this a client host; it has one peer, one channel and no bandwidth limit.
    ENetHost* host = enet_host_create(nullptr, 1, 1, 0, 0);
    ENetPeer* peer = nullptr;
    bool connected = false;
    bool disconnected = false;

    // Also frees the peer. A copy of a RawClient would destroy the same host twice, so the tests
    // keep it as a local or behind a unique_ptr.
    ~RawClient() { enet_host_destroy(host); }
    void connect(uint16_t port) {
        // ENet wants the address in network order but the port in host order, so only the address
        // is converted.
        ENetAddress address{htonl(kLoopback), port};
        // Only starts the attempt; connected turns true in a later call of service.
        peer = enet_host_connect(host, &address, 1, TransportPeer::PROTOCOL_VERSION);
    }
    void service() {
        ENetEvent event;
        // With a timeout of 0 the call does not block and the loop ends when no event is left. The
        // two flags are only ever raised, so a connection that came and went shows both.
        while (enet_host_service(host, &event, 0) > 0) {
            connected = connected || event.type == ENET_EVENT_TYPE_CONNECT;
            disconnected = disconnected || event.type == ENET_EVENT_TYPE_DISCONNECT;
            if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                // A received packet belongs to the receiver, who has to free it; the content is of
                // no interest here.
                enet_packet_destroy(event.packet);
            }
        }
    }
    void sendFrame(const std::vector<uint8_t>& frame) {
        // ENet copies the bytes, so the frame may be a temporary. The packet is queued and leaves
        // with a later service, and connect must have set peer before.
        enet_peer_send(peer, 0, enet_packet_create(frame.data(), frame.size(), ENET_PACKET_FLAG_RELIABLE));
    }
};

// The kind 1, then the version in four bytes, highest first. Only the lowest is filled, so the
// frame is right for versions up to 255.
std::vector<uint8_t> helloFrame() { return {1, 0, 0, 0, static_cast<uint8_t>(TransportPeer::PROTOCOL_VERSION)}; }

// The kind 5, then number, index and total with the highest byte first, then filler. partFrame(1,
// 2, 3, 10) has 1 + 12 + 10 = 23 bytes; the index counts from 0.
std::vector<uint8_t> partFrame(uint32_t number, uint32_t index, uint32_t total, size_t bytes) {
    std::vector<uint8_t> frame{5};
    for (uint32_t v : {number, index, total}) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            frame.push_back(static_cast<uint8_t>(v >> shift));
        }
    }
    frame.resize(frame.size() + bytes, 0x33);
    return frame;
}

TEST(TransportPeerTest, AClientThatNeverSaysHelloIsNotSeenAndTakesNoSlot) {
    auto host = server(1);
    RawClient silent;
    silent.connect(host->boundPort());
    Pump pump({host.get()});
    // connected here means ENet's own handshake, which is complete before any hello.
    ASSERT_TRUE(pump.until([&] {
        silent.service();
        return silent.connected;
    }));
    silent.sendFrame({4, 150, 1, 2});  // a message before any hello
    silent.sendFrame({2});             // and an accept it has no business sending
    auto guest = client();
    guest->connect("127.0.0.1", host->boundPort(), "");
    // From here on this pump drives the host, so the host's packets are split over two lists and
    // the checks below look at both.
    Pump both({host.get(), guest.get()});
    ASSERT_TRUE(both.until([&] {
        silent.service();
        // The host has a single slot, so this notice can only come if the silent client does not
        // hold it.
        return both.has(1, ID_CONNECTION_REQUEST_ACCEPTED);
    }));
    EXPECT_TRUE(pump.got[0].empty());
    EXPECT_EQ(both.of(0, ID_NEW_INCOMING_CONNECTION).size(), 1u);
    EXPECT_FALSE(both.has(0, 150));
}

TEST(TransportPeerTest, SilentConnectionsAreBoundedPerAddressAndByTheFreeSlots) {
    struct Case {
        size_t slots;
        size_t admitted;  // silent connections from one address kept waiting for their hello
    } cases[] = {{16, 4}, {6, 3}, {2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE("slots " + std::to_string(c.slots));
        auto host = server(c.slots);
        // Held by pointer, because a growing vector would copy the clients themselves and destroy
        // their hosts.
        std::vector<std::unique_ptr<RawClient>> silent;
        Pump pump({host.get()});
        for (size_t i = 0; i < c.admitted + 1; ++i) {
            silent.push_back(std::make_unique<RawClient>());
            silent.back()->connect(host->boundPort());
            RawClient& last = *silent.back();
            // The client over the bound also gets this far, since ENet connects first; its refusal
            // shows afterwards as a disconnection.
            ASSERT_TRUE(pump.until([&] {
                last.service();
                return last.connected;
            }));
        }
        // The one over the bound is refused at once (long before the hello wait ends); the others wait.
        RawClient& over = *silent.back();
        ASSERT_TRUE(pump.until([&] {
            // Services all clients, so that a disconnection sent to one of the admitted ones would
            // be noticed as well.
            for (auto& client : silent)
                client->service();
            return over.disconnected;
        }));
        for (size_t i = 0; i < c.admitted; ++i)
            EXPECT_FALSE(silent[i]->disconnected) << i;
        EXPECT_TRUE(pump.got[0].empty()) << "the application hears of none of them";
    }
}

TEST(TransportPeerTest, ABadSplitPartClosesTheConnectionWithALogLine) {
    auto host = server(2);
    std::vector<std::string> lines;
    host->setLogSink([&](const std::string& line) { lines.push_back(line); });
    RawClient hostile;
    hostile.connect(host->boundPort());
    Pump pump({host.get()});
    ASSERT_TRUE(pump.until([&] {
        hostile.service();
        return hostile.connected;
    }));
    hostile.sendFrame(helloFrame());
    hostile.sendFrame(helloFrame());  // a second hello is ignored
    ASSERT_TRUE(pump.until([&] {
        hostile.service();
        return pump.has(0, ID_NEW_INCOMING_CONNECTION);
    }));
    hostile.sendFrame(partFrame(1, 0, 3, SplitMessageAssembler::PART_BYTES));
    // Parts have to come in order without a gap: after index 0 of three, index 2 is a breach that
    // ends the connection.
    hostile.sendFrame(partFrame(1, 2, 3, 10));  // part 1 skipped
    ASSERT_TRUE(pump.until([&] {
        hostile.service();
        // The host's application gets the same notice as for a lost connection, while the remote
        // sees a plain ENet disconnection.
        return pump.has(0, ID_CONNECTION_LOST) && hostile.disconnected;
    }));
    ASSERT_EQ(lines.size(), 1u);
    ENetAddress local{};
    enet_socket_get_address(hostile.host->socket, &local);
    EXPECT_EQ(lines[0], "transport: bad split part from 127.0.0.1|" + std::to_string(local.port));
    // The second hello did not lead to a second notice.
    EXPECT_EQ(pump.of(0, ID_NEW_INCOMING_CONNECTION).size(), 1u);
    EXPECT_EQ(host->connectionCount(), 0u);
}

}  // namespace

// A message sent while nothing else waits goes out at once: it arrives though the sender is not serviced
// again. Later messages of the same burst go with the sender's next service, and all arrive in order.
TEST(TransportPeerTest, ALoneMessageLeavesAtOnceAndABurstFollowsInOrder) {
    const struct {
        const char* name;
        bool toAll;
        size_t bytes;
    } cases[] = {
        {"send, 64 bytes", false, 64},
        {"send, 1 KB", false, 1024},
        {"send to all, 64 bytes", true, 64},
    };
    for (const auto& c : cases) {
        Pair pair;
        // The seed goes into the body, so the four messages of a case can be told apart on
        // arrival.
        const auto sendOne = [&](uint8_t seed) {
            if (c.toAll) {
                pair.guest->sendToAll(message(200, c.bytes, seed));
            } else {
                EXPECT_TRUE(pair.guest->send(message(200, c.bytes, seed), pair.atGuest));
            }
        };
        sendOne(0);
        // Freezes the guest, so nothing but the send call itself can have put the message on its
        // way. The 2000 is the default, repeated to reach the third argument.
        EXPECT_TRUE(pair.pump.until([&] { return pair.pump.has(0, 200); }, 2000, 1)) << c.name;
        for (uint8_t seed = 1; seed <= 3; ++seed) {
            sendOne(seed);
        }
        // Both peers are pumped again here, which lets the rest of the burst out.
        ASSERT_TRUE(pair.pump.until([&] { return pair.pump.of(0, 200).size() == 4; })) << c.name;
        const std::vector<TransportPacket> arrived = pair.pump.of(0, 200);
        for (uint8_t seed = 0; seed <= 3; ++seed) {
            EXPECT_EQ(bytesOf(message(200, c.bytes, seed)), arrived[seed].data) << c.name << " #" << int(seed);
        }
    }
}
