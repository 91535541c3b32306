#pragma once
// One speaker: its id (the name messages ask for), race and type, its phrase lists and alphabets, the pause
// recording and the identity form it used last. Owned by the speech manager's persona table.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "audio/speech/Alphabet.h"
#include "audio/speech/Phrase.h"

enum PersonaType : int32_t { PERSONA_NONE = -1, PERSONA_PILOT = 0, PERSONA_NOTIFICATION = 1, PERSONA_INSTALLATION = 2 };

// "pilot" 0, "notification" 1, "installation" 2; any other text -1.
PersonaType personaTypeFromString(const std::string& text);

class Persona {
public:
    Persona(const std::string& personaID, const std::string& race, const std::string& type,
            const std::string& language);

    std::string personaID;
    std::string race;
    PersonaType type;
    int lastForm = 0;
    std::unordered_map<std::string, Alphabet> alphabets;
    std::unordered_map<std::string, Phrase> requests;
    std::unordered_map<std::string, Phrase> replies;
    std::unordered_map<std::string, Phrase> infos;
    std::unordered_map<std::string, Phrase> generics;
    // The pause recording's file name (with extension, without folder).
    std::string pauseFile;
    std::string language;
};
