#pragma once
// The loader of the star-system models ("data\StarsystemModels.xml": stargates, asteroids) into the registry
// category "StarsystemModels", held as the ShipModelView that stargates and asteroids look up. Stateless;
// the registry owns the models. Always read from the XML (there is no cache).
#include <string>

class StarsystemModels {
public:
    // False when the file cannot be loaded (one line on the standard output, nothing registered).
    static bool loadXml(const std::string& path = "data\\StarsystemModels.xml");
};
