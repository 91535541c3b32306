#include "network/LanBroadcast.h"

bool LanBroadcast::connect(const std::string&, uint16_t) { return false; }
