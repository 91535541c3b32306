#pragma once
// A variant of a playable race: name, race, portrait, points on the nine skills and special abilities.
// The ancestry files' records are owned by the registry category "Ancestries"; a faction definition holds
// its own copy. The network form is added with the faction definition.
#include <string>
#include <unordered_map>
#include <vector>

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

    std::vector<std::string> specialAbilities;
    std::unordered_map<int, int> skills;
    int race = 99;
    std::string id;
    std::wstring name;
    std::string iconId;
    int isCustom = 1;

private:
    static std::string nextId();
};
