#pragma once
// The base skill values of one race (99 unknown, 0 humans, 1 xor, 2 arthrox), read from
// "data\races\<race>.xml". The application owns one record per race; the custom-ancestry screen reads them.
#include <string>
#include <unordered_map>

class TiXmlElement;

class RaceData {
public:
    // Loads the race's file; one that cannot be loaded leaves the table empty with a line on standard output.
    explicit RaceData(int race);
    virtual ~RaceData() = default;

    int getRace() const { return race; }
    // 0 for a skill the table does not hold.
    float getSkillBonus(int skill) const;
    // "data\races\" + the race's name + ".xml", as the game writes paths.
    static std::string fileNameFor(int race);

    int race;
    std::unordered_map<int, float> skillBonus;

private:
    void load(const std::string& path);
    void readSkills(const TiXmlElement& skillBonusElement);
};
