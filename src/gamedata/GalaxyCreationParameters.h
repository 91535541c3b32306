#pragma once
// The shape and richness of the galaxy a new match generates, with the name tables of its enumerations.
// Held by value in the game-creation parameters; defaults from "initGameCreationParameter"/"galaxySettings".
#include <string>

class BitStream;
class TiXmlNode;

// Each to-string writes "unknown" outside its table; each from-string reads -1 for an inexact name.
std::string galaxySizeToString(int value);  // tiny, small, medium, large, giant
int galaxySizeFromString(const std::string& name);
std::string galaxyTypeToString(int value);  // starcluster, spiral, disc
int galaxyTypeFromString(const std::string& name);
std::string galaxyAmountToString(int value);  // few, normal, many
int galaxyAmountFromString(const std::string& name);
std::string wormholeAmountToString(int value);  // no, few, normal, many
int wormholeAmountFromString(const std::string& name);
std::string mineralWealthToString(int value);  // poor, low, medium, rich, paradise
int mineralWealthFromString(const std::string& name);

class GalaxyCreationParameters {
public:
    GalaxyCreationParameters();

    // The six names, then "arms" and "eccentricity"; a missing child reads -1, 0 or 0.
    void exchange(TiXmlNode* element, bool write);
    void writeToBitStream(BitStream& stream) const;
    // Stops at the first failed field; the fields before it keep what was read.
    bool readFromBitStream(BitStream& stream);

    int size = 0;
    int type = 0;
    int randomEncounters = 0;
    int wormholes = 0;
    int planetCharacteristics = 0;
    int mineralWealth = 0;
    int arms = 0;
    float eccentricity = 0.0f;
};
