/*
 * Two independent counters, never reset: ids start at 1, names at "0".
 */
#include "scene/SceneCounters.h"

int32_t nextSceneObjectId()
{
    static int32_t counter = 0;
    return ++counter;
}

std::string makeUniqueName()
{
    static unsigned long counter = 0;
    return std::to_string(counter++);
}
