/*
 * Fills the registry with the technologies from the files an index names, then runs the tree files
 * that place and link them. All techFile entries are read before the first treeFile, whatever
 * their order in the index, because the tree loader looks technologies up by id and leaves out
 * those it cannot find. A technology file that cannot be read is logged and the next one is tried,
 * while an unreadable index ends the loading. The closing validation only writes to the log.
 */
#include "ships/Techloader.h"

#include <algorithm>
#include <memory>
#include <vector>

#include <tinyxml.h>

#include "core/Logging.h"
#include "core/ResourceMananger.h"
#include "core/XmlDocumentLoader.h"
#include "core/XmlExchange.h"
#include "gamedata/Technology.h"
#include "ships/TechTreeLoaderYed.h"

namespace {
void logMain(const std::string& line) { writeLog(line, "log.txt"); }

// The index's entries of one name, in document order: at the top level or under its root element.
std::vector<std::string> indexEntries(const TiXmlDocument& document, const char* name)
{
    std::vector<std::string> paths;
    auto take = [&](const TiXmlElement* entry) {
        const std::string text = getElementText(entry);
        if (!text.empty())
            paths.push_back(text);
    };
    // TinyXML accepts several elements at the top level, so an index without a root element works
    // too. A matching top element is taken as an entry itself and not searched for further ones.
    for (const TiXmlElement* top = document.FirstChildElement(); top; top = top->NextSiblingElement()) {
        if (top->ValueStr() == name) {
            take(top);
            continue;
        }
        for (const TiXmlElement* entry = top->FirstChildElement(name); entry; entry = entry->NextSiblingElement(name))
            take(entry);
    }
    return paths;
}

std::string childText(const TiXmlElement& element, const char* name)
{
    std::string value;
    // The exchange routine also serves writing and takes a mutable element, hence the cast; false
    // selects reading.
    xmlExchangeString(const_cast<TiXmlElement*>(&element), name, value, false, "");
    return value;
}

int childInt(const TiXmlElement& element, const char* name)
{
    return getXmlElementInt(element.FirstChildElement(name));
}
} // namespace

void Techloader::load(const std::string& indexPath)
{
    logTechnology("Loading Technology XML File '" + indexPath + "'");
    TiXmlDocument index;
    if (!loadXmlDocument(index, indexPath)) {
        logTechnology("## ERROR - TechLoader: ## Could not load XML-File '" + indexPath + "'");
        return;
    }
    for (const std::string& path : indexEntries(index, "techFile"))
        loadTechnologyFile(path);
    for (const std::string& path : indexEntries(index, "treeFile"))
        TechTreeLoaderYed(path).load();
    validate();
}

void Techloader::loadTechnologyFile(const std::string& path)
{
    TiXmlDocument document;
    if (!loadXmlDocument(document, path)) {
        logMain("### ERROR - Techloader ### Could not load XML-File '" + path + "'");
        return;
    }
    const TiXmlElement* technologies = document.FirstChildElement("technologies");
    if (!technologies) {
        logMain("### ERROR - Techloader ### Could not load ChildElement 'technologies' in XML-File '" + path + "'");
        return;
    }
    // Counted over the whole file, so that many empty ids give one log line instead of one each.
    int emptyIds = 0;
    for (const TiXmlElement* element = technologies->FirstChildElement("technology"); element;
         element = element->NextSiblingElement("technology"))
        readTechnology(*element, path, emptyIds);
    if (emptyIds > 0)
        logMain("### ERROR - Techloader ### '" + std::to_string(emptyIds) + "' Technologies with empty ID found in '" +
                path + "'");
}

void Techloader::readTechnology(const TiXmlElement& element, const std::string& path, int& emptyIds)
{
    const std::string id = childText(element, "id");
    if (id.empty()) {
        ++emptyIds;
        return;
    }
    const int32_t numberId = childInt(element, "numberId");
    if (numberId < 0) {
        // -1 stands for "no technology" on the network; no technology may carry it.
        logMain("### ERROR - Techloader ### Technology '" + id + "' has the number id '" + std::to_string(numberId) +
                "' in '" + path + "'; skipped");
        return;
    }
    // Held by the unique_ptr until the registry accepts it, so the return on a taken name frees
    // it.
    auto technology = std::make_unique<Technology>(id, numberId);
    technology->coreType = childText(element, "coreType");
    technology->name = childText(element, "name");
    technology->description = childText(element, "description");
    technology->iconTextureId = childText(element, "iconTextureId");
    // Holds only for technologies no tree places; the tree loader computes the value anew from the
    // level.
    technology->researchPoints = childInt(element, "researchPoints");
    technology->techClass = childText(element, "techClass");

    ResourceMananger* registry = ResourceMananger::getSingleton();
    if (!registry->addResource<Technology>("Technologies", id, technology.get()))
        return; // the registry logged the taken name; the first technology of that id stays
    // Released only after the first registration succeeded. Both tables then hold the same object.
    Technology* registered = technology.release();
    // By the number as parsed, so "07" and "7" name the same technology the lookups by number find.
    registry->addResource<Technology>("TechnologiesNumberId", std::to_string(numberId), registered);
    // Reported before any tree file is loaded, because the junctions there draw their numbers from
    // nextTechnologyNumberId.
    raiseTechnologyNumberId(numberId);
}

void Techloader::validate()
{
    ResourceTable<Technology>* table = ResourceMananger::getSingleton()->getTable<Technology>("Technologies");
    if (!table)
        return;
    std::vector<const Technology*> all;
    for (Technology* technology = table->first(); technology; technology = table->next())
        all.push_back(technology);
    // Sorted by id so that the log does not depend on the order in which the table hands out its
    // entries.
    std::sort(all.begin(), all.end(), [](const Technology* a, const Technology* b) { return a->id < b->id; });
    for (const Technology* technology : all) {
        // Junctions are in the same table and are checked too. A technology that starts a tree is
        // listed here as well, so a line is a hint rather than an error.
        if (technology->requiredTechnologies.empty())
            logTechnology("VALIDATING: '" + technology->id + "' has no required technology.");
        if (technology->followTechnologies.empty())
            logTechnology("VALIDATING: '" + technology->id + "' has no follow technology.");
    }
}
