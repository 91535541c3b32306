#pragma once
// The statistics record of one faction: what it built, killed and lost, earned and spent, how it dealt with
// the other factions, the guilds and the research tree. Held by a faction for the whole match, by the
// statistics manager for the time since the last send, and as the local player's record (the flags
// createdAncestry and the three campaign flags are the core face's fields).
#include <cstdint>
#include <map>
#include <string>

#include "core/LocalStatisticsRecord.h"

class BitStream;
class TiXmlElement;

class FactionStatistics : public LocalStatisticsRecord {
public:
    using CountMap = std::map<int32_t, int32_t>;

    FactionStatistics(int32_t factionID, const std::wstring& factionName, int32_t racetype);
    ~FactionStatistics() override = default;

    // The network form: identity, maps as flagged blocks, counters, four spare bits. Reading replaces the
    // identity and every counter, replaces map counts per key (keys not named stay), raises
    // bestBattleStrength only; a form that does not read whole changes nothing and consumes nothing.
    virtual void writeStream(BitStream& stream) const;
    virtual bool readStream(BitStream& stream);
    // The savegame form ("statistics" of a faction): integers "%i" both ways, floats "%f"; a missing or
    // unreadable number reads as 0, a missing map leaves its map; "racetype" and "galaxySize" are written only.
    virtual void exchange(TiXmlElement* element, bool write);
    // Hands the content on; a plain record has nowhere to hand it and just starts again.
    void submit() override;

    // Empties every map and zeroes every count and flag; the identity and the galaxy size stay.
    void reset();

    void addConstructedPlanetComponent(int32_t category);
    // Ships 2-34 and structures 37-57, 60-104; anything else is ignored.
    void addConstructedHull(int32_t hullType);
    void addConstructedStructure(int32_t hullType);
    void addKill(int32_t hullType);
    void addLoss(int32_t hullType);
    void addWeaponShots(int32_t weaponKind, int32_t shots);
    // Each writes one line to standard output.
    void addFarmedChoxid(int32_t amount);
    void addFarmedBoronium(int32_t amount);

    // Totals come back from savegames as any int32: additions stop at the limits instead of wrapping.
    static int32_t saturatedAdd(int32_t total, int64_t amount);
    static void addTo(CountMap& map, int32_t key, int32_t amount);

    // A hostile host cannot make a map grow past this per message; a file keeps its first entries.
    static constexpr size_t MAX_STREAM_MAP_ENTRIES = 256;
    static constexpr size_t MAX_XML_MAP_ENTRIES = 1024;

    std::wstring factionName;
    int32_t racetype;
    int32_t factionID;
    CountMap constructedPlanetComponents;
    CountMap constructedShips;
    CountMap constructedDeepspaceStructures;
    int32_t constructedColonies = 0;
    int32_t wonBattles = 0;
    int32_t lostBattles = 0;
    int32_t ceasedBattles = 0;
    CountMap shipKills;
    CountMap planetComponentKills;
    CountMap deepspaceKills;
    CountMap shipLosses;
    CountMap planetComponentLosses;
    CountMap deepspaceLosses;
    CountMap weaponShots;
    float bestBattleStrength = 0.0f;
    float lastBattleStrengthEnd = 0.0f;
    float lastBattleStrengthStart = 0.0f;
    int32_t seizedPlanets = 0;
    int32_t repelledInvasions = 0;
    int32_t lostPlanets = 0;
    int32_t exploredStarsystems = 0;
    float bestGalaxyDominationRatio = 0.0f;
    int32_t playedRounds = 0;
    int32_t investigatedXenoRuins = 0;
    int32_t bombardedPlanets = 0;
    int32_t playedAsHuman = 0;
    int32_t playedAsXor = 0;
    int32_t playedAsArthrox = 0;
    int32_t fledFromBattle = 0;
    int32_t maxBuiltColoniesPerRound = 0;
    int32_t maxFactionsPerBattle = 0;
    int32_t colonizedStarsystems = 0;
    int32_t galaxySize = -1;
    int32_t maxEmpirePopulation = 0;
    bool spareFlag1 = false;
    bool spareFlag2 = false;
    bool spareFlag3 = false;
    bool spareFlag4 = false;
    int32_t farmedChoxid = 0;
    int32_t farmedBoronium = 0;
    int32_t maxOfficers = 0;
    int32_t farmedTax = 0;
    int32_t usedChoxid = 0;
    int32_t usedBoronium = 0;
    int32_t usedTax = 0;
    int32_t maxTaxDifference = 0;
    int32_t militaryBuildings = 0;
    int32_t economyBuildings = 0;
    int32_t researchBuildings = 0;
    int32_t colonizedStarSystems = 0;
    int32_t war = 0;
    int32_t peace = 0;
    int32_t armistice = 0;
    int32_t mekmeran_payed_choxid = 0;
    int32_t krogul_payed_choxid = 0;
    int32_t llell_payed_choxid = 0;
    int32_t xelshok_payed_choxid = 0;
    int32_t mekmeran_max_reputation = 0;
    int32_t krogul_max_reputation = 0;
    int32_t llell_max_reputation = 0;
    int32_t xelshok_max_reputation = 0;
    int32_t mekmeran_used_bonus = 0;
    int32_t krogul_used_bonus = 0;
    int32_t llell_used_bonus = 0;
    int32_t xelshok_used_bonus = 0;
    int32_t maxResearchOutput = 0;
    int32_t mainTechs = 0;
    int32_t extraTechs = 0;
    int32_t xenoTechs = 0;
    int32_t overallTechs = 0;
    int32_t timePlayed = 0;

protected:
    // The stream form read into this record with the merge rules; may stop half way.
    bool readFields(BitStream& stream);
};
