#pragma once
// The render backend the GUI benchmarks draw through: vertices go into plain arrays and drawing goes
// nowhere, so a benchmark measures the GUI's own CPU side of a frame on a 1920 x 1080 target.
#include <memory>
#include <string>
#include <utility>

#include "gui/GuiArrayVertexStore.h"
#include "gui/GuiRenderBackend.h"
#include "gui/GuiRenderOperation.h"

class GuiBenchBackend : public GuiRenderBackend {
public:
    float getHorizontalTexelOffset() const override { return 0.0f; }
    float getVerticalTexelOffset() const override { return 0.0f; }
    std::unique_ptr<GuiVertexStore> createVertexStore(size_t vertices, bool) override
    {
        return std::make_unique<GuiArrayVertexStore>(vertices);
    }
    void attach(Ogre::SceneManager*, Ogre::Viewport*) override {}
    std::pair<float, float> useMainViewport() override { return {1920.0f, 1080.0f}; }
    void setGuiPass() override {}
    bool isUsableMaterial(const std::string&) override { return false; }
    bool setMaterialPass(const std::string&) override { return false; }
    void setClip(const GuiRect&) override {}
    void bindDefaultTexture() override {}
    void bindTexture(const std::string&) override {}
    void draw(const GuiRenderOperation&) override {}
};
