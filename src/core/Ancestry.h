#pragma once
// A variant of a playable race: name, race, portrait, points on the nine skills and special abilities.
// The ancestry files' records are owned by the registry category "Ancestries"; a faction definition holds
// its own copy and sends it inside its network form.
#include <string>
#include <unordered_map>
#include <vector>

class BitStream;

class Ancestry {
public:
    // Takes the next process-wide number as id; custom, race 99, every skill present with 0 points.
    Ancestry();
    explicit Ancestry(const std::wstring& name);
    Ancestry(const Ancestry&) = default;
    Ancestry& operator=(const Ancestry&) = default;
    virtual ~Ancestry() = default;

    // A new custom ancestry with a new number and the source's name, race, icon, abilities and skills.
    static Ancestry* createCopy(const Ancestry& source);

    // Also picks the race's portrait for the three playable races; other races keep the icon.
    void setRaceType(int raceType);
    bool hasSpecialAbility(const std::string& ability) const;
    // The points the ancestry costs: its skill points plus the price of its special abilities
    // ("ancestryCreation"/"specialSkillCosts": "skillOne" for one, plus "skillTwo" for two, plus "skillThree").
    int usedPoints() const;
    // "ancestryCreation"/"ancestryPoints"/"maximumPoints": the budget of a playable ancestry.
    static int maximumPoints();

    // Network form: id, icon, name, custom bit, race, abilities, skill points.
    virtual void writeToBitStream(BitStream& stream) const;
    // Stops at the first failed field; the fields before it keep what was read. The ability list is emptied
    // and refilled, skills are overwritten one by one (those not sent keep their points). More than three
    // abilities or nine skill entries, a skill outside 0..8 or points outside 0..maximumPoints (only 0 or more
    // while no budget is set) refuse the list.
    virtual bool readFromBitStream(BitStream& stream);

    static const int MAX_STREAM_ABILITIES = 3;

    std::vector<std::string> specialAbilities;
    std::unordered_map<int, int> skills;
    int race = 99;
    std::string id;
    std::wstring name;
    std::string iconId;
    int isCustom = 1;

private:
    static std::string nextId();
    bool readSpecialAbilities(BitStream& stream);
    bool readSkills(BitStream& stream);
};
