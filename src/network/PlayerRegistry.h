#pragma once
// The server side's table of its participants: client id to participant and client id to faction, always
// changed together. The base of the server interface; it refers to the participants and owns none.
#include <map>
#include <unordered_map>
#include <vector>

class SessionPlayer;

class PlayerRegistry {
public:
    static constexpr int SLOT_OPEN = 1;

    PlayerRegistry();
    virtual ~PlayerRegistry();
    PlayerRegistry(const PlayerRegistry&) = delete;
    PlayerRegistry& operator=(const PlayerRegistry&) = delete;

    // Erases the id from both maps; an unknown id changes nothing.
    virtual void removeClient(int clientId);

    // Both maps under the player's client id, overwriting.
    void registerPlayer(SessionPlayer* player, int factionId);
    SessionPlayer* findClient(int clientId) const;
    // -1 for an unknown client.
    int getFactionOfClient(int clientId) const;
    // The lowest client id playing the faction, or -1.
    int getClientOfFaction(int factionId) const;
    // Appends the faction's client ids, ascending.
    void getClientsOfFaction(int factionId, std::vector<int>& out) const;
    // Empties the vector, then appends the faction's participants by ascending client id.
    void getPlayersOfFaction(int factionId, std::vector<SessionPlayer*>& out) const;
    int countPlayersOfFaction(int factionId) const;
    // Every registered participant, and every registered client id, by ascending client id (the registry
    // order).
    std::vector<SessionPlayer*> getPlayers() const;
    std::vector<int> getClientIds() const;
    bool hasPlayers() const { return !clients.empty(); }

    // The first index 0, 1, 2 ... below the table's size whose slot is open, or -1. The slot table is a map
    // (faction definitions or factions by slot index); missing indices are passed over, never created.
    template <class SlotTable>
    static int findOpenSlot(const SlotTable& slots)
    {
        const int count = static_cast<int>(slots.size());
        for (int index = 0; index < count; ++index) {
            auto it = slots.find(index);
            if (it != slots.end() && it->second && it->second->slotStatus == SLOT_OPEN)
                return index;
        }
        return -1;
    }

private:
    std::unordered_map<int, SessionPlayer*> clients;
    std::map<int, int> clientFactions;
};
