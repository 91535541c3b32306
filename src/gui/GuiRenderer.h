#pragma once
// Turns GUI elements into batches of textured, coloured quads and draws the batches through its render
// backend: element quads (one, or nine pieces for a tiled texture), state sub-rectangles, glyph runs of
// text areas, the immediate cursor quad, and the texture binding with its skip of repeated names. One per
// process, registered while it lives; owned by the GUI render hook. Owns its backend and single-quad batch.
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <OgreColourValue.h>

#include "gui/GuiRect.h"
#include "gui/TextGlyphRun.h"

namespace Ogre {
class SceneManager;
class Viewport;
}
class GlyphPanel;
class GuiRenderBackend;
class GuiRenderOperation;
class GuiTextureInfo;
class MouseCursor;
class Panel;

class GuiRenderer {
public:
    using IntPair = std::pair<int, int>;
    // A text area's lines of placed glyphs; a null entry ends its line.
    using TextLines = std::vector<std::vector<GlyphPanel*>>;

    static const size_t ELEMENT_CAPACITY = 6;
    static const size_t TILED_CAPACITY = 54;

    // The renderer that exists, or null.
    static GuiRenderer* getSingletonPtr();

    explicit GuiRenderer(std::unique_ptr<GuiRenderBackend> backend);
    virtual ~GuiRenderer();
    GuiRenderer(const GuiRenderer&) = delete;
    GuiRenderer& operator=(const GuiRenderer&) = delete;

    // Filling batches. The caller owns a begun operation.
    GuiRenderOperation* beginRenderOperation(const std::string& textureName, size_t capacity);
    // Replaces the operation's quads from the start; its clip rectangle is kept (and widened by refills).
    void reopenRenderOperation(GuiRenderOperation* operation);
    // uv: left u, top v, right u, bottom v. A quad beyond the capacity is logged and dropped.
    void insertQuadIntoActiveGuiRenderOperation(const GuiRect& rect, const Ogre::ColourValue& colour,
                                                const float uv[4], IntPair targetSize);
    void endRenderOperation();
    GuiRenderOperation* getActiveRenderOperation() const { return mActiveRenderOperation; }

    // Null without texture; else a new filled batch of capacity 6 (54 when tiled).
    GuiRenderOperation* createElementRenderOperation(Panel& element);
    void fillElementQuads(Panel& element);
    // One quad showing the fractions (a, b, c, d) of the texture's rectangle. With reuse the element's own
    // operation is refilled (a new one is begun when it has none); null without texture.
    GuiRenderOperation* renderSubRect(Panel& element, const float subRect[4], bool reuse);
    // An unusable material leaves the operation on the GUI material.
    void setMaterial(GuiRenderOperation* operation, const std::string& materialName);

    // Null when the lines hold no glyph; the text area owns the result.
    GuiRenderOperation* buildTextRenderOperation(const TextLines& lines, const std::string& fontTextureName);
    void refillTextRenderOperation(const TextLines& lines, GuiRenderOperation* operation);
    // A text area's glyph records on its font texture, in a batch with room for all of them (or for
    // roomFor glyphs, when more); null when the run holds no glyph. Only glyphs that show inside the
    // frame's clip are written.
    GuiRenderOperation* buildTextRenderOperation(const TextGlyphRun& run, const TextGlyphRun::Frame& frame,
                                                 const GuiTextureInfo& font, size_t roomFor = 0);
    // Rewrites the operation from the start; its clip rectangle is kept and widened, as by any refill.
    void refillTextRenderOperation(const TextGlyphRun& run, const TextGlyphRun::Frame& frame,
                                   const GuiTextureInfo& font, GuiRenderOperation* operation);

    // Drawing.
    void attach(Ogre::SceneManager* sceneManager, Ogre::Viewport* viewport);
    void prepareFrame();
    // Empty: the default texture. A name already bound is skipped.
    void bindTexture(const std::string& name);
    void renderList(const std::vector<GuiRenderOperation*>& list);
    // Nothing for a rectangle narrower or lower than one pixel.
    void renderQuadImmediate(const float uv[4], const GuiRect& clip, const GuiRect& rect,
                             const Ogre::ColourValue& colour, const std::string& textureName, IntPair targetSize);
    // One immediate quad; nothing while the cursor has no texture.
    void renderCursor(MouseCursor& cursor);

    GuiRenderBackend& getBackend() const { return *backend; }
    std::pair<float, float> getViewportSize() const { return {viewportWidth, viewportHeight}; }

private:
    void writeQuad(float* out, const GuiRect& rect, const Ogre::ColourValue& colour, const float uv[4],
                   IntPair targetSize) const;
    void fillTiledQuads(const GuiTextureInfo& texture, IntPair position, IntPair outer,
                        const Ogre::ColourValue& colour, const float uv[4], IntPair target);
    void fillGlyphRun(const TextGlyphRun& run, const TextGlyphRun::Frame& frame, const GuiTextureInfo& font);
    // The binding changed behind the renderer's back (a pass was set): the next bind must happen.
    void forgetBinding();

    std::unique_ptr<GuiRenderBackend> backend;
    GuiRenderOperation* mActiveRenderOperation = nullptr;
    float* writeCursor = nullptr;
    std::unique_ptr<GuiRenderOperation> quadOperation;
    float viewportWidth = 0.0f;
    float viewportHeight = 0.0f;
    float texelOffsetX = 0.0f;
    float texelOffsetY = 0.0f;
    std::string boundTexture;  // empty: unknown or the default
    bool defaultBound = false;
};
