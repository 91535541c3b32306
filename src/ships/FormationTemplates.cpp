/*
 * Fills the registry from the formations file and later serves copies out of it. Loading collects
 * the file into a table by id first, then passes each template to the registry under its id as
 * decimal text. A default is found by turning a global setting into the same kind of key, so
 * loading has to come first, or new fleets and groups get the one-position fallback.
 */
#include "ships/FormationTemplates.h"

#include <cmath>

#include <tinyxml.h>

#include "core/Globals.h"
#include "core/Logging.h"
#include "core/ResourceMananger.h"
#include "core/Utilities.h"
#include "core/XmlDocumentLoader.h"

const char* const FormationTemplates::CATEGORY = "FormationTemplates";

bool FormationTemplates::readFile(const std::string& path, Table& table)
{
    TiXmlDocument document;
    if (!XmlDocumentLoader::loadFile(document, path))
        return false;
    TiXmlElement* root = document.FirstChildElement("formations");
    if (!root)
        return false;
    for (TiXmlElement* entry = root->FirstChildElement("formation"); entry;
         entry = entry->NextSiblingElement("formation")) {
        auto formation = std::make_unique<FormationTemplate>(entry);
        const int id = formation->id;
        // Assigning over a held id destroys the earlier template, so the last entry in the file
        // wins.
        table[id] = std::move(formation);
    }
    return true;
}

bool FormationTemplates::load(const std::string& path)
{
    Table table;
    // The result can be ignored: on failure the table is still empty and the loop does nothing.
    readFile(path, table);
    for (auto& entry : table)
        registerTemplate(std::move(entry.second));
    return true;
}

void FormationTemplates::registerTemplate(std::unique_ptr<FormationTemplate> formation)
{
    ResourceMananger* registry = ResourceMananger::getSingleton();
    const std::string key = intToString(formation->id);
    ResourceTable<FormationTemplate>* table = registry->getTable<FormationTemplate>(CATEGORY);
    // Only the raw pointer is passed, so this function still owns the template until success is
    // known; if it is refused, the unique_ptr deletes it on return.
    const bool added = table ? table->replace(formation.get(), key, true)
                             : registry->addResource<FormationTemplate>(CATEGORY, key, formation.get());
    if (added)
        formation.release(); // the registry owns it now
}

std::string FormationTemplates::defaultIdKey(const std::string& kind)
{
    if (kind == "fleet")
        return "fleetDefaultFormationID";
    if (kind == "group")
        return "groupDefaultFormationID";
    return std::string();
}

int FormationTemplates::defaultTemplateId(const std::string& kind)
{
    const float value = Globals::getSingleton()->getNumberOrZero("basic", "fleetmanagement", defaultIdKey(kind));
    // Truncating a number outside int is undefined; such a setting names no template anyway.
    if (!std::isfinite(value) || std::fabs(value) >= 2147483520.0f) {
        writeLog("FormationTemplates: default formation id for '" + kind + "' is out of range, using 0", "log.txt");
        return 0;
    }
    // Truncates toward zero: a setting of 12.9 looks up template "12".
    return static_cast<int>(value);
}

std::unique_ptr<FormationTemplate> FormationTemplates::createDefaultFormation(const std::string& kind)
{
    const std::string key = intToString(defaultTemplateId(kind));
    const FormationTemplate* source = ResourceMananger::getSingleton()->getResource<FormationTemplate>(CATEGORY, key);
    // The copy draws its own id, so it no longer matches the registry key it was found under.
    if (source)
        return std::make_unique<FormationTemplate>(*source);
    writeLog("FormationTemplates: default formation '" + key + "' not found", "log.txt");
    // Every fleet and group must own a template; one position at the origin keeps the members together.
    auto fallback = std::make_unique<FormationTemplate>();
    fallback->positions.push_back(Ogre::Vector3::ZERO);
    return fallback;
}
