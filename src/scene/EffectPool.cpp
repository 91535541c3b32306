/*
 * Defines the published pool pointer and clears it when that pool dies.
 */
#include "scene/EffectPool.h"

EffectPool* EffectPool::published = nullptr;

EffectPool::~EffectPool()
{
    withdraw(this);
}
