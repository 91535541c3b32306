/*
 * Fills one registry category from an XML file: each entry is parsed into a new template, which
 * passes to the registry when its id is free and is deleted here when it is refused.
 */
#include "ships/ExplosionTemplates.h"

#include <tinyxml.h>

#include "core/Logging.h"
#include "core/ResourceMananger.h"
#include "core/XmlDocumentLoader.h"
#include "ships/ExplosionTemplate.h"

bool loadExplosionTemplates(const std::string& path)
{
    TiXmlDocument document;
    if (!XmlDocumentLoader::loadFile(document, path)) {
        writeLog("ExplosionTemplates: could not load '" + path + "', no explosion templates", "log.txt");
        return false;
    }
    // A document that parses but lacks this root element counts as read: nothing is registered or
    // logged.
    const TiXmlElement* root = document.FirstChildElement("explosiontemplates");
    if (!root)
        return true;
    ResourceMananger* registry = ResourceMananger::getSingleton();
    for (const TiXmlElement* entry = root->FirstChildElement("explosiontemplate"); entry;
         entry = entry->NextSiblingElement("explosiontemplate")) {
        ExplosionTemplate* explosion = ExplosionTemplate::readXml(*entry);
        // The registry logs a taken id; the refused template belongs to no one.
        if (!registry->addResource<ExplosionTemplate>("ExplosionTemplates", explosion->id, explosion))
            delete explosion;
    }
    return true;
}
