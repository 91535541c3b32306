/*
 * Looks the speech manager up on every call, so the fallback name applies only while none exists.
 */
#include "audio/SpeechPersonas.h"

#include "audio/speech/SpeechManager.h"

const char* const DEFAULT_PERSONA_NAME = "default";

std::string nextPersonaName(const std::string& race, int kind)
{
    if (SpeechManager* manager = SpeechManager::getSingleton())
        return manager->nextPersonaName(race, kind);
    return DEFAULT_PERSONA_NAME;
}
