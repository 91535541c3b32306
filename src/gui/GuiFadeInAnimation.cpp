/*
 * Sets alpha to time / duration, or 1 when duration is zero.
 */
#include "gui/GuiFadeInAnimation.h"

#include "gui/CContainer.h"

void GuiFadeInAnimation::apply(float time, CContainer* element)
{
    if (element)
        element->setAlpha(duration > 0.0f ? time / duration : 1.0f);
}
