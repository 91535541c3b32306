#pragma once
// The tables call signs are made from: the name alphabets as phrase ids, the phrase id of each character,
// and every race's call-sign patterns. One instance (getUnitAliasRegistry), filled once at start-up; it owns
// its RaceCallSigns records.
#include <string>
#include <unordered_map>
#include <vector>

#include "core/SingletonBase.h"
#include "gamedata/RaceCallSigns.h"

class GameData;

class UnitAliasRegistry : public SingletonBase {
public:
    UnitAliasRegistry() = default;
    ~UnitAliasRegistry() override;
    UnitAliasRegistry(const UnitAliasRegistry&) = delete;
    UnitAliasRegistry& operator=(const UnitAliasRegistry&) = delete;

    // "fleet" 0, "group" 1, "unit" 2, "friendly" 4, "enemy" 5, "neutral" 6, anything else 7 (exact match).
    static int parseKindWord(const std::string& word);

    void load(const std::string& path);
    // Stores the record under its race; an earlier record of that race is deleted.
    void setRaceCallSigns(RaceCallSigns* record);
    void clear();

    // Call signs are made for the local player's race (-1 with no local faction: every call sign is empty).
    // kind 0 fleet, 1 group, 2 ship in a group, 3-6 single ships by relation; index -1 gives "".
    std::string makeCallSign(int kind, int index, int race) const;
    // The index as phrase ids of the alphabet, most significant digit first; "numbers" counts from one.
    std::string indexToWords(int index, const std::string& alphabetName) const;
    // Phrase ids of a name or number such as "Red-12"; empty when any part has no phrase.
    std::string toSpeechPhrases(const std::string& text) const;
    // The race of the local player's faction in that match, -1 when there is none.
    static int localRace(const GameData& data);

    // Alphabet name -> its phrase ids ("name:character") in file order.
    std::unordered_map<std::string, std::vector<std::string>> alphabets;
    // Character text -> phrase id; the last alphabet read wins.
    std::unordered_map<std::string, std::string> phrases;
    std::unordered_map<int, RaceCallSigns*> races;
};

UnitAliasRegistry& getUnitAliasRegistry();
// Deletes the registry (and every record it owns) and clears the slot; a second call does nothing and the
// next access creates a new, empty registry.
void destroyUnitAliasRegistry();

// Battle-voice texts around a call sign; empty with no local race (-1).
std::string buildLeaderSpeech(const std::string& communicationID, int kind, int race);
std::string buildUnitSpeech(const std::string& communicationID, int kind, int race);
