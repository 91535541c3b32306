/*
 * Turns an engine font into a GuiFont. build fetches and loads the font, takes the texture name
 * from the first texture unit of its material, then copies texture coordinates and an advance for
 * each code point that has a rectangle. Without a font manager, a font or a texture name the
 * result is null.
 */
#include "gui/GuiFontBuilder.h"

#include <memory>

#include <OgreException.h>
#include <OgreMaterial.h>
#include <OgrePass.h>
#include <OgreTechnique.h>
#include <OgreTextureUnitState.h>
#include <Overlay/OgreFont.h>
#include <Overlay/OgreFontManager.h>

#include "core/Logging.h"
#include "gui/GuiFont.h"
#include "gui/GuiTextureInfo.h"

namespace {

std::string fontTextureName(const Ogre::Font& font)
{
    // Each level is checked before its index 0 is used; an empty name makes build give up.
    const Ogre::MaterialPtr& material = font.getMaterial();
    if (!material || material->getNumTechniques() == 0)
        return std::string();
    Ogre::Technique* technique = material->getTechnique(0);
    if (technique->getNumPasses() == 0 || technique->getPass(0)->getNumTextureUnitStates() == 0)
        return std::string();
    return technique->getPass(0)->getTextureUnitState(0)->getTextureName();
}

bool isNullRect(const Ogre::Font::UVRect& rect)
{
    return rect.left == 0 && rect.top == 0 && rect.right == 0 && rect.bottom == 0;
}

}  // namespace

GuiFont* GuiFontBuilder::build(const std::string& fontName)
{
    Ogre::FontManager* manager = Ogre::FontManager::getSingletonPtr();
    if (!manager)
        return nullptr;
    Ogre::FontPtr font;
    try {
        font = manager->getByName(fontName, Ogre::RGN_AUTODETECT);
        if (!font)
            return nullptr;
        // OGRE creates the font's material while loading, so the texture name can be read only
        // after this call.
        font->load();
    } catch (const Ogre::Exception& error) {
        writeLog("VardaneApp: font '" + fontName + "': " + error.getDescription(), "log.txt");
        return nullptr;
    }
    const std::string textureName = fontTextureName(*font);
    if (textureName.empty())
        return nullptr;
    // The unique_ptr frees the half-built font if a later step throws; release at the end hands it
    // to the caller.
    auto guiFont = std::make_unique<GuiFont>(fontName);
    // No pixel extent: glyphs keep their own texture coordinates in the font texture.
    guiFont->setTexture(new GuiTextureInfo("FontTexture", textureName, 0, 0, 0, 0, 0, 0, nullptr));
    const float zeroAdvance = static_cast<float>(font->getGlyphAspectRatio('0'));
    for (unsigned int codePoint = 32; codePoint <= 255; ++codePoint) {
        const Ogre::Font::UVRect& rect = font->getGlyphTexCoords(codePoint);
        // Code point 32 passes even with an all-zero rectangle, so the blank gets an entry and a
        // width instead of getAdvance's 0.
        if (isNullRect(rect) && codePoint != 32)
            continue;  // not in the font's texture
        const float uv[4] = {static_cast<float>(rect.left), static_cast<float>(rect.top),
                             static_cast<float>(rect.right), static_cast<float>(rect.bottom)};
        // The blank has no ink to measure; it is as wide as a digit.
        const float advance = codePoint == 32 ? zeroAdvance : static_cast<float>(font->getGlyphAspectRatio(codePoint));
        guiFont->createGlyph(codePoint, uv, advance);
    }
    return guiFont.release();
}
