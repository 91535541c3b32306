#pragma once
// Carries the speech manager's events to the mission objects that listen for them: registered on the
// manager's event dispatcher while at least one listener is there, it posts each event's channel and
// content to every listener, which handles them in its own frame work. Owned by the application.
#include <algorithm>
#include <string>
#include <vector>

#include "core/HighResTimer.h"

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

    // Without a speech manager nothing is spoken and nothing reports: the sentence counts as finished once
    // it could have been read, so a dialog still moves on.
    void finishAfter(const std::string& content, double milliseconds)
    {
        unspoken.push_back({content, milliseconds, HighResTimer(true)});
    }
    // Every frame: the unspoken sentences whose reading time is over.
    void tick()
    {
        for (size_t i = 0; i < unspoken.size();) {
            if (unspoken[i].clock.getElapsedMilliseconds() > unspoken[i].milliseconds) {
                const std::string content = unspoken[i].content;
                unspoken.erase(unspoken.begin() + static_cast<long>(i));
                for (MissionSpeechListener* listener : listeners)
                    listener->post(MissionSpeechListener::FINISHED, content);
                continue;
            }
            ++i;
        }
    }
    // The stop command ends the unspoken ones too.
    void dropUnspoken() { unspoken.clear(); }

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

    struct Unspoken {
        std::string content;
        double milliseconds;
        HighResTimer clock;
    };
    std::vector<MissionSpeechListener*> listeners;
    std::vector<Unspoken> unspoken;
    SpeechManager* attachedTo = nullptr;
};
