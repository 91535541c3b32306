#pragma once
// A panel with two states: small, showing its small panel, and expanded, showing its resized panel; a left
// click grows it by a resize animation to the resized panel's size and (when closeable) a second one shrinks
// it back. Owned by its parent; both panels are its children; the animator owns its two animation templates.
#include <string>

#include "gui/ActionSource.h"
#include "gui/Panel.h"

class SlidingPanel : public Panel, public ActionSource {
public:
    SlidingPanel();
    // Id and name both set to the name.
    explicit SlidingPanel(const std::string& name);
    ~SlidingPanel() override;

    // Looks, hidden resized panel, the two animation templates, sounds. The loader sets the two panels
    // and the closeable flag first.
    void build();
    // Starts expanding (nothing while expanded); notify: the action events of this panel fire.
    void setExpanded(bool notify);
    // Starts shrinking (nothing unless expanded).
    void onToggle();

    bool isExpanded() const { return expanded; }
    bool isNotifying() const { return notify; }
    IntPair getGrowth() const { return {growth[0], growth[1]}; }
    float getDuration() const { return duration; }
    std::string expandAnimationName() const { return "SizeIt/" + getId(); }
    std::string shrinkAnimationName() const { return "SmallIt/" + getId(); }
    GuiTextureInfo* getNormalTexture() const { return normalTexture; }
    GuiTextureInfo* getHighlightTexture() const { return highlightTexture; }

    bool mouseEntered(GameMessage& event) override;
    bool mouseExited(GameMessage& event) override;
    bool mouseReleased(GameMessage& event) override;
    void animationFinished(void* argument) override;
    int getElementType() const override { return 24; }
    ActionSource* getActionSource() override { return this; }
    void cloneInto(Panel* target) override;
    Panel* instantiate(const std::string& id, const std::string& name) override;

    bool closeable = true;
    Panel* smallPanel = nullptr;
    Panel* resizedPanel = nullptr;

private:
    void registerAnimations();
    void startAnimation(const std::string& animation);
    void playSound(int soundEvent);
    void fireCommand(const std::string& command);

    bool notify = false;
    bool expanded = false;
    bool soundAttached = false;
    GuiTextureInfo* normalTexture = nullptr;
    GuiTextureInfo* highlightTexture = nullptr;
    int growth[2] = {0, 0};
    float duration = 0.0f;
};
