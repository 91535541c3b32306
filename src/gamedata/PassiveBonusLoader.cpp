/*
 * Turns the elements of the bonus file into registered records and files each under its group and
 * generation. A record is filled first, then handed to the registry, and entered in its group only
 * if the registry took it, so groups never point to a rejected record. Groups are created when the
 * first record names them.
 */
#include "gamedata/PassiveBonusLoader.h"

#include <iostream>
#include <memory>

#include <tinyxml.h>

#include "core/DefinitionGroup.h"
#include "core/Logging.h"
#include "core/ResourceMananger.h"
#include "core/Utilities.h"
#include "core/XmlDocumentLoader.h"
#include "core/XmlExchange.h"
#include "gamedata/PassiveBonus.h"
#include "gamedata/PassiveBonusType.h"

namespace {

std::string childText(const TiXmlElement& element, const char* name)
{
    return getElementText(element.FirstChildElement(name));
}

void readModifiers(const TiXmlElement& element, PassiveBonus& bonus)
{
    const TiXmlElement* list = element.FirstChildElement("bonuses");
    if (!list)
        return;
    for (const TiXmlElement* modifier = list->FirstChildElement(); modifier; modifier = modifier->NextSiblingElement()) {
        const int kind = passiveBonusTypeFromString(modifier->ValueStr());
        // Kinds start at 1, so 0 can only mean an unknown name; the rest of the record is still
        // read.
        if (kind == 0) {
            logResources("ERROR: unknown PassiveBonus:" + modifier->ValueStr());
            continue;
        }
        // A modifier listed twice keeps its last value; the values are not added.
        bonus.bonuses[kind] = parseFloat(getElementText(modifier));
    }
}

void enterInGroup(PassiveBonus* bonus)
{
    ResourceMananger* registry = ResourceMananger::getSingleton();
    auto* table = registry->getTable<PassiveBonusGroup>("PassiveBonusGroups");
    PassiveBonusGroup* group = table ? table->get(bonus->groupid) : nullptr;
    if (!group) {
        group = new PassiveBonusGroup(bonus->groupid);
        // If the registry refuses the new group, it is deleted here and the record stays
        // registered without a group.
        if (!registry->addResource<PassiveBonusGroup>("PassiveBonusGroups", bonus->groupid, group)) {
            delete group;
            return;
        }
    }
    // A later record of the same generation takes the place in the group; both stay registered.
    group->setItem(bonus->generation, bonus);
}

void readRecord(const TiXmlElement& element)
{
    // A record without this element gets generation 0, not the class default of -1.
    const TiXmlElement* generation = element.FirstChildElement("generation");
    auto bonus = std::make_unique<PassiveBonus>(childText(element, "id"), childText(element, "name"),
                                                childText(element, "groupid"),
                                                generation ? getXmlElementInt(generation) : 0);
    readModifiers(element, *bonus);
    PassiveBonus* read = bonus.get();
    // Until the registry accepts the record the unique_ptr owns it, so a refused duplicate is
    // freed on return and the first record stays.
    if (!ResourceMananger::getSingleton()->addResource<PassiveBonus>("PassiveBonuses", read->id, read)) {
        writeLog("PassiveBonuses: second record '" + read->id + "' ignored", "log.txt");
        return;
    }
    bonus.release();
    enterInGroup(read);
}

} // namespace

bool loadPassiveBonuses(const std::string& path)
{
    TiXmlDocument document;
    if (!loadXmlDocument(document, path)) {
        std::cout << "\n\nCould not load XML-File " << path << std::flush;
        return false;
    }
    const TiXmlElement* root = document.FirstChildElement("passivebonuses");
    // A file that loads but lacks the root element counts as success with no records.
    if (!root)
        return true;
    for (const TiXmlElement* record = root->FirstChildElement("passivebonus"); record;
         record = record->NextSiblingElement("passivebonus"))
        readRecord(*record);
    return true;
}
