#pragma once
// A GUI test with a font built in code ("TestFont": code points 32 to 126, each half the font size wide,
// "W" a whole size) and the text models "Default/Text" (size 10, line spacing 2, red) and "Big" (20,
// green), registered where text areas look them up. Released after each test.
#include "GuiTestSupport.h"

#include "core/ResourceMananger.h"
#include "gui/GuiFont.h"
#include "gui/GuiLoader.h"
#include "gui/GuiTextureInfo.h"
#include "gui/TextAreaModel.h"

class GuiTextTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        GuiLoader::guiScale = 1.0f;
        font = new GuiFont("TestFont");
        font->setTexture(new GuiTextureInfo("FontTexture", "font.png", 0, 0, 0, 0, 0, 0, nullptr));
        for (unsigned int c = 32; c <= 126; ++c) {
            const float uv[4] = {0.0f, 0.0f, 0.1f, 0.1f};
            font->createGlyph(c, uv, c == 'W' ? 1.0f : 0.5f);
        }
        ResourceMananger::getSingleton()->addResource<GuiFont>("fonts", "TestFont", font);
        addModel("Default/Text", 10, 2, Ogre::ColourValue::Red);
        addModel("Big", 20, 0, Ogre::ColourValue::Green);
    }
    void TearDown() override
    {
        ResourceMananger* registry = ResourceMananger::getSingleton();
        for (const char* category : {"Gui/Templates", "Gui/Textures", "Gui/TextureBank", "Gui/TextareaModels",
                                     "Gui/CursorInfos", "Gui/Clickshapes", "Gui/ScrollbarModels", "fonts"})
            registry->releaseCategory(category, true);
        ResourceMananger::destroySingleton();
        GuiTest::TearDown();
    }

    TextAreaModel* addModel(const std::string& id, int size, int spacing, const Ogre::ColourValue& colour)
    {
        auto* model = new TextAreaModel();
        model->id = id;
        model->font = font;
        model->fontName = "TestFont";
        model->fontSize = size;
        model->lineSpacing = spacing;
        model->fontColour = colour;
        ResourceMananger::getSingleton()->addResource<TextAreaModel>("Gui/TextareaModels", id, model);
        return model;
    }

    GuiFont* font = nullptr;
};
