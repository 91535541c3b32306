#pragma once
// A count shown as a row of equal icons: the lit ones first, then (with shade) shaded ones up to the
// number of places, spread over the bar's width by a horizontal flow layout. Owned by its parent; it owns
// its icons, never the textures. Icons exist only once rebuilt (a clone of a configured template).
#include <string>

#include "gui/Panel.h"

class IconBar : public Panel {
public:
    static constexpr int MAX_ICON_COUNT = 256;

    IconBar();
    IconBar(const std::string& id, const std::string& name);
    ~IconBar() override;

    // Stores the settings (the count bounded to 0 .. 256), the value 0, and sets up the layout.
    void configure(IntPair iconSize, const std::string& iconTextureId, bool shade, int iconCount);
    void setUpLayout();
    void rebuildIcons();
    // The number of lit icons; takes effect with the next rebuildIcons.
    void setValue(int value);

    int getValue() const { return value; }
    int getIconCount() const { return iconCount; }
    bool hasShade() const { return shade; }
    IntPair getIconSize() const { return {iconSize[0], iconSize[1]}; }
    const std::string& getIconTextureId() const { return iconTextureId; }
    const std::string& getShadeTextureId() const { return shadeTextureId; }

    int getElementType() const override { return 23; }
    void cloneInto(Panel* target) override;
    Panel* instantiate(const std::string& id, const std::string& name) override;

private:
    void addIcon(const std::string& suffix, int index, GuiTextureInfo* iconTexture);

    bool shade = false;
    int value = 0;
    int iconCount = 0;
    int iconSize[2] = {0, 0};
    std::string iconTextureId;
    std::string shadeTextureId;
    GuiTextureInfo* iconTexture = nullptr;
    GuiTextureInfo* shadeTexture = nullptr;
};
