#pragma once
// The controls fixture (the GUI manager with one visible overlay "Main") plus the textures the panels look
// up, a recorder of whole action events, and the log sandbox for the lines refusals write.
#include "../controls/ControlsTestSupport.h"

#include <string>
#include <vector>

#include <tinyxml.h>

#include "gui/ActionEvent.h"
#include "gui/ActionListener.h"
#include "gui/GuiLoader.h"

// "command|text|value" per event.
struct EventLog : ActionListener {
    void handleAction(ActionEvent& event) override
    {
        lines.push_back(event.mCommand + "|" + event.mText + "|" + std::to_string(event.mValue));
        sources.push_back(event.mSource);
    }
    std::vector<std::string> lines;
    std::vector<VardaneContainer*> sources;
};

class PanelsTest : public ControlsTest {
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        for (const char* id : {"NotFound", "WhiteTrans33", "SlidingPanel/Normal", "SlidingPanel/Highlight", "Icon",
                               "Icon/Shade", "Tab"})
            registerTexture(id, 32, 32);
    }
    GuiTextureInfo* registerTexture(const std::string& id, int w, int h)
    {
        auto* info = new GuiTextureInfo(id, id + ".png", w, h, 0, 0, 0, 0, nullptr);
        ResourceMananger::getSingleton()->addResource<GuiTextureInfo>("Gui/Textures", id, info);
        return info;
    }
    GuiTextureInfo* textureNamed(const std::string& id)
    {
        return ResourceMananger::getSingleton()->getResource<GuiTextureInfo>("Gui/Textures", id);
    }
    void TearDown() override
    {
        GuiLoader::releaseLoadDocuments();
        ControlsTest::TearDown();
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
    // A left click in the middle of the element.
    void clickOn(Panel* element)
    {
        const GuiRect rect = element->getScreenRect();
        moveTo(rect.x + rect.w / 2, rect.y + rect.h / 2);
        clickWith(0);
    }
    // Lines of logGui.txt that contain the text.
    int logLinesWith(const std::string& text) const
    {
        int count = 0;
        for (const std::string& line : sandbox.lines("logGui.txt"))
            count += line.find(text) != std::string::npos ? 1 : 0;
        return count;
    }

    GuiLogSandbox sandbox;
    GuiLoader::ElementRegistry elements;
    std::vector<std::unique_ptr<TiXmlDocument>> documents;
};
