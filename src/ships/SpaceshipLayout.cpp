#include "ships/SpaceshipLayout.h"

#include <tinyxml.h>

#include "core/Logging.h"
#include "core/Utilities.h"
#include "core/XmlDocumentLoader.h"
#include "core/XmlExchange.h"
#include "gamedata/HullDirectory.h"
#include "gamedata/HullFacts.h"
#include "gamedata/PlanetComponentDefinition.h"
#include "gamedata/ShipLayoutCategories.h"
#include "gamedata/ShipLayoutCategory.h"
#include "transport/BitStream.h"

SpaceshipLayout::SpaceshipLayout(int32_t id, const std::wstring& name, int32_t hullTypeCode)
    : id(id), name(name), hullTypeCode(hullTypeCode)
{
}

SpaceshipLayout::SpaceshipLayout(const std::string& hullId) : id(-1), hullTypeCode(0), hull(hullId)
{
    if (const HullFacts* facts = getHull())
        hullTypeCode = facts->category;
}

SpaceshipLayout::SpaceshipLayout(const SpaceshipLayout& other)
    : Producible(other), id(other.id), name(other.name), hullTypeCode(other.hullTypeCode), hull(other.hull)
{
}

SpaceshipLayout::~SpaceshipLayout() = default;

SpaceshipLayout* SpaceshipLayout::SpaceshipLayoutFromXml(const TiXmlElement& element)
{
    const TiXmlElement* idElement = element.FirstChildElement("id");
    const int32_t id = idElement ? getXmlElementInt(idElement) : -1;
    SpaceshipLayout* layout = new SpaceshipLayout(id, utf8ToWide(getElementText(element.FirstChildElement("name"))), 0);
    layout->hull = getElementText(element.FirstChildElement("hull"));
    if (const HullFacts* facts = layout->getHull())
        layout->hullTypeCode = facts->category;
    return layout;
}

SpaceshipLayout* SpaceshipLayout::SpaceshipLayoutFromStream(BitStream& stream)
{
    auto layout = std::make_unique<SpaceshipLayout>(-1, std::wstring(), 0);
    if (!layout->readFromBitStream(stream))
        return nullptr;
    return layout.release();
}

void SpaceshipLayout::writeToBitStream(BitStream& stream) const
{
    stream.writeInt32(id);
    stream.writeCompressedWideString(name);
    stream.writeCompressedString(hull);
    stream.writeInt32(hullTypeCode);
    Producible::writeToBitStream(stream);
}

bool SpaceshipLayout::readFromBitStream(BitStream& stream)
{
    int32_t readId = 0;
    std::wstring readName;
    std::string readHull;
    int32_t readTypeCode = 0;
    Producible costsRead;
    if (!stream.readInt32(readId) || !stream.readCompressedWideString(readName) ||
        !stream.readCompressedString(readHull) || !stream.readInt32(readTypeCode) ||
        !costsRead.readFromBitStream(stream)) {
        logNetwork("SpaceshipLayout: stream ended inside a layout");
        return false;
    }
    id = readId;
    name = readName;
    hull = readHull;
    hullTypeCode = readTypeCode;
    costs = costsRead.getCosts();
    remainingProductionPoints = costsRead.getRemainingProductionPoints();
    return true;
}

bool SpaceshipLayout::hasStructureHull() const
{
    const HullFacts* facts = getHull();
    return facts ? facts->isStructureHull() : hasHullTypeCode258();
}

const HullFacts* SpaceshipLayout::getHull() const { return HullDirectory::find(hull); }

PlanetComponentDefinition* SpaceshipLayout::getHullData(SpaceshipLayout* layout)
{
    if (!layout)
        return nullptr;
    if (layout->hullData)
        return layout->hullData.get();
    const bool structure = layout->hasStructureHull();
    auto definition = std::make_unique<PlanetComponentDefinition>(std::to_string(layout->id),
                                                                  STRUCTURE_LAYOUT_CONSTRUCTION);
    definition->specialComponentType = structure ? STRUCTURE_DEEPSPACESTRUCTURE : STRUCTURE_SPACESHIP;
    definition->category = structure ? COMPONENT_CLASS_SPACESTRUCTURES : COMPONENT_CLASS_SPACESHIP;
    definition->name = layout->name;
    definition->description = layout->name;
    const HullFacts* facts = layout->getHull();
    const std::string texture = facts ? facts->texture : std::string();
    if (texture.empty())
        writeLog("missing texture: '" + texture + "' for hull: '" + layout->hull, "log.txt");
    definition->setIconTexture(texture);
    definition->setCosts(layout->getCosts());
    definition->layout = layout;
    layout->hullData = std::move(definition);
    return layout->hullData.get();
}

namespace {
const char* fileCategoryFor(const SpaceshipLayout& layout)
{
    const bool initial = !layout.name.empty() && layout.name[0] == L'_';
    if (layout.hasHullTypeCode258())
        return initial ? "_initial_deepspace" : "_user_deepspace";
    return initial ? "_initial_spaceships" : "_user_spaceships";
}
} // namespace

bool SpaceshipLayout::loadLayoutFile(const std::string& path, ShipLayoutCategories& categories)
{
    TiXmlDocument document;
    if (!loadXmlDocument(document, path)) {
        writeLog("SpaceshipLayout: Layouts from '" + path + "' could no be loaded", "log.txt");
        return false;
    }
    for (const TiXmlElement* e = document.FirstChildElement("layout"); e; e = e->NextSiblingElement("layout")) {
        SpaceshipLayout* layout = SpaceshipLayoutFromXml(*e);
        ShipLayoutCategory* category = categories.getOrCreateCategory(fileCategoryFor(*layout));
        if (!category->putLayout(wideToUtf8(layout->name), layout, false))
            delete layout;
    }
    return true;
}
