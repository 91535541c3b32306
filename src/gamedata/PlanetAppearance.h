#pragma once
// The registry of how planets look: the atlas of surface tiles by type and index, and the geographies (groups
// of texture maps) by id, read once from "data//planet_appearance.xml". It draws a planet's surface selection
// and reads and writes surface sets. The application owns the one registry and makes it the active one; the
// planet code reaches it through getActive and works on without surfaces when there is none.
#include <cstdint>
#include <string>
#include <unordered_map>

#include <OgreCommon.h>

#include "gamedata/PlanetGeography.h"
#include "gamedata/SurfaceSet.h"
#include "gamedata/SurfaceTile.h"

class BitStream;
class TiXmlElement;

class PlanetAppearance {
public:
    using TileTable = std::unordered_map<int32_t, SurfaceTile>;

    PlanetAppearance() = default;
    PlanetAppearance(const PlanetAppearance&) = delete;
    PlanetAppearance& operator=(const PlanetAppearance&) = delete;

    // The registry planets read (null: none). Not owned; the owner clears it before deleting the registry.
    static PlanetAppearance* getActive();
    static void setActive(PlanetAppearance* registry);

    // A later tile with the same type and id replaces the earlier one in place.
    void addTile(const SurfaceTile& tile);
    // Null when absent; never creates a type's entry (ids may come from the network).
    const SurfaceTile* getTile(int32_t type, int32_t id) const;
    // Looking a type up creates its empty entry.
    int32_t countTiles(int32_t type);
    // False (dropped) when a geography with that id is already held: the first one wins.
    bool addGeography(const PlanetGeography& geography);
    size_t getGeographyCount() const { return geographies.size(); }
    // SOLID takes id 1, GAS id 0; any other consistency id 0 with a single geography, else a random one.
    const PlanetGeography* getGeography(int32_t consistency) const;

    // Draws the tiles (and, for solid planets, the offsets) of one planet; other consistencies draw nothing.
    void pickSurfaces(SurfaceSet& set, int32_t consistency);
    // The atlas rectangle of one entry of a set (left x0, top y0, right x1, bottom y1); (0, 0, 1, 1) for an
    // unset entry or another type.
    static Ogre::FloatRect getTileRectangle(const SurfaceSet& set, int32_t type, int32_t variant);

    // The child "surfaceSet" of a planet's "surfaceset" element: tile ids of the set entries, then offsets.
    void exchangeSurfaceSet(TiXmlElement* element, SurfaceSet& set, bool writing) const;
    static void writeSurfaceSet(BitStream& stream, const SurfaceSet& set);
    // Nothing changes unless the whole form reads; an id of -1 leaves its entry as it is.
    bool readSurfaceSet(BitStream& stream, SurfaceSet& set) const;

    std::string file;
    int32_t textureWidth = 0;
    int32_t textureHeight = 0;
    int32_t tileWidth = 0;
    int32_t tileHeight = 0;

private:
    void pickSolid(SurfaceSet& set);
    void pickGas(SurfaceSet& set);
    void exchangeTileId(TiXmlElement* element, const char* name, const SurfaceTile*& tile, int32_t type,
                        bool writing) const;

    std::unordered_map<int32_t, PlanetGeography> geographies;
    std::unordered_map<int32_t, TileTable> tiles;
};

// A new registry, or null (with a line in "log.txt") when the file is missing, unreadable or has no
// "imageset" element.
PlanetAppearance* readPlanetAppearanceFile(const std::string& path);
