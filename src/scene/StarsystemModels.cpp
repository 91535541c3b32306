/*
 * Hands the star-system model file to the loader that the ship models use.
 */
#include "scene/StarsystemModels.h"

#include "scene/ShipModels.h"

bool StarsystemModels::loadXml(const std::string& path)
{
    return ShipModels::loadModelFile(path, "starsystemModels", "StarsystemModels", "StarsystemModels.xml");
}
