/*
 * Moves ancestries between XML files and the registry table. On loading, the profile file and then
 * the default file go race element by race element through readAncestryList, which has
 * readAncestry build and check one record and then offers it to the registry. On saving, the
 * custom records are grouped by race and writeAncestry turns them back into elements of the layout
 * readAncestry expects. The registry refuses a name already taken, and that alone gives the first
 * file its precedence, so the two loads must keep their order.
 */
#include "core/AncestryFiles.h"

#include <memory>
#include <vector>

#include <tinyxml.h>

#include "core/Ancestry.h"
#include "core/Logging.h"
#include "core/RaceTypes.h"
#include "core/ResourceMananger.h"
#include "core/SkillTypes.h"
#include "core/UserFolder.h"
#include "core/Utilities.h"
#include "core/XmlDocumentLoader.h"
#include "core/XmlExchange.h"
#include "platform/Paths.h"

namespace {

const char* const kCategory = "Ancestries";
const char* const kDefaultFile = "data\\default\\DefaultAncestries.xml";
// saveAncestries indexes this array by race number, so the order must stay that of RACE_HUMANS to
// RACE_ARTHROX. Reading goes the other way, from element name to number through
// raceTypeFromString.
const char* const kRaceElements[] = {"humans", "xor", "arthrox"};

bool readAncestryFile(const std::string& file, bool custom)
{
    TiXmlDocument document;
    if (!loadXmlDocument(document, file))
        return false;
    const TiXmlElement* root = document.FirstChildElement("ancestries");
    // A document without the root element counts as loaded but empty; false is kept for a file
    // that could not be loaded, which loadAncestries logs for the defaults.
    if (!root)
        return true;
    for (const char* raceName : kRaceElements) {
        for (const TiXmlElement* race = root->FirstChildElement(raceName); race;
             race = race->NextSiblingElement(raceName))
            readAncestryList(*race, custom, file);
    }
    return true;
}

std::wstring readName(const TiXmlElement& element, const std::string& file)
{
    const std::string text = getElementText(element.FirstChildElement("name"));
    std::wstring name = utf8ToWide(text);
    // An empty result from non-empty text is the sign of a failed conversion. The record is still
    // built, with an empty name.
    if (name.empty() && !text.empty())
        logLoca("Invalid UTF-8 in " + file + ", key 'name'");
    return name;
}

// A file may list more special abilities than the editor buys (the lists show the first three known ones),
// but not without end.
const size_t MAX_FILE_ABILITIES = 16;

// Null, with a log line, for an entry past the bounds: skill points from 0 to the ancestry budget (0 or more
// while no budget is set), at most MAX_FILE_ABILITIES distinct special abilities.
Ancestry* readAncestry(const TiXmlElement& element, int race, bool custom, const std::string& file)
{
    auto ancestry = std::make_unique<Ancestry>(readName(element, file));
    // Shortened to 64 bytes for the log lines below; the record keeps its full name.
    const std::string name = wideToUtf8(ancestry->name).substr(0, 64);
    // Must come before the iconId step: setRaceType may pick the race's portrait, which an icon
    // given in the file then replaces.
    ancestry->setRaceType(race);
    if (const TiXmlElement* icon = element.FirstChildElement("iconId"))
        ancestry->iconId = getElementText(icon);
    const int budget = Ancestry::maximumPoints();
    for (int skill = 0; skill < SKILL_COUNT; ++skill) {
        if (const TiXmlElement* value = element.FirstChildElement(skillToString(skill))) {
            const int points = getXmlElementInt(value);
            // With a budget of 20, 20 points pass and 21 drop the whole ancestry; with a budget of
            // 0 the upper bound is off and 21 pass. A skill without an element keeps the 0 points
            // set by the constructor.
            if (points < 0 || (budget > 0 && points > budget)) {
                writeLog("Ancestry '" + name + "' in " + file + " skipped: " + skillToString(skill) + " " +
                             std::to_string(points) + " outside 0-" + std::to_string(budget),
                         "log.txt");
                return nullptr;
            }
            ancestry->skills[skill] = points;
        }
    }
    if (const TiXmlElement* specials = element.FirstChildElement("skills")) {
        for (const TiXmlElement* special = specials->FirstChildElement("special"); special;
             special = special->NextSiblingElement("special")) {
            const std::string ability = getElementText(special);
            // Repeats are passed over before the limit is tested, so 16 different abilities plus
            // any number of repeats are accepted, and the 17th different one refuses the record.
            if (ancestry->hasSpecialAbility(ability))
                continue;
            if (ancestry->specialAbilities.size() >= MAX_FILE_ABILITIES) {
                writeLog("Ancestry '" + name + "' in " + file + " skipped: more than " +
                             std::to_string(MAX_FILE_ABILITIES) + " special abilities",
                         "log.txt");
                return nullptr;
            }
            ancestry->specialAbilities.push_back(ability);
        }
    }
    ancestry->isCustom = custom ? 1 : 0;
    // Ownership passes to the caller here; on the early returns the unique_ptr frees the half-read
    // record.
    return ancestry.release();
}

void addText(TiXmlElement& parent, const std::string& name, const std::string& text)
{
    TiXmlElement* e = new TiXmlElement(name);
    e->LinkEndChild(new TiXmlText(text));
    parent.LinkEndChild(e);
}

} // namespace

void readAncestryList(const TiXmlElement& raceElement, bool custom, const std::string& file)
{
    const int race = raceTypeFromString(raceElement.ValueStr());
    for (const TiXmlElement* e = raceElement.FirstChildElement("ancestry"); e; e = e->NextSiblingElement("ancestry")) {
        Ancestry* ancestry = readAncestry(*e, race, custom, file);
        // The registry owns the record only after addResource returns true; a refused one still
        // belongs to this loop.
        if (ancestry && !ResourceMananger::getSingleton()->addResource<Ancestry>(kCategory, wideToUtf8(ancestry->name), ancestry))
            delete ancestry;
    }
}

void loadAncestries()
{
    readAncestryFile(profileFilePath("Ancestries.xml"), true);
    if (!readAncestryFile(kDefaultFile, false))
        writeLog(std::string("Could not load default ancestries from ") + kDefaultFile, "log.txt");
}

void writeAncestry(TiXmlElement& raceElement, const Ancestry& ancestry)
{
    TiXmlElement* e = new TiXmlElement("ancestry");
    addText(*e, "name", wideToUtf8(ancestry.name));
    addText(*e, "iconId", ancestry.iconId);
    for (int skill = 0; skill < SKILL_COUNT; ++skill) {
        const auto points = ancestry.skills.find(skill);
        if (points != ancestry.skills.end())
            addText(*e, skillToString(skill), std::to_string(points->second));
    }
    // Despite its name, this element holds the special abilities; the skill points are direct
    // children of the ancestry element. readAncestry relies on the same split.
    TiXmlElement* specials = new TiXmlElement("skills");
    for (const std::string& ability : ancestry.specialAbilities)
        addText(*specials, "special", ability);
    e->LinkEndChild(specials);
    raceElement.LinkEndChild(e);
}

void saveAncestries()
{
    const std::string path = profileFilePath("Ancestries.xml");
    createFoldersOnPath(path);
    TiXmlDocument document;
    document.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", ""));
    TiXmlElement* root = new TiXmlElement("ancestries");
    document.LinkEndChild(root);

    // Records of different races may be mixed in the table, while the file has one element per
    // race, so they are collected first. Without a table the file is still written, with three
    // empty race elements.
    std::vector<const Ancestry*> byRace[3];
    if (ResourceTable<Ancestry>* table = ResourceMananger::getSingleton()->getTable<Ancestry>(kCategory)) {
        for (Ancestry* a = table->first(); a; a = table->next()) {
            // The race test also guards the array index: a record still at the default race 99 is
            // left out.
            if (a->isCustom && a->race >= RACE_HUMANS && a->race <= RACE_ARTHROX)
                byRace[a->race].push_back(a);
        }
    }
    for (int race = RACE_HUMANS; race <= RACE_ARTHROX; ++race) {
        TiXmlElement* raceElement = new TiXmlElement(kRaceElements[race]);
        for (const Ancestry* a : byRace[race])
            writeAncestry(*raceElement, *a);
        root->LinkEndChild(raceElement);
    }
    document.SaveFile(toPosixPath(path).c_str());
}
