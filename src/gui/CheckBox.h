#pragma once
// A check box: a square toggle button (the box) and an optional text button (the label) side by side;
// a click on either toggles the box and fires the check box's own action. Owned by its parent; the box
// and label are its children.
#include <memory>
#include <string>

#include "gui/ActionListener.h"
#include "gui/ActionSource.h"
#include "gui/Panel.h"

class Button;

class CheckBox : public Panel, public ActionListener, public ActionSource {
public:
    static const char* const CLICKED_COMMAND;
    static constexpr int SPACING = 5;

    CheckBox();
    explicit CheckBox(const std::string& name);
    CheckBox(const std::string& id, const std::string& name, const std::wstring& label, IntPair size, bool checked);
    CheckBox(const std::string& name, const std::wstring& label, IntPair size, bool checked);
    ~CheckBox() override;

    // Without texture "Default/CheckBox"; without model "Default/TextL"; the label only with text.
    void init(GuiTextureInfo* texture, const std::string& modelId, const std::string& command,
              const std::wstring& labelText, bool checked, IntPair extent);
    // No action either way.
    void setChecked(bool checked);
    bool isChecked() const;
    void setEnabled(bool value) { enabled = value; }
    bool isEnabled() const { return enabled; }
    void handleAction(ActionEvent& event) override;

    // The tooltip goes on the box, so it shows over the box only.
    void setTooltip(std::unique_ptr<Tooltip> value) override;
    int getElementType() const override { return 7; }
    ActionSource* getActionSource() override { return this; }
    void cloneInto(Panel* target) override;
    Panel* instantiate(const std::string& id, const std::string& name) override;

    Button* getBox() const { return box; }
    Button* getLabel() const { return label; }
    IntPair getBoxSize() const { return boxSize; }
    IntPair getLabelSize() const { return labelSize; }

private:
    bool enabled = true;
    Button* box = nullptr;
    Button* label = nullptr;
    IntPair boxSize{0, 0};
    IntPair labelSize{0, 0};
};
