#pragma once
// What a mission object hears of the speech it asked for: the speech manager's events (stopped, started,
// finished, dropped) with the message's content. The application's adapter on the speech manager's event
// dispatcher posts them here; the owner handles them when it is ready (a dialog at its next check), so an
// event never runs inside the speech manager's own broadcast.
#include <string>
#include <utility>
#include <vector>

class MissionSpeechListener {
public:
    // The speech manager's event channels.
    enum Event { STOPPED = 0, STARTED = 1, FINISHED = 2, DROPPED = 3 };

    virtual ~MissionSpeechListener() = default;

    void post(int event, const std::string& content) { pending.emplace_back(event, content); }
    // Hands every waiting event to onSpeechEvent in arrival order; events posted meanwhile wait for the
    // next call.
    void handlePendingSpeechEvents()
    {
        std::vector<std::pair<int, std::string>> events;
        events.swap(pending);
        for (const auto& event : events)
            onSpeechEvent(event.first, event.second);
    }
    void dropPendingSpeechEvents() { pending.clear(); }

    virtual void onSpeechEvent(int event, const std::string& content) = 0;

private:
    std::vector<std::pair<int, std::string>> pending;
};
