#include "gui/ComponentButton.h"

#include <algorithm>

#include "core/ResourceMananger.h"
#include "gui/ActionEvent.h"
#include "gui/BorderLayout.h"
#include "gui/Button.h"
#include "gui/GuiTextureInfo.h"
#include "gui/TextArea.h"

const char* const ComponentButton::HOVER_SHAPE_NAME = "hoverShape";
const char* const ComponentButton::LABEL_NAME = "iconLabel";
const char* const ComponentButton::ICON_NAME = "icon";
const char* const ComponentButton::TEXTURE = "Default/ComponentButton";

ComponentButton::ComponentButton(const std::string& id, const std::string& name) : Panel(id, name) {}

// The inner button outlives this part of the element (the panel deletes it): it must not call it back.
ComponentButton::~ComponentButton()
{
    if (hoverShape)
        hoverShape->removeActionListener(this);
}

void ComponentButton::listenTo(Button* shape)
{
    if (hoverShape && hoverShape != shape)
        hoverShape->removeActionListener(this);
    hoverShape = shape;
    if (hoverShape)
        hoverShape->addActionListener(this);
}

void ComponentButton::configure(GuiTextureInfo* iconTexture, const std::wstring& text, int height, int w, int H)
{
    captionText = text;
    labelHeight = height;
    extraText.clear();
    userData = nullptr;
    setSize(w, H);

    const int h = labelHeight;
    GuiTextureInfo* look = ResourceMananger::getSingleton()->getResource<GuiTextureInfo>("Gui/Textures", TEXTURE);
    auto* shape = new Button(getId() + "/" + HOVER_SHAPE_NAME, HOVER_SHAPE_NAME, look, false);
    shape->setPosition(0, 0);
    shape->setSize(w, H - h);
    listenTo(shape);
    shape->iconSize[0] = w - h;
    shape->iconSize[1] = H - h;
    shape->iconPosition = BorderLayout::CENTER;
    shape->setIcon(iconTexture);
    // No tooltip is ever set on the inner button, so the GUI manager never takes it as hover element.
    add(shape, -1, true);

    label = new TextArea(getId() + "/" + LABEL_NAME, LABEL_NAME, "Default/Text");
    label->mMultiLine = true;
    label->setSize(w, h);
    label->setPosition(0, H - h);
    label->setModel("Default/TextM/Center");
    label->setText(captionText);
    // A caption that wraps to more lines than its strip holds takes the room it needs from the picture
    // (never more than half the element), so no line ends under the icon or below the element.
    const int needed = std::min(label->getPreferredHeight(), H / 2);
    if (h > 0 && needed > h) {
        shape->setSize(w, H - needed);
        shape->iconSize[0] = w - needed;
        shape->iconSize[1] = H - needed;
        shape->setIcon(iconTexture);
        label->setPosition(0, H - needed);
        label->setSize(w, needed);
    }
    add(label, -1, true);
}

void ComponentButton::setAction(const std::string& command, const std::string& text, int32_t value, void* data)
{
    mActionCommand = command;
    mActionText = text;
    mActionValue = value;
    userData = data;
    if (hoverShape) {
        hoverShape->mActionCommand = command;
        hoverShape->mActionValue = -1;
    }
}

void ComponentButton::handleAction(ActionEvent& event)
{
    if (!hoverShape || event.mSource != hoverShape)
        return;
    ActionEvent own(mActionCommand, this, mActionText, mActionValue);
    fireAction(own);
}

Panel* ComponentButton::instantiate(const std::string& copyId, const std::string& copyName)
{
    auto* copy = new ComponentButton(copyId, copyName);
    cloneInto(copy);
    return copy;
}

void ComponentButton::cloneInto(Panel* target)
{
    Panel::cloneInto(target);
    auto* copy = dynamic_cast<ComponentButton*>(target);
    if (!copy)
        return;
    VardaneContainer* iconChild = copy->findChild(ICON_NAME, false);
    copy->icon = iconChild ? iconChild->asPanel() : nullptr;
    copy->label = dynamic_cast<TextArea*>(copy->findChild(LABEL_NAME, false));
    // The copy hears its own hover shape, as configure makes the original hear its own.
    copy->listenTo(dynamic_cast<Button*>(copy->findChild(HOVER_SHAPE_NAME, false)));
    copy->extraText = extraText;
    copy->labelHeight = labelHeight;
    copy->captionText = captionText;
    copy->addActionListeners(getActionListeners());
    copy->setAction(mActionCommand, mActionText, mActionValue, userData);
}
