/*
 * Turns elements and text into batches of textured quads and draws those batches through the
 * backend. Filling works on one open batch at a time: it is begun or reopened, which locks its
 * vertex store, quads are appended at the write cursor, and ending it unlocks the store. Drawing
 * starts with prepareFrame, after which lists of batches and single immediate quads go out. Both
 * halves share a memory of the bound texture, which saves repeated binds and has to be cleared
 * whenever the binding may have changed.
 */
#include "gui/GuiRenderer.h"

#include <algorithm>

#include "core/Logging.h"
#include "gui/GlyphPanel.h"
#include "gui/GuiRenderBackend.h"
#include "gui/GuiRenderOperation.h"
#include "gui/GuiTextureInfo.h"
#include "gui/GuiVertexStore.h"
#include "gui/MouseCursor.h"
#include "gui/Panel.h"

namespace {

GuiRenderer*& rendererSlot()
{
    static GuiRenderer* renderer = nullptr;
    return renderer;
}

bool allZero(const int rect[4]) { return rect[0] == 0 && rect[1] == 0 && rect[2] == 0 && rect[3] == 0; }

// Texture coordinates can only come from a rectangle of an image with a size.
bool hasTextureSpace(const GuiTextureInfo& info)
{
    // The size test keeps zero out of the divisions that turn pixels into texture coordinates; an
    // all-zero rectangle means the caller's own coordinates stay in use.
    return !allZero(info.rectangle) && info.size[0] > 0 && info.size[1] > 0;
}

// Writes nine floats: position, colour, texture coordinates. The number has to agree with
// GuiVertexStore::FLOATS_PER_VERTEX, by which the write cursor advances. The returned pointer is
// where the next vertex goes.
float* writeVertex(float* out, float x, float y, const Ogre::ColourValue& colour, float u, float v)
{
    *out++ = x;
    *out++ = y;
    *out++ = 0.0f;
    *out++ = colour.r;
    *out++ = colour.g;
    *out++ = colour.b;
    *out++ = colour.a;
    *out++ = u;
    *out++ = v;
    return out;
}

}  // namespace

GuiRenderer* GuiRenderer::getSingletonPtr() { return rendererSlot(); }

// The backend must not be null, as it is asked at once for the texel offsets, which are read this
// one time, and for the six-vertex store that immediate quads reuse. The newest renderer becomes
// the singleton.
GuiRenderer::GuiRenderer(std::unique_ptr<GuiRenderBackend> givenBackend) : backend(std::move(givenBackend))
{
    texelOffsetX = backend->getHorizontalTexelOffset();
    texelOffsetY = backend->getVerticalTexelOffset();
    quadOperation = std::make_unique<GuiRenderOperation>(std::string(), backend->createVertexStore(6, true));
    rendererSlot() = this;
}

GuiRenderer::~GuiRenderer()
{
    if (rendererSlot() == this)
        rendererSlot() = nullptr;
    // An open batch is unlocked and the quad's store released while the backend that created them
    // still exists.
    endRenderOperation();
    quadOperation.reset();
    backend.reset();
}

// Filling

GuiRenderOperation* GuiRenderer::beginRenderOperation(const std::string& textureName, size_t capacity)
{
    // Closes a batch left open, since there is only one write cursor. The capacity counts
    // vertices, six to a quad, and is fixed for the life of the batch. The new batch is returned
    // locked and belongs to the caller.
    endRenderOperation();
    auto* operation = new GuiRenderOperation(textureName, backend->createVertexStore(capacity, false));
    mActiveRenderOperation = operation;
    writeCursor = operation->getVertexBuffer()->lock();
    return operation;
}

void GuiRenderer::reopenRenderOperation(GuiRenderOperation* operation)
{
    endRenderOperation();
    if (!operation)
        return;
    // Resetting the range makes new quads overwrite the old ones from the start of the store. The
    // texture name and clip rectangle stay as they were, so a fill that unites clips adds to the
    // previous one unless the caller sets it anew.
    mActiveRenderOperation = operation;
    writeCursor = operation->getVertexBuffer()->lock();
    operation->vertexStart = 0;
    operation->vertexCount = 0;
}

void GuiRenderer::insertQuadIntoActiveGuiRenderOperation(const GuiRect& rect, const Ogre::ColourValue& colour,
                                                         const float uv[4], IntPair targetSize)
{
    GuiRenderOperation* operation = mActiveRenderOperation;
    if (!operation)
        return;
    // A quad that does not fit is logged and dropped whole. With 12 vertices of room two quads
    // fit; for the third, 12 + 6 > 12 holds and nothing is written.
    if (operation->vertexCount + 6 > operation->getVertexBuffer()->getNumVertices()) {
        logGui("ERROR: GuiRenderer::insertQuadIntoActiveGuiRenderOperation(): "
               "mActiveRenderOperation->vertexData->vertexCount + 6 > "
               "mActiveRenderOperation->getVertexBuffer()->getNumVertices()");
        return;
    }
    writeQuad(writeCursor, rect, colour, uv, targetSize);
    // The cursor counts floats and vertexCount counts vertices; they have to advance together, or
    // the drawn range no longer matches what was written.
    writeCursor += 6 * GuiVertexStore::FLOATS_PER_VERTEX;
    operation->vertexCount += 6;
}

// Maps pixels with y pointing down to clip space from -1 to 1 with y pointing up. On an 800 x 600
// target with zero texel offsets, {200, 150, 400, 300} gives left -0.5, right 0.5, top 0.5 and
// bottom -0.5. Right and bottom are derived from left and top, so the texel offset moves the quad
// without resizing it. Both target dimensions must be non-zero.
void GuiRenderer::writeQuad(float* out, const GuiRect& rect, const Ogre::ColourValue& colour, const float uv[4],
                            IntPair targetSize) const
{
    const float width = static_cast<float>(targetSize.first);
    const float height = static_cast<float>(targetSize.second);
    const float left = (static_cast<float>(rect.x) + texelOffsetX) / width * 2.0f - 1.0f;
    const float right = left + static_cast<float>(rect.w) / width * 2.0f;
    const float top = -((static_cast<float>(rect.y) + texelOffsetY) / height * 2.0f - 1.0f);
    const float bottom = top - static_cast<float>(rect.h) / height * 2.0f;
    // Bottom-left, bottom-right, top-left; bottom-right, top-right, top-left.
    out = writeVertex(out, left, bottom, colour, uv[0], uv[3]);
    out = writeVertex(out, right, bottom, colour, uv[2], uv[3]);
    out = writeVertex(out, left, top, colour, uv[0], uv[1]);
    out = writeVertex(out, right, bottom, colour, uv[2], uv[3]);
    out = writeVertex(out, right, top, colour, uv[2], uv[1]);
    writeVertex(out, left, top, colour, uv[0], uv[1]);
}

// Does no harm when no batch is open, which lets begin, reopen and the destructor call it
// unconditionally. The texture memory is cleared as well, so the next bindTexture goes through to
// the backend.
void GuiRenderer::endRenderOperation()
{
    if (mActiveRenderOperation)
        mActiveRenderOperation->getVertexBuffer()->unlock();
    mActiveRenderOperation = nullptr;
    writeCursor = nullptr;
    forgetBinding();
}

GuiRenderOperation* GuiRenderer::createElementRenderOperation(Panel& element)
{
    const GuiTextureInfo* texture = element.getTextureInfo();
    if (!texture)
        return nullptr;
    // A tiling texture draws nine quads where a plain one draws one, hence the two capacities. The
    // caller owns the result.
    GuiRenderOperation* operation =
        beginRenderOperation(texture->image, texture->tiling ? TILED_CAPACITY : ELEMENT_CAPACITY);
    fillElementQuads(element);
    endRenderOperation();
    return operation;
}

void GuiRenderer::fillElementQuads(Panel& element)
{
    GuiRenderOperation* operation = mActiveRenderOperation;
    if (!operation)
        return;
    // A fresh batch has an empty clip, which unionRects ignores, so the first element's clip is
    // taken as it is and later ones widen it.
    operation->setClipRect(unionRects(element.getClipRect(), operation->getClipRect()));
    const GuiTextureInfo* texture = element.getTextureInfo();
    // The coordinates are stored in the element itself; without texture space its present uvRect
    // is used unchanged. For example, rectangle {64, 32, 128, 64} in a 256 x 128 image gives u
    // from 0.25 to 0.75 and v from 0.25 to 0.75.
    if (texture && hasTextureSpace(*texture)) {
        const float sw = static_cast<float>(texture->size[0]);
        const float sh = static_cast<float>(texture->size[1]);
        const int* r = texture->rectangle;
        element.uvRect[0] = static_cast<float>(r[0]) / sw;
        element.uvRect[1] = static_cast<float>(r[1]) / sh;
        element.uvRect[2] = static_cast<float>(r[0] + r[2]) / sw;
        element.uvRect[3] = static_cast<float>(r[1] + r[3]) / sh;
    }
    // Nine pieces need the rectangle's extent for their fractions; without it the texture draws plain.
    if (texture && texture->tiling && texture->rectangle[2] > 0 && texture->rectangle[3] > 0) {
        // The nine pieces span the outer size, border included, whereas the plain quad below uses
        // getSize.
        fillTiledQuads(*texture, element.getScreenPixelPosition(), element.getOuterSize(), element.getColour(),
                       element.uvRect, element.getRenderTargetSize());
        return;
    }
    const Panel::IntPair position = element.getScreenPixelPosition();
    const Panel::IntPair extent = element.getSize();
    insertQuadIntoActiveGuiRenderOperation(GuiRect{position.first, position.second, extent.first, extent.second},
                                           element.getColour(), element.uvRect, element.getRenderTargetSize());
}

// Corners keep the border's pixel size, edges stretch along one axis and the centre along both.
// With left and right borders of 8, a texture rectangle 32 wide and an outer width of 100, the
// columns are 8, 84 and 8 pixels wide and, for u from 0 to 1, split at 0.25 and 0.75. The
// rectangle's width and height are divisors, so callers check that they are positive. Nine quads
// are submitted even when a piece is empty, which takes 54 vertices of room.
void GuiRenderer::fillTiledQuads(const GuiTextureInfo& texture, IntPair position, IntPair outer,
                                 const Ogre::ColourValue& colour, const float uv[4], IntPair target)
{
    const int L = texture.border[0];
    const int T = texture.border[1];
    const int R = texture.border[2];
    const int B = texture.border[3];
    const int W = outer.first;
    const int H = outer.second;
    const float du = uv[2] - uv[0];
    const float dv = uv[3] - uv[1];
    const float cl = static_cast<float>(L) / static_cast<float>(texture.rectangle[2]);
    const float cr = static_cast<float>(R) / static_cast<float>(texture.rectangle[2]);
    const float ct = static_cast<float>(T) / static_cast<float>(texture.rectangle[3]);
    const float cb = static_cast<float>(B) / static_cast<float>(texture.rectangle[3]);
    const float u0 = uv[0], u1 = uv[0] + du * cl, u2 = uv[2] - du * cr, u3 = uv[2];
    const float v0 = uv[1], v1 = uv[1] + dv * ct, v2 = uv[3] - dv * cb, v3 = uv[3];
    // The rectangle is relative to the element's top left corner; the loop below adds the screen
    // position.
    struct Piece {
        GuiRect rect;
        float uv[4];
    };
    const Piece pieces[9] = {
        {{0, 0, L, T}, {u0, v0, u1, v1}},                       // top-left
        {{L, 0, W - L - R, T}, {u1, v0, u2, v1}},               // top
        {{W - R, 0, R, T}, {u2, v0, u3, v1}},                   // top-right
        {{W - R, T, R, H - T - B}, {u2, v1, u3, v2}},           // right
        {{W - R, H - B, R, B}, {u2, v2, u3, v3}},               // bottom-right
        {{L, H - B, W - L - R, B}, {u1, v2, u2, v3}},           // bottom
        {{0, H - B, L, B}, {u0, v2, u1, v3}},                   // bottom-left
        {{0, T, L, H - T - B}, {u0, v1, u1, v2}},               // left
        {{L, T, W - L - R, H - T - B}, {u1, v1, u2, v2}},       // centre
    };
    for (const Piece& piece : pieces) {
        GuiRect rect = piece.rect;
        rect.x += position.first;
        rect.y += position.second;
        insertQuadIntoActiveGuiRenderOperation(rect, colour, piece.uv, target);
    }
}

// Draws the element as one quad showing part of its texture, with subRect given as left, top,
// right and bottom fractions of the texture's rectangle. With reuse, the element's present batch
// is refilled and keeps the texture name it was created with; if there is none, a new batch is
// made and returned.
GuiRenderOperation* GuiRenderer::renderSubRect(Panel& element, const float subRect[4], bool reuse)
{
    const GuiTextureInfo* texture = element.getTextureInfo();
    if (!texture)
        return nullptr;
    GuiRenderOperation* operation = reuse ? element.getRenderOperation() : nullptr;
    if (operation)
        reopenRenderOperation(operation);
    else
        operation = beginRenderOperation(texture->image, TILED_CAPACITY);
    // The clip is replaced, not united, because the batch holds just this quad and a reused one
    // still carries its old clip.
    operation->setClipRect(element.getClipRect());
    float uv[4] = {subRect[0], subRect[1], subRect[2], subRect[3]};
    if (hasTextureSpace(*texture)) {
        const float sw = static_cast<float>(texture->size[0]);
        const float sh = static_cast<float>(texture->size[1]);
        const float rx = static_cast<float>(texture->rectangle[0]) / sw;
        const float ry = static_cast<float>(texture->rectangle[1]) / sh;
        const float rw = static_cast<float>(texture->rectangle[2]) / sw;
        const float rh = static_cast<float>(texture->rectangle[3]) / sh;
        // If the rectangle covers u from 0.25 to 0.75, rx is 0.25 and rw 0.5, so fractions 0 to
        // 0.5 become 0.25 to 0.5. Without texture space the fractions themselves serve as
        // coordinates.
        uv[0] = rx + subRect[0] * rw;
        uv[1] = ry + subRect[1] * rh;
        uv[2] = rx + subRect[2] * rw;
        uv[3] = ry + subRect[3] * rh;
    }
    const Panel::IntPair position = element.getScreenPixelPosition();
    const Panel::IntPair extent = element.getSize();
    insertQuadIntoActiveGuiRenderOperation(GuiRect{position.first, position.second, extent.first, extent.second},
                                           element.getColour(), uv, element.getRenderTargetSize());
    endRenderOperation();
    return operation;
}

void GuiRenderer::setMaterial(GuiRenderOperation* operation, const std::string& materialName)
{
    if (!operation)
        return;
    // An unusable material becomes the empty name, so the batch falls back to the GUI material at
    // drawing time.
    operation->setMaterialName(backend->isUsableMaterial(materialName) ? materialName : std::string());
}

GuiRenderOperation* GuiRenderer::buildTextRenderOperation(const TextLines& lines, const std::string& fontTextureName)
{
    // The glyphs are counted first because the store cannot grow later. A null entry ends its
    // line, and the refill has to stop at the same place for the count to hold.
    size_t glyphs = 0;
    for (const auto& line : lines) {
        for (const GlyphPanel* glyph : line) {
            if (!glyph)
                break;
            ++glyphs;
        }
    }
    if (glyphs == 0)
        return nullptr;
    GuiRenderOperation* operation = beginRenderOperation(fontTextureName, glyphs * 6);
    // Null tells the refill to write into the batch just begun; it also closes that batch.
    refillTextRenderOperation(lines, nullptr);
    return operation;
}

void GuiRenderer::refillTextRenderOperation(const TextLines& lines, GuiRenderOperation* operation)
{
    if (operation)
        reopenRenderOperation(operation);
    if (!mActiveRenderOperation)
        return;
    for (const auto& line : lines) {
        for (GlyphPanel* glyph : line) {
            if (!glyph)
                break;
            fillElementQuads(*glyph);
        }
    }
    endRenderOperation();
}

// roomFor reserves glyphs for later refills: a run of 10 with roomFor 40 gets 240 vertices. An
// empty run gives null whatever the reserve.
GuiRenderOperation* GuiRenderer::buildTextRenderOperation(const TextGlyphRun& run, const TextGlyphRun::Frame& frame,
                                                          const GuiTextureInfo& font, size_t roomFor)
{
    if (run.glyphCount() == 0)
        return nullptr;
    GuiRenderOperation* operation = beginRenderOperation(font.image, std::max(roomFor, run.glyphCount()) * 6);
    fillGlyphRun(run, frame, font);
    endRenderOperation();
    return operation;
}

void GuiRenderer::refillTextRenderOperation(const TextGlyphRun& run, const TextGlyphRun::Frame& frame,
                                            const GuiTextureInfo& font, GuiRenderOperation* operation)
{
    // Reopening null just closes the open batch, so the test below then returns without writing.
    reopenRenderOperation(operation);
    if (!mActiveRenderOperation)
        return;
    fillGlyphRun(run, frame, font);
    endRenderOperation();
}

// Each glyph is clipped to its word and the word to the area's inside, as the elements clip to their
// parents; a glyph clipped away entirely would draw nothing (the batch's clip leaves it out), so it is not
// written and a long text costs what shows of it. The words of one line are ordered, so those left and right
// of the clip are not even visited.
void GuiRenderer::fillGlyphRun(const TextGlyphRun& run, const TextGlyphRun::Frame& frame, const GuiTextureInfo& font)
{
    GuiRenderOperation* operation = mActiveRenderOperation;
    // With texture space, the font's whole rectangle replaces the glyphs' own coordinates;
    // otherwise each glyph brings its own.
    float wholeTexture[4] = {0, 0, 0, 0};
    const bool textureSpace = hasTextureSpace(font);
    if (textureSpace) {
        const float sw = static_cast<float>(font.size[0]);
        const float sh = static_cast<float>(font.size[1]);
        const int* r = font.rectangle;
        wholeTexture[0] = static_cast<float>(r[0]) / sw;
        wholeTexture[1] = static_cast<float>(r[1]) / sh;
        wholeTexture[2] = static_cast<float>(r[0] + r[2]) / sw;
        wholeTexture[3] = static_cast<float>(r[1] + r[3]) / sh;
    }
    const bool tiled = font.tiling && font.rectangle[2] > 0 && font.rectangle[3] > 0;
    GuiRect clip = operation->getClipRect();
    size_t firstWord = 0;
    if (run.oneLine) {
        // The clip's left edge is moved into the run's coordinates to match word.x. With the clip
        // at 100 and the origin at 40, left is 60: a word ending at 60 is skipped, one ending at
        // 61 is visited. The binary search relies on the words' right edges being in ascending
        // order.
        const int left = frame.clip.x - frame.origin.first;
        firstWord = static_cast<size_t>(
            std::partition_point(run.words.begin(), run.words.end(),
                                 [left](const TextGlyphRun::Word& word) { return word.x + word.w <= left; }) -
            run.words.begin());
    }
    for (size_t k = firstWord; k < run.words.size(); ++k) {
        const TextGlyphRun::Word& word = run.words[k];
        // Words of a single line follow from left to right, so the first one starting at or past
        // the clip's right edge ends the loop.
        if (run.oneLine && frame.origin.first + word.x >= frame.clip.x + frame.clip.w)
            break;
        const int wx = frame.origin.first + word.x;
        const int wy = frame.origin.second + word.y;
        const GuiRect wordClip = intersectRects(GuiRect{wx, wy, word.w, word.h}, frame.clip);
        if (wordClip.w <= 0 || wordClip.h <= 0)
            continue;
        // The end is capped at the number of glyphs, so a word's range cannot read past the array.
        const uint32_t end = std::min<uint32_t>(word.first + word.count, static_cast<uint32_t>(run.glyphs.size()));
        for (uint32_t i = word.first; i < end; ++i) {
            const TextGlyphRun::Glyph& glyph = run.glyphs[i];
            const GuiRect rect{wx + glyph.x, wy + glyph.y, glyph.w, glyph.h};
            const GuiRect glyphClip = intersectRects(rect, wordClip);
            if (glyphClip.w <= 0 || glyphClip.h <= 0)
                continue;
            // Unites just the visible parts, while the quad below is written at full size. Cutting
            // a partly visible glyph is left to the batch's clip rectangle.
            clip = unionRects(glyphClip, clip);
            const float* uv = textureSpace ? wholeTexture : glyph.uv;
            if (tiled)
                fillTiledQuads(font, {rect.x, rect.y}, {rect.w, rect.h}, run.colour, uv, frame.targetSize);
            else
                insertQuadIntoActiveGuiRenderOperation(rect, run.colour, uv, frame.targetSize);
        }
    }
    operation->setClipRect(clip);
}

// Drawing

void GuiRenderer::attach(Ogre::SceneManager* sceneManager, Ogre::Viewport* viewport)
{
    // The hook passes two nulls here to detach. What was bound before says nothing about the new
    // attachment, so the texture memory is cleared.
    backend->attach(sceneManager, viewport);
    forgetBinding();
}

void GuiRenderer::forgetBinding()
{
    boundTexture.clear();
    defaultBound = false;
}

void GuiRenderer::prepareFrame()
{
    backend->setGuiPass();
    // The memory must be cleared before the bind, or a default texture remembered from earlier
    // would make the bind do nothing.
    forgetBinding();
    bindTexture(std::string());
}

// An empty name asks for the default texture. defaultBound is kept apart from boundTexture because
// an empty boundTexture may also mean that the binding is unknown, in which case the default still
// has to be bound.
void GuiRenderer::bindTexture(const std::string& name)
{
    if (name.empty()) {
        if (!defaultBound) {
            backend->bindDefaultTexture();
            defaultBound = true;
            boundTexture.clear();
        }
        return;
    }
    if (name == boundTexture)
        return;
    backend->bindTexture(name);
    boundTexture = name;
    defaultBound = false;
}

void GuiRenderer::renderList(const std::vector<GuiRenderOperation*>& list)
{
    // This runs for an empty list too, so the main viewport is current for a cursor drawn
    // afterwards.
    const std::pair<float, float> size = backend->useMainViewport();
    viewportWidth = size.first;
    viewportHeight = size.second;
    for (GuiRenderOperation* operation : list) {
        // A material whose pass cannot be set leaves ownMaterial false, and the batch is drawn
        // without it. The pass has to be chosen before setClip, which writes into the constants of
        // the current pass.
        const bool ownMaterial =
            !operation->getMaterialName().empty() && backend->setMaterialPass(operation->getMaterialName());
        if (ownMaterial)
            forgetBinding();
        backend->setClip(operation->getClipRect());
        bindTexture(operation->getTextureName());
        backend->draw(*operation);
        if (ownMaterial) {
            // The GUI pass is restored at once, so the following batch without a material does not
            // inherit this one, and its texture is bound afresh.
            backend->setGuiPass();
            forgetBinding();
        }
    }
}

// Draws one quad straight away through the shared six-vertex store, overwriting the previous quad.
// It sets neither pass nor viewport, so prepareFrame and renderList come first, as in the hook's
// draw routine.
void GuiRenderer::renderQuadImmediate(const float uv[4], const GuiRect& clip, const GuiRect& rect,
                                      const Ogre::ColourValue& colour, const std::string& textureName,
                                      IntPair targetSize)
{
    if (rect.w < 1 || rect.h < 1)
        return;
    // An empty name keeps whatever texture is bound, unlike bindTexture, which would switch to the
    // default.
    if (!textureName.empty())
        bindTexture(textureName);
    GuiVertexStore* store = quadOperation->getVertexBuffer();
    writeQuad(store->lock(), rect, colour, uv, targetSize);
    store->unlock();
    quadOperation->vertexStart = 0;
    quadOperation->vertexCount = 6;
    quadOperation->setClipRect(clip);
    backend->setClip(clip);
    backend->draw(*quadOperation);
}

void GuiRenderer::renderCursor(MouseCursor& cursor)
{
    const GuiTextureInfo* texture = cursor.getTextureInfo();
    if (!texture)
        return;
    const Panel::IntPair position = cursor.getScreenPixelPosition();
    const Panel::IntPair extent = cursor.getSize();
    // The cursor's uvRect is used as it stands; unlike fillElementQuads, nothing here derives it
    // from the texture's rectangle.
    renderQuadImmediate(cursor.uvRect, cursor.getClipRect(),
                        GuiRect{position.first, position.second, extent.first, extent.second}, cursor.getColour(),
                        texture->image, cursor.getRenderTargetSize());
}
