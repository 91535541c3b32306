#pragma once
// The master server a hosted test game announces itself to: a stand-in master on loopback that the global
// parameters point at, polled once a frame, remembering the open-slot counts ("PCNT") it listed, in order.
// Owned by the host test; start it after the E2eEnvironment's set-up and before the host creates its server.
#include <cstdint>
#include <string>
#include <vector>

#include "lan/support/StandinMasterServer.h"

class MasterListing {
public:
    // Starts the stand-in on a free loopback port with a fresh password and writes network/connection
    // remotehost, remoteport and remotepassword to the globals. False when the stand-in cannot start.
    bool start();
    // Handles what the announcer sent and notes a listed count that differs from the last one noted.
    void poll();

    // The listed "PCNT" values in the order they were listed, repeats folded.
    const std::vector<int32_t>& listedCounts() const { return counts; }
    // How many games the stand-in lists right now.
    size_t gamesListed() const { return master.entries().size(); }
    // The listed counts as text, for failure messages: "1 0", or "(never listed)".
    std::string describe() const;
    StandinMasterServer& server() { return master; }

private:
    static std::string freshPassword();

    StandinMasterServer master;
    std::vector<int32_t> counts;
};
