/*
 * Makes Ogre's abstract render system and render window concrete enough to be constructed without
 * a graphics device. The overrides do nothing or return fixed values, so drawing calls end here
 * without an effect. What remains useful is the state inherited from Ogre: the system's
 * constructor supplies a capabilities object, and the window's constructor fills in the name, size
 * and active flag that the base class reports. Viewports are then added to the window through its
 * inherited methods and work out their pixel size from it.
 */
#pragma once
// Viewports without a display: a render system that draws nothing and a render window that holds viewports
// and tells its size. Scenes make their viewports on the window, so what follows a viewport can be tested
// headless. The render system goes to the root first and must outlive it.
#include <OgreRenderSystem.h>
#include <OgreRenderSystemCapabilities.h>
#include <OgreRenderWindow.h>
#include <OgreRoot.h>

struct FakeRenderSystem : Ogre::RenderSystem {
    // A viewport asks the capabilities for its material scheme.
    FakeRenderSystem() { mCurrentCapabilities = &capabilities; }
    // The capabilities member is destroyed before the base class destructor runs, so the inherited
    // pointer is cleared first and can't be left dangling.
    ~FakeRenderSystem() override { mCurrentCapabilities = nullptr; }
    Ogre::RenderSystemCapabilities capabilities;
    const Ogre::String& getName() const override
    {
        // Returned by reference, so the string must outlive the call; a static one does.
        static const Ogre::String name = "FakeRenderSystem";
        return name;
    }
    void setConfigOption(const Ogre::String&, const Ogre::String&) override {}
    // This factory and the others below return null, so a test on this system can't rely on
    // occlusion queries, multiple render targets or depth buffers.
    Ogre::HardwareOcclusionQuery* createHardwareOcclusionQuery() override { return nullptr; }
    Ogre::String validateConfigOptions() override { return Ogre::String(); }
    Ogre::RenderSystemCapabilities* createRenderSystemCapabilities() const override { return nullptr; }
    Ogre::MultiRenderTarget* createMultiRenderTarget(const Ogre::String&) override { return nullptr; }
    void _setSampler(size_t, Ogre::Sampler&) override {}
    void _setTexture(size_t, bool, const Ogre::TexturePtr&) override {}
    void setColourBlendState(const Ogre::ColourBlendState&) override {}
    void _setAlphaRejectSettings(Ogre::CompareFunction, unsigned char, bool) override {}
    Ogre::DepthBuffer* _createDepthBufferFor(Ogre::RenderTarget*) override { return nullptr; }
    void _endFrame() override {}
    void _setViewport(Ogre::Viewport*) override {}
    void _setCullingMode(Ogre::CullingMode) override {}
    void _setDepthBufferParams(bool, bool, Ogre::CompareFunction) override {}
    void _setDepthBias(float, float) override {}
    // The output matrix is left untouched; a caller finds in it whatever it held before the call.
    void _convertProjectionMatrix(const Ogre::Matrix4&, Ogre::Matrix4&, bool) override {}
    void _setPolygonMode(Ogre::PolygonMode) override {}
    void setStencilCheckEnabled(bool) override {}
    void setStencilBufferParams(Ogre::CompareFunction, Ogre::uint32, Ogre::uint32, Ogre::uint32,
                                Ogre::StencilOperation, Ogre::StencilOperation, Ogre::StencilOperation, bool,
                                bool) override
    {
    }
    void bindGpuProgramParameters(Ogre::GpuProgramType, const Ogre::GpuProgramParametersPtr&,
                                  Ogre::uint16) override
    {
    }
    void setScissorTest(bool, const Ogre::Rect&) override {}
    void clearFrameBuffer(unsigned int, const Ogre::ColourValue&, Ogre::Real, unsigned short) override {}
    Ogre::Real getHorizontalTexelOffset() override { return 0.0f; }
    Ogre::Real getVerticalTexelOffset() override { return 0.0f; }
    Ogre::Real getMinimumDepthInputValue() override { return 0.0f; }
    Ogre::Real getMaximumDepthInputValue() override { return 1.0f; }
    void _setRenderTarget(Ogre::RenderTarget*) override {}
    void beginProfileEvent(const Ogre::String&) override {}
    void endProfileEvent() override {}
    void markProfileEvent(const Ogre::String&) override {}
    void initialiseFromRenderSystemCapabilities(Ogre::RenderSystemCapabilities*, Ogre::RenderTarget*) override {}
};

struct FakeRenderWindow : Ogre::RenderWindow {
    // The base class fields are set directly because create() below is empty. Viewports scale
    // their relative size by these numbers: at the default size, one of half the width is 640
    // pixels wide.
    FakeRenderWindow(unsigned int width = 1280, unsigned int height = 720)
    {
        mName = "FakeRenderWindow";
        mWidth = width;
        mHeight = height;
        mActive = true;
    }
    void create(const Ogre::String&, unsigned int, unsigned int, bool, const Ogre::NameValuePairList*) override {}
    void destroy() override {}
    // The size stays as constructed, so a test that needs another one has to make a new window
    // with it.
    void resize(unsigned int, unsigned int) override {}
    void reposition(int, int) override {}
    bool isClosed() const override { return false; }
    void copyContentsToMemory(const Ogre::Box&, const Ogre::PixelBox&, FrameBuffer) override {}
    bool requiresTextureFlipping() const override { return false; }
};
