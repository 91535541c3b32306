#pragma once
// The hull's record in the binary hull cache. Until the hull's full binary form exists the writer stores
// only the id and the reader refuses every record, so a start with hulls always rebuilds them from XML.
#include <cstdio>

class ShipHull;

bool writeShipHullRecord(std::FILE* file, const ShipHull& hull);
// A new hull read from the file, or null when the record cannot be read.
ShipHull* readShipHullRecord(std::FILE* file);
