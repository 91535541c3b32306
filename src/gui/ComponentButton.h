#pragma once
// A picture button with a caption underneath, for grids of buildable components and similar choices: an
// inner button "hoverShape" shows the icon, a text area "iconLabel" the caption; a click on the picture is
// fired again as this element's own action. Built by code, owned by its parent; both parts are children.
#include <string>

#include "gui/ActionListener.h"
#include "gui/ActionSource.h"
#include "gui/Panel.h"

class Button;
class TextArea;

class ComponentButton : public Panel, public ActionListener, public ActionSource {
public:
    static const char* const HOVER_SHAPE_NAME;  // "hoverShape"
    static const char* const LABEL_NAME;        // "iconLabel"
    static const char* const ICON_NAME;         // "icon"
    static const char* const TEXTURE;           // "Default/ComponentButton"

    // Empty: no children until configure.
    ComponentButton(const std::string& id, const std::string& name);
    ~ComponentButton() override;

    // Picture of (width, height - labelHeight) with the icon centred, the caption below it.
    void configure(GuiTextureInfo* icon, const std::wstring& captionText, int labelHeight, int width, int height);
    // The inner button gets the same command, with value -1.
    void setAction(const std::string& command, const std::string& text, int32_t value, void* userData);
    // Only clicks of the own hover shape are passed on.
    void handleAction(ActionEvent& event) override;

    void invalidateLayout() override {}
    int getElementType() const override { return 1; }
    ActionSource* getActionSource() override { return this; }
    void cloneInto(Panel* target) override;
    Panel* instantiate(const std::string& id, const std::string& name) override;

    Button* getHoverShape() const { return hoverShape; }
    TextArea* getLabel() const { return label; }
    Panel* getIcon() const { return icon; }
    void* getUserData() const { return userData; }
    const std::wstring& getCaptionText() const { return captionText; }
    int getLabelHeight() const { return labelHeight; }

    std::string extraText;

private:
    void listenTo(Button* shape);

    Button* hoverShape = nullptr;
    void* userData = nullptr;
    TextArea* label = nullptr;
    Panel* icon = nullptr;
    std::wstring captionText;
    int labelHeight = 0;
};
