#pragma once
// The computer-opponent settings of a match, shared by every computer faction: play style, strength,
// behaviour and suggestibility. Held by value in the game-creation parameters, saved and sent with them.
#include <string>

class BitStream;
class TiXmlNode;

class AISettings {
public:
    AISettings() = default;

    // Names of the tables; other values write "balanced" (play style, behaviour) or "normal".
    static std::string playStyleToString(int value);
    static std::string strengthToString(int value);
    static std::string behaviourToString(int value);
    static std::string suggestibilityToString(int value);
    // Exact names; a name outside the table reads the first value past it (3, 5, 4, 3).
    static int playStyleFromString(const std::string& name);
    static int strengthFromString(const std::string& name);
    static int behaviourFromString(const std::string& name);
    static int suggestibilityFromString(const std::string& name);

    // The text children "AIPlayStyle", "AIStrength", "AIBehaviour", "AISuggestibility" of element.
    void exchange(TiXmlNode* element, bool write);
    void write(BitStream& stream) const;
    // Stops at the first failed field; the fields before it keep what was read.
    bool read(BitStream& stream);

    int playStyle = 1;
    int strength = 2;
    int behaviour = 1;
    int suggestibility = 1;
};
