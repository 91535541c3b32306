#pragma once
// The controls fixture with text: a font built in code ("TestFont", every printable character half the
// size wide), the text models and textures the text box, component button and tooltip look up, and the
// key maps "0" (a, b, c, and "xy" on X) and "SHIFT" (A, B, C). Everything is released after each test.
#include <memory>
#include <string>
#include <tinyxml.h>
#include <vector>

#include "../controls/ControlsTestSupport.h"
#include "core/KeyMessage.h"
#include "core/Keymap.h"
#include "core/ResourceMananger.h"
#include "gui/GuiFont.h"
#include "gui/GuiLoader.h"
#include "gui/GuiTextureInfo.h"
#include "gui/TextAreaModel.h"

class Controls2Test : public ControlsTest {
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        GuiLoader::guiScale = 1.0f;
        font = new GuiFont("TestFont");
        font->setTexture(new GuiTextureInfo("FontTexture", "font.png", 0, 0, 0, 0, 0, 0, nullptr));
        for (unsigned int c = 32; c <= 126; ++c) {
            const float uv[4] = {0.0f, 0.0f, 0.1f, 0.1f};
            font->createGlyph(c, uv, 0.5f);
        }
        registry()->addResource<GuiFont>("fonts", "TestFont", font);
        for (const char* id : {"Default/Text", "Default/TextL/Left", "Default/TextM/Center", "Default/TextM/Left",
                               "Default/Caption2/Left"})
            addModel(id, 10);
        for (const char* id : {"Default/TextBox", "Default/TextBox/Hover", "WhiteTrans33", "Default/ComponentButton",
                               "icon", "NotFound"})
            registerTexture(id);
        addKeymap("0", {{"A", L"a"}, {"B", L"b"}, {"C", L"c"}, {"X", L"xy"}});
        addKeymap("SHIFT", {{"A", L"A"}, {"B", L"B"}, {"C", L"C"}});
    }
    void TearDown() override
    {
        // The elements go before the text models and fonts they measure with (a text box measures as it goes).
        ScreenManager::destroySingleton();
        GuiManager::destroySingleton();
        GuiLoader::releaseLoadDocuments();
        for (const char* category : {"Gui/Templates", "Gui/Textures", "Gui/TextareaModels", "fonts", "Keymap"})
            registry()->releaseCategory(category, true);
        ControlsTest::TearDown();
    }

    static ResourceMananger* registry() { return ResourceMananger::getSingleton(); }
    TextAreaModel* addModel(const std::string& id, int size)
    {
        auto* model = new TextAreaModel();
        model->id = id;
        model->font = font;
        model->fontName = "TestFont";
        model->fontSize = size;
        registry()->addResource<TextAreaModel>("Gui/TextareaModels", id, model);
        return model;
    }
    GuiTextureInfo* registerTexture(const std::string& id, const int border[4] = nullptr)
    {
        auto* info = new GuiTextureInfo(id, id + ".png", 32, 32, 0, 0, 0, 0, border);
        registry()->addResource<GuiTextureInfo>("Gui/Textures", id, info);
        return info;
    }
    void addKeymap(const std::string& id, const std::vector<std::pair<std::string, std::wstring>>& keys)
    {
        auto* map = new Keymap();
        for (const auto& entry : keys)
            map->characters[entry.first] = entry.second;
        registry()->addResource<Keymap>("Keymap", id, map);
    }
    // A key down (channel 1) or up (2) with the modifier bits, through the input core as the devices send it.
    bool sendKey(int32_t code, int32_t modifiers = 0, int32_t channel = 1)
    {
        input.keyboardState.modifiers = modifiers;
        KeyMessage message(&input.keyboardState, code, channel);
        return input.dispatchKeyEvent(message);
    }
    // Reads every element of the text into the overlay's panel; the last one read is returned.
    template <class T>
    T* read(const std::string& xml)
    {
        documents.push_back(std::make_unique<TiXmlDocument>());
        documents.back()->Parse(("<root>" + xml + "</root>").c_str());
        Panel* last = nullptr;
        const TiXmlElement* top = documents.back()->FirstChildElement("root");
        for (const TiXmlElement* e = top ? top->FirstChildElement() : nullptr; e; e = e->NextSiblingElement())
            last = GuiLoader::readElement(e, &elements, root());
        return dynamic_cast<T*>(last);
    }

    GuiFont* font = nullptr;
    GuiLoader::ElementRegistry elements;
    std::vector<std::unique_ptr<TiXmlDocument>> documents;
};
