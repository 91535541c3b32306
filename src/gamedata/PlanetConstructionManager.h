#pragma once
// The server's construction manager: checks each construction command of a faction, pays its costs, places
// the production order in the planet's slot and queue, and answers with a result command on its own event
// source; at each round end it spends every planet's production on its queue, completes what is paid off and
// resolves running invasions. One instance, created on first use; it refers to the server's game data, which
// it does not own, and owns a structure unit only between making it and adding it to the game data.
#include <cstdint>
#include <memory>
#include <string>

#include "core/EventSource.h"
#include "core/LazySingleton.h"
#include "gamedata/NetworkCommandListener.h"

struct ConstructionQueueElement;
class Faction;
class GameData;
class OrbitalStructureData;
class Planet;
class PlanetBuildingEvent;
class PlanetComponentDefinition;
class PlanetComponentOrder;
class Spaceship;

class PlanetConstructionManager : public NetworkCommandListener,
                                  public EventSource,
                                  public LazySingleton<PlanetConstructionManager> {
public:
    // Result kinds of the answers.
    enum ResultKind : int32_t {
        RESULT_LAYOUT_ORDERED = 1,
        RESULT_UNIT_DELIVERED = 2,
        RESULT_STRUCTURE_ORDERED = 3,
        RESULT_UNIT_REMOVED = 5,
        RESULT_COMPONENT_ORDERED = 6,
        RESULT_COMPONENT_REMOVED = 7,
        RESULT_COMPONENT_FINISHED = 8,
        RESULT_COLONY_FINISHED = 9,
        RESULT_INVASION_STARTED = 10
    };
    // Kinds of order a command asks for (mConstructionType).
    enum OrderKind : int32_t { KIND_STRUCTURE = 4, KIND_SHIP = 6, KIND_DEEP_SPACE_STRUCTURE = 8 };

    PlanetConstructionManager();
    ~PlanetConstructionManager() override;

    void setGameData(GameData* data) { gameData = data; }
    GameData* getGameData() const { return gameData; }

    // The channel handlers: 1 place, 4 abort, 6 demolish, 9 rename.
    bool startConstruction(NetworkCommand& command) override;
    bool abortConstruction(NetworkCommand& command) override;
    bool removeConstruction(NetworkCommand& command) override;
    bool renamePlanet(NetworkCommand& command) override;

    void placeOrder(const NetworkCommand& command);
    void abortOrder(const NetworkCommand& command);
    void demolishComponent(const NetworkCommand& command);

    // The construction and invasion round of every planet, star systems in ascending id.
    void processRound();

private:
    // What a placing command names, looked up once.
    struct Request {
        const NetworkCommand& command;
        Faction* faction = nullptr;
        Planet* planet = nullptr;
        PlanetBuildingEvent* slot = nullptr;
        PlanetComponentDefinition* definition = nullptr;
        Spaceship* ship = nullptr;
        int32_t starsystemID = -1;
        NetworkCommand result;
        Request(const NetworkCommand& command, const NetworkCommand& result) : command(command), result(result) {}
    };
    enum class Outcome { Placed, Refused };

    NetworkCommand makeResult(const NetworkCommand& command, int32_t factionID) const;
    void answer(NetworkCommand& result, int32_t channel);
    void refuse(NetworkCommand& result, const std::string& reason);
    Faction* findFaction(int32_t id) const;
    Planet* findPlanet(int32_t id) const;
    bool canPay(const Faction& faction, const PlanetComponentDefinition& definition) const;
    void pay(int32_t factionID, const PlanetComponentDefinition& definition);
    void refund(int32_t factionID, const PlanetComponentDefinition* definition);
    static void clearSlot(PlanetBuildingEvent& slot);

    // placeOrder's steps.
    bool lookUpRequest(Request& request, std::string& reason) const;
    Spaceship* findCarrier(const Request& request, std::string& reason) const;
    Outcome placeLayoutBuild(Request& request);
    Outcome placeXenoResearcher(Request& request);
    Outcome placeStructure(Request& request);
    Outcome dropInvasionModule(Request& request);
    Outcome placeComponent(Request& request);
    void finishPlacing(Request& request);
    void activateEntry(Planet& planet, const ConstructionQueueElement& entry);

    // The round.
    void roundOfPlanet(Planet& planet);
    void invasionStep(Planet& planet);
    // False when the entry stays in the queue (a deep-space structure without "[scv]" layout).
    bool completeEntry(Planet& planet, ConstructionQueueElement& entry);
    bool deliverUnit(Planet& planet, ConstructionQueueElement& entry, const PlanetComponentDefinition& definition,
                     NetworkCommand& result);
    void finishComponent(Planet& planet, ConstructionQueueElement& entry, const PlanetComponentDefinition& definition,
                         NetworkCommand& result);
    void grantXenoTechnologies(int32_t factionID, int32_t level);
    float starsystemShare(int32_t factionID) const;

    // abortOrder's kinds.
    void cancelOtherEntries(Planet& planet, int32_t keptEntryID);
    void removePlaceholder(int32_t unitID);

    GameData* gameData = nullptr;
    std::unique_ptr<OrbitalStructureData> waitingStructure;
};
