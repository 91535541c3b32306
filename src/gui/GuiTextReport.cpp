#include "gui/GuiTextReport.h"

#include "core/Utilities.h"
#include "gui/ContentPane.h"
#include "gui/GuiManager.h"
#include "gui/Panel.h"
#include "gui/ScrollPane.h"
#include "gui/TextArea.h"
#include "gui/TextGlyphRun.h"

namespace {

bool inside(const GuiRect& inner, const GuiRect& outer)
{
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

// A glyph's cell holds the line's whole height and the advance: its top and bottom eighth are the gap above
// capitals and below descenders, its side eighths the bearings beside the letter, where a clip takes no ink.
GuiRect upright(const GuiRect& glyph)
{
    const int gap = glyph.h / 8;
    const int bearing = glyph.w / 8;
    return GuiRect{glyph.x + bearing, glyph.y + gap, glyph.w - 2 * bearing, glyph.h - 2 * gap};
}

std::string elementName(const VardaneContainer& area)
{
    for (const VardaneContainer* at = &area; at; at = at->getParent()) {
        if (!at->getId().empty())
            return at->getId();
    }
    return area.getName();
}

GuiRect lessInsets(GuiRect r, const Panel& panel)
{
    r.x += panel.insets[0];
    r.y += panel.insets[1];
    r.w -= panel.insets[0] + panel.insets[2];
    r.h -= panel.insets[1] + panel.insets[3];
    return r;
}

GuiRect innerRect(const Panel& panel) { return lessInsets(panel.getScreenRect(), panel); }

// What an ancestor lets its children show: its clip less its insets (as Panel::getClipRect takes it).
GuiRect clipInside(const Panel& panel) { return lessInsets(panel.getClipRect(), panel); }

// Whether a scroll pane above the panel shows only part of it: the panel's clip then ends where the pane's
// view does (less the panel's own insets), and what that leaves out is scrolled out of view.
bool partlyScrolledAway(const Panel& panel)
{
    for (VardaneContainer* at = panel.getParent(); at; at = at->getParent())
        if (const auto* pane = dynamic_cast<const ScrollPane*>(at))
            return !inside(panel.getScreenRect(), pane->getClipRect());
    return false;
}

// The ancestor whose clip leaves the glyph out: the nearest one too small to hold it, else the nearest whose
// clip (narrowed by the insets on the way down) leaves it out; and whether a scroll pane's clip does.
const Panel* clipper(const TextArea& area, const GuiRect& glyph, bool& scrolled)
{
    const Panel* tooSmall = nullptr;
    const Panel* nearest = nullptr;
    scrolled = false;
    for (VardaneContainer* at = area.getParent(); at; at = at->getParent()) {
        const Panel* panel = at->asPanel();
        if (!panel || inside(glyph, clipInside(*panel)))
            continue;
        if (!nearest)
            nearest = panel;
        if (!tooSmall && !inside(glyph, innerRect(*panel)))
            tooSmall = panel;
        scrolled = scrolled || dynamic_cast<const ScrollPane*>(panel) || partlyScrolledAway(*panel);
    }
    return tooSmall ? tooSmall : nearest;
}

int rank(GuiTextReport::Cut cut)
{
    using Cut = GuiTextReport::Cut;
    return cut == Cut::Box ? 3 : cut == Cut::Clip ? 2 : cut == Cut::Scroll ? 1 : 0;
}

// The elements below the container as the renderer walks them: in z-order, hidden subtrees left out.
void walk(VardaneContainer& container, std::vector<GuiTextReport::ShownText>& out)
{
    for (VardaneContainer* child : container.getOrderedChildren()) {
        Panel* panel = child->asPanel();
        if (!panel || !panel->isVisible())
            continue;
        if (auto* area = dynamic_cast<TextArea*>(panel)) {
            GuiTextReport::ShownText shown;
            if (GuiTextReport::describe(*area, shown))
                out.push_back(std::move(shown));
        }
        walk(*panel, out);
    }
}

void appendEscaped(std::string& out, const std::string& text)
{
    for (char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
}

void appendRect(std::string& out, const GuiRect& r)
{
    out += std::to_string(r.x) + "\t" + std::to_string(r.y) + "\t" + std::to_string(r.x + r.w) + "\t" +
           std::to_string(r.y + r.h);
}

}  // namespace

std::vector<GuiTextReport::ShownText> GuiTextReport::collect(GuiManager& gui)
{
    if (!gui.isGuiVisible())
        return {};
    // The early layer is drawn before the late one.
    std::vector<ContentPane*> ordered;
    for (bool late : {false, true}) {
        for (ContentPane* pane : gui.getRenderList()) {
            if (pane && pane->late == late)
                ordered.push_back(pane);
        }
    }
    return collect(ordered);
}

std::vector<GuiTextReport::ShownText> GuiTextReport::collect(const std::vector<ContentPane*>& overlays)
{
    std::vector<ShownText> out;
    for (ContentPane* pane : overlays) {
        if (pane && pane->isVisible())
            walk(*pane, out);
    }
    return out;
}

// The glyphs as the renderer places them (GuiRenderer::fillGlyphRun): each clipped to its word and the word
// to the area's clip. A glyph counts as read when at least half of it shows each way.
bool GuiTextReport::describe(TextArea& area, ShownText& out)
{
    // What the next frame would draw: a changed text is laid out when it is drawn.
    if (area.isDirty())
        area.render();
    const TextGlyphRun& run = area.getGlyphRun();
    if (run.words.empty() || run.colour.a < 0.02f)
        return false;
    const TextGlyphRun::Frame frame = area.glyphFrame();
    const GuiRect own = innerRect(area);
    out.clippedBy.clear();

    std::wstring text;
    GuiRect ink;
    bool anyDrawn = false;
    Cut cut = Cut::Whole;
    bool lineStarted = false;
    int lineY = 0;
    int lastRight = 0;
    for (const TextGlyphRun::Word& word : run.words) {
        const int wx = frame.origin.first + word.x;
        const int wy = frame.origin.second + word.y;
        const GuiRect wordClip = intersectRects(GuiRect{wx, wy, word.w, word.h}, frame.clip);
        const size_t end = std::min<size_t>(word.first + word.count, run.glyphs.size());
        bool wordStarted = false;
        for (size_t i = word.first; i < end; ++i) {
            const TextGlyphRun::Glyph& glyph = run.glyphs[i];
            const GuiRect rect{wx + glyph.x, wy + glyph.y, glyph.w, glyph.h};
            if (rect.w <= 0 || rect.h <= 0)
                continue;
            if (!inside(upright(rect), wordClip)) {
                Cut now = Cut::Box;
                const Panel* by = nullptr;
                if (inside(upright(rect), own)) {
                    bool scrolled = false;
                    by = clipper(area, upright(rect), scrolled);
                    now = scrolled ? Cut::Scroll : Cut::Clip;
                }
                if (rank(now) > rank(cut)) {
                    cut = now;
                    out.clippedBy = by ? elementName(*by) : std::string();
                }
            }
            const GuiRect shown = wordClip.w > 0 && wordClip.h > 0 ? intersectRects(rect, wordClip) : GuiRect{};
            if (shown.w <= 0 || shown.h <= 0)
                continue;
            ink = anyDrawn ? unionRects(ink, shown) : shown;
            anyDrawn = true;
            if (shown.w * 2 < rect.w || shown.h * 2 < rect.h)
                continue;
            if (!wordStarted) {
                if (lineStarted && word.y != lineY)
                    text += L'\n';
                else if (lineStarted && wx > lastRight)
                    text += L' ';
                lineStarted = true;
                lineY = word.y;
                wordStarted = true;
            }
            text += static_cast<wchar_t>(glyph.codePoint);
        }
        if (wordStarted)
            lastRight = wx + word.w;
    }
    if (!anyDrawn)
        return false;
    out.element = elementName(area);
    out.text = wideToUtf8(text);
    out.box = area.getScreenRect();
    out.ink = ink;
    out.cut = cut;
    return true;
}

std::string GuiTextReport::format(const std::vector<ShownText>& texts, long request)
{
    std::string out = "guitextreport " + std::to_string(request) + "\n";
    for (const ShownText& shown : texts) {
        appendEscaped(out, shown.element);
        out += "\t";
        appendRect(out, shown.box);
        static const char* const cuts[] = {"\t-\t", "\tbox\t", "\tclip\t", "\tscroll\t"};
        out += cuts[static_cast<int>(shown.cut)];
        appendRect(out, shown.ink);
        out += "\t";
        appendEscaped(out, shown.clippedBy);
        out += "\t";
        appendEscaped(out, shown.text);
        out += "\n";
    }
    out += "end\n";
    return out;
}
