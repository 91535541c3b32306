#pragma once
// The mission text panel as the mission code sees it: one entry per running step that has a text, in the
// order the steps started. It decides what a step shows and hands the drawing to the installed GUI access
// (the "Mission" overlay of the mission HUD); without one it only keeps the entries. One instance, created
// on first use; the panel owns the entries, steps only point at theirs.
#include <memory>
#include <string>
#include <vector>

#include "core/LazySingleton.h"

class MissionStep;

class MissionPanel : public LazySingleton<MissionPanel> {
public:
    // One text of the panel ("Mission/Text/" + step id).
    struct Entry {
        std::string name;
        std::string text;
    };

    virtual ~MissionPanel() = default;

    // What a step shows: its description key, else its id when "forcegoalhint" is set, else nothing.
    static std::string textOf(const MissionStep& step);

    // Builds the step's entry (or rebuilds the one it has) and shows the overlay; a step without a text
    // gets no entry.
    void refresh(MissionStep* fragment);
    // Takes the step's entry out; the overlay is hidden when none is left.
    void removeEntry(MissionStep* fragment);

    const std::vector<std::unique_ptr<Entry>>& getEntries() const { return background; }
    bool isOverlayVisible() const { return overlayVisible; }
    int getLayoutCount() const { return layoutCount; }

private:
    void layout();

    std::vector<std::unique_ptr<Entry>> background;
    bool overlayVisible = false;
    int layoutCount = 0;
};
