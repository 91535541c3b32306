/*
 * Plays a dialog sentence by sentence, with speech, a speaker portrait and, on request, a
 * letterbox view. start finds the template by the goal's id and sets up listeners and timer; check
 * speaks the sentence at index and then holds while speaking is set. onSpeechEvent closes that
 * sentence, moves index on and restarts the timer for the pause before the next. stop undoes the
 * screen changes, and release, shared with the destructor, drops listeners and timer.
 */
#include "missions/goals/GoalDialog.h"

#include <memory>

#include "core/KeyMessage.h"
#include "core/SceneType.h"
#include "missions/LabelValues.h"
#include "missions/Mission.h"
#include "missions/MissionGuiAccess.h"
#include "missions/MissionHost.h"
#include "missions/MissionManager.h"
#include "missions/ParameterTable.h"
#include "missions/SpeechSignalType.h"

namespace {

const std::vector<ParameterKey<GoalDialog>> kKeys = {
    {"cinemaMood", [](GoalDialog& g, const std::string& v) {
        (void)v;
        // The key's presence decides; its value is ignored, so even "false" switches the mood on.
        g.cinemaMood = true;
    }},
};

const char* const kStarsystemHud = "StrategyStarsystem";
const char* const kLetterBoxTop = "GlassPane/LetterBoxTop";
const char* const kLetterBoxBottom = "GlassPane/LetterBoxBottom";

void setMissionCinemaMood(bool on)
{
    MissionManager* manager = MissionManager::getSingletonPtr();
    if (Mission* mission = manager ? manager->getMission() : nullptr)
        mission->cinemaMood = on;
}

} // namespace

GoalDialog::GoalDialog(const std::string& id) : ScopedGoal(id) {}

GoalDialog::~GoalDialog()
{
    MissionGuiAccess* gui = MissionManager::getGuiAccess();
    if (portraitShown && gui)
        gui->removeTransmission();
    // Still set when the goal dies without a stop; the host would otherwise keep listener pointers
    // to a destroyed object.
    if (running)
        release();
}

Goal* GoalDialog::parse(const std::string& typeValue, const LabelParameters& parameters)
{
    auto goal = std::make_unique<GoalDialog>(typeValue);
    if (!readParameters(*goal, parameters, kKeys, "ERROR: Dialog unknown parameter: "))
        return nullptr;
    return goal.release();
}

void GoalDialog::start()
{
    ScopedGoal::start();
    dialog = DialogTemplates::find(id);
    MissionHost* host = MissionHost::get();
    MissionGuiAccess* gui = MissionManager::getGuiAccess();
    if (host)
        host->addKeyListener(this);
    timer = std::make_unique<HighResTimer>(true);
    index = 0;
    running = true;
    // An unknown or empty dialog leaves the screen as it is, and check ends the goal once the
    // initial wait is over.
    if (dialog && !dialog->empty()) {
        if (cinemaMood) {
            if (gui && gui->isScreenActive(kStarsystemHud))
                gui->hideScreen(kStarsystemHud);
            if (gui) {
                gui->showOverlay(kLetterBoxTop);
                gui->showOverlay(kLetterBoxBottom);
            }
            setMissionCinemaMood(true);
        }
        if (host)
            host->addSpeechListener(this);
    }
    // Stays disabled until release enables it again.
    if (gui)
        gui->setRoundButtonEnabled(false);
}

bool GoalDialog::check()
{
    if (skipped)
        return true;
    // Comes before speaking is read, so a queued end event can take effect in this same poll.
    handlePendingSpeechEvents();
    if (speaking)
        return false;
    // No timer means the goal was not started or is already released, and then there is nothing to
    // wait for.
    if (!timer)
        return true;
    if (timer->getElapsedMicroseconds() * 0.001 <= static_cast<double>(wait))
        return false;
    // Tested after the pause, so the last sentence's wait also runs out before the goal is
    // fulfilled.
    if (!dialog || index >= dialog->size())
        return true;
    const DialogSentence& sentence = (*dialog)[index];
    if (MissionHost* host = MissionHost::get())
        host->speakStorylineSentence(sentence.id, sentence.signalID, speechSignalTypeFromString(sentence.signalType),
                                     sentence.panning);
    if (!sentence.speakerId.empty()) {
        if (MissionGuiAccess* gui = MissionManager::getGuiAccess()) {
            gui->showTransmission(sentence.id, sentence.speakerId);
            portraitShown = true;
        }
    }
    // Applies after this sentence has ended: at 800 the next one starts on the first poll more
    // than 800 ms later.
    wait = sentence.wait;
    speakerShip = sentence.spaceshipID;
    markSpeaker(speakerShip, true);
    speaking = true;
    return false;
}

void GoalDialog::onSpeechEvent(int event, const std::string& content)
{
    // An event for another sentence, or one arriving while nothing is spoken, must not move index
    // on, or a sentence would be skipped. For the current sentence, whatever is not STARTED ends
    // it.
    if (event == STARTED || !speaking || !dialog || index >= dialog->size() || content != (*dialog)[index].id)
        return;
    if (MissionGuiAccess* gui = MissionManager::getGuiAccess())
        gui->hideTransmission();
    markSpeaker(speakerShip, false);
    if (timer)
        timer->start();
    ++index;
    speaking = false;
}

bool GoalDialog::keyUp(GameMessage& message)
{
    auto* key = dynamic_cast<KeyMessage*>(&message);
    if (key && key->keyCode == ESCAPE_KEY) {
        markSpeaker(speakerShip, false);
        // The next check returns true; hiding the portrait and silencing the speech is left to
        // stop.
        skipped = true;
    }
    // Returned for other keys too, not just Escape.
    return true;
}

void GoalDialog::markSpeaker(int32_t unitId, bool on)
{
    // A negative id means there is no ship to mark.
    if (unitId < 0)
        return;
    if (MissionHost* host = MissionHost::get())
        host->setUnitSpeaking(unitId, on);
}

void GoalDialog::stop()
{
    MissionGuiAccess* gui = MissionManager::getGuiAccess();
    if (gui)
        gui->hideTransmission();
    // A dialog ended from outside in mid-sentence: its speaker's mark would otherwise stay on the ship.
    if (speaking)
        markSpeaker(speakerShip, false);
    speaking = false;
    if (cinemaMood) {
        MissionHost* host = MissionHost::get();
        // The HUD belongs to the star system scene, so it is not brought back over another one.
        if (gui && host && host->getCurrentSceneType() == STARSYSTEM)
            gui->showScreen(kStarsystemHud);
        if (gui) {
            gui->hideOverlay(kLetterBoxTop);
            gui->hideOverlay(kLetterBoxBottom);
        }
        setMissionCinemaMood(false);
    }
    // Speech stops before release clears the event queue, so events caused by the stopping are
    // dropped too.
    if (MissionHost* host = MissionHost::get())
        host->stopAllSpeech();
    release();
    ScopedGoal::stop();
}

void GoalDialog::release()
{
    MissionHost* host = MissionHost::get();
    if (host) {
        host->removeKeyListener(this);
        host->removeSpeechListener(this);
    }
    dropPendingSpeechEvents();
    timer.reset();
    if (MissionGuiAccess* gui = MissionManager::getGuiAccess())
        gui->setRoundButtonEnabled(true);
    // Tells the destructor that the cleanup is done.
    running = false;
}
