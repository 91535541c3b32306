#pragma once
// The 3-D object of one module on a ship: an entity of the module's model placed on the mount it occupies
// (facing it through the module's connector, or simply at the mount), in the owner's team colours, with its
// animations, picking entries, bounding box and explosion. Sub-modules hang under it as children, and the
// ship designer's ghost modules of its own mounts as ghost children. Owned by the ship's visual (or by its
// parent module); it owns its description, entity and nodes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <OgreAxisAlignedBox.h>

#include "scene/Scene.h"
#include "scene/ToggleableEffect.h"
#include "starsystem/ModuleDescription.h"

class GameData;
class Scene3D;
class ShipModel;
class SpaceUnitVisual;

namespace Ogre {
class Entity;
class SceneManager;
class SceneNode;
}

class ShipModuleVisual : public ToggleableEffect {
public:
    // The side value of a mount on the right of the hull; its module shows the model "<name>/Right".
    static constexpr int32_t RIGHT_SIDE = 1;

    ShipModuleVisual(std::unique_ptr<ModuleDescription> description, Ogre::SceneNode* parentNode,
                     Ogre::SceneManager* sceneManager, int32_t hullSlotValue, GameData* gameData);
    ~ShipModuleVisual() override;
    ShipModuleVisual(const ShipModuleVisual&) = delete;
    ShipModuleVisual& operator=(const ShipModuleVisual&) = delete;

    // The enabled animations step by dt, then the children's. Always true.
    bool update(float dt, GameData* gameData) override;
    Ogre::Vector3 getWorldPosition() const;
    void enableAnimation(const std::string& name);
    void disableAnimation(const std::string& name);
    void refreshTeamColours();
    // Every sub-entity shows "<sub-mesh material>/<suffix>".
    void setMaterialSuffix(const std::string& suffix);
    void getBoundingBox(Ogre::AxisAlignedBox& box) const;
    void registerPicking(Scene::ObjectsByNode& map, SpaceUnitVisual* shipVisual);
    void unregisterPicking(Scene::ObjectsByNode& map);
    // The designer's ghost modules of this module's mounts (of the module-type hull when one is given),
    // then the children's; without show every ghost goes.
    void showHoloModules(bool show, ShipHull* moduleType, std::vector<ShipModuleVisual*>* outList, int32_t race);
    // The module's mesh explosion handed to the scene, then the children's.
    void explode(Scene3D* scene);

    // The designer's placeholder module of the race for the slot's size (or of the hull given); null when
    // neither gives a hull.
    static std::unique_ptr<ModuleDescription> createDesignerModuleDescription(int32_t race, const ModuleMount* slot,
                                                                              ShipHull* hull, SpaceUnit* owner);
    // The designer hull's name for a slot size and race; empty for a combination without one.
    static std::string designerHullName(int32_t race, int32_t slotSize);

    const ModuleDescription& getDescription() const { return *description; }
    const std::string& getModelName() const { return modelName; }
    const std::string& getBaseMaterialName() const { return baseMaterialName; }
    Ogre::Entity* getEntity() const { return entity; }
    Ogre::SceneNode* getEntityNode() const { return entityNode; }
    Ogre::SceneNode* getMountNode() const { return mountNode; }
    const std::vector<std::unique_ptr<ShipModuleVisual>>& getChildren() const { return children; }
    const std::vector<std::unique_ptr<ShipModuleVisual>>& getHoloChildren() const { return holoChildren; }

private:
    void createEntity();
    void place();
    void applyTeamColours();

    std::string baseMaterialName;
    Ogre::SceneManager* sceneManager;
    Ogre::SceneNode* parentNode;
    Ogre::SceneNode* mountNode = nullptr;
    Ogre::SceneNode* entityNode = nullptr;
    Ogre::Entity* entity = nullptr;
    std::unique_ptr<ModuleDescription> description;
    std::vector<std::unique_ptr<ShipModuleVisual>> children;
    std::vector<std::unique_ptr<ShipModuleVisual>> holoChildren;
    int32_t hullSlotValue;
    GameData* gameData;
    std::string modelName;
    const ShipModel* model = nullptr;
};
