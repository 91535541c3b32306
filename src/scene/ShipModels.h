#pragma once
// The loader of the ship models ("data\ShipModels.xml") into the registry category "ShipModels", where
// each model is held as the ShipModelView the ship rules read. Stateless; the registry owns the models.
#include <string>

class ShipModels {
public:
    // False when the file cannot be loaded (one line on the standard output, nothing registered). A model
    // whose id is taken is logged and deleted.
    static bool loadXml(const std::string& path = "data\\ShipModels.xml");

    // The same for any model file: every "model" under the first root element, registered under the
    // category as ShipModelView; the missing-file line names fileName.
    static bool loadModelFile(const std::string& path, const std::string& rootElement, const std::string& category,
                              const std::string& fileName);
};
