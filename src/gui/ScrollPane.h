#pragma once
// Shows one inner panel through a window of its own size and scrolls it with a vertical and a horizontal
// scroll bar (sliders made from a scroll-bar model) and the mouse wheel. Owned by its parent; it owns the
// inner panel and both bars (attached or not), never the model.
#include <string>
#include <vector>

#include "gui/Panel.h"
#include "gui/SliderListener.h"

class ScrollbarModel;
class Slider;

class ScrollPane : public Panel, public SliderListener {
public:
    static constexpr int AUTOMATIC = 0, ALWAYS = 1, NEVER = 2;
    static constexpr float WHEEL_STEP = 0.1f;

    // Sized to its parent (relative size 1, 1).
    ScrollPane();
    ScrollPane(const std::string& id, const std::string& name);
    ~ScrollPane() override;

    void setInnerPanel(Panel* panel);
    Panel* getInnerPanel() const { return innerPanel; }
    void addPanels(const std::vector<Panel*>& panels);
    void clearContent(bool deleteChildren);
    Panel* findInContent(const std::string& name) const;
    void scrollTo(float fraction);
    void scrollHorizontallyTo(float fraction);
    void layout();
    void setScrollbarModel(ScrollbarModel* model) { scrollbarModel = model; }
    ScrollbarModel* getScrollbarModel() const { return scrollbarModel; }
    static int parseBehaviour(const std::string& word);

    void valueChanged(SliderEvent& event) override;

    // Element interface.
    void invalidateLayout() override;
    void validateTree() override;
    bool handleMouseEvent(GameMessage& event) override;
    void childChanged(void* argument) override;

    // Container interface.
    void cloneInto(Panel* target) override;
    Panel* instantiate(const std::string& id, const std::string& name) override;

    Slider* getVerticalBar() const { return verticalBar; }
    Slider* getHorizontalBar() const { return horizontalBar; }

    int verticalBehaviour = AUTOMATIC;
    int horizontalBehaviour = AUTOMATIC;
    int origin[2] = {0, 0};
    bool fixWidth = false;
    bool fixHeight = false;

private:
    // Every bar this pane follows is a bar of this pane only.
    void adoptBar(Slider* bar);
    void createBars(bool needVertical, bool needHorizontal);
    void attachBar(Slider* bar, const char* name, bool needed);
    void placeBars(bool needVertical, bool needHorizontal);
    int thickness() const;

    ScrollbarModel* scrollbarModel = nullptr;
    Slider* verticalBar = nullptr;
    Slider* horizontalBar = nullptr;
    Panel* innerPanel = nullptr;
};
