#pragma once
// The technology step of the loading: from XML when the cache is stale (then a fresh cache), otherwise from
// the cache, falling back to XML and a fresh cache when the cache cannot be read.
#include <string>

#include "ships/Techloader.h"
#include "ships/TechnologyCache.h"

void loadTechnologies(bool stale, const std::string& indexPath = Techloader::INDEX_PATH,
                      const std::string& cachePath = TECHNOLOGY_CACHE_PATH);
