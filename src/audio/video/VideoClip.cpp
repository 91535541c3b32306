/*
 * Plays one video onto an overlay: open has the decoder read the file, fits the picture to the
 * target's aspect ratio and builds the texture and material shown by the panel. After that each
 * update has the decoder advance, checks the frame's size, copies it to a buffer and blits it into
 * the centred rectangle of the texture. The methods tolerate a missing decoder or panel, so a clip
 * built from a name alone keeps just a running flag.
 */
#include "audio/video/VideoClip.h"

#include <OgreHardwarePixelBuffer.h>
#include <OgreMaterialManager.h>
#include <OgreOverlayContainer.h>
#include <OgrePanelOverlayElement.h>
#include <OgrePass.h>
#include <OgreTechnique.h>
#include <OgreTextureManager.h>
#include <OgreTextureUnitState.h>

#include "audio/video/VideoPanel.h"
#include "core/Logging.h"

namespace {

const Ogre::PixelFormat kTextureFormat = Ogre::PF_B8G8R8;
const Ogre::TextureUsage kTextureUsage = Ogre::TU_DYNAMIC_WRITE_ONLY_DISCARDABLE;

// Names from mission data stay inside the video folder.
bool isSafeFileName(const std::string& fileName)
{
    // The test is plain text matching: ".." is refused anywhere, even within a name like
    // "a..b.ogv", and a colon refuses drive letters. A subfolder such as "intro/a.ogv" passes.
    return !fileName.empty() && fileName.find("..") == std::string::npos && fileName[0] != '/' &&
           fileName[0] != '\\' && fileName.find(':') == std::string::npos;
}

} // namespace

VideoClip::VideoClip(const std::string& name) : name(name), materialName(name + "Material") {}

VideoClip::VideoClip(const std::string& name, Ogre::Viewport* viewport, int width, int height, int x, int y,
                     uint8_t zOrder, std::unique_ptr<VideoDecoder> decoder, const std::string& folder)
    : name(name), decoder(std::move(decoder)), folder(folder), targetWidth(width), targetHeight(height),
      materialName(name + "Material")
{
    // Until open fits a real video, the texture size stands at the target's own size.
    fitted.textureWidth = width;
    fitted.textureHeight = height;
    panel = new VideoPanel(viewport, name, width, height, x, y, zOrder);
}

// The panel goes before the material because its element draws with that material. Either manager
// may be gone already at shutdown, hence the null checks.
VideoClip::~VideoClip()
{
    decoder.reset();
    delete panel;
    panel = nullptr;
    texture.reset();
    if (Ogre::MaterialManager* materials = Ogre::MaterialManager::getSingletonPtr())
        if (materials->resourceExists(materialName, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME))
            materials->remove(materialName, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
    // The texture was created with this clip as its manual loader, so it has to leave the manager
    // before the clip's memory goes, or a later reload would call a dead object.
    if (Ogre::TextureManager* textures = Ogre::TextureManager::getSingletonPtr())
        if (textures->resourceExists(name + "Texture", Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME))
            textures->remove(name + "Texture", Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
}

// Keeps one side of the video and enlarges the other until the texture has the target's ratio. 640
// × 480 into 1920 × 1080 is the narrower case: the height stays 480, the width becomes 1920 * 480
// / 1080 = 853, left is 426 - 320 = 106 and right 320 + 426 = 746. 1280 × 544 into 800 × 600 gives
// 1280 × 960 with rows 208 to 752. Any size of zero or less returns the defaults, a texture of 0 ×
// 0.
VideoFit VideoClip::fit(int w, int h, int W, int H)
{
    VideoFit result;
    if (w <= 0 || h <= 0 || W <= 0 || H <= 0)
        return result;
    const float videoRatio = static_cast<float>(static_cast<double>(w) / h);
    const float targetRatio = static_cast<float>(static_cast<double>(W) / H);
    const auto uw = static_cast<unsigned>(w), uh = static_cast<unsigned>(h);
    const auto uW = static_cast<unsigned>(W), uH = static_cast<unsigned>(H);
    if (videoRatio < targetRatio) {
        result.textureHeight = h;
        result.textureWidth = static_cast<int>(uW * uh / uH);
        result.left = static_cast<unsigned>((result.textureWidth >> 1) - w / 2);
        result.right = static_cast<unsigned>(w / 2 + (result.textureWidth >> 1));
        result.top = 0;
        result.bottom = uh;
    } else {
        result.textureWidth = w;
        result.textureHeight = static_cast<int>(uH * uw / uW);
        result.top = static_cast<unsigned>((result.textureHeight >> 1) - h / 2);
        result.bottom = static_cast<unsigned>(h / 2 + (result.textureHeight >> 1));
        result.left = 0;
        result.right = uw;
    }
    result.front = 0;
    result.back = 1;
    return result;
}

void VideoClip::fitToFrame()
{
    fitted = fit(videoWidth, videoHeight, targetWidth, targetHeight);
}

// Returns false without a decoder, for a refused name, or when the decoder fails; no texture
// exists then. The size must be read after the decoder has opened and before the fit, which the
// texture is built from.
bool VideoClip::open(const std::string& fileName)
{
    if (!decoder)
        return false;
    if (!isSafeFileName(fileName)) {
        writeLog("VIDEO: A video outside the video folder is not opened: " + fileName, "log.txt");
        return false;
    }
    if (!decoder->open(folder + fileName))
        return false;
    videoWidth = decoder->getWidth();
    videoHeight = decoder->getHeight();
    fitToFrame();
    createTexture();
    return true;
}

// Needs fitted to be set, and names not yet taken in either manager, since Ogre throws on
// duplicates. Without the managers the texture stays null and update still counts frames but draws
// none.
void VideoClip::createTexture()
{
    Ogre::TextureManager* textures = Ogre::TextureManager::getSingletonPtr();
    Ogre::MaterialManager* materials = Ogre::MaterialManager::getSingletonPtr();
    if (!textures || !materials)
        return;
    const std::string& group = Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME;
    // The render system picks the nearest format it has where it lacks 24-bit texels; the blit converts.
    texture = textures->createManual(name + "Texture", group, Ogre::TEX_TYPE_2D,
                                     static_cast<Ogre::uint>(fitted.textureWidth),
                                     static_cast<Ogre::uint>(fitted.textureHeight), 0, kTextureFormat, kTextureUsage,
                                     this);
    // A new texture's contents are undefined and only destRect is ever written: black once.
    {
        // The buffer is asked for its format because it may differ from the requested one, and the
        // black fill must match its real texel size.
        const Ogre::HardwarePixelBufferSharedPtr& buffer = texture->getBuffer(0, 0);
        const Ogre::PixelFormat format = buffer->getFormat();
        std::vector<uint8_t> black(Ogre::PixelUtil::getMemorySize(buffer->getWidth(), buffer->getHeight(), 1, format),
                                   0);
        // All-zero texels would be transparent where the format has alpha, and with the alpha
        // blending set below the scene would show through the bars.
        if (Ogre::PixelUtil::hasAlpha(format))
            for (size_t i = 0; i < buffer->getWidth() * buffer->getHeight(); ++i)
                Ogre::PixelUtil::packColour(0.0f, 0.0f, 0.0f, 1.0f, format,
                                            black.data() + i * Ogre::PixelUtil::getNumElemBytes(format));
        buffer->blitFromMemory(Ogre::PixelBox(buffer->getWidth(), buffer->getHeight(), 1, format, black.data()));
    }
    Ogre::MaterialPtr material = materials->create(materialName, group);
    Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
    pass->setSceneBlending(Ogre::SBT_TRANSPARENT_ALPHA);
    pass->setDepthWriteEnabled(false);
    pass->setLightingEnabled(false);
    textureUnit = pass->createTextureUnitState(name + "Texture");
    textureUnit->setTextureFiltering(Ogre::FO_ANISOTROPIC, Ogre::FO_ANISOTROPIC, Ogre::FO_NONE);
    // The element is null when the panel could not build its overlay.
    if (panel && panel->getElement()) {
        auto* element = static_cast<Ogre::PanelOverlayElement*>(panel->getElement());
        element->setMaterialName(materialName);
        // Frames arrive bottom row first: the flipped v shows them upright.
        element->setUV(0.0f, 1.0f, 1.0f, 0.0f);
    }
}

// Ogre calls this when it loads the texture again. Size and format must match createTexture,
// because update's target rectangle is computed from the same fitted values.
void VideoClip::loadResource(Ogre::Resource* resource)
{
    auto* target = static_cast<Ogre::Texture*>(resource);
    target->setTextureType(Ogre::TEX_TYPE_2D);
    target->setWidth(static_cast<Ogre::uint32>(fitted.textureWidth));
    target->setHeight(static_cast<Ogre::uint32>(fitted.textureHeight));
    target->setNumMipmaps(0);
    target->setFormat(kTextureFormat);
    target->setUsage(kTextureUsage);
    target->createInternalResources();
}

void VideoClip::run()
{
    scriptedRunning = true;
    if (decoder)
        decoder->run();
}

void VideoClip::stop()
{
    scriptedRunning = false;
    if (decoder)
        decoder->stop();
}

// Asking has a side effect: the end event can be taken once only, so the decoder is paused in the
// same call to keep later calls from depending on an event already consumed.
bool VideoClip::isRunning()
{
    if (!decoder)
        return scriptedRunning;
    if (decoder->takeEndEvent()) {
        decoder->pause();
        return false;
    }
    return decoder->isRunning();
}

int64_t VideoClip::getDuration() const
{
    return decoder ? decoder->getDuration() : 0;
}

int64_t VideoClip::getPosition() const
{
    return decoder ? decoder->getPosition() : 0;
}

void VideoClip::update()
{
    // A disabled panel stops decoding too; once enabled again, the next update decodes up to the
    // frame due by then.
    if (!decoder || !panel || !panel->isEnabled())
        return;
    decoder->update();
    const uint8_t* data = nullptr;
    size_t size = 0;
    if (!decoder->currentFrame(data, size) || size == 0)
        return;
    if (frameBuffer.empty())
        frameBuffer.resize(size);
    // The box below reads videoWidth × videoHeight packed texels: anything else would read past the buffer.
    const size_t expected = static_cast<size_t>(videoWidth) * 3u * static_cast<size_t>(videoHeight);
    // A 640 × 480 video must deliver exactly 640 * 3 * 480 = 921600 bytes with a stride of 1920.
    // Only the first refusal is logged, so a bad stream does not flood the log.
    if (size != frameBuffer.size() || size != expected ||
        decoder->getStride() != videoWidth * 3) {
        if (framesSkipped++ == 0)
            writeLog("VIDEO: A frame of another size than the video's is skipped: " + name, "log.txt");
        return;
    }
    std::copy(data, data + size, frameBuffer.begin());
    // Counts updates that delivered a frame, not distinct pictures: the decoder hands out its last
    // frame again until a new one is due.
    ++framesTaken;
    if (!texture)
        return;
    // PF_R8G8B8 names the channels from the high byte down, so on a little-endian machine it
    // matches the decoder's blue, green, red byte order.
    const Ogre::PixelBox frameBox(static_cast<Ogre::uint32>(videoWidth), static_cast<Ogre::uint32>(videoHeight), 1,
                                  Ogre::PF_R8G8B8, frameBuffer.data());
    const Ogre::Box destRect(fitted.left, fitted.top, fitted.front, fitted.right, fitted.bottom, fitted.back);
    texture->getBuffer(0, 0)->blitFromMemory(frameBox, destRect);
}

void VideoClip::setViewport(Ogre::Viewport* viewport)
{
    if (panel)
        panel->setViewport(viewport);
}
