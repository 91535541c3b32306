// The spaceship visual's looks: team colours and skins on the hull, and the construction frame's materials
// and fade parameters.
#include "starsystem/SpaceshipVisual.h"

#include <OgreEntity.h>
#include <OgreSubEntity.h>
#include <OgreSubMesh.h>

#include "starsystem/ShipModuleVisual.h"
#include "starsystem/TeamColours.h"

namespace {

// The entity itself is not in the list: its detail levels alone are, so a caller that wants the
// whole set adds the entity. A null entity gives an empty list.
std::vector<Ogre::Entity*> lodEntities(Ogre::Entity* entity)
{
    std::vector<Ogre::Entity*> levels;
    for (size_t level = 1; entity && level <= entity->getNumManualLodLevels(); ++level)
        levels.push_back(entity->getManualLodLevel(level));
    return levels;
}

// Puts the value in x of custom parameter 0 on each sub-entity of the entity and of its detail
// levels, so the fade stays the same when the level changes with distance.
void setFade(Ogre::Entity* entity, float value)
{
    if (!entity)
        return;
    std::vector<Ogre::Entity*> all = lodEntities(entity);
    all.push_back(entity);
    for (Ogre::Entity* one : all)
        for (unsigned int i = 0; i < one->getNumSubEntities(); ++i)
            one->getSubEntity(i)->setCustomParameter(0, Ogre::Vector4(value, 0.0f, 0.0f, 0.0f));
}

} // namespace

void SpaceshipVisual::applyTeamColours()
{
    if (!entity)
        return;
    const TeamColours::Choice choice =
        unit ? TeamColours::forFaction(unit->factionID, scene ? scene->getGameData() : nullptr, true)
             : TeamColours::defaults();
    TeamColours::setParameters(entity, choice);
    // The frame's program draws the primary colour too; without the parameters it takes whatever the
    // last drawn object left in them.
    TeamColours::setParameters(gridEntity, choice);
    Ogre::MaterialPtr material = TeamColours::skinMaterial(baseMaterialName, choice.skin);
    // The skin goes on the first sub-entity of the hull only, while a detail level takes it whole.
    // During construction both are skipped, or the skin would replace the fading materials.
    if (material && !constructionMaterials && entity->getNumSubEntities() > 0)
        entity->getSubEntity(0)->setMaterial(material);
    for (Ogre::Entity* level : lodEntities(entity)) {
        TeamColours::setParameters(level, choice);
        if (material && !constructionMaterials)
            level->setMaterial(material);
    }
}

void SpaceshipVisual::refreshTeamColours()
{
    applyTeamColours();
    for (auto& module : moduleVisuals)
        module->refreshTeamColours();
}

void SpaceshipVisual::setMaterialVariant(const std::string& variant)
{
    if (variant.empty())
        refreshTeamColours();
    else
        SpaceUnitVisual::setMaterialVariant(variant);
}

void SpaceshipVisual::applyConstructionMaterials()
{
    // applyTeamColours() reads this flag to leave the materials alone while the ship is being
    // built.
    constructionMaterials = true;
    setMaterials(gridEntity, FRAME_VARIANT);
    setMaterials(entity, HULL_VARIANT);
}

void SpaceshipVisual::restoreMaterials()
{
    constructionMaterials = false;
    if (!entity)
        return;
    for (unsigned int i = 0; i < entity->getNumSubEntities(); ++i) {
        Ogre::SubEntity* part = entity->getSubEntity(i);
        // The mesh's own material name knows nothing of the faction's skin, so a skin is lost here
        // until applyTeamColours() runs with the flag cleared.
        part->setMaterialName(part->getSubMesh()->getMaterialName(), Ogre::RGN_AUTODETECT);
    }
}

void SpaceshipVisual::updateConstructionParameters()
{
    if (!gridEntity)
        return;
    // Below half the frame fades in, above half the hull does. Completion 0.05 gives frame 0.2 and
    // hull 0.1; 0.3 gives 0.6 and 0.1; 0.75 gives 1 and 0.5. Without a unit both are 1.
    float progress = unit ? unit->getCompletion() : 1.0f;
    float frameValue;
    if (progress < 0.1f) {
        frameValue = 0.2f;
        progress = 0.1f;
    } else {
        frameValue = progress < 0.5f ? 2.0f * progress : 1.0f;
    }
    const float hullValue = progress > 0.5f ? (progress - 0.5f) * 2.0f : 0.1f;
    setFade(gridEntity, frameValue);
    setFade(entity, hullValue);
}

void SpaceshipVisual::updateConstructionState()
{
    // The flag makes each switch of materials happen once, while the fade values are set on every
    // call. Without a frame entity the hull keeps its normal materials.
    if (unit && unit->getCompletion() < 1.0f) {
        if (!constructionMaterials && gridEntity)
            applyConstructionMaterials();
    } else if (constructionMaterials) {
        restoreMaterials();
        // The team colours' material comes back with the finished hull.
        applyTeamColours();
    }
    updateConstructionParameters();
}
