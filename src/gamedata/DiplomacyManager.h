#pragma once
// The server's diplomacy manager for one match: applies the factions' requests, acceptances, refusals and
// declarations of war to the game data's tables, the guild gifts and bonuses to the factions, announces
// each accepted action on its own source and turns agreed requests into relations at the round end.
// Created and owned by the server; the game data is borrowed.
#include <cstdint>
#include <string>
#include <vector>

#include "core/DiplomacyListener.h"
#include "core/EventSource.h"
#include "gamedata/ConsoleCommandListener.h"

class Faction;
class GameData;

class DiplomacyManager : public DiplomacyListener, public EventSource, public ConsoleCommandListener {
public:
    explicit DiplomacyManager(GameData* match);
    ~DiplomacyManager() override;
    DiplomacyManager(const DiplomacyManager&) = delete;
    DiplomacyManager& operator=(const DiplomacyManager&) = delete;

    GameData* getGameData() const { return gameData; }

    // Messages come from clients: parties that are no factions of the game data, equal parties, an accept
    // without the other side's request, a guild outside 1..4 or a gift not above 0 are dropped with a line.
    bool requestCeasefire(DiplomacyMessage& message) override;
    bool acceptCeasefire(DiplomacyMessage& message) override;
    bool refuseCeasefire(DiplomacyMessage& message) override;
    bool requestAlliance(DiplomacyMessage& message) override;
    bool acceptAlliance(DiplomacyMessage& message) override;
    bool refuseAlliance(DiplomacyMessage& message) override;
    bool declareWar(DiplomacyMessage& message) override;
    bool giveToGuild(DiplomacyMessage& message) override;
    bool useGuildBonus(DiplomacyMessage& message) override;

    // Agreed requests become relations (requester, then target order), then every guild access counter grows.
    void resolveRequests();
    // "diplomacy" id id relation; false for another command name.
    virtual bool consoleCommand(const std::wstring& name, const std::vector<std::wstring>& arguments);
    // The console's typed line (UTF-8 words), handed to the wide form.
    bool consoleCommand(const std::string& word, const std::vector<std::string>& arguments) override;

    float guildsXpRemoveFactor;

private:
    bool validPair(const DiplomacyMessage& message, const char* action) const;
    Faction* guildFaction(const DiplomacyMessage& message, const char* action) const;
    void announce(DiplomacyMessage& message, int32_t channel);
    void announcePair(int32_t a, int32_t b, int32_t channel);
    // Sets both ways to confirmed when the other side asked already, else asks one way.
    bool request(DiplomacyMessage& message, int32_t asked, int32_t confirmed, int32_t askedChannel,
                 int32_t agreedChannel);
    bool accept(DiplomacyMessage& message, int32_t asked, int32_t confirmed, int32_t channel, const char* action);
    bool refuse(DiplomacyMessage& message, int32_t channel, const char* action);
    void resolvePair(int32_t a, int32_t b, int32_t request);

    GameData* gameData;
};
