/*
 * Maps the type word by exact, case-sensitive comparison and builds a persona whose phrase lists
 * and alphabets start empty.
 */
#include "audio/speech/Persona.h"

PersonaType personaTypeFromString(const std::string& text)
{
    if (text == "pilot")
        return PERSONA_PILOT;
    if (text == "notification")
        return PERSONA_NOTIFICATION;
    if (text == "installation")
        return PERSONA_INSTALLATION;
    return PERSONA_NONE;
}

// Inside the initialiser's parentheses, type is the text parameter, which hides the member.
Persona::Persona(const std::string& personaID, const std::string& race, const std::string& type,
                 const std::string& language)
    : personaID(personaID), race(race), type(personaTypeFromString(type)), language(language)
{
}
