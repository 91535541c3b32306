#pragma once
// The reader of the hull data file ("data\shiphulldata.xml"): creates every hull, registers it in
// "ShipHulls" and puts it into its group of "ShipHullGroups". Stateless; the registry owns what it makes.
#include <string>

class ShipHull;

class ShipHullDataLoader {
public:
    // False when the file cannot be loaded (one line on the standard output, no hull made). A hull whose id
    // is taken is logged and deleted: it joins no group.
    static bool load(const std::string& path = "data\\shiphulldata.xml");
    // An internal hull joins no group; otherwise group[generation] = hull, the group made on first use.
    static void readHullGroups(ShipHull* hull);
};
