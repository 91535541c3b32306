#pragma once
// A ship or station layout, reduced to what the layout store and the layout files need until the full
// layout lands: its id, name, hull id and hull type code. Owned by the layout category set that holds it.
#include <cstdint>
#include <string>

class ShipLayoutCategories;
class TiXmlElement;

class SpaceshipLayout {
public:
    SpaceshipLayout(int32_t id, const std::wstring& name, int32_t hullTypeCode)
        : id(id), name(name), hullTypeCode(hullTypeCode)
    {
    }
    virtual ~SpaceshipLayout() = default;

    // The id, name and hull children of a "layout" element; a missing id reads -1. The hull stays a name
    // (type code 0) until the hull records land.
    static SpaceshipLayout* SpaceshipLayoutFromXml(const TiXmlElement& element);
    // The top-level "layout" elements of a layout file, keyed by UTF-8 name, into "_initial_deepspace" or
    // "_initial_spaceships" (name starting "_") or the "_user_" pair, by hull. A name already taken in its
    // category keeps the first layout. False, with a line in "log.txt", when the file cannot be loaded.
    static bool loadLayoutFile(const std::string& path, ShipLayoutCategories& categories);

    // Deep-space kinds: hull type codes 2, 5 and 8.
    bool hasHullTypeCode258() const { return hullTypeCode == 2 || hullTypeCode == 5 || hullTypeCode == 8; }

    int32_t id;
    std::wstring name;
    int32_t hullTypeCode;
    std::string hull;
};
