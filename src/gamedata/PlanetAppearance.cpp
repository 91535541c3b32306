/*
 * Loads the surface tile atlas and geographies from XML, draws a planet's tile selection from
 * them, and carries that selection through XML and streams. Loading reads the image sizes first,
 * because tile rectangles are computed from them, and then stores tiles by type and id. A surface
 * set holds plain pointers into those tables, so the registry must outlive the sets that refer to
 * it. Saved forms carry ids instead of pointers and are resolved again through getTile, with -1
 * standing for an unset entry. The static tables tie names, tile types and set members together
 * and fix the order of draws and stream fields.
 */
#include "gamedata/PlanetAppearance.h"

#include <cstdlib>

#include <tinyxml.h>

#include "core/Logging.h"
#include "core/Utilities.h"
#include "core/XmlDocumentLoader.h"
#include "core/XmlExchange.h"
#include "gamedata/PlanetTypes.h"
#include "gamedata/SurfaceType.h"
#include "transport/BitStream.h"

namespace {

// Not owned here: setActive only swaps the pointer and deletes nothing.
PlanetAppearance* activeRegistry = nullptr;

void logAppearance(const std::string& message) { writeLog(message, "log.txt"); }

// Decimal text as atoi reads it: text without leading digits, or a missing attribute, is 0.
int32_t intAttribute(const TiXmlElement* element, const char* name)
{
    // A null element counts as a missing attribute, so callers can pass the result of a child
    // lookup unchecked.
    const char* text = element ? element->Attribute(name) : nullptr;
    return text ? static_cast<int32_t>(std::atoi(text)) : 0;
}

float colourAttribute(const TiXmlElement* element, const char* name)
{
    // The query leaves the value alone when the attribute is missing or not a number, so an absent
    // colour channel, or a missing colour element, reads as 1.0.
    double value = 1.0;
    if (element)
        element->QueryDoubleAttribute(name, &value);
    return static_cast<float>(value);
}

// The fixed types of the seven solid entries, in the order of the forms.
struct SolidEntry {
    const char* name;
    int32_t type;
    // A pointer to member lets one table drive drawing, XML and both stream directions, so they
    // agree on which tile type belongs to which entry.
    const SurfaceTile* SurfaceSet::*member;
};

const SolidEntry SOLID_ENTRIES[] = {
    {"water", SURFACE_WATER, &SurfaceSet::water},       {"desert1", SURFACE_DESERT, &SurfaceSet::desert1},
    {"desert2", SURFACE_DESERT, &SurfaceSet::desert2},  {"forest1", SURFACE_FOREST, &SurfaceSet::forest1},
    {"forest2", SURFACE_FOREST, &SurfaceSet::forest2},  {"ice", SURFACE_ICE, &SurfaceSet::ice},
    {"rock", SURFACE_ROCK, &SurfaceSet::rock},
};

// Runs parallel to GAS_NAMES: index i in both refers to the same entry, so they must be changed
// together.
const SurfaceTile* SurfaceSet::* const GAS_ENTRIES[] = {&SurfaceSet::gas1, &SurfaceSet::gas2, &SurfaceSet::gas3};
const char* const GAS_NAMES[] = {"gas1", "gas2", "gas3"};

struct OffsetEntry {
    const char* name;
    float SurfaceSet::*member;
};

// The row order is the order of the random draws and of the floats in the stream. readSurfaceSet
// repeats the row count as a literal 9, so a new row needs a change there too.
const OffsetEntry OFFSETS[] = {
    {"offsetHeight", &SurfaceSet::offsetHeight},
    {"offsetClima", &SurfaceSet::offsetClima},
    {"offsetSurface", &SurfaceSet::offsetSurface},
    {"offsetNormal", &SurfaceSet::offsetNormal},
    {"offsetClouds", &SurfaceSet::offsetClouds},
    {"offsetHeightLayer1", &SurfaceSet::offsetHeightLayer1},
    {"offsetHeightLayer2", &SurfaceSet::offsetHeightLayer2},
    {"offsetClimaLayer1", &SurfaceSet::offsetClimaLayer1},
    {"offsetClimaLayer2", &SurfaceSet::offsetClimaLayer2},
};

// The gas colour of each draw k: not the order of the type numbers.
const int32_t GAS_COLOURS[] = {SURFACE_GAS_BLUE, SURFACE_GAS_RED, SURFACE_GAS_WHITE, SURFACE_GAS_YELLOW};

// The saved forms use -1 for an unset entry, so a real tile must not have that id.
int32_t tileId(const SurfaceTile* tile) { return tile ? tile->id : -1; }

Ogre::FloatRect rectangleOf(const SurfaceTile* tile)
{
    if (!tile)
        return Ogre::FloatRect(0.0f, 0.0f, 1.0f, 1.0f);
    return Ogre::FloatRect(tile->x0, tile->y0, tile->x1, tile->y1);
}

// Must run before readTiles, which divides by the texture size stored here. Missing size elements
// leave zeros.
void readImagesetHeader(const TiXmlElement& imageset, PlanetAppearance& registry)
{
    const char* file = imageset.Attribute("file");
    registry.file = file ? file : "";
    const TiXmlElement* textureSize = imageset.FirstChildElement("textureSize");
    registry.textureWidth = intAttribute(textureSize, "width");
    registry.textureHeight = intAttribute(textureSize, "height");
    const TiXmlElement* tileSize = imageset.FirstChildElement("tileSize");
    registry.tileWidth = intAttribute(tileSize, "width");
    registry.tileHeight = intAttribute(tileSize, "height");
}

SurfaceTile readTile(const TiXmlElement& element, const PlanetAppearance& registry, bool sized)
{
    SurfaceTile tile;
    tile.id = intAttribute(&element, "id");
    tile.row = intAttribute(&element, "row");
    tile.col = intAttribute(&element, "col");
    const char* type = element.Attribute("type");
    // A missing type attribute is looked up as an empty name.
    tile.type = surfaceTypeFromString(type ? type : "");
    if (sized) {
        // Columns scale with the height ratio and rows with the width ratio, as the atlas files expect.
        const float columnStep = static_cast<float>(registry.tileHeight) / static_cast<float>(registry.textureHeight);
        const float rowStep = static_cast<float>(registry.tileWidth) / static_cast<float>(registry.textureWidth);
        // With a 1024 by 1024 texture and 256 by 256 tiles, column 2 and row 1 give x from 0.5 to
        // 0.75 and y from 0.25 to 0.5.
        tile.x0 = static_cast<float>(tile.col) * columnStep;
        tile.y0 = static_cast<float>(tile.row) * rowStep;
        tile.x1 = static_cast<float>(tile.col + 1) * columnStep;
        tile.y1 = static_cast<float>(tile.row + 1) * rowStep;
    }
    const TiXmlElement* colour = element.FirstChildElement("atmosphereColor");
    tile.red = colourAttribute(colour, "r");
    tile.green = colourAttribute(colour, "g");
    tile.blue = colourAttribute(colour, "b");
    // Alpha is fixed; the file supplies only red, green and blue.
    tile.alpha = 1.0f;
    return tile;
}

void readTiles(const TiXmlElement& imageset, PlanetAppearance& registry, const std::string& path)
{
    // One zero dimension is enough to skip the rectangles, since dividing by it would give
    // infinite or undefined coordinates.
    const bool sized = registry.textureWidth != 0 && registry.textureHeight != 0;
    if (!sized)
        logAppearance("PlanetAppearance: texture size 0 in " + path + ", every tile takes the whole texture");
    for (const TiXmlElement* tile = imageset.FirstChildElement("tile"); tile; tile = tile->NextSiblingElement("tile")) {
        const char* category = tile->Attribute("category");
        // Tiles of another category, or with none, are skipped without a message.
        if (category && std::string(category) == "surface")
            registry.addTile(readTile(*tile, registry, sized));
    }
}

std::string childText(const TiXmlElement& element, const char* name)
{
    return getElementText(element.FirstChildElement(name));
}

void readGeographies(const TiXmlDocument& document, PlanetAppearance& registry)
{
    // Geographies are top-level elements beside "imageset", not children of it, which is why the
    // whole document is passed in.
    for (const TiXmlElement* element = document.FirstChildElement("geography"); element;
         element = element->NextSiblingElement("geography")) {
        PlanetGeography geography;
        // A missing id reads as 0, the id gas planets use. Two geographies without ids therefore
        // collide, and addGeography keeps the first.
        geography.id = intAttribute(element, "id");
        geography.heightMap = childText(*element, "heightMap");
        geography.emissiveMap = childText(*element, "emissiveMap");
        geography.climaMap = childText(*element, "climaMap");
        geography.surfaceMap = childText(*element, "surfaceMap");
        geography.cloudMap = childText(*element, "cloudMap");
        geography.normalMap = childText(*element, "normalMap");
        registry.addGeography(geography);
    }
}

} // namespace

PlanetAppearance* PlanetAppearance::getActive() { return activeRegistry; }

void PlanetAppearance::setActive(PlanetAppearance* registry) { activeRegistry = registry; }

// Replacing a tile assigns into the existing map node. Its address stays the same, also when the
// table grows, so surface sets that point at it stay valid and see the new contents.
void PlanetAppearance::addTile(const SurfaceTile& tile) { tiles[tile.type][tile.id] = tile; }

const SurfaceTile* PlanetAppearance::getTile(int32_t type, int32_t id) const
{
    const auto byType = tiles.find(type);
    if (byType == tiles.end())
        return nullptr;
    const auto byId = byType->second.find(id);
    return byId == byType->second.end() ? nullptr : &byId->second;
}

// The lookup inserts an empty table for an unknown type, so this cannot be const; getTile uses
// find to avoid that.
int32_t PlanetAppearance::countTiles(int32_t type) { return static_cast<int32_t>(tiles[type].size()); }

bool PlanetAppearance::addGeography(const PlanetGeography& geography)
{
    return geographies.emplace(geography.id, geography).second;
}

const PlanetGeography* PlanetAppearance::getGeography(int32_t consistency) const
{
    int32_t id = 0;
    if (consistency == PLANET_SOLID)
        id = 1;
    else if (consistency != PLANET_GAS && geographies.size() != 1)
        id = randomInt(0, static_cast<int>(geographies.size()) - 1);
    // The random number is used as an id, not as a position: with ids 0 and 5 a draw of 1 finds
    // nothing and returns null.
    const auto found = geographies.find(id);
    return found == geographies.end() ? nullptr : &found->second;
}

void PlanetAppearance::pickSurfaces(SurfaceSet& set, int32_t consistency)
{
    if (consistency == PLANET_SOLID)
        pickSolid(set);
    else if (consistency == PLANET_GAS)
        pickGas(set);
}

void PlanetAppearance::pickSolid(SurfaceSet& set)
{
    for (const SolidEntry& entry : SOLID_ENTRIES) {
        const int32_t count = countTiles(entry.type);
        // A single tile is taken without using up a random number. The index serves as a tile id,
        // so the ids of a type are expected to run from 0 to count - 1; a gap leaves the entry
        // null. The two desert entries are drawn independently and may get the same tile, as may
        // the two forest entries.
        const int32_t index = count == 1 ? 0 : randomInt(0, count - 1);
        set.*entry.member = getTile(entry.type, index);
    }
    for (const OffsetEntry& offset : OFFSETS)
        set.*offset.member = randomFloat(0.0f, 1.0f);
}

void PlanetAppearance::pickGas(SurfaceSet& set)
{
    // One colour is drawn for the whole planet, and the three gas entries all come from it.
    const int32_t colour = GAS_COLOURS[randomInt(0, 3)];
    const int32_t skip = randomInt(0, countTiles(colour) - 1);
    // The first three of ids 0..3 other than skip: with a skip outside 0..3 that is ids 0, 1 and 2.
    int32_t id = 0;
    for (const SurfaceTile* SurfaceSet::*entry : GAS_ENTRIES) {
        // With four tiles and skip 1, gas1 gets id 0, then the id steps over 1 so gas2 gets 2 and
        // gas3 gets 3. Ids only rise, so the three differ and one step is enough.
        if (id == skip)
            ++id;
        set.*entry = getTile(colour, id);
        ++id;
    }
}

Ogre::FloatRect PlanetAppearance::getTileRectangle(const SurfaceSet& set, int32_t type, int32_t variant)
{
    // Gas is asked for by its group type, although the tiles in the set carry a colour type.
    // Variant 1 is the first entry, and an unexpected variant falls to the last one; ice, water
    // and rock ignore it.
    switch (type) {
    case SURFACE_FOREST:
        return rectangleOf(variant == 1 ? set.forest1 : set.forest2);
    case SURFACE_DESERT:
        return rectangleOf(variant == 1 ? set.desert1 : set.desert2);
    case SURFACE_GAS:
        return rectangleOf(variant == 1 ? set.gas1 : variant == 2 ? set.gas2 : set.gas3);
    case SURFACE_ICE:
        return rectangleOf(set.ice);
    case SURFACE_WATER:
        return rectangleOf(set.water);
    case SURFACE_ROCK:
        return rectangleOf(set.rock);
    default:
        return rectangleOf(nullptr);
    }
}

void PlanetAppearance::exchangeTileId(TiXmlElement* element, const char* name, const SurfaceTile*& tile,
                                      int32_t type, bool writing) const
{
    // An unset entry writes no attribute.
    int id = tileId(tile);
    if (writing) {
        if (id != -1)
            xmlExchangeInt(element, name, id, true, -1);
        return;
    }
    xmlExchangeInt(element, name, id, false, -1);
    // An id of -1 leaves the entry alone, but another id without a matching tile sets it to null.
    if (id != -1)
        tile = getTile(type, id);
}

void PlanetAppearance::exchangeSurfaceSet(TiXmlElement* element, SurfaceSet& set, bool writing) const
{
    TiXmlElement* child = xmlExchangeChild(element, "surfaceSet", writing);
    for (const SolidEntry& entry : SOLID_ENTRIES)
        exchangeTileId(child, entry.name, set.*entry.member, entry.type, writing);
    // The gas group holds no tiles, so read gas entries stay null: only solid planets use this form.
    for (int i = 0; i < 3; ++i)
        exchangeTileId(child, GAS_NAMES[i], set.*GAS_ENTRIES[i], SURFACE_GAS, writing);
    for (const OffsetEntry& offset : OFFSETS)
        xmlExchangeFloat(child, offset.name, set.*offset.member, writing, 0.0f);
}

// The form is 22 values in fixed order: seven solid ids, three pairs of gas type and id, and nine
// offsets. readSurfaceSet must consume exactly the same sequence.
void PlanetAppearance::writeSurfaceSet(BitStream& stream, const SurfaceSet& set)
{
    for (const SolidEntry& entry : SOLID_ENTRIES)
        stream.writeInt32(tileId(set.*entry.member));
    for (const SurfaceTile* SurfaceSet::*entry : GAS_ENTRIES) {
        const SurfaceTile* tile = set.*entry;
        // Solid types are fixed by the table, but a gas colour is drawn per planet, so its type
        // has to travel with the id.
        stream.writeInt32(tile ? tile->type : -1);
        stream.writeInt32(tileId(tile));
    }
    for (const OffsetEntry& offset : OFFSETS)
        stream.writeFloat(set.*offset.member);
}

bool PlanetAppearance::readSurfaceSet(BitStream& stream, SurfaceSet& set) const
{
    // Values go into locals first and reach the set only after the last read has succeeded. The
    // array sizes must match the tables, which the writer walks in full.
    int32_t solidIds[7];
    int32_t gasTypes[3];
    int32_t gasIds[3];
    float offsets[9];
    for (int32_t& id : solidIds)
        if (!stream.readInt32(id))
            return false;
    for (int i = 0; i < 3; ++i)
        if (!stream.readInt32(gasTypes[i]) || !stream.readInt32(gasIds[i]))
            return false;
    for (float& offset : offsets)
        if (!stream.readFloat(offset))
            return false;
    // Ids this registry does not know give null entries, not a failed read.
    for (int i = 0; i < 7; ++i)
        if (solidIds[i] != -1)
            set.*SOLID_ENTRIES[i].member = getTile(SOLID_ENTRIES[i].type, solidIds[i]);
    for (int i = 0; i < 3; ++i)
        if (gasIds[i] != -1)
            set.*GAS_ENTRIES[i] = getTile(gasTypes[i], gasIds[i]);
    for (int i = 0; i < 9; ++i)
        set.*OFFSETS[i].member = offsets[i];
    return true;
}

PlanetAppearance* readPlanetAppearanceFile(const std::string& path)
{
    TiXmlDocument document;
    const TiXmlElement* imageset = nullptr;
    if (loadXmlDocument(document, path))
        imageset = document.FirstChildElement("imageset");
    // Covers both a failed load and a document without the element.
    if (!imageset) {
        logAppearance("PlanetAppearance: no \"imageset\" read from " + path + ", planets get no surfaces");
        return nullptr;
    }
    // The caller owns the result and must pass it to setActive itself. The registry keeps its own
    // copies of the text, so the document can go when this function returns.
    auto* registry = new PlanetAppearance();
    readImagesetHeader(*imageset, *registry);
    readTiles(*imageset, *registry, path);
    readGeographies(document, *registry);
    return registry;
}
