/*
 * Prepares one material per scheme at construction and then feeds it numbers. build picks the
 * picture by the hull's id and remembers the unit's id; updateSystemStatus looks the unit up
 * again, gathers eight ratios in status and hands them to writeConstants, which passes them to the
 * fragment program as two four-part constants. It can be called repeatedly after build to follow
 * the unit's damage. The panel starts hidden and nothing here shows it, so its user has to make it
 * visible.
 */
#include "screens/SpaceshipScheme.h"

#include <OgreGpuProgramManager.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreTechnique.h>

#include "core/Logging.h"
#include "core/ResourceMananger.h"
#include "gamedata/GameData.h"
#include "gamedata/SpaceUnitType.h"
#include "gui/GuiTextureInfo.h"
#include "screens/ScreenHost.h"
#include "ships/ShipHull.h"
#include "ships/Spaceship.h"

namespace {

const char* const kVertexProgram = "GuiVertexShader";

// An empty pointer means either that no program has this name or that Ogre's program manager does
// not exist yet; createMaterial treats both alike. The search covers all resource groups.
Ogre::GpuProgramPtr findProgram(const std::string& name)
{
    if (!Ogre::GpuProgramManager::getSingletonPtr())
        return Ogre::GpuProgramPtr();
    return Ogre::GpuProgramManager::getSingleton().getByName(name, Ogre::RGN_AUTODETECT);
}

bool shownKind(int32_t type)
{
    return type == SPACEUNIT_SPACESHIP || type == SPACEUNIT_DEEPSPACESTRUCTURE || type == SPACEUNIT_STRUCTURE;
}

} // namespace

const char* const SpaceshipScheme::TEXTURE_PREFIX = "SpaceshipScheme/";
const char* const SpaceshipScheme::MATERIAL_GROUP = "TEXTURES_GUI_GENERAL";
const char* const SpaceshipScheme::FRAGMENT_PROGRAM = "GuiSpaceshipSchemePixelShader";

SpaceshipScheme::SpaceshipScheme(const std::string& id, const std::string& name) : Panel(id, name)
{
    mUnitId = -1;
    // Takes the full width and height of the parent.
    setRelativeSize(1.0f, 1.0f);
    createMaterial();
    setVisible(false, false);
}

SpaceshipScheme::~SpaceshipScheme()
{
    if (!mMaterial)
        return;
    // The name has to be copied before the reset, since the material can no longer be asked
    // afterwards. The scheme drops its own reference first and then takes the material out of the
    // manager, if there still is one.
    const std::string materialId = mMaterial->getName();
    mMaterial.reset();
    if (Ogre::MaterialManager* materials = Ogre::MaterialManager::getSingletonPtr())
        materials->remove(materialId, MATERIAL_GROUP);
}

void SpaceshipScheme::createMaterial()
{
    Ogre::MaterialManager* materials = Ogre::MaterialManager::getSingletonPtr();
    if (!materials)
        return;
    const std::string materialId = getId();
    // A scheme of the same name made before is replaced, not shared.
    if (materials->resourceExists(materialId, MATERIAL_GROUP))
        materials->remove(materialId, MATERIAL_GROUP);
    mMaterial = materials->create(materialId, MATERIAL_GROUP);
    // A freshly created Ogre material already has one technique with one pass, so index 0 is valid
    // for both without creating them.
    Ogre::Technique* technique = mMaterial->getTechnique(0);
    // Ogre uses this technique when the active material scheme is "Gui".
    technique->setSchemeName("Gui");
    Ogre::Pass* pass = technique->getPass(0);
    pass->setCullingMode(Ogre::CULL_NONE);
    // Without depth check and depth write the picture neither hides behind scene geometry nor
    // blocks what is drawn after it; drawing order alone decides.
    pass->setDepthCheckEnabled(false);
    pass->setDepthWriteEnabled(false);
    pass->setLightingEnabled(false);
    pass->setSceneBlending(Ogre::SBT_TRANSPARENT_ALPHA);
    pass->setVertexColourTracking(Ogre::TVC_DIFFUSE);
    Ogre::GpuProgramPtr vertex = findProgram(kVertexProgram);
    Ogre::GpuProgramPtr fragment = findProgram(FRAGMENT_PROGRAM);
    // Both programs are set or neither is. When one is missing the pass stays without a fragment
    // program, and writeConstants later stops at its hasFragmentProgram check.
    if (vertex && fragment) {
        pass->setGpuProgram(Ogre::GPT_VERTEX_PROGRAM, vertex);
        pass->setGpuProgram(Ogre::GPT_FRAGMENT_PROGRAM, fragment);
    } else {
        logGui("SpaceshipScheme: program '" + std::string(FRAGMENT_PROGRAM) + "' missing; the scheme is drawn plain");
    }
    Ogre::TextureUnitState* unit = pass->createTextureUnitState();
    unit->setTextureAddressingMode(Ogre::TAM_WRAP);
    unit->setTextureFiltering(Ogre::FO_LINEAR, Ogre::FO_LINEAR, Ogre::FO_NONE);
    // No mipmap count: the unit holds no texture of its own (the GUI renderer binds the picture), and the
    // engine refuses the setting on a unit without one.
    unit->setBindingType(Ogre::TextureUnitState::BT_FRAGMENT);
    // writeConstants finds the material again by this name, so it has to stay equal to the name
    // the material was created with.
    materialName = materialId;
}

bool SpaceshipScheme::build(const SpaceUnit* unit)
{
    // Clearing first makes sure that a null unit leaves no old id behind, which would keep
    // updateSystemStatus following the previous unit.
    clear();
    if (!unit)
        return false;
    // Set before the checks below, so the id is known even when false is returned for want of a
    // hull or a picture.
    mUnitId = unit->id;
    const auto* ship = dynamic_cast<const Spaceship*>(unit);
    const ShipHull* hull = ship ? ship->getShipHull() : nullptr;
    if (!hull)
        return false;
    auto* texture =
        ResourceMananger::getSingleton()->getResource<GuiTextureInfo>("Gui/Textures", TEXTURE_PREFIX + hull->id);
    if (!texture)
        return false;
    setTextureInfo(texture);
    // Fills the constants at once, so the picture does not wait for the next refresh to show the
    // unit's state.
    updateSystemStatus();
    return true;
}

void SpaceshipScheme::clear()
{
    removeAllChildren(true);
    // With -1 updateSystemStatus finds no unit and returns before it writes anything.
    mUnitId = -1;
}

void SpaceshipScheme::updateSystemStatus()
{
    ScreenHost* host = ScreenHost::get();
    GameData* data = host ? host->getClientGameData() : nullptr;
    // The unit is fetched by id each time and no pointer is kept, so one that has left the game
    // data is simply not found. The status and the constants then keep their last values.
    SpaceUnit* unit = data && mUnitId != -1 ? data->getSpaceUnit(mUnitId) : nullptr;
    if (!unit || !shownKind(unit->unitType))
        return;
    const auto* ship = dynamic_cast<const Spaceship*>(unit);
    if (!ship)
        return;
    // A maximum of 0 hit points shows an empty hull rather than NaN.
    const float hull = unit->hitpointsmax > 0
                           ? static_cast<float>(unit->hitpoints) / static_cast<float>(unit->hitpointsmax)
                           : 0.0f;
    // The order is fixed by writeConstants: the first four values fill systemStatus1, the last
    // four systemStatus2. A unit with 150 of 200 hit points has a hull value of 0.75 at index 5,
    // which arrives as the second component of systemStatus2.
    status = {ship->getComponentClassHealth(0), ship->getComponentClassHealth(1), ship->getComponentClassHealth(3),
              ship->getComponentClassHealth(4), ship->getComponentClassHealth(6), hull, ship->getShieldRatio(),
              ship->getComponentClassHealth(7)};
    writeConstants();
}

void SpaceshipScheme::writeConstants()
{
    Ogre::MaterialManager* materials = Ogre::MaterialManager::getSingletonPtr();
    Ogre::MaterialPtr material = materials ? materials->getByName(materialName, MATERIAL_GROUP) : Ogre::MaterialPtr();
    // Checks the technique and pass counts before indexing, because the material is looked up by
    // name and not taken from mMaterial.
    if (!material || material->getNumTechniques() == 0 || material->getTechnique(0)->getNumPasses() == 0)
        return;
    Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
    if (!pass->hasFragmentProgram())
        return;
    // These parameters belong to the pass. As every scheme makes its own material, writing them
    // does not tint the picture of another scheme.
    Ogre::GpuProgramParametersSharedPtr parameters = pass->getFragmentProgramParameters();
    // Programs drop uniforms they do not use, and setting an unknown one throws.
    if (parameters->_findNamedConstantDefinition("systemStatus1"))
        parameters->setNamedConstant("systemStatus1", Ogre::Vector4(status[0], status[1], status[2], status[3]));
    if (parameters->_findNamedConstantDefinition("systemStatus2"))
        parameters->setNamedConstant("systemStatus2", Ogre::Vector4(status[4], status[5], status[6], status[7]));
}
