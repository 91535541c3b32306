/*
 * Writes all four entries, so the caller's array needs no initial values.
 */
#include "gui/UVRect.h"

void resetUVRect(float rect[4])
{
    rect[0] = 0.0f;
    rect[1] = 0.0f;
    rect[2] = 1.0f;
    rect[3] = 1.0f;
}
