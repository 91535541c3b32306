#pragma once
// The server's technology manager: sets research targets, counts research at the end of each round and
// grants technologies or whole trees up to a level. Requests arrive as technology messages on its listener;
// every technology it completes or grants is announced on channel 1 of its own dispatcher. One instance,
// created on first use; it refers to the server's game data, which it does not own.
#include <cstdint>

#include "core/EventSource.h"
#include "core/LazySingleton.h"
#include "gamedata/TechnologyListener.h"

class Faction;
class GameData;
class MessageDispatcher;
class MessageReceiver;
class Technology;

class TEchnologyManager : public TechnologyListener, public EventSource, public LazySingleton<TEchnologyManager> {
public:
    TEchnologyManager();
    ~TEchnologyManager() override;

    void setGameData(GameData* data) { gameData = data; }
    GameData* getGameData() const { return gameData; }

    void selectResearch(TechnologyMessage& message) override;
    void addTechTree(TechnologyMessage& message) override;
    void grantTechnology(TechnologyMessage& message) override;
    void grantAllTechnologies(TechnologyMessage& message) override;
    void grantTreesUpToLevel(TechnologyMessage& message) override;
    void grantTreeUpToLevel(TechnologyMessage& message) override;

    // The end-of-round research of every faction with a target, in ascending faction id.
    void processResearch();

    // Hands one message to one receiver of the dispatcher.
    static bool sendTechnologyTo(MessageDispatcher& dispatcher, MessageReceiver* receiver, GameMessage& message,
                                 int32_t channel);

private:
    Faction* findFaction(const TechnologyMessage& message, const char* handler) const;
    static Technology* findTechnology(int32_t numberId, const char* handler);
    // Owned or not: the progress becomes the cost, a matching target is cleared, and it is announced.
    void grant(Faction& faction, Technology& technology);
    void grantTree(Faction& faction, int32_t tree, int32_t level);
    void researchRound(Faction& faction, Technology& target);
    void completeResearch(Faction& faction, Technology& target);
    void recordCompletion(const Faction& faction, const Technology& technology) const;
    void announce(const Faction& faction, const Technology& technology);
    bool mayResearch(const Faction& faction, const Technology& technology) const;

    GameData* gameData = nullptr;
};
