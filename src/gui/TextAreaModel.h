#pragma once
// A text style shared by text areas: font, spacings (not scaled), font size (scaled pixels), alignment and
// colour. Held by "Gui/TextareaModels"; the font belongs to "fonts" and may be none.
#include <string>

#include <OgreColourValue.h>

class GuiFont;

class TextAreaModel {
public:
    TextAreaModel();
    virtual ~TextAreaModel();

    std::string id;
    std::string fontName = "Humans/Font1";
    GuiFont* font = nullptr;
    int lineSpacing = 0;
    int characterSpacing = 0;
    int fontSize = 0;
    int horizontalAlignment = 0;  // 0 left, 1 center, 2 right, 3 block
    int verticalAlignment = 0;    // 0 top, 1 center, 2 bottom
    Ogre::ColourValue fontColour = Ogre::ColourValue::White;
};
