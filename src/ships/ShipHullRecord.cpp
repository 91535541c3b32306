#include "ships/ShipHullRecord.h"

#include "ships/CacheIO.h"
#include "ships/ShipHull.h"

bool writeShipHullRecord(std::FILE* file, const ShipHull& hull)
{
    return writeCacheString(file, hull.id);
}

ShipHull* readShipHullRecord(std::FILE*)
{
    // An id alone is no usable hull: refusing makes the loader rebuild the cache from the source files.
    return nullptr;
}
