// Runs the stand-in master server by hand: standin_master_server <port> [normal|reject|silent]. The
// connection password comes from the environment (VR_MASTER_PASSWORD, 16 bytes), never the command line.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "lan/support/StandinMasterServer.h"

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <port> [normal|reject|silent]\n", argv[0]);
        return 2;
    }
    const char* password = std::getenv("VR_MASTER_PASSWORD");
    // A missing password and one of the wrong length both end the program with code 2, before a
    // port is bound.
    if (!password || std::strlen(password) != 16) {
        std::fprintf(stderr, "VR_MASTER_PASSWORD must hold the 16-byte connection password\n");
        return 2;
    }
    const long port = std::strtol(argv[1], nullptr, 10);
    // Checked while the value is still a long: 65536 cast to uint16_t would become 0, which asks
    // for any free port.
    if (port < 0 || port > 65535) {
        std::fprintf(stderr, "bad port\n");
        return 2;
    }
    StandinMasterServer master;
    // Any other word, or none, leaves the mode at normal.
    if (argc > 2 && std::strcmp(argv[2], "reject") == 0)
        master.setMode(StandinMasterServer::REJECT_VERSION);
    else if (argc > 2 && std::strcmp(argv[2], "silent") == 0)
        master.setMode(StandinMasterServer::SILENT);
    if (!master.start(password, static_cast<uint16_t>(port), std::string())) {
        std::fprintf(stderr, "cannot start on port %ld\n", port);
        return 1;
    }
    std::printf("stand-in master server on port %u\n", static_cast<unsigned>(master.port()));
    // The loop below never ends, so without the flush a piped stdout could hold back the line that
    // names the port.
    std::fflush(stdout);
    for (;;) {
        master.poll();
        // Yields between polls so that waiting does not keep a core busy; a request waits about 5
        // ms longer at worst.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}
