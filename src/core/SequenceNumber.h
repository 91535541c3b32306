#pragma once
// The process-wide numbering of battles: every call gives the next id, the first one 0. Never reset, so a
// battle id is unique for the whole run. Free function; no owner.
#include <cstdint>

int32_t nextSequenceNumber();
