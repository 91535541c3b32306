/*
 * Keeps the one process-wide pointer to the installed host and gives the base class's refusing
 * answers for video and camera.
 */
#include "missions/MissionHost.h"

namespace {
MissionHost*& hostSlot()
{
    static MissionHost* host = nullptr;
    return host;
}
} // namespace

MissionHost::~MissionHost()
{
    // A host that was already replaced must not uninstall its successor.
    if (hostSlot() == this)
        hostSlot() = nullptr;
}

MissionHost* MissionHost::get() { return hostSlot(); }

void MissionHost::set(MissionHost* host) { hostSlot() = host; }

bool MissionHost::playMissionVideo(const std::string&, const std::string&, int, int) { return false; }

bool MissionHost::setCameraPositionAndLookAt(const Ogre::Vector3&, const Ogre::Vector3&) { return false; }
