#pragma once
// Plays the campaign dialog named by its id and waits for its end: each sentence goes to the speech
// manager as a storyline message, its speaker is shown in the transmission panel and its ship marked;
// after the speech ends and the sentence's pause runs out the next one follows. Escape ends the dialog.
// Any cinemaMood key, whatever its value, plays it in cinema mood (letterbox, no star-system HUD, no
// selection). The round button takes no clicks from start to stop.
// Built by the goal factory; owned by its flow fragment.
#include <cstdint>
#include <memory>
#include <string>

#include "core/HighResTimer.h"
#include "core/KeyEventListener.h"
#include "missions/DialogTemplates.h"
#include "missions/LabelParameters.h"
#include "missions/MissionSpeechListener.h"
#include "missions/ScopedGoal.h"

class GoalDialog : public ScopedGoal, public KeyEventListener, public MissionSpeechListener {
public:
    explicit GoalDialog(const std::string& id);
    ~GoalDialog() override;

    // Builds the goal from a label's type value and parameters; none after an unknown key.
    static Goal* parse(const std::string& typeValue, const LabelParameters& parameters);

    void start() override;
    bool check() override;
    void stop() override;

    // The end of the current sentence's speech (finished, or dropped or stopped by the speech manager, which
    // never finish it) moves on to its pause; other events and other contents are ignored.
    void onSpeechEvent(int event, const std::string& content) override;
    // Escape (key code 49) skips the rest of the dialog; every released key counts as handled.
    bool keyUp(GameMessage& message) override;

    // The unit's speaking mark in the current view; nothing for a negative id.
    static void markSpeaker(int32_t unitId, bool on);

    static const int32_t ESCAPE_KEY = 49;

    std::unique_ptr<HighResTimer> timer;
    int32_t wait = 0;
    int32_t speakerShip = -1;
    DialogSentences* dialog = nullptr;
    size_t index = 0;
    bool portraitShown = false;
    bool speaking = false;
    bool cinemaMood = false;
    bool skipped = false;

private:
    // What start set up and stop takes down; the destructor undoes it only while it stands, so a goal that
    // never ran touches neither GUI nor input at shut-down.
    void release();
    bool running = false;
};
