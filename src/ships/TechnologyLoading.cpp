/*
 * Picks the source of the technologies: an accepted cache ends the step, anything else runs the
 * XML load and then rewrites the cache.
 */
#include "ships/TechnologyLoading.h"

#include "core/Logging.h"

void loadTechnologies(bool stale, const std::string& indexPath, const std::string& cachePath)
{
    if (!stale) {
        if (readTechnologyCache(cachePath))
            return;
        logTechnology("'Techs.bin' could not be used; the technologies are loaded from XML and cached again");
    }
    Techloader::load(indexPath);
    writeTechnologyCache(cachePath);
}
