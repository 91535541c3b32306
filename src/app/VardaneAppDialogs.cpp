// What the campaign dialogs reach of the application: the speech manager for their sentences and its
// events, and the input for their Escape key.
#include "app/InputManager.h"
#include "app/VardaneApp.h"
#include "audio/SpeechMessage.h"

namespace {
const int32_t kQueueStoryline = 3;
const int32_t kStopAllSpeech = 5;
} // namespace

void VardaneApp::speakStorylineSentence(const std::string& content, const std::string& signal, int32_t signalMode,
                                        float pan)
{
    SpeechMessage sentence(-1, "", "", content, "", "", "", 100, 20000, true, signal, signalMode, true, 0, false,
                           Ogre::Vector3::ZERO, pan);
    speechDispatcher.broadcast(sentence, kQueueStoryline);
}

void VardaneApp::stopAllSpeech()
{
    SpeechMessage silence("", "", "humans");
    speechDispatcher.broadcast(silence, kStopAllSpeech);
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
