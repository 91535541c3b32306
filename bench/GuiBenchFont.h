#pragma once
// The font the GUI benchmarks lay text out with: "BenchFont", half-size-wide glyphs for the printable ASCII
// characters, on a texture that is never loaded, and 12-point text models on it. Registered into the
// resource registry, which owns them.
#include <initializer_list>

#include "core/ResourceMananger.h"
#include "gui/GuiFont.h"
#include "gui/GuiTextureInfo.h"
#include "gui/TextAreaModel.h"

class GuiBenchFont {
public:
    // Registers the font and one text model on it per id.
    static void registerWithModels(std::initializer_list<const char*> modelIds)
    {
        ResourceMananger* registry = ResourceMananger::getSingleton();
        auto* font = new GuiFont("BenchFont");
        font->setTexture(new GuiTextureInfo("FontTexture", "font.png", 0, 0, 0, 0, 0, 0, nullptr));
        const float uv[4] = {0, 0, 0.1f, 0.1f};
        for (unsigned int c = 32; c < 127; ++c)
            font->createGlyph(c, uv, 0.5f);
        registry->addResource<GuiFont>("fonts", "BenchFont", font);
        for (const char* id : modelIds) {
            auto* model = new TextAreaModel();
            model->id = id;
            model->font = font;
            model->fontName = "BenchFont";
            model->fontSize = 12;
            registry->addResource<TextAreaModel>("Gui/TextareaModels", id, model);
        }
    }
};
