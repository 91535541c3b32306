/*
 * Sets alpha to the share of duration left, 0 when duration is zero.
 */
#include "gui/GuiFadeOutAnimation.h"

#include "gui/CContainer.h"

void GuiFadeOutAnimation::apply(float time, CContainer* element)
{
    if (element)
        element->setAlpha(duration > 0.0f ? (duration - time) / duration : 0.0f);
}
