#pragma once
// A ship or station layout, reduced to what the layout store, the layout files and the construction of ships
// need until the full layout lands: its id, name, hull (id and type code) and its total costs, with the
// construction definition that stands for building it at a shipyard. Owned by the layout category set that
// holds it (or by the order or ship that copied it); the layout owns its construction definition.
#include <cstdint>
#include <memory>
#include <string>

#include "gamedata/Producible.h"

class BitStream;
class PlanetComponentDefinition;
class ShipLayoutCategories;
class TiXmlElement;
struct HullFacts;

class SpaceshipLayout : public Producible {
public:
    SpaceshipLayout(int32_t id, const std::wstring& name, int32_t hullTypeCode);
    // The construction placeholder of a ship: an empty layout of the hull (id -1, no name, no costs).
    explicit SpaceshipLayout(const std::string& hullId);
    // Every field but the construction definition, which the copy makes anew when asked.
    SpaceshipLayout(const SpaceshipLayout& other);
    SpaceshipLayout& operator=(const SpaceshipLayout&) = delete;
    ~SpaceshipLayout() override;

    // The id, name and hull children of a "layout" element; a missing id reads -1. The hull type code is the
    // hull's category when the hull is known, else 0.
    static SpaceshipLayout* SpaceshipLayoutFromXml(const TiXmlElement& element);
    // A new layout read from the stream; null (logged) when the stream ends early.
    static SpaceshipLayout* SpaceshipLayoutFromStream(BitStream& stream);
    // The top-level "layout" elements of a layout file, keyed by UTF-8 name, into "_initial_deepspace" or
    // "_initial_spaceships" (name starting "_") or the "_user_" pair, by hull. A name already taken in its
    // category keeps the first layout. False, with a line in "log.txt", when the file cannot be loaded.
    static bool loadLayoutFile(const std::string& path, ShipLayoutCategories& categories);

    // Network form: id, name, hull id, hull type code, then the costs (the Producible form).
    void writeToBitStream(BitStream& stream) const override;
    // The same fields; nothing changes unless the whole form reads.
    bool readFromBitStream(BitStream& stream) override;

    // Deep-space kinds: hull type codes 2, 5 and 8.
    bool hasHullTypeCode258() const { return hullTypeCode == 2 || hullTypeCode == 5 || hullTypeCode == 8; }
    // By the hull's category when the hull is known, else by the type code.
    bool hasStructureHull() const;
    // Null while the hull is not known to the HullDirectory.
    const HullFacts* getHull() const;

    // The layout-construction definition of the layout, made on first use and kept with the layout; null for
    // no layout. It changes no more once made: a layout's costs are fixed when it is built.
    static PlanetComponentDefinition* getHullData(SpaceshipLayout* layout);

    int32_t id;
    std::wstring name;
    int32_t hullTypeCode;
    std::string hull;

private:
    std::unique_ptr<PlanetComponentDefinition> hullData;
};
