#pragma once
// A loopback UDP port nobody uses right now (the kernel's choice for port 0), for tests and benchmarks that
// start real peers; 0 when the kernel gives none.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>

inline uint16_t freeUdpPort()
{
    const int socketId = socket(AF_INET, SOCK_DGRAM, 0);
    if (socketId < 0)
        return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    uint16_t port = 0;
    if (bind(socketId, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        getsockname(socketId, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(socketId);
    return port;
}
