/*
 * Builds a panel with the speaker's name and portrait in the upper part and the sentence in the
 * centre; setContent() then replaces all three for the next speaker. Name and sentence are set as
 * bracketed keys made from the persona and the transmission id.
 */
#include "missions/hud/TransmissionPanel.h"

#include <memory>

#include "gui/BorderLayout.h"
#include "gui/FlowLayout.h"
#include "gui/TextArea.h"

namespace {
// Cuts to whole pixels: 133 at scale 1.25 is 166.25 and gives 166.
int scaled(int value, float scale) { return static_cast<int>(static_cast<float>(value) * scale); }
} // namespace

TransmissionPanel::TransmissionPanel(const std::string& transmissionId, const std::string& persona, float scale)
    : Panel("TransmissionPanel/id/" + transmissionId, "TransmissionPanel/name/" + transmissionId)
{
    setSize(scaled(WIDTH, scale), scaled(HEIGHT, scale));
    setTexture("Hud/ShipListBackground");
    // The sentence keeps clear of the frame.
    const int margin = scaled(10, scale);
    const int centreMargin[4] = {margin, 0, margin, margin};
    setLayout(std::make_unique<BorderLayout>(true, true, false, centreMargin));

    // The inner elements have fixed ids, while the outer panel's id carries the transmission id it
    // was built with.
    auto* north = new Panel("TransmissionPanelNorth", "TransmissionPanelNorth");
    north->setSize(scaled(WIDTH, scale), scaled(NORTH_HEIGHT, scale));
    north->setLayout(std::make_unique<FlowLayout>(1, 0, false, true, false, 0.0f));

    speakerName = new TextArea("SpeakerId", "SpeakerName", "Default/Text");
    speakerName->setSize(scaled(NAME_WIDTH, scale), scaled(NAME_HEIGHT, scale));
    speakerName->setModel("Default/Caption2");
    speakerName->layoutLines();
    speakerName->setTextUtf8(nameKey(persona));
    north->add(speakerName, -1, false);

    portrait = new Panel("SpeakerImg", "SpeakerImg");
    portrait->setSize(scaled(PORTRAIT_WIDTH, scale), scaled(PORTRAIT_HEIGHT, scale));
    portrait->setTexture(portraitTexture(persona));
    north->add(portrait, -1, false);
    add(north, BorderLayout::NORTH, false);

    auto* centre = new Panel("TransmissionPanelCenter", "TransmissionPanelCenter");
    add(centre, BorderLayout::CENTER, false);

    speakerText = new TextArea("SpeakerText", "SpeakerText", "Default/Text");
    speakerText->mMultiLine = true;
    speakerText->setRelativeSize(1.0f, 1.0f);
    speakerText->setModel("Default/TextM/Center");
    speakerText->layoutLines();
    centre->add(speakerText, -1, false);
    speakerText->setTextUtf8(textKey(transmissionId));
}

// Takes the persona first, the reverse of the constructor; both are strings, so swapped arguments
// would still compile. The panel's own id and name stay those of the first transmission.
void TransmissionPanel::setContent(const std::string& persona, const std::string& transmissionId)
{
    portrait->setTexture(portraitTexture(persona));
    speakerName->setTextUtf8(nameKey(persona));
    speakerText->setTextUtf8(textKey(transmissionId));
    // The new texts may need other room than the old ones, so the layout is marked as out of date.
    invalidateLayout();
}
