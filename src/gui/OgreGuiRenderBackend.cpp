/*
 * Draws GUI batches directly through Ogre's render system, outside its render queue. attach
 * supplies the scene manager and viewport; then a pass is set, setClip writes the clip rectangle
 * into that pass's fragment program, a texture is bound and draw renders a range of vertices with
 * whatever is current. setClip therefore has to follow the choice of pass. Materials and textures
 * are cached by name, failed lookups included, and cached entries that the Ogre managers no longer
 * hold are fetched again.
 */
#include "gui/OgreGuiRenderBackend.h"

#include <vector>

#include <OgreException.h>
#include <OgreGpuProgramManager.h>
#include <OgreHardwarePixelBuffer.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreRenderSystem.h>
#include <OgreRenderTarget.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreTechnique.h>
#include <OgreTextureManager.h>
#include <OgreVertexIndexData.h>
#include <OgreViewport.h>

#include "core/Logging.h"
#include "gui/GuiHardwareVertexStore.h"
#include "gui/GuiRenderOperation.h"

const char* const OgreGuiRenderBackend::MATERIAL_NAME = "VardaneGUI";
const char* const OgreGuiRenderBackend::DEFAULT_TEXTURE_NAME = "Gui/DefaultTexture";
const char* const OgreGuiRenderBackend::RESOURCE_GROUP = "TEXTURES_GUI_GENERAL";

namespace {

Ogre::GpuProgramPtr findProgram(const char* name)
{
    // Searches all resource groups; a missing program yields a null pointer, which createMaterial
    // checks for.
    Ogre::GpuProgramPtr program = Ogre::GpuProgramManager::getSingleton().getByName(name, Ogre::RGN_AUTODETECT);
    if (!program)
        logGui(std::string("GuiRenderer: the GPU program '") + name + "' is missing; the GUI is not drawn");
    return program;
}

void bindPassParameters(Ogre::RenderSystem* renderSystem, const Ogre::Pass* pass)
{
    // Parameters changed after a pass was set reach the GPU only when they are bound again, hence
    // this step after setClip writes them.
    if (pass->hasVertexProgram())
        renderSystem->bindGpuProgramParameters(Ogre::GPT_VERTEX_PROGRAM, pass->getVertexProgramParameters(),
                                               Ogre::GPV_ALL);
    if (pass->hasFragmentProgram())
        renderSystem->bindGpuProgramParameters(Ogre::GPT_FRAGMENT_PROGRAM, pass->getFragmentProgramParameters(),
                                               Ogre::GPV_ALL);
}

}  // namespace

OgreGuiRenderBackend::OgreGuiRenderBackend()
{
    renderSystem = Ogre::Root::getSingleton().getRenderSystem();
    if (renderSystem) {
        // Some render systems, Direct3D 9 among them, map texels to pixels with a half-pixel
        // shift; others report 0.
        texelOffsetX = renderSystem->getHorizontalTexelOffset();
        texelOffsetY = renderSystem->getVerticalTexelOffset();
    }
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    // Ogre throws when a group is created twice. The group has to exist before the material and
    // default texture below are created in it.
    if (!groups.resourceGroupExists(RESOURCE_GROUP))
        groups.createResourceGroup(RESOURCE_GROUP);
    sampler = Ogre::TextureManager::getSingleton().createSampler();
    sampler->setAddressingMode(Ogre::TAM_WRAP);
    // Linear filtering without mipmaps. This sampler is applied at each bind, whatever the
    // material's own texture unit says.
    sampler->setFiltering(Ogre::FO_LINEAR, Ogre::FO_LINEAR, Ogre::FO_NONE);
    createMaterial();
    createDefaultTexture();
}

OgreGuiRenderBackend::~OgreGuiRenderBackend()
{
    // Engine references go before the engine does.
    textures.clear();
    materials.clear();
    defaultTexture.reset();
    guiMaterial.reset();
    sampler.reset();
}

void OgreGuiRenderBackend::createMaterial()
{
    Ogre::MaterialManager& manager = Ogre::MaterialManager::getSingleton();
    guiMaterial = manager.getByName(MATERIAL_NAME, RESOURCE_GROUP);
    // A material already registered under this name is reused with its settings as they are;
    // creating it a second time would throw.
    if (!guiMaterial) {
        guiMaterial = manager.create(MATERIAL_NAME, RESOURCE_GROUP);
        // A newly created material starts with Ogre's default technique and pass, so index 0 is
        // there to be set up.
        Ogre::Technique* technique = guiMaterial->getTechnique(0);
        technique->setSchemeName("Gui");
        Ogre::Pass* pass = technique->getPass(0);
        // Both windings are drawn, and with depth checks and writes off the order of drawing alone
        // decides what lies on top.
        pass->setCullingMode(Ogre::CULL_NONE);
        pass->setDepthCheckEnabled(false);
        pass->setDepthWriteEnabled(false);
        pass->setLightingEnabled(false);
        pass->setSceneBlending(Ogre::SBT_TRANSPARENT_ALPHA);
        pass->setVertexColourTracking(Ogre::TVC_DIFFUSE);
        Ogre::GpuProgramPtr vertex = findProgram("GuiVertexShader");
        Ogre::GpuProgramPtr fragment = findProgram("GuiPixelShader");
        // Both programs or neither: with one missing the pass gets none, programsReady ends up
        // false and draw does nothing.
        if (vertex && fragment) {
            pass->setGpuProgram(Ogre::GPT_VERTEX_PROGRAM, vertex);
            pass->setGpuProgram(Ogre::GPT_FRAGMENT_PROGRAM, fragment);
        }
        Ogre::TextureUnitState* unit = pass->createTextureUnitState();
        unit->setTextureAddressingMode(Ogre::TAM_WRAP);
        unit->setTextureFiltering(Ogre::FO_LINEAR, Ogre::FO_LINEAR, Ogre::FO_NONE);
        unit->setBindingType(Ogre::TextureUnitState::BT_FRAGMENT);
    }
    try {
        guiMaterial->load();
    } catch (const Ogre::Exception& error) {
        logGui("GuiRenderer: the GUI material could not be loaded: " + error.getDescription());
    }
    guiPass = guiMaterial->getTechnique(0)->getPass(0);
    // Read back from the pass and not from the lookups above, so it also holds for a reused
    // material.
    programsReady = guiPass->hasVertexProgram() && guiPass->hasFragmentProgram();
}

void OgreGuiRenderBackend::createDefaultTexture()
{
    Ogre::TextureManager& manager = Ogre::TextureManager::getSingleton();
    defaultTexture = manager.getByName(DEFAULT_TEXTURE_NAME, RESOURCE_GROUP);
    // A texture found under the name is taken as already filled.
    if (defaultTexture)
        return;
    defaultTexture = manager.createManual(DEFAULT_TEXTURE_NAME, RESOURCE_GROUP, Ogre::TEX_TYPE_2D, 64, 64, 1, 0,
                                          Ogre::PF_R8G8B8A8, Ogre::TU_DEFAULT);
    // Opaque white: an untextured batch shows its vertex colour.
    std::vector<Ogre::uint8> white(64 * 64 * 4, 0xFF);
    const Ogre::PixelBox box(64, 64, 1, Ogre::PF_R8G8B8A8, white.data());
    defaultTexture->getBuffer()->blitFromMemory(box);
}

std::unique_ptr<GuiVertexStore> OgreGuiRenderBackend::createVertexStore(size_t vertices, bool dynamic)
{
    // draw casts back to this type and skips a batch whose vertices are in any other kind of
    // store.
    return std::make_unique<GuiHardwareVertexStore>(vertices, dynamic);
}

void OgreGuiRenderBackend::attach(Ogre::SceneManager* manager, Ogre::Viewport* viewport)
{
    sceneManager = manager;
    mainViewport = viewport;
    // The old pass was set through the previous scene manager; until a new one is set, setClip
    // does nothing.
    currentPass = nullptr;
}

std::pair<float, float> OgreGuiRenderBackend::useMainViewport()
{
    // Zero width and height tell the caller that there is nothing to draw to.
    if (!mainViewport || !renderSystem)
        return {0.0f, 0.0f};
    renderSystem->_setViewport(mainViewport);
    return {static_cast<float>(mainViewport->getActualWidth()), static_cast<float>(mainViewport->getActualHeight())};
}

void OgreGuiRenderBackend::setGuiPass()
{
    if (!sceneManager || !guiPass)
        return;
    // The scene manager returns the pass it really set, which is the one whose parameters setClip
    // must write.
    currentPass = sceneManager->_setPass(guiPass, true, false);
}

Ogre::Pass* OgreGuiRenderBackend::findMaterialPass(const std::string& name)
{
    auto known = materials.find(name);
    // A material an element made and released again (and perhaps made anew) is looked up afresh.
    if (known != materials.end() && known->second &&
        Ogre::MaterialManager::getSingleton().getByName(name, Ogre::RGN_AUTODETECT) != known->second) {
        materials.erase(known);
        known = materials.end();
    }
    // A missing material, or one that fails to load, is stored as null, so the search and the load
    // are not repeated for each batch.
    if (known == materials.end()) {
        Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().getByName(name, Ogre::RGN_AUTODETECT);
        if (material) {
            try {
                material->load();
            } catch (const Ogre::Exception&) {
                material.reset();
            }
        }
        known = materials.emplace(name, material).first;
    }
    const Ogre::MaterialPtr& material = known->second;
    if (!material || material->getNumTechniques() == 0 || material->getTechnique(0)->getNumPasses() == 0)
        return nullptr;
    Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
    // The clip rectangle is handed to the fragment program, so a material without one could not be
    // clipped and is refused.
    return pass->hasFragmentProgram() ? pass : nullptr;
}

bool OgreGuiRenderBackend::isUsableMaterial(const std::string& name)
{
    if (findMaterialPass(name))
        return true;
    // The insert reports true only for a new name, so a refused material is logged once however
    // often it is asked for.
    if (refusedMaterials.insert(name).second)
        logGui("GuiRenderer: material '" + name + "' is missing or has no fragment program; the GUI material is used");
    return false;
}

bool OgreGuiRenderBackend::setMaterialPass(const std::string& name)
{
    Ogre::Pass* pass = sceneManager ? findMaterialPass(name) : nullptr;
    // On failure the current pass stays as it was, and the caller has to choose another.
    if (!pass)
        return false;
    currentPass = sceneManager->_setPass(pass, true, false);
    return true;
}

void OgreGuiRenderBackend::setClip(const GuiRect& clip)
{
    // Covers the time before a pass has been set, as well as passes without a fragment program to
    // take the values.
    if (!currentPass || !renderSystem || !currentPass->hasFragmentProgram())
        return;
    Ogre::GpuProgramParametersSharedPtr parameters = currentPass->getFragmentProgramParameters();
    // Programs drop uniforms they do not use, and setting an unknown one throws.
    if (parameters->_findNamedConstantDefinition("viewport"))
        parameters->setNamedConstant("viewport", Ogre::Vector4(static_cast<float>(clip.x), static_cast<float>(clip.y),
                                                               static_cast<float>(clip.w), static_cast<float>(clip.h)));
    // Pixels count from the top; the fragment position from the bottom of the target.
    if (mainViewport && parameters->_findNamedConstantDefinition("targetHeight"))
        parameters->setNamedConstant("targetHeight", static_cast<Ogre::Real>(mainViewport->getTarget()->getHeight()));
    bindPassParameters(renderSystem, currentPass);
}

void OgreGuiRenderBackend::bind(const Ogre::TexturePtr& texture)
{
    // A null texture leaves the earlier binding in place.
    if (!renderSystem || !texture)
        return;
    renderSystem->_setTexture(0, true, texture);
    renderSystem->_setSampler(0, *sampler);
}

void OgreGuiRenderBackend::bindDefaultTexture() { bind(defaultTexture); }

void OgreGuiRenderBackend::bindTexture(const std::string& name)
{
    // The check below goes by handle, not by name: a texture made anew under the same name has a
    // handle of its own, so the name would still be found while the cached object is stale.
    auto known = textures.find(name);
    // A texture taken out of the manager (a screen's render texture made anew) is looked up again.
    if (known != textures.end() && known->second &&
        !Ogre::TextureManager::getSingleton().getByHandle(known->second->getHandle())) {
        textures.erase(known);
        known = textures.end();
    }
    if (known == textures.end()) {
        Ogre::TexturePtr texture;
        try {
            // Whichever group holds the image: the default group would search no other.
            texture = Ogre::TextureManager::getSingleton().load(name, Ogre::RGN_AUTODETECT, Ogre::TEX_TYPE_2D,
                                                                Ogre::MIP_DEFAULT, 1.0f);
        } catch (const Ogre::Exception& error) {
            logGui("GuiRenderer: texture '" + name + "' could not be loaded (" + error.getDescription() +
                   "); the default texture is used");
        }
        // A failed load is stored as the default texture, so the name is neither tried nor logged
        // again while that texture stays registered.
        known = textures.emplace(name, texture ? texture : defaultTexture).first;
    }
    bind(known->second);
}

void OgreGuiRenderBackend::draw(const GuiRenderOperation& operation)
{
    // The cast also gives null for an operation without a vertex buffer, which the next check
    // turns away.
    const auto* store = dynamic_cast<const GuiHardwareVertexStore*>(operation.getVertexBuffer());
    if (!programsReady || !renderSystem || !sceneManager || !store || operation.vertexCount == 0)
        return;
    Ogre::VertexData* vertexData = store->getVertexData();
    // One store can serve several batches, each drawing its own range: start 12 and count 6 draw
    // vertices 12 to 17, two triangles. The range is written into the store's shared vertex data,
    // so it must be set anew before each render.
    vertexData->vertexStart = operation.vertexStart;
    vertexData->vertexCount = operation.vertexCount;
    Ogre::RenderOperation renderOperation;
    renderOperation.vertexData = vertexData;
    renderOperation.operationType = Ogre::RenderOperation::OT_TRIANGLE_LIST;
    // Without indexes every triangle lists its own three vertices, so a rectangle takes six.
    renderOperation.useIndexes = false;
    renderSystem->_render(renderOperation);
}
