/*
 * Loads templates from XML into a shared registry table under their ids. Each one is built in a
 * unique_ptr, and ownership moves only when add reports that the registry took it. The returned
 * count covers accepted templates only: three entries of which two share an id give 2.
 */
#include "gamedata/NebularTemplates.h"

#include <memory>

#include <tinyxml.h>

#include "core/Logging.h"
#include "core/ResourceMananger.h"
#include "core/XmlDocumentLoader.h"
#include "gamedata/NebularTemplate.h"

const char* const NebularTemplates::CATEGORY = "NebularTemplates";

int NebularTemplates::load(const std::string& path)
{
    TiXmlDocument document;
    // A failed load and a wrong root element both end in a null root and share one log line.
    TiXmlElement* root = XmlDocumentLoader::loadFile(document, path)
                             ? document.FirstChildElement("nebulartemplates")
                             : nullptr;
    if (!root) {
        writeLog("NebularTemplates: '" + path + "' missing or without \"nebulartemplates\": no nebula templates",
                 "log.txt");
        return 0;
    }
    int loaded = 0;
    for (TiXmlElement* entry = root->FirstChildElement("nebulartemplate"); entry;
         entry = entry->NextSiblingElement("nebulartemplate")) {
        auto nebula = std::make_unique<NebularTemplate>(entry);
        if (nebula->id.empty()) {
            writeLog("NebularTemplates: a template without \"id\" in '" + path + "' skipped", "log.txt");
            continue;
        }
        const std::string id = nebula->id;
        // A refused template (its id is held already) is not used: it goes here.
        if (add(nebula.get(), id)) {
            // Released only after acceptance; otherwise the unique_ptr would delete a template the
            // registry now holds.
            nebula.release();
            ++loaded;
        }
    }
    return loaded;
}

bool NebularTemplates::add(NebularTemplate* nebula, const std::string& id)
{
    return ResourceMananger::getSingleton()->addResource<NebularTemplate>(CATEGORY, id, nebula);
}
