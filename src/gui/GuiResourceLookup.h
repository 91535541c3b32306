#pragma once
// The GUI's registry lookup: the record of that id in the category, or null. Every miss leaves the
// registry's not-found line in the resources log, also while the category does not exist yet, so each new
// GUI record read from the files leaves exactly one such line.
#include <string>

#include "core/Logging.h"
#include "core/ResourceMananger.h"

template <class T>
T* findGuiResource(const std::string& category, const std::string& id)
{
    ResourceMananger* registry = ResourceMananger::getSingleton();
    if (registry->getTable<T>(category))
        return registry->getResource<T>(category, id);
    logResources(category + " ---- resource not found: " + id);
    return nullptr;
}
