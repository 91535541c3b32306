/*
 * Returns a constant, so no desktop setting is consulted.
 */
#include "platform/DoubleClick.h"

uint32_t getDoubleClickTime()
{
    return 500;
}
