/*
 * Removes one entry per call, so a pointer added twice stays listed once.
 */
#include "gui/PointerList.h"

#include <algorithm>

PointerList::~PointerList() = default;

void PointerList::remove(void* pointer)
{
    auto found = std::find(pointers.begin(), pointers.end(), pointer);
    if (found != pointers.end())
        pointers.erase(found);
}
