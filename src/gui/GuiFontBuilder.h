#pragma once
// Builds the GUI's glyph set of one engine font (OGRE's font manager, from a ".fontdef"): the font
// texture record and one glyph per code point 32 to 255. Stateless; the caller owns the result.
#include <string>

class GuiFont;

class GuiFontBuilder {
public:
    // Null when the engine has no such font or it cannot be loaded (the engine's reason goes to log.txt).
    static GuiFont* build(const std::string& fontName);
};
