#pragma once
// The GUI renderer's engine side: the "VardaneGUI" material and its pass, the opaque white default
// texture, engine vertex buffers, the fragment program's clip constants, texture binding (textures load
// from whichever resource group holds them) and drawing through OGRE's render system inside a render-queue
// callback. Owned by the renderer; holds references to the textures and materials it used.
#include <set>
#include <string>
#include <unordered_map>

#include <OgreMaterial.h>
#include <OgreTexture.h>
#include <OgreTextureUnitState.h>

#include "gui/GuiRenderBackend.h"

namespace Ogre {
class Pass;
class RenderSystem;
}

class OgreGuiRenderBackend : public GuiRenderBackend {
public:
    static const char* const MATERIAL_NAME;
    static const char* const DEFAULT_TEXTURE_NAME;
    static const char* const RESOURCE_GROUP;

    // Needs the engine root with its render system.
    OgreGuiRenderBackend();
    ~OgreGuiRenderBackend() override;

    float getHorizontalTexelOffset() const override { return texelOffsetX; }
    float getVerticalTexelOffset() const override { return texelOffsetY; }
    std::unique_ptr<GuiVertexStore> createVertexStore(size_t vertices, bool dynamic) override;
    void attach(Ogre::SceneManager* sceneManager, Ogre::Viewport* viewport) override;
    std::pair<float, float> useMainViewport() override;
    void setGuiPass() override;
    bool isUsableMaterial(const std::string& name) override;
    bool setMaterialPass(const std::string& name) override;
    void setClip(const GuiRect& clip) override;
    void bindDefaultTexture() override;
    void bindTexture(const std::string& name) override;
    void draw(const GuiRenderOperation& operation) override;

private:
    void createMaterial();
    void createDefaultTexture();
    void bind(const Ogre::TexturePtr& texture);
    Ogre::Pass* findMaterialPass(const std::string& name);

    Ogre::RenderSystem* renderSystem = nullptr;
    float texelOffsetX = 0.0f;
    float texelOffsetY = 0.0f;
    Ogre::SceneManager* sceneManager = nullptr;
    Ogre::Viewport* mainViewport = nullptr;
    Ogre::MaterialPtr guiMaterial;
    Ogre::Pass* guiPass = nullptr;
    const Ogre::Pass* currentPass = nullptr;
    bool programsReady = false;
    Ogre::TexturePtr defaultTexture;
    Ogre::SamplerPtr sampler;
    std::unordered_map<std::string, Ogre::TexturePtr> textures;
    std::unordered_map<std::string, Ogre::MaterialPtr> materials;
    std::set<std::string> refusedMaterials;
};
