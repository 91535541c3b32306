/*
 * Builds a check box from a toggle button and an optional text button in a row, with the box
 * button's toggled flag as the one record of the checked state. Both buttons send the same command
 * to handleAction, which flips the box when the label was the source and then fires the check
 * box's own action. Until init has run there is no box: isChecked is false and setChecked does
 * nothing.
 */
#include "gui/CheckBox.h"

#include <algorithm>

#include "core/ResourceMananger.h"
#include "gui/ActionEvent.h"
#include "gui/Button.h"
#include "gui/FlowLayout.h"
#include "gui/TextArea.h"
#include "gui/TextAreaModel.h"
#include "gui/Tooltip.h"

const char* const CheckBox::CLICKED_COMMAND = "cmd_checkbox_clicked";

CheckBox::CheckBox() : Panel(std::string(), std::string()) {}

// Makes no buttons; init has to follow, as it does in cloneInto for a copy made by instantiate.
CheckBox::CheckBox(const std::string& name) : Panel(std::string(), name) {}

CheckBox::CheckBox(const std::string& id, const std::string& name, const std::wstring& labelText, IntPair extent,
                   bool checked)
    : Panel(id, name)
{
    init(nullptr, std::string(), std::string(), labelText, checked, extent);
}

CheckBox::CheckBox(const std::string& name, const std::wstring& labelText, IntPair extent, bool checked)
    : CheckBox(std::string(), name, labelText, extent, checked)
{
}

// The buttons outlive this part of the check box (the panel deletes them): they must not call it back.
CheckBox::~CheckBox()
{
    if (box)
        box->removeActionListener(this);
    if (label)
        label->removeActionListener(this);
}

void CheckBox::init(GuiTextureInfo* texture, const std::string& modelId, const std::string& command,
                    const std::wstring& labelText, bool checked, IntPair extent)
{
    const int w = std::max(0, extent.first);
    const int h = std::max(0, extent.second);
    setSize(w, h);
    boxSize = {h, h};
    // The box is a square of the full height and the label takes what is left after the gap: 120
    // by 20 gives a 20 by 20 box and a label of 120 - 20 - 5 = 95. An extent too narrow for both
    // leaves the label a width of 0.
    labelSize = {std::max(0, w - h - SPACING), h};
    mActionCommand = command;
    if (!texture)
        texture = ResourceMananger::getSingleton()->getResource<GuiTextureInfo>("Gui/Textures", "Default/CheckBox");
    setLayout(std::make_unique<FlowLayout>(0, SPACING, false, false, false, 0.0f));

    box = new Button(getId() + "/box", "box", texture, true);
    box->setSize(boxSize.first, boxSize.second);
    box->addActionListener(this);
    box->mActionCommand = CLICKED_COMMAND;
    box->mActionValue = -1;
    add(box, -1, true);

    label = nullptr;
    if (!labelText.empty()) {
        Button::Arguments arguments;
        arguments.id = getId() + "/label";
        arguments.name = "label";
        arguments.caption = labelText;
        label = new Button(arguments);
        label->setSize(labelSize.first, labelSize.second);
        label->addActionListener(this);
        label->mActionCommand = CLICKED_COMMAND;
        label->mActionValue = -1;
        add(label, -1, true);
        if (TextArea* text = label->getCaption()) {
            text->setModel(modelId.empty() ? "Default/TextL" : modelId);
            text->mHorizontalAlignment = 0;
            text->mVerticalAlignment = 1;
            text->layoutLines();
        }
    }
    // No tooltip of its own: a placeholder word would be all the player read over every check box.
    setChecked(checked);
}

void CheckBox::setChecked(bool checked)
{
    // toggle only flips, so the states are compared first; setting the present state again must
    // not reverse it.
    if (box && box->isToggled() != checked)
        box->toggle(false);
}

bool CheckBox::isChecked() const { return box && box->isToggled(); }

void CheckBox::handleAction(ActionEvent& event)
{
    if (!enabled || event.mCommand != CLICKED_COMMAND)
        return;
    // The label is not toggleable, so its click is carried over to the box here, before the action
    // goes out and a listener can ask isChecked.
    if (label && event.mSource == label && box)
        box->toggle(false);
    ActionEvent own(mActionCommand, this, mActionText, mActionValue);
    fireAction(own);
}

void CheckBox::setTooltip(std::unique_ptr<Tooltip> value)
{
    if (box)
        box->setTooltip(std::move(value));
    else
        Panel::setTooltip(std::move(value));
}

Panel* CheckBox::instantiate(const std::string& copyId, const std::string& copyName)
{
    auto* copy = new CheckBox(copyName);
    copy->setId(copyId);
    cloneInto(copy);
    return copy;
}

void CheckBox::cloneInto(Panel* target)
{
    Panel::cloneInto(target);
    auto* copy = dynamic_cast<CheckBox*>(target);
    if (!copy)
        return;
    // The copy gets buttons of its own from init, with the copy as their listener, so whatever
    // children it holds go first and the pointers to them are cleared.
    copy->removeAllChildren(true);
    copy->box = nullptr;
    copy->label = nullptr;
    std::string modelId;
    std::wstring labelText;
    if (label && label->getCaption()) {
        if (TextAreaModel* model = label->getCaption()->getModel())
            modelId = model->id;
        labelText = label->getCaption()->getSourceText();
    }
    // A source without a box passes a null texture and false, which gives the copy an unchecked
    // box with the default texture.
    copy->init(box ? box->getTextureInfo() : nullptr, modelId, mActionCommand, labelText, isChecked(), getOuterSize());
    if (box)
        copy->box->setEnabled(box->isEnabled());
    copy->enabled = enabled;
}
