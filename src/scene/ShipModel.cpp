/*
 * Turns a model description into Ogre scene objects. Parsing fills in names, scaling, shapes and
 * nested models and loads the meshes at once; instantiating later walks the same tree and makes an
 * entity for each model that has a mesh and a child node for each sub-model. The two halves meet
 * in the placement lists: sub-model i stands where bone i of the mesh's skeleton stood, so the
 * order of sub-models and the order of bones belong together. A mesh that fails to load is logged
 * and left out, and the rest of the tree is still built.
 */
#include "scene/ShipModel.h"

#include <OgreBone.h>
#include <OgreEntity.h>
#include <OgreException.h>
#include <OgreMeshManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSkeleton.h>
#include <OgreSubEntity.h>
#include <OgreSubMesh.h>
#include <tinyxml.h>

#include "core/Box.h"
#include "core/Globals.h"
#include "core/Logging.h"
#include "core/Sphere.h"
#include "core/XmlExchange.h"
#include "gamedata/ComponentDefinition.h"
#include "gamedata/FactionDefinition.h"
#include "gamedata/LocalFaction.h"
#include "gamedata/TechCores.h"

namespace {

Ogre::Vector4 asParameter(const Ogre::ColourValue& colour)
{
    return Ogre::Vector4(colour.r, colour.g, colour.b, colour.a);
}

// The first sub-entity of the entity and of each of its manual levels of detail.
void setColourParameters(Ogre::Entity* entity, const Ogre::Vector4 colours[3])
{
    // Manual levels of detail are entities of their own with their own parameters, so colours set
    // on the main entity alone would be missing as soon as a distant level is shown.
    std::vector<Ogre::Entity*> levels{entity};
    for (size_t i = 0; i < entity->getNumManualLodLevels(); ++i)
        levels.push_back(entity->getManualLodLevel(i));
    for (Ogre::Entity* level : levels) {
        if (!level || level->getNumSubEntities() == 0)
            continue;
        // Colour 0 goes to parameter 1 and colour 2 to parameter 3; the material's programs have
        // to ask for the same numbers.
        for (size_t p = 0; p < 3; ++p)
            level->getSubEntity(0)->setCustomParameter(p + 1, colours[p]);
    }
}

} // namespace

ShipModel::~ShipModel()
{
    // The engine keeps the mesh while any entity uses it; the model only lets go of its reference.
    mesh.reset();
}

// Order matters twice: the name is read first because the log lines of mesh loading quote it, and
// the scaling is read before the shapes because readShapes multiplies by it.
void ShipModel::parseXml(const TiXmlElement& element, int depth)
{
    name = getElementText(element.FirstChildElement("id"));
    setMesh(getElementText(element.FirstChildElement("mesh")));
    setBonesMesh(getElementText(element.FirstChildElement("bonesMesh")));
    for (const TiXmlElement* entry = element.FirstChildElement("collisionMesh"); entry;
         entry = entry->NextSiblingElement("collisionMesh")) {
        // The first entry with text wins; empty ones before it are passed over and later ones are
        // not looked at.
        const std::string text = getElementText(entry);
        if (!text.empty()) {
            setCollisionMesh(text);
            break;
        }
    }
    materialName = getElementText(element.FirstChildElement("material"));
    const std::string scalingText = getElementText(element.FirstChildElement("scaling"));
    scaling = scalingText.empty() ? 1.0f : xmlElementFloat(element.FirstChildElement("scaling"));
    for (const TiXmlElement* entry = element.FirstChildElement("scale"); entry;
         entry = entry->NextSiblingElement("scale")) {
        // An entry without attributes is skipped. If none has any, scale keeps the value it had,
        // which is 1 per axis in a new model.
        if (entry->FirstAttribute()) {
            xmlExchangeVector3(const_cast<TiXmlElement*>(entry), scale, false, Ogre::Vector3::UNIT_SCALE, false);
            break;
        }
    }
    xmlExchangeVector3Child(const_cast<TiXmlElement*>(&element), "position", position, false, Ogre::Vector3::ZERO,
                            false);
    if (const TiXmlElement* list = element.FirstChildElement("collisionShapes"))
        readShapes(*list);
    const TiXmlElement* children = element.FirstChildElement("subModels");
    if (!children)
        return;
    // The outermost model has depth 0, so with a limit of 8 a model at depth 8 is kept but loses
    // its own children. The cache reader draws the line at the same depth, so a tree parsed from
    // the top passes its nesting check.
    if (depth >= MAX_NESTING) {
        writeLog("ShipModel: sub-models of '" + name + "' nested too deep, ignored", "log.txt");
        return;
    }
    for (const TiXmlElement* child = children->FirstChildElement("model"); child;
         child = child->NextSiblingElement("model")) {
        std::unique_ptr<ShipModel> subModel(new ShipModel());
        subModel->parseXml(*child, depth + 1);
        subModels.push_back(std::move(subModel));
    }
}

void ShipModel::readShapes(const TiXmlElement& list)
{
    // Only sizes are multiplied here: radius 2 with scaling 1.5 is stored as 3. The stored shapes
    // are final, so later users must not apply the scaling again. Elements of other names are
    // passed over.
    for (const TiXmlElement* entry = list.FirstChildElement(); entry; entry = entry->NextSiblingElement()) {
        if (entry->ValueStr() == "sphere") {
            std::unique_ptr<Sphere> sphere(new Sphere());
            sphere->read(entry);
            sphere->radius *= scaling;
            shapes.push_back(std::move(sphere));
        } else if (entry->ValueStr() == "box") {
            std::unique_ptr<Box> box(new Box());
            exchangePlacement(entry, *box);
            box->length *= scaling;
            box->height *= scaling;
            box->width *= scaling;
            shapes.push_back(std::move(box));
        }
    }
}

// Gives a null pointer both without a mesh manager and on an engine error, so callers only test
// the result. Nothing is stored in the model; the manager keeps the loaded mesh under its name.
// The two true arguments ask for shadow buffers, copies in main memory from which write-only
// vertex and index data can still be read.
Ogre::MeshPtr ShipModel::loadMesh(const std::string& meshFile) const
{
    Ogre::MeshManager* manager = Ogre::MeshManager::getSingletonPtr();
    if (!manager)
        return Ogre::MeshPtr();
    try {
        return manager->load(meshFile, "General", Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY,
                             Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, true, true);
    } catch (const Ogre::Exception& error) {
        writeLog("ShipModel: mesh '" + meshFile + "' of model '" + name + "' could not be loaded: " +
                     error.getDescription(),
                 "log.txt");
        return Ogre::MeshPtr();
    }
}

void ShipModel::setMesh(const std::string& meshFile)
{
    // Kept even when loading fails, so that instantiate can try again by name.
    meshName = meshFile;
    if (meshFile.empty())
        return;
    mesh = loadMesh(meshFile);
    if (!mesh)
        return;
    Ogre::SkeletonPtr skeleton;
    try {
        skeleton = mesh->getSkeleton();
    } catch (const Ogre::Exception&) {
        writeLog("ShipModel: skeleton of mesh '" + meshFile + "' could not be loaded", "log.txt");
    }
    if (!skeleton)
        return;
    // Bones are appended in index order without clearing the lists, so pairing bone i with
    // sub-model i relies on one successful call per model. Position and orientation are relative
    // to the bone's parent bone.
    for (unsigned short i = 0; i < skeleton->getNumBones(); ++i) {
        const Ogre::Bone* bone = skeleton->getBone(i);
        placementPositions.push_back(bone->getPosition());
        placementOrientations.push_back(bone->getOrientation());
    }
}

void ShipModel::setBonesMesh(const std::string& meshFile)
{
    // The pointer from loadMesh is dropped: the call only brings the mesh into the manager early,
    // and loadModelMesh asks for it again by this name.
    bonesMeshName = meshFile;
    if (!meshFile.empty())
        loadMesh(meshFile);
}

void ShipModel::setCollisionMesh(const std::string& meshFile)
{
    collisionMeshName = meshFile;
    if (!meshFile.empty())
        loadMesh(meshFile);
}

// Recursive: each sub-model gets a new child node as its parent, with the same entity name and
// tech core. The caller receives the outermost entity only; those of the sub-models are reached
// through the child nodes.
Ogre::Entity* ShipModel::instantiate(Ogre::SceneNode* parent, Ogre::SceneManager* sceneManager,
                                     const std::string& entityName, int32_t techCore)
{
    // Placements were taken when the name was set; only the mesh itself is made sure of here.
    if (!mesh && !meshName.empty())
        mesh = loadMesh(meshName);
    Ogre::Entity* entity = nullptr;
    if (mesh) {
        const std::string wanted = entityName.empty() ? std::string() : entityName + ":" + name;
        // Two sub-models of one name would ask for the same entity name, which the engine refuses by throwing.
        if (!wanted.empty() && sceneManager->hasEntity(wanted))
            writeLog("ShipModel: entity '" + wanted + "' exists, the copy gets an engine-chosen name", "log.txt");
        entity = wanted.empty() || sceneManager->hasEntity(wanted)
                     ? sceneManager->createEntity(meshName)
                     : sceneManager->createEntity(wanted, meshName, Ogre::RGN_AUTODETECT);
        // The globals are needed as soon as there is no local faction or the tech core is not -1,
        // so they must be set up before a model is shown.
        const FactionDefinition* local = LocalFaction::getDefinition();
        const Globals* globals = Globals::getSingleton();
        const Ogre::Vector4 colours[3] = {
            asParameter(local ? local->getPrimaryTeamColor() : globals->getColourValue("teamColors", "defaultPrimary")),
            asParameter(local ? local->getSecondaryTeamColor()
                              : globals->getColourValue("teamColors", "defaultSecondary")),
            asParameter(techCore == -1 ? Ogre::ColourValue::White
                                       : globals->getColourValue("techCoreColors", techCoreToString(techCore))),
        };
        setColourParameters(entity, colours);
        // The custom parameters belong to the sub-entities and not to the material, so the colours
        // set above survive this change.
        if (!materialName.empty())
            entity->setMaterialName(materialName, Ogre::RGN_AUTODETECT);
        // Zero shares no bit with any query mask, so scene queries such as ray picks pass the
        // entity by until other flags are set.
        entity->setQueryFlags(0);
        parent->attachObject(entity);
    }
    // Child nodes inherit scale by default, so scalings multiply down the tree and stretch the
    // placements too: with 2 here and 0.5 in a sub-model, its mesh shows at 1.0, and a placement 3
    // units out lands 6 units out.
    parent->setScale(Ogre::Vector3(scaling));
    for (size_t i = 0; i < subModels.size(); ++i) {
        Ogre::Vector3 position = Ogre::Vector3::ZERO;
        Ogre::Quaternion orientation = Ogre::Quaternion::IDENTITY;
        // With two bones and three sub-models, sub-model 2 goes to the origin and is logged. With
        // no placements at all, as for a mesh without a skeleton, the origin is taken silently.
        // Surplus bones are ignored.
        if (i < placementPositions.size() && i < placementOrientations.size()) {
            position = placementPositions[i];
            orientation = placementOrientations[i];
        } else if (!placementPositions.empty()) {
            writeLog("ShipModel: model '" + name + "' has no placement for sub-model " + std::to_string(i) +
                         ", placed at the origin",
                     "log.txt");
        }
        Ogre::SceneNode* child = parent->createChildSceneNode(position, orientation);
        subModels[i]->instantiate(child, sceneManager, entityName, techCore);
    }
    return entity;
}

const Shape* ShipModel::getCollisionShape(size_t index) const
{
    return index < shapes.size() ? shapes[index].get() : nullptr;
}

// Measured on the mesh as loaded; a caller who wants the size in the scene has to multiply by
// getScaling().
Ogre::Vector3 ShipModel::getMeshHalfSize() const
{
    return mesh ? mesh->getBounds().getHalfSize() : Ogre::Vector3::ZERO;
}

std::string ShipModel::getSkeletonName() const
{
    return mesh && mesh->hasSkeleton() ? mesh->getSkeletonName() : std::string();
}

Ogre::MeshPtr loadModelMesh(const ShipModel& model)
{
    if (model.bonesMeshName.empty())
        return model.getMesh();
    Ogre::MeshManager* manager = Ogre::MeshManager::getSingletonPtr();
    if (!manager)
        return Ogre::MeshPtr();
    try {
        // load() does nothing for a mesh already loaded. When the bones mesh fails, the result is
        // null and not the model's own mesh, so callers must test it.
        Ogre::MeshPtr bones = Ogre::static_pointer_cast<Ogre::Mesh>(
            manager->createOrRetrieve(model.bonesMeshName, Ogre::RGN_AUTODETECT).first);
        bones->load();
        return bones;
    } catch (const Ogre::Exception&) {
        writeLog("ShipModel: bones mesh '" + model.bonesMeshName + "' of model '" + model.name + "' not found",
                 "log.txt");
        return Ogre::MeshPtr();
    }
}

// Changes the mesh resource itself, which its entities share: a material set here also reaches
// entities made from the mesh later, even for another model. Sub-meshes that already have a
// material keep it.
void adoptModelMaterial(const Ogre::MeshPtr& mesh, const ShipModel& model)
{
    if (!mesh || model.materialName.empty())
        return;
    for (Ogre::SubMesh* sub : mesh->getSubMeshes())
        if (!sub->getMaterial())
            sub->setMaterialName(model.materialName, Ogre::RGN_AUTODETECT);
}
