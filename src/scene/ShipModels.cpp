#include "scene/ShipModels.h"

#include <iostream>

#include <tinyxml.h>

#include "core/Logging.h"
#include "core/ResourceMananger.h"
#include "core/XmlDocumentLoader.h"
#include "scene/ShipModel.h"

bool ShipModels::loadXml(const std::string& path)
{
    TiXmlDocument document;
    if (!XmlDocumentLoader::loadFile(document, path)) {
        std::cout << "\n\nCould not load XML-File 'ShipModels.xml'" << std::endl;
        return false;
    }
    const TiXmlElement* root = document.FirstChildElement("shipModels");
    if (!root)
        return true;
    ResourceMananger* registry = ResourceMananger::getSingleton();
    for (const TiXmlElement* entry = root->FirstChildElement("model"); entry;
         entry = entry->NextSiblingElement("model")) {
        ShipModel* model = new ShipModel();
        model->parseXml(*entry);
        if (!registry->addResource<ShipModelView>("ShipModels", model->name, model)) {
            writeLog("ShipModels: model '" + model->name + "' described twice, the later one dropped", "log.txt");
            delete model;
        }
    }
    return true;
}
