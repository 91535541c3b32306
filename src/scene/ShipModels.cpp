/*
 * Reads a model file and hands each parsed model to the registry under the given category; loadXml
 * is the same path with the names for ship models filled in.
 */
#include "scene/ShipModels.h"

#include <iostream>

#include <tinyxml.h>

#include "core/Logging.h"
#include "core/ResourceMananger.h"
#include "core/XmlDocumentLoader.h"
#include "scene/ShipModel.h"

bool ShipModels::loadXml(const std::string& path)
{
    return loadModelFile(path, "shipModels", "ShipModels", "ShipModels.xml");
}

bool ShipModels::loadModelFile(const std::string& path, const std::string& rootElement, const std::string& category,
                               const std::string& fileName)
{
    TiXmlDocument document;
    if (!XmlDocumentLoader::loadFile(document, path)) {
        std::cout << "\n\nCould not load XML-File '" << fileName << "'" << std::endl;
        return false;
    }
    const TiXmlElement* root = document.FirstChildElement(rootElement);
    // A readable file without the expected root counts as loaded, though it registers nothing.
    if (!root)
        return true;
    ResourceMananger* registry = ResourceMananger::getSingleton();
    for (const TiXmlElement* entry = root->FirstChildElement("model"); entry;
         entry = entry->NextSiblingElement("model")) {
        ShipModel* model = new ShipModel();
        model->parseXml(*entry);
        // Ownership passes to the registry only on success; a refused model still belongs here,
        // and its name is logged before it is deleted.
        if (!registry->addResource<ShipModelView>(category, model->name, model)) {
            writeLog(category + ": model '" + model->name + "' described twice, the later one dropped", "log.txt");
            delete model;
        }
    }
    return true;
}
