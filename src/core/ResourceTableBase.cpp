/*
 * Logs one line naming a resource whose name is already taken.
 */
#include "core/ResourceTableBase.h"

#include "core/Logging.h"

void ResourceTableBase::reportNameTaken(const std::string& name)
{
    logResources("resource '" + name + "' already exists");
}
