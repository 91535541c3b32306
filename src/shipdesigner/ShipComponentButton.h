#pragma once
// A square picture button of the ship designer's lists: a ship component, a hull or a module, with its
// caption below, the component's badges (stage, board size, salvo, technology core) and a tooltip. The
// picture fires the button's command with the component's or hull's name. Owned by the list it sits in;
// the component and hull definitions are the registries'.
#include <string>

#include "gui/GuiElementListener.h"
#include "gui/Panel.h"

class Button;
class ComponentDefinition;
class ShipHull;
class TextArea;
class ActionListener;

class ShipComponentButton : public Panel, public GuiElementListener {
public:
    static constexpr int BADGE_ZORDER = 2;

    // A component button: picture of pictureSize (square), button of buttonSize, named by the component.
    ShipComponentButton(int pictureSize, ComponentDefinition* component, int buttonSize, int race,
                        const std::string& command, const std::string& sourceName);
    // A hull or module button: the hull's display name and icon; no badges.
    ShipComponentButton(ShipHull* hull, int buttonSize, int pictureSize, int race, const std::string& command,
                        const std::string& sourceName);
    ~ShipComponentButton() override;

    void setEnabled(bool flag);
    bool isEnabled() const { return enabled; }
    void addActionListener(ActionListener* listener);

    // Over the full rectangle (no click shape); inside, the button becomes the hover element.
    bool containsPoint(GameMessage& event) override;
    // A ship component's or hull's tooltip is made on the first request.
    Tooltip* getTooltip() const override;
    // The picture's and caption's events go on to this button's listeners while enabled.
    bool onGuiEvent(GuiElementEvent& event, int kind) override;

    ComponentDefinition* getComponent() const { return component; }
    ShipHull* getHull() const { return hull; }
    Button* getPicture() const { return picture; }
    TextArea* getCaptionArea() const { return captionArea; }
    int getRace() const { return race; }

    // The board-size badge's texture id for a used extent, empty when none fits the cell count.
    static std::string boardSizeTexture(int usedWidth, int usedHeight);

private:
    // A caption wider than the button wraps onto more lines, an overlong word broken.
    void fitCaption(int width, int height);
    void build(const std::wstring& captionText, GuiTextureInfo* pictureTexture, int buttonSize, int pictureSize,
               int captionHeight, const std::string& command, const std::string& sourceName);
    void addBadges(int buttonSize, int pictureSize);
    void addBadge(const std::string& part, GuiTextureInfo* texture, int x, int y, int w, int h);

    Button* picture = nullptr;
    TextArea* captionArea = nullptr;
    ComponentDefinition* component = nullptr;
    ShipHull* hull = nullptr;
    int race = 99;
    bool enabled = true;
    mutable bool tooltipMade = false;
};
