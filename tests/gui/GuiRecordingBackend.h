/*
 * Turns the renderer's calls into a text log, so a test can check their order and content without
 * a graphics device. The name of the bound texture is carried from a bind to the draws after it,
 * and starting a GUI or material pass forgets it. Nothing here empties the lists, so a test that
 * looks at a single frame clears them first.
 */
#pragma once
// A render backend that draws nothing and writes down what the renderer asked of it, in order: "pass",
// "material:<name>", "clip:x,y,w,h", "default", "bind:<name>", "draw:<bound texture>:<vertices>". Vertices
// go into plain arrays, so tests read back what a batch holds.
#include <set>
#include <string>
#include <vector>

#include "gui/GuiArrayVertexStore.h"
#include "gui/GuiRenderBackend.h"
#include "gui/GuiRenderOperation.h"

class GuiRecordingBackend : public GuiRenderBackend {
public:
    float getHorizontalTexelOffset() const override { return texelOffset; }
    float getVerticalTexelOffset() const override { return texelOffset; }
    std::unique_ptr<GuiVertexStore> createVertexStore(size_t vertices, bool) override
    {
        return std::make_unique<GuiArrayVertexStore>(vertices);
    }
    void attach(Ogre::SceneManager*, Ogre::Viewport*) override {}
    std::pair<float, float> useMainViewport() override { return {800.0f, 600.0f}; }
    void setGuiPass() override
    {
        events.push_back("pass");
        // A draw that follows without a new bind is logged as "draw:?:6", which shows that no
        // texture was chosen in this pass.
        bound = "?";
    }
    bool isUsableMaterial(const std::string& name) override { return usableMaterials.count(name) != 0; }
    bool setMaterialPass(const std::string& name) override
    {
        events.push_back("material:" + name);
        bound = "?";
        // The attempt is logged even when the answer is false; the set starts empty, so a test
        // must insert a name before it counts as usable.
        return usableMaterials.count(name) != 0;
    }
    void setClip(const GuiRect& c) override
    {
        events.push_back("clip:" + std::to_string(c.x) + "," + std::to_string(c.y) + "," + std::to_string(c.w) +
                         "," + std::to_string(c.h));
    }
    void bindDefaultTexture() override
    {
        events.push_back("default");
        bound = "default";
    }
    void bindTexture(const std::string& name) override
    {
        events.push_back("bind:" + name);
        bound = name;
    }
    void draw(const GuiRenderOperation& operation) override
    {
        events.push_back("draw:" + bound + ":" + std::to_string(operation.vertexCount));
        // Keeps the address, not a copy: read it only while the owner of the operation keeps it
        // alive.
        drawn.push_back(&operation);
    }

    // Only the events that start with the prefix.
    std::vector<std::string> only(const std::string& prefix) const
    {
        std::vector<std::string> picked;
        for (const std::string& event : events)
            if (event.compare(0, prefix.size(), prefix) == 0)
                picked.push_back(event);
        return picked;
    }

    float texelOffset = 0.0f;
    std::set<std::string> usableMaterials;
    std::vector<std::string> events;
    std::vector<const GuiRenderOperation*> drawn;
    std::string bound = "?";
};
