#pragma once
// The speaker of a campaign dialog's sentence on the glass pane: portrait, name and the sentence's text.
// Built in code the first time a dialog shows a speaker; later speakers only replace its content. The
// persona names the portrait "Avatars/Transmissions/<persona>" and the name key "[story_names_<persona>]";
// the text is the sentence id's key. Owned by the element tree it is added to.
#include <string>

#include "gui/Panel.h"

class TextArea;

class TransmissionPanel : public Panel {
public:
    // Sizes are in reference pixels, scaled by the GUI scale.
    static constexpr int WIDTH = 230, HEIGHT = 420, NORTH_HEIGHT = 175;
    static constexpr int NAME_WIDTH = 200, NAME_HEIGHT = 20, PORTRAIT_WIDTH = 100, PORTRAIT_HEIGHT = 133;

    TransmissionPanel(const std::string& transmissionId, const std::string& persona, float scale);

    void setContent(const std::string& persona, const std::string& transmissionId);

    TextArea* getSpeakerName() const { return speakerName; }
    TextArea* getSpeakerText() const { return speakerText; }
    Panel* getPortrait() const { return portrait; }

    static std::string portraitTexture(const std::string& persona) { return "Avatars/Transmissions/" + persona; }
    static std::string nameKey(const std::string& persona) { return "[story_names_" + persona + "]"; }
    static std::string textKey(const std::string& transmissionId) { return "[" + transmissionId + "]"; }

private:
    TextArea* speakerName = nullptr;
    TextArea* speakerText = nullptr;
    Panel* portrait = nullptr;
};
