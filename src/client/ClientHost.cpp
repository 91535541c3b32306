/*
 * A single process-wide pointer holds the host, and a destroyed host clears it only if still
 * installed.
 */
#include "client/ClientHost.h"

namespace {
ClientHost* installedHost = nullptr;
}

ClientHost::~ClientHost()
{
    if (installedHost == this)
        installedHost = nullptr;
}

ClientHost* ClientHost::get() { return installedHost; }

void ClientHost::set(ClientHost* host) { installedHost = host; }
