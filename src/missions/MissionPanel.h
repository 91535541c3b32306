#pragma once
// The mission text panel: overlay "Mission" whose element "Mission/Background" holds one entry per running
// mission step. One instance, created on first use; the background owns the entries, fragments only point at theirs.
#include <memory>
#include <string>
#include <vector>

#include "core/LazySingleton.h"

class MissionStep;

class MissionPanel : public LazySingleton<MissionPanel> {
public:
    // One line block of the panel ("Mission/Text/" + fragment id, template "MissionText").
    struct Entry {
        std::string name;
        std::string text;
    };

    virtual ~MissionPanel() = default;

    // Builds the fragment's entry (or rebuilds the one it has) and shows the overlay.
    void refresh(MissionStep* fragment);
    // Takes the fragment's entry out of the background; hides the overlay when none is left.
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
