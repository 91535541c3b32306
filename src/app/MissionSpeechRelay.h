#pragma once
// Carries the speech manager's events to the mission objects that listen for them: registered on the
// manager's event dispatcher while at least one listener is there, it posts each event's channel and
// content to every listener, which handles them in its own frame work. Owned by the application.
#include <algorithm>
#include <vector>

#include "audio/speech/SpeechEventMessage.h"
#include "audio/speech/SpeechEventReceiver.h"
#include "audio/speech/SpeechManager.h"
#include "missions/MissionSpeechListener.h"

class MissionSpeechRelay : public SpeechEventReceiver {
public:
    ~MissionSpeechRelay() override { detach(); }

    void add(MissionSpeechListener* listener)
    {
        if (!listener || std::find(listeners.begin(), listeners.end(), listener) != listeners.end())
            return;
        listeners.push_back(listener);
        attach();
    }
    void remove(MissionSpeechListener* listener)
    {
        listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
        if (listeners.empty())
            detach();
    }

    void onStopped(SpeechEventMessage& event) override { relay(MissionSpeechListener::STOPPED, event); }
    void onStarted(SpeechEventMessage& event) override { relay(MissionSpeechListener::STARTED, event); }
    void onFinished(SpeechEventMessage& event) override { relay(MissionSpeechListener::FINISHED, event); }
    void onDropped(SpeechEventMessage& event) override { relay(MissionSpeechListener::DROPPED, event); }

private:
    void relay(int kind, const SpeechEventMessage& event)
    {
        for (MissionSpeechListener* listener : listeners)
            listener->post(kind, event.content);
    }
    // The manager may be replaced (audio restart): the relay follows the current one.
    void attach()
    {
        SpeechManager* manager = SpeechManager::getSingleton();
        if (manager == attachedTo)
            return;
        detach();
        if (manager) {
            manager->addReceiver(this, false);
            attachedTo = manager;
        }
    }
    void detach()
    {
        if (attachedTo && attachedTo == SpeechManager::getSingleton())
            attachedTo->removeReceiver(this);
        attachedTo = nullptr;
    }

    std::vector<MissionSpeechListener*> listeners;
    SpeechManager* attachedTo = nullptr;
};
