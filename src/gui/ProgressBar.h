#pragma once
// A panel with a child "foreground" whose width shows a fraction of the bar's content width. Owned by its
// parent; it owns the foreground, never the texture.
#include <string>

#include <OgreColourValue.h>

#include "gui/Panel.h"

class ProgressBar : public Panel {
public:
    explicit ProgressBar(GuiTextureInfo* foregroundTexture = nullptr);
    ProgressBar(const std::string& id, const std::string& name, GuiTextureInfo* foregroundTexture);
    ~ProgressBar() override;

    // Not finite or below 0 shows nothing; above 1 a full bar.
    void setProgress(float fraction);
    float getProgress() const { return progress; }
    void setForegroundColour(const Ogre::ColourValue& value);
    Panel* getForeground() const { return foreground; }
    GuiTextureInfo* getForegroundTexture() const { return foregroundTexture; }
    const Ogre::ColourValue& getForegroundColour() const { return foregroundColour; }

    void updatePosition() override;
    void cloneInto(Panel* target) override;
    Panel* instantiate(const std::string& id, const std::string& name) override;

private:
    void buildForeground();

    GuiTextureInfo* foregroundTexture = nullptr;
    Ogre::ColourValue foregroundColour = Ogre::ColourValue::White;
    Panel* foreground = nullptr;
    float progress = 0.0f;
};
