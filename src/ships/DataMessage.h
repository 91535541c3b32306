#pragma once
// The battle physics' name for the object event it sends when it registers a new bullet, beam, rocket or
// wreck: one class, so receivers need to know only one.
#include "core/ObjectEventMessage.h"

using DataMessage = ObjectEventMessage;
