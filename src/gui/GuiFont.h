#pragma once
// The glyph set of one font as the GUI uses it: one template glyph and one advance (a fraction of the
// font size) per code point, and the font texture every glyph shares. Held by the "fonts" registry; owns
// its glyph templates and its texture record.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class GlyphPanel;
class GuiTextureInfo;

class GuiFont {
public:
    explicit GuiFont(const std::string& name = std::string());
    virtual ~GuiFont();
    GuiFont(const GuiFont&) = delete;
    GuiFont& operator=(const GuiFont&) = delete;

    // Replaces (and frees) a glyph already there for that code point.
    void createGlyph(unsigned int codePoint, const float uv[4], float advance);
    // Null when the font has no glyph for it.
    const GlyphPanel* getGlyph(unsigned int codePoint) const;
    // 0 when the font has no entry for it.
    float getAdvance(unsigned int codePoint) const;
    // The font takes ownership.
    void setTexture(GuiTextureInfo* value);
    GuiTextureInfo* getTexture() const { return texture.get(); }
    const std::string& getName() const { return name; }
    size_t getGlyphCount() const { return glyphs.size(); }

private:
    std::string name;
    std::unordered_map<unsigned int, std::unique_ptr<GlyphPanel>> glyphs;
    std::unordered_map<unsigned int, float> advances;
    // The same for the first code points, looked up by index: text lays out one look-up per character.
    static const unsigned int DENSE_LIMIT = 0x800;
    std::vector<const GlyphPanel*> denseGlyphs;
    std::vector<float> denseAdvances;
    std::unique_ptr<GuiTextureInfo> texture;
};
