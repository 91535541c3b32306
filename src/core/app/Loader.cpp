#include "core/app/Loader.h"

#include "core/KeyConfig.h"
#include "core/ProfileFiles.h"
#include "core/app/VardaneApp.h"

bool Loader::step()
{
    ++stepIndex;
    // The per-user files are read only when the settings name a profile; otherwise only the default keys.
    const ApplicationSettings* settings = application ? application->getSettings() : nullptr;
    PlayerProfile* profile = application ? application->getPlayerProfile() : nullptr;
    if (settings && !settings->profile.empty() && profile)
        loadProfileFiles(*profile);
    else
        KeyConfig::getSingleton()->loadDefaults();
    return true;
}
