#pragma once
// What the GUI renderer needs of a graphics engine: vertex stores, the texel offsets, the viewport, the
// GUI pass and custom material passes, the clip constant, texture binding and drawing. The engine backend
// draws through OGRE's render system; tests put a recorder in its place. Owned by the renderer.
#include <memory>
#include <string>
#include <utility>

#include "gui/GuiRect.h"

namespace Ogre {
class SceneManager;
class Viewport;
}
class GuiRenderOperation;
class GuiVertexStore;

class GuiRenderBackend {
public:
    virtual ~GuiRenderBackend();

    virtual float getHorizontalTexelOffset() const = 0;
    virtual float getVerticalTexelOffset() const = 0;
    // dynamic: refilled every draw (the single-quad batch); otherwise static write-only.
    virtual std::unique_ptr<GuiVertexStore> createVertexStore(size_t vertices, bool dynamic) = 0;
    // The scene manager that sets passes and the application's main viewport; nulls when detached.
    virtual void attach(Ogre::SceneManager* sceneManager, Ogre::Viewport* viewport) = 0;
    // Makes the main viewport current; answers its actual width and height.
    virtual std::pair<float, float> useMainViewport() = 0;
    virtual void setGuiPass() = 0;
    // False (logged once) for a material that does not exist or has no fragment program.
    virtual bool isUsableMaterial(const std::string& name) = 0;
    // Sets pass 0 of the material's technique 0; false when it cannot.
    virtual bool setMaterialPass(const std::string& name) = 0;
    // The clip rectangle into the current pass's fragment constants (when the program has them), bound.
    virtual void setClip(const GuiRect& clip) = 0;
    virtual void bindDefaultTexture() = 0;
    // Loads the texture on first use; one that cannot be loaded binds the default texture.
    virtual void bindTexture(const std::string& name) = 0;
    virtual void draw(const GuiRenderOperation& operation) = 0;
};
