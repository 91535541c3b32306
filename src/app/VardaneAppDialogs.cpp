// What the campaign dialogs and the tutorial reach of the application: the speech manager for the sentences
// and its events, the input for the Escape key, the speaking unit's mark, and the view's camera.
#include "app/InputManager.h"
#include "app/VardaneApp.h"
#include "audio/SpeechMessage.h"
#include "audio/speech/SpeechManager.h"
#include "core/Localization.h"
#include "gamedata/GameData.h"
#include "scene/Scene.h"
#include "scene/SpaceUnitVisual.h"
#include "scene/CameraControl.h"
#include "scene/SceneController.h"

namespace {
const int32_t kQueueStoryline = 3;
const int32_t kStopAllSpeech = 5;
} // namespace

void VardaneApp::speakStorylineSentence(const std::string& content, const std::string& signal, int32_t signalMode,
                                        float pan)
{
    SpeechMessage sentence(-1, "", "", content, "", "", "", 100, 20000, true, signal, signalMode, true, 0, false,
                           Ogre::Vector3::ZERO, pan);
    if (SpeechManager::getSingleton()) {
        speechDispatcher.broadcast(sentence, kQueueStoryline);
        return;
    }
    // 2 s and 50 ms a character of the shown text: about the time it takes to read it.
    const std::wstring text = parseLocalizationTemplate("[" + content + "]", false);
    missionSpeech.finishAfter(content, 2000.0 + 50.0 * static_cast<double>(text.size()));
}

void VardaneApp::stopAllSpeech()
{
    SpeechMessage silence("", "", "humans");
    speechDispatcher.broadcast(silence, kStopAllSpeech);
    missionSpeech.dropUnspoken();
}

void VardaneApp::addKeyListener(MessageReceiver* listener)
{
    if (inputManager)
        inputManager->addKeyListener(listener);
}

void VardaneApp::removeKeyListener(MessageReceiver* listener)
{
    if (inputManager)
        inputManager->removeKeyListener(listener);
}

void VardaneApp::setUnitSpeaking(int32_t unitId, bool speaking)
{
    // Only a unit of the match, and only where the current scene shows it.
    GameData* match = getServerGameData();
    if (!match || !match->getSpaceUnit(unitId) || !currentScene)
        return;
    if (SpaceUnitVisual* visual = currentScene->findObject(unitId))
        visual->setSpeaking(speaking);
}

MessageDispatcher* VardaneApp::getCameraDispatcher() const
{
    CameraControl* camera = currentController ? currentController->getCameraControl() : nullptr;
    return camera ? &camera->getCameraEvents() : nullptr;
}
