// The research voice-over in a hosted match: the real audio system with its speech manager on the recording
// engine and the shipped voice-over; when the host's research completes at the end of a round, the client
// queues an Info of its race's notification persona and the speech manager starts it, naming its pieces.
#include <gtest/gtest.h>

#include "e2e/E2eMatchTest.h"

#include <chrono>
#include <thread>

#include "audio/AudioManagers.h"
#include "audio/AudioSystem.h"
#include "audio/AudioSystemSetup.h"
#include "audio/SpeechMessage.h"
#include "audio/device/RecordingSoundEngine.h"
#include "audio/speech/SpeechEventMessage.h"
#include "audio/speech/SpeechEventReceiver.h"
#include "audio/speech/SpeechManager.h"
#include "client/Client.h"
#include "core/RaceTypes.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/SpeechCommandTable.h"
#include "gamedata/Technology.h"
#include "network/GamePhase.h"
#include "network/Server.h"

namespace {

constexpr int PHASE_BUDGET = 400;

class StartedVoices : public SpeechEventReceiver {
public:
    void onStarted(SpeechEventMessage& event) override { started.push_back(event); }
    void onDropped(SpeechEventMessage& event) override { dropped.push_back(event.content); }
    std::vector<SpeechEventMessage> started;
    std::vector<std::string> dropped;
};

// What the client sends on its speech source.
class SentSpeech : public MessageReceiver {
public:
    bool handleMessage(GameMessage& message) override
    {
        if (auto* speech = dynamic_cast<SpeechMessage*>(&message))
            sent.push_back(*speech);
        return false;
    }
    std::vector<SpeechMessage> sent;
};

class ResearchVoiceOverMatch : public E2eMatchTest {
protected:
    void releaseMatch() override
    {
        if (audio && audio->getSpeechManager())
            audio->getSpeechManager()->removeReceiver(&voices);
        host.reset();
        audio.reset();
        SpeechCommandTable::destroySingleton();
    }

    std::unique_ptr<AudioSystem> audio;
    std::shared_ptr<RecordingSoundEngine> engine = std::make_shared<RecordingSoundEngine>();
    StartedVoices voices;
    SentSpeech said;
};

} // namespace

TEST_F(ResearchVoiceOverMatch, AFinishedResearchIsSpokenByTheNotificationPersona)
{
    AudioSystemSetup setup = AudioSystemSetup::silent();
    setup.createEngine = [this] { return engine; };
    audio = std::make_unique<AudioSystem>("en_US", setup);
    ASSERT_NE(audio->getSpeechManager(), nullptr);
    audio->getSpeechManager()->addReceiver(&voices, false);
    // The application's start-up reads the phrase of each speech command.
    SpeechCommandTable::getSingleton()->load("media//audio//speech//commands.xml");

    host = std::make_unique<E2eHost>(environment);
    ASSERT_TRUE(host->host("voice-secret")) << host->error();
    ASSERT_TRUE(host->runUntilPhase(PHASE_PREGAME_LOBBY, PHASE_BUDGET)) << host->describePhases();
    host->pressReadyButton();
    ASSERT_TRUE(host->runUntilPhase(PHASE_STRATEGY_MAIN, PHASE_BUDGET)) << host->describePhases();
    Client* client = host->getClient();
    ASSERT_NE(client, nullptr);
    client->speechSource.addReceiver(&said, false);

    // The server's copy of the host's faction is one round away from a technology it can research.
    GameData& match = *host->getServer()->getGameData();
    Faction* faction = match.getFaction(client->getFactionId());
    ASSERT_NE(faction, nullptr);
    std::vector<Technology*> researchable;
    faction->getResearchableTechnologies(researchable);
    Technology* target = nullptr;
    for (Technology* technology : researchable)
        if (!technology->diamond && !target)
            target = technology;
    ASSERT_NE(target, nullptr);
    faction->actualResearch = target;
    faction->researchProgress[target] = target->researchPoints;

    host->pressReadyButton();
    ASSERT_TRUE(host->runUntil([&] { return !said.sent.empty(); }, PHASE_BUDGET)) << host->describePhases();
    const std::string race = raceTypeToString(faction->race);
    const SpeechMessage& info = said.sent[0];
    EXPECT_EQ(info.channel, 2);
    EXPECT_EQ(info.persona, race + "_notification");
    EXPECT_EQ(info.personaType, 1);
    EXPECT_EQ(info.sender, race);
    EXPECT_EQ(info.receiver, race);
    EXPECT_EQ(info.content, "report_research_completed_reply");
    EXPECT_EQ(info.priority, 50);
    EXPECT_EQ(info.timeoutMs, 5000);

    // The speech manager steps on the real clock: tick until it has started the message (at most 3 s).
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (voices.started.empty() && voices.dropped.empty() && std::chrono::steady_clock::now() < until) {
        audio->tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(voices.started.size(), 1u) << (voices.dropped.empty() ? "" : "dropped " + voices.dropped[0]);
    EXPECT_EQ(voices.started[0].content, "report_research_completed_reply");
    ASSERT_FALSE(voices.started[0].names.empty());
    EXPECT_EQ(voices.started[0].names.back(), race + "_notification_report_research_completed");
    client->speechSource.removeReceiver(&said);
}
