/*
 * Builds the construction-list entry for a layout and decides whether its hull's icon can be
 * shown. The entry is filled from the layout as it stands at the call, so later changes to name or
 * costs do not reach it.
 */
#include "ships/LayoutConstructionItem.h"

#include "core/Logging.h"
#include "gamedata/HullCategory.h"
#include "gamedata/PlanetComponentDefinition.h"
#include "ships/ShipHull.h"
#include "ships/SpaceshipLayout.h"

PlanetComponentDefinition* createLayoutConstructionItem(SpaceshipLayout& layout)
{
    const bool structure = layout.hull && isStructureHullCategory(layout.hull->hulltype);
    auto* item = new PlanetComponentDefinition(std::to_string(layout.id), STRUCTURE_LAYOUT_CONSTRUCTION);
    item->category = structure ? COMPONENT_CLASS_SPACESTRUCTURES : COMPONENT_CLASS_SPACESHIP;
    item->specialComponentType = structure ? STRUCTURE_DEEPSPACESTRUCTURE : STRUCTURE_SPACESHIP;
    // The item keeps the layout's address, so the layout has to outlive its use.
    item->layout = &layout;
    ResourceSet total;
    layout.addTotalCostsTo(total);
    item->setCosts(total);
    item->name = layout.name;
    item->description = layout.name;
    // A layout without a hull ends up with an empty icon name, which takes the missing-texture
    // branch below.
    const std::string icon = layout.hull ? layout.hull->icon : std::string();
    if (LayoutConstructionItem::textureExists(icon)) {
        item->setIconTexture(icon);
    } else {
        item->setIconTexture(std::string());
        writeLog("missing texture: '" + icon + "' for hull: '" + layout.getHullId(), "log.txt");
    }
    return item;
}

LayoutConstructionItem::TextureProbe& LayoutConstructionItem::probe()
{
    // A function-local static is constructed on first use, so installing a probe does not depend
    // on start-up order.
    static TextureProbe installed;
    return installed;
}

void LayoutConstructionItem::setTextureProbe(TextureProbe installed) { probe() = std::move(installed); }

bool LayoutConstructionItem::textureExists(const std::string& textureName)
{
    if (textureName.empty())
        return false;
    return probe() ? probe()(textureName) : true;
}
