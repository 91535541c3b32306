/*
 * Checks how the renderer turns elements, glyph lines and bare quads into vertex batches, and
 * which calls it makes on its backend. The geometry tests build an operation, read a quad back
 * from its device coordinates with quadAt() and compare pixels and texture coordinates through
 * expectQuad(), for a window of 800 x 600. The binding tests compare the event list of the
 * recording backend instead, so there the order of calls is the result. Operations handed out by
 * the renderer's create and build calls are owned by the test, while those made through an
 * element's render() stay with the element.
 */
#include "GuiTestSupport.h"

#include <algorithm>
#include <cmath>

#include "gui/GlyphPanel.h"
#include "gui/GuiArrayVertexStore.h"
#include "gui/GuiRenderOperation.h"

namespace {

// One quad of a batch as pixels and texture coordinates, read back from its device coordinates.
struct QuadPixels {
    // Measured from the top left of the window with y running down, unlike device coordinates,
    // where y runs up.
    int x, y, w, h;
    // u0,v0 belongs to the top-left corner and u1,v1 to the bottom-right one.
    float u0, v0, u1, v1;
};

// Rounds to the nearest pixel. The way through device coordinates can turn 110 into 109.99999,
// which a plain cast would cut to 109.
int toPixels(float value) { return static_cast<int>(std::lround(value)); }

// The size must be that of the window the batch was built for, since device coordinates only give
// fractions of it.
QuadPixels quadAt(const GuiRenderOperation& operation, size_t quad, float width = 800, float height = 600)
{
    // The cast holds because the operations in these tests keep their vertices in an array store.
    const auto& store = static_cast<const GuiArrayVertexStore&>(*operation.getVertexBuffer());
    // A quad takes six vertices, of which number 0 is the bottom-left corner and number 4 the
    // top-right; these two fix the rectangle. For quad 1 they are vertices 6 and 10.
    const float* bottomLeft = store.vertex(quad * 6);
    const float* topRight = store.vertex(quad * 6 + 4);
    // Device x runs from -1 to 1, so x = -0.75 gives 0.25 / 2 * 800 = 100. The y axis is flipped,
    // so the top edge comes from the top-right vertex. Floats 7 and 8 are u and v; v0 is also
    // taken from the top-right vertex, because it belongs to the upper edge.
    return {toPixels((bottomLeft[0] + 1) / 2 * width), toPixels((1 - topRight[1]) / 2 * height),
            toPixels((topRight[0] - bottomLeft[0]) / 2 * width), toPixels((topRight[1] - bottomLeft[1]) / 2 * height),
            bottomLeft[7], topRight[8], topRight[7], bottomLeft[8]};
}

// Pixels have to match exactly, texture coordinates within float tolerance. The checks do not stop
// the test, so one run reports every field that differs.
void expectQuad(const QuadPixels& actual, const QuadPixels& expected)
{
    EXPECT_EQ(actual.x, expected.x);
    EXPECT_EQ(actual.y, expected.y);
    EXPECT_EQ(actual.w, expected.w);
    EXPECT_EQ(actual.h, expected.h);
    EXPECT_FLOAT_EQ(actual.u0, expected.u0);
    EXPECT_FLOAT_EQ(actual.v0, expected.v0);
    EXPECT_FLOAT_EQ(actual.u1, expected.u1);
    EXPECT_FLOAT_EQ(actual.v1, expected.v1);
}

}  // namespace

class RendererTest : public GuiTest {
protected:
    // The first pair is the size of the whole texture, the other four numbers the rectangle used
    // from it. A rectangle of zero size stands for the whole texture, with coordinates from 0 to
    // 1.
    GuiTextureInfo* makeTexture(int w, int h, int rx, int ry, int rw, int rh, bool tiling = false,
                                const int border[4] = nullptr)
    {
        // Each texture info is allocated on its own, so the raw pointers given to elements stay
        // valid when the list grows.
        textures.push_back(std::make_unique<GuiTextureInfo>("tex", "tex.png", w, h, rx, ry, rw, rh, border));
        textures.back()->tiling = tiling;
        return textures.back().get();
    }
};

TEST_F(RendererTest, FullWindowQuadSpansDeviceCoordinatesInTriangleOrder)
{
    // Exactly as large as the window, so the corners must land on -1 and 1 with no rounding
    // involved.
    Panel element("e", "e", GuiRect{0, 0, 800, 600}, makeTexture(64, 64, 0, 0, 0, 0));
    element.setColour(Ogre::ColourValue(0.1f, 0.2f, 0.3f, 0.4f), true);
    std::unique_ptr<GuiRenderOperation> operation(renderer->createElementRenderOperation(element));
    ASSERT_EQ(operation->vertexCount, 6u);
    EXPECT_EQ(operation->getVertexBuffer()->getNumVertices(), 6u);
    const auto& store = static_cast<const GuiArrayVertexStore&>(*operation->getVertexBuffer());
    // Bottom-left, bottom-right, top-left; bottom-right, top-right, top-left.
    const float expected[6][4] = {{-1, -1, 0, 1}, {1, -1, 1, 1}, {-1, 1, 0, 0},
                                  {1, -1, 1, 1},  {1, 1, 1, 0},  {-1, 1, 0, 0}};
    // A vertex is nine floats: position in 0 to 2, colour in 3 to 6, texture coordinates in 7 and
    // 8. Red and alpha are checked as the two ends of the colour.
    for (size_t i = 0; i < 6; ++i) {
        const float* v = store.vertex(i);
        EXPECT_FLOAT_EQ(v[0], expected[i][0]);
        EXPECT_FLOAT_EQ(v[1], expected[i][1]);
        EXPECT_FLOAT_EQ(v[2], 0.0f);
        EXPECT_FLOAT_EQ(v[3], 0.1f);
        EXPECT_FLOAT_EQ(v[6], 0.4f);
        EXPECT_FLOAT_EQ(v[7], expected[i][2]);
        EXPECT_FLOAT_EQ(v[8], expected[i][3]);
    }
    EXPECT_EQ(operation->getTextureName(), "tex.png");
    EXPECT_EQ(operation->getClipRect(), (GuiRect{0, 0, 800, 600}));
}

TEST_F(RendererTest, TexelOffsetsShiftTheQuad)
{
    // Destroys the old renderer first. Assigning alone would build the new one while the old one
    // was still alive.
    renderer.reset();
    auto recorder = std::make_unique<GuiRecordingBackend>();
    // Set before the backend is moved into the renderer, which owns it from then on.
    recorder->texelOffset = -0.5f;
    renderer = std::make_unique<GuiRenderer>(std::move(recorder));
    Panel element("e", "e", GuiRect{100, 60, 200, 30}, makeTexture(64, 64, 0, 0, 0, 0));
    std::unique_ptr<GuiRenderOperation> operation(renderer->createElementRenderOperation(element));
    const float* bottomLeft = static_cast<const GuiArrayVertexStore&>(*operation->getVertexBuffer()).vertex(0);
    // The offset is added in pixels before the conversion: 99.5 / 800 * 2 - 1 = -0.75125, where an
    // unshifted quad would begin at -0.75.
    EXPECT_FLOAT_EQ(bottomLeft[0], (100 - 0.5f) / 800 * 2 - 1);
    // The shifted top edge is 59.5 pixels down, which is about 0.8017 after the flip. The height
    // of 30 pixels is 0.1 in device units, so the bottom edge lies at about 0.7017; the height
    // itself is not shifted.
    EXPECT_FLOAT_EQ(bottomLeft[1], -((60 - 0.5f) / 600 * 2 - 1) - 30.0f / 600 * 2);
}

// The corners keep the border size in pixels and the remaining pieces fill the space between.
// Across, 100 - 10 - 10 leaves 80; down, 50 - 5 - 5 leaves 40. In the texture the border is 10 /
// 40 and 5 / 20, so the cuts lie at 0.25 and 0.75 both ways.
TEST_F(RendererTest, NineSlicePiecesOnTheOuterSize)
{
    const int border[4] = {10, 5, 10, 5};
    Panel element("e", "e", GuiRect{100, 50, 90, 40}, makeTexture(40, 20, 0, 0, 0, 0, true, border));
    element.sizeOffset[0] = 10;  // outer 100 x 50
    element.sizeOffset[1] = 10;
    std::unique_ptr<GuiRenderOperation> operation(renderer->createElementRenderOperation(element));
    // Nine pieces of six vertices each.
    ASSERT_EQ(operation->getVertexBuffer()->getNumVertices(), 54u);
    ASSERT_EQ(operation->getQuadCount(), 9u);
    // The order is part of the check: clockwise from the top-left corner, with the centre last.
    const QuadPixels expected[9] = {
        {100, 50, 10, 5, 0, 0, 0.25f, 0.25f},          // top-left
        {110, 50, 80, 5, 0.25f, 0, 0.75f, 0.25f},      // top
        {190, 50, 10, 5, 0.75f, 0, 1, 0.25f},          // top-right
        {190, 55, 10, 40, 0.75f, 0.25f, 1, 0.75f},     // right
        {190, 95, 10, 5, 0.75f, 0.75f, 1, 1},          // bottom-right
        {110, 95, 80, 5, 0.25f, 0.75f, 0.75f, 1},      // bottom
        {100, 95, 10, 5, 0, 0.75f, 0.25f, 1},          // bottom-left
        {100, 55, 10, 40, 0, 0.25f, 0.25f, 0.75f},     // left
        {110, 55, 80, 40, 0.25f, 0.25f, 0.75f, 0.75f}, // centre
    };
    for (size_t i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        expectQuad(quadAt(*operation, i), expected[i]);
    }
}

TEST_F(RendererTest, AtlasRectangleGivesTheUvAndASizelessTiledTextureDrawsPlain)
{
    // Uses the right half of a 64 x 32 texture: u runs from 32 / 64 = 0.5 to 64 / 64 = 1, and v
    // over the full height.
    Panel atlas("a", "a", GuiRect{0, 0, 32, 32}, makeTexture(64, 32, 32, 0, 32, 32));
    std::unique_ptr<GuiRenderOperation> first(renderer->createElementRenderOperation(atlas));
    expectQuad(quadAt(*first, 0), {0, 0, 32, 32, 0.5f, 0, 1, 1});

    const int border[4] = {8, 8, 8, 8};
    // Border coordinates are fractions of the texture size, which cannot be formed when that size
    // is zero. The element is then drawn as one quad with the full 0 to 1 range, although it is
    // tiled and has a border.
    Panel sizeless("s", "s", GuiRect{0, 0, 50, 50}, makeTexture(0, 0, 0, 0, 0, 0, true, border));
    std::unique_ptr<GuiRenderOperation> second(renderer->createElementRenderOperation(sizeless));
    EXPECT_EQ(second->getQuadCount(), 1u);
    expectQuad(quadAt(*second, 0), {0, 0, 50, 50, 0, 0, 1, 1});
}

TEST_F(RendererTest, OverflowDropsEachQuadWithALine)
{
    GuiLogSandbox logs;
    const float uv[4] = {0, 0, 1, 1};
    // Room for six vertices, so for one quad.
    std::unique_ptr<GuiRenderOperation> operation(renderer->beginRenderOperation("t", 6));
    // The first quad fills the batch, as 0 + 6 is not above 6. The second and third would need 12,
    // so each is dropped with its own log line and the vertex count stays at 6.
    for (int i = 0; i < 3; ++i)
        renderer->insertQuadIntoActiveGuiRenderOperation({0, 0, 10, 10}, Ogre::ColourValue::White, uv, {800, 600});
    renderer->endRenderOperation();
    EXPECT_EQ(operation->vertexCount, 6u);
    const std::string line = "ERROR: GuiRenderer::insertQuadIntoActiveGuiRenderOperation(): "
                             "mActiveRenderOperation->vertexData->vertexCount + 6 > "
                             "mActiveRenderOperation->getVertexBuffer()->getNumVertices()";
    EXPECT_EQ(logs.lines("logGui.txt"), (std::vector<std::string>{line, line}));
}

TEST_F(RendererTest, TextBatchClipIsTheUnionAndRefillsWidenItAndDropExtraGlyphs)
{
    GuiLogSandbox logs;
    const float uv[4] = {0, 0, 0.5f, 0.5f};
    GlyphPanel a(65, uv, 7.0f);
    GlyphPanel b(66, uv, 7.0f);
    a.setBounds(0, 0, 10, 10);
    b.setBounds(20, 20, 10, 10);
    EXPECT_EQ(a.getName(), "CodePoint:65");
    EXPECT_TRUE(a.getId().empty());

    // One line starts with a null entry and the other is empty, so there is no glyph to draw and
    // no operation is made.
    EXPECT_EQ(renderer->buildTextRenderOperation({{nullptr}, {}}, "font.png"), nullptr);
    std::unique_ptr<GuiRenderOperation> text(renderer->buildTextRenderOperation({{&a, nullptr, &b}}, "font.png"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getQuadCount(), 1u);  // a null entry ends the line
    EXPECT_EQ(text->getTextureName(), "font.png");
    // Only the first glyph counts towards the clip; the one behind the null entry adds nothing.
    EXPECT_EQ(text->getClipRect(), (GuiRect{0, 0, 10, 10}));

    // Refilled with more glyphs than it was built for: the batch widens its clip and drops the extra quads.
    renderer->refillTextRenderOperation({{&b, &a, &b}}, text.get());
    EXPECT_EQ(text->getQuadCount(), 1u);
    EXPECT_EQ(text->getClipRect(), (GuiRect{0, 0, 30, 30}));
    EXPECT_EQ(logs.lines("logGui.txt").size(), 2u);
    // The refill starts at the beginning of the batch, so b's quad has replaced the one that a had
    // there.
    expectQuad(quadAt(*text, 0), {20, 20, 10, 10, 0, 0, 0.5f, 0.5f});
}

TEST_F(RendererTest, GlyphsHaveNoOperationOfTheirOwnAndCannotBeCloned)
{
    const float uv[4] = {0, 0, 1, 1};
    Panel holder("h", "h");
    auto* glyph = new GlyphPanel(0x263A, uv, 3.0f);
    holder.add(glyph);
    std::vector<GuiRenderOperation*> normal, top;
    // A collection makes operations for elements that need them. The glyph gets none, since glyphs
    // are drawn in the batch of their text.
    holder.collectRenderOperations(normal, top);
    EXPECT_EQ(glyph->getRenderOperation(), nullptr);
    // The name holds the code point in decimal: 0x263A is 9786.
    EXPECT_EQ(glyph->getName(), "CodePoint:9786");
    GlyphPanel copy(glyph);
    EXPECT_EQ(copy.getName(), glyph->getName());
    EXPECT_EQ(copy.codePoint, 0x263A);
    EXPECT_FLOAT_EQ(copy.glyphWidth, 3.0f);

    // The message goes to standard output and not to the GUI log, so it has to be captured there.
    testing::internal::CaptureStdout();
    std::unique_ptr<Panel> cloned(holder.instantiate("", ""));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\nVardaneContainer::clone(CContainer*) -CodePoint:9786 could not be cloned!\n");
    // The clone itself succeeds; the glyph that cannot be cloned is left out of it.
    EXPECT_EQ(cloned->getChildCount(), 0u);
}

TEST_F(RendererTest, SubRectanglesMapIntoTheTextureRectangleAndReuseBeginsWhenThereIsNone)
{
    Panel button("b", "b", GuiRect{10, 10, 40, 20}, makeTexture(64, 32, 32, 0, 32, 32));
    // Given relative to the element's texture rectangle, not to the whole texture. That rectangle
    // covers u from 0.5 to 1, so 0.5 maps to 0.5 + 0.5 * 0.5 = 0.75 and 1 stays 1.
    const float pressed[4] = {0.5f, 0, 1, 1};
    // Asks for reuse although the button has no operation yet, so a new one has to be started.
    std::unique_ptr<GuiRenderOperation> operation(renderer->renderSubRect(button, pressed, true));
    ASSERT_NE(operation, nullptr);
    // The new batch has room for nine quads of six vertices, although the sub-rectangle is read
    // from the first one.
    EXPECT_EQ(operation->getVertexBuffer()->getNumVertices(), 54u);
    expectQuad(quadAt(*operation, 0), {10, 10, 40, 20, 0.75f, 0, 1, 1});
    Panel plain("p", "p");
    // An element without a texture has no rectangle to map into, so there is no operation.
    EXPECT_EQ(renderer->renderSubRect(plain, pressed, false), nullptr);
}

TEST_F(RendererTest, ElementsRefillTheirOperationAndRebuildItWhenTheGeometryChanges)
{
    Panel root("r", "r");
    auto* element = new Panel("e", "e", GuiRect{0, 0, 10, 10}, makeTexture(64, 64, 0, 0, 0, 0));
    root.add(element);
    element->render();
    GuiRenderOperation* first = element->getRenderOperation();
    ASSERT_NE(first, nullptr);
    element->setPosition(30, 40);
    element->render();
    // Same object as before: a move changes the vertices but not their number, so the operation is
    // refilled in place.
    EXPECT_EQ(element->getRenderOperation(), first);
    expectQuad(quadAt(*first, 0), {30, 40, 10, 10, 0, 0, 1, 1});
    element->setTextureInfo(makeTexture(32, 32, 0, 0, 0, 0));
    element->render();
    // Checks just that there is an operation. Comparing it with the old pointer would prove
    // nothing, as a new object may be given the address of a freed one.
    EXPECT_NE(element->getRenderOperation(), nullptr);
    element->setTextureInfo(nullptr);
    element->render();
    // With the texture gone the element must not keep its last operation, or it would still be
    // drawn.
    EXPECT_EQ(element->getRenderOperation(), nullptr);
}

// A move marks only the moved element; its children and theirs are drawn at their new places when the
// render lists are next collected, a child hidden during the move when it is shown again.
TEST_F(RendererTest, AMovedParentsChildrenAreDrawnAtTheirNewPlacesAtTheNextCollection)
{
    Panel root("r", "r");
    auto* parent = new Panel("p", "p", GuiRect{0, 0, 100, 100}, makeTexture(64, 64, 0, 0, 0, 0));
    auto* child = new Panel("c", "c", GuiRect{10, 10, 50, 50}, makeTexture(64, 64, 0, 0, 0, 0));
    auto* grandchild = new Panel("g", "g", GuiRect{5, 5, 10, 10}, makeTexture(64, 64, 0, 0, 0, 0));
    auto* hidden = new Panel("h", "h", GuiRect{20, 0, 10, 10}, makeTexture(64, 64, 0, 0, 0, 0));
    auto* underHidden = new Panel("u", "u", GuiRect{1, 2, 3, 3}, makeTexture(64, 64, 0, 0, 0, 0));
    hidden->add(underHidden);
    root.add(parent);
    parent->add(child);
    child->add(grandchild);
    parent->add(hidden);
    std::vector<GuiRenderOperation*> normal, top;
    // The lists are emptied before each pass, so the counts below speak of the latest collection
    // alone.
    auto collect = [&]() {
        normal.clear();
        top.clear();
        root.collectRenderOperations(normal, top);
    };
    // Builds the operations at the old places first; without this pass the next one would create
    // them afresh and prove nothing about moved children.
    collect();
    hidden->setVisible(false, false);
    parent->setPosition(200, 300);
    EXPECT_TRUE(parent->isDirty());
    collect();
    expectQuad(quadAt(*parent->getRenderOperation(), 0), {200, 300, 100, 100, 0, 0, 1, 1});
    expectQuad(quadAt(*child->getRenderOperation(), 0), {210, 310, 50, 50, 0, 0, 1, 1});
    // Positions add up along the parents: 200 + 10 + 5 = 215 and 300 + 10 + 5 = 315.
    expectQuad(quadAt(*grandchild->getRenderOperation(), 0), {215, 315, 10, 10, 0, 0, 1, 1});
    EXPECT_EQ(std::count(normal.begin(), normal.end(), hidden->getRenderOperation()), 0);
    hidden->setVisible(true, false);
    collect();
    // Was hidden while its parent moved, so its place must be worked out again when it returns:
    // 200 + 20 and 300 + 0. The panel below it follows with 220 + 1 and 300 + 2.
    expectQuad(quadAt(*hidden->getRenderOperation(), 0), {220, 300, 10, 10, 0, 0, 1, 1});
    expectQuad(quadAt(*underHidden->getRenderOperation(), 0), {221, 302, 3, 3, 0, 0, 1, 1});
    // Five textured panels; the root has no texture and adds no operation.
    EXPECT_EQ(normal.size(), 5u);
}

// Texture binding

TEST_F(RendererTest, TheSameNameIsBoundOnceAndEmptyBindsTheDefault)
{
    renderer->bindTexture("a");
    renderer->bindTexture("a");
    renderer->bindTexture("");
    renderer->bindTexture("");
    renderer->bindTexture("a");
    // Repeating the bound name costs no backend call, and neither does repeating the empty one.
    // Binding the default replaces "a", so the last call has to bind it again.
    EXPECT_EQ(backend->events, (std::vector<std::string>{"bind:a", "default", "bind:a"}));
}

TEST_F(RendererTest, ATextureIsBoundAgainAfterEveryPassChange)
{
    renderer->bindTexture("a");
    renderer->prepareFrame();
    renderer->bindTexture("a");
    // Starting the frame sets the pass and the default texture, so the renderer must forget that
    // "a" was bound.
    EXPECT_EQ(backend->events, (std::vector<std::string>{"bind:a", "pass", "default", "bind:a"}));

    backend->usableMaterials = {"Glow"};
    std::unique_ptr<GuiRenderOperation> glowing(renderer->beginRenderOperation("a", 6));
    renderer->endRenderOperation();
    renderer->setMaterial(glowing.get(), "Glow");
    std::unique_ptr<GuiRenderOperation> plain(renderer->beginRenderOperation("a", 6));
    renderer->endRenderOperation();
    renderer->setMaterial(plain.get(), "Missing");
    // The backend accepts just "Glow", so the unknown name is not stored and the operation is
    // drawn with the normal pass.
    EXPECT_TRUE(plain->getMaterialName().empty());
    // Makes "a" the bound texture before the list is drawn, so the binds recorded below are there
    // because of the pass changes.
    renderer->bindTexture("a");
    backend->events.clear();
    renderer->renderList({glowing.get(), plain.get()});
    // The material or pass comes first, then clip, texture and draw. Going back from the material
    // to the normal pass is a change too and brings its own bind. The batches hold no quads, hence
    // the empty clip and the count of 0.
    EXPECT_EQ(backend->events, (std::vector<std::string>{"material:Glow", "clip:0,0,0,0", "bind:a", "draw:a:0",
                                                         "pass", "clip:0,0,0,0", "bind:a", "draw:a:0"}));
}

TEST_F(RendererTest, ImmediateQuadsSkipRectanglesBelowOnePixel)
{
    const float uv[4] = {0, 0, 1, 1};
    // Zero pixels wide: it is skipped before anything reaches the backend, not even a texture
    // bind.
    renderer->renderQuadImmediate(uv, {0, 0, 800, 600}, {5, 5, 0, 10}, Ogre::ColourValue::White, "c", {800, 600});
    EXPECT_TRUE(backend->events.empty());
    // One pixel each way is the smallest size that is still drawn, as a single quad of six
    // vertices.
    renderer->renderQuadImmediate(uv, {0, 0, 800, 600}, {5, 5, 1, 1}, Ogre::ColourValue::White, "c", {800, 600});
    EXPECT_EQ(backend->events, (std::vector<std::string>{"bind:c", "clip:0,0,800,600", "draw:c:6"}));
}
