#include "audio/SpeechPersonas.h"

const char* const DEFAULT_PERSONA_NAME = "default";

std::string nextPersonaName(const std::string&, int)
{
    return DEFAULT_PERSONA_NAME;
}
