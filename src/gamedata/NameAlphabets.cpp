/*
 * Turns one XML document into registry entries in two passes: first the alphabets, each a list of
 * phrase ids, then the races, each a record of seven word lists. The passes do not depend on each
 * other's results, but the races are looked up inside the alphabet list element, so without that
 * element neither is read. A document without races still yields its alphabets.
 */
#include "gamedata/NameAlphabets.h"

#include <iostream>

#include <tinyxml.h>

#include "core/RaceTypes.h"
#include "core/Utilities.h"
#include "core/XmlDocumentLoader.h"
#include "core/XmlExchange.h"
#include "gamedata/UnitAliasRegistry.h"

namespace {

void readAlphabet(const TiXmlElement* alphabet, UnitAliasRegistry& registry)
{
    const std::string name = getElementText(alphabet->FirstChildElement("alphabetName"));
    std::vector<std::string> phraseIds;
    for (const TiXmlElement* character = alphabet->FirstChildElement("character"); character;
         character = character->NextSiblingElement("character")) {
        const std::string text = getElementText(character);
        // The character "Alpha" in an alphabet named "Greek" gets the id "Greek:Alpha".
        const std::string phraseId = name + ":" + text;
        phraseIds.push_back(phraseId);
        // Keyed by the text alone: when two alphabets share a text, the one read later wins here,
        // while each alphabet's list keeps its own id.
        registry.phrases[text] = phraseId;
    }
    // Assigned as a whole, so a later alphabet of the same name replaces the earlier list; phrases
    // entered for the earlier one remain.
    registry.alphabets[name] = phraseIds;
}

// The texts of every child element of the first element of that name, in order.
void readWordList(const TiXmlElement* race, const char* name, std::vector<std::string>& words)
{
    // Without the element the words stay as they were, which for a new race record means empty.
    const TiXmlElement* list = race->FirstChildElement(name);
    if (!list)
        return;
    for (const TiXmlElement* word = list->FirstChildElement(); word; word = word->NextSiblingElement())
        words.push_back(getElementText(word));
}

void splitWords(const std::string& text, std::vector<std::string>& words)
{
    std::vector<std::string> pieces;
    splitString(text, " ", pieces);
    words.clear();
    for (const std::string& piece : pieces) {
        // Two blanks in a row can produce an empty piece; dropping it makes "Red  Wing" two words.
        if (!piece.empty())
            words.push_back(piece);
    }
}

// Patterns 0-2; only the first child of each kind counts, other element names are skipped.
void readShipGroups(const TiXmlElement* race, RaceCallSigns& record)
{
    const TiXmlElement* shipGroups = race->FirstChildElement("shipGroups");
    if (!shipGroups)
        return;
    bool seen[3] = {false, false, false};
    for (const TiXmlElement* child = shipGroups->FirstChildElement(); child; child = child->NextSiblingElement()) {
        const int kind = UnitAliasRegistry::parseKindWord(child->ValueStr());
        // The range test comes before seen[kind] because it also guards the index: a kind outside
        // 0 to 2 must not reach the three-element array.
        if (kind < 0 || kind > 2 || seen[kind])
            continue;
        seen[kind] = true;
        splitWords(getElementText(child), record.patterns[kind]);
    }
}

void readRace(const TiXmlElement* race, UnitAliasRegistry& registry)
{
    // The record is filled completely before it is handed over, and the registry owns it from then
    // on, so nothing here deletes it. Patterns 0 to 2 come from the ship groups, 3 to 6 from the
    // four relation lists.
    RaceCallSigns* record = new RaceCallSigns();
    record->race = raceTypeFromString(getElementText(race->FirstChildElement("id")));
    readShipGroups(race, *record);
    readWordList(race, "owns", record->patterns[3]);
    readWordList(race, "friendlies", record->patterns[4]);
    readWordList(race, "enemies", record->patterns[5]);
    readWordList(race, "neutrals", record->patterns[6]);
    registry.setRaceCallSigns(record);
}

} // namespace

void loadAlphabetsAndRaceRelations(const std::string& path)
{
    loadAlphabetsAndRaceRelations(path, getUnitAliasRegistry());
}

void loadAlphabetsAndRaceRelations(const std::string& path, UnitAliasRegistry& registry)
{
    TiXmlDocument document;
    if (!loadXmlDocument(document, path)) {
        std::cout << "\n\nCould not load XML-File " << path << "\n";
        return;
    }
    const TiXmlElement* list = document.FirstChildElement("alphabetList");
    // A readable document with another root element loads nothing and prints nothing, unlike a
    // file that fails to load.
    if (!list)
        return;
    for (const TiXmlElement* alphabet = list->FirstChildElement("alphabet"); alphabet;
         alphabet = alphabet->NextSiblingElement("alphabet"))
        readAlphabet(alphabet, registry);
    const TiXmlElement* races = list->FirstChildElement("races");
    if (!races)
        return;
    for (const TiXmlElement* race = races->FirstChildElement("race"); race; race = race->NextSiblingElement("race"))
        readRace(race, registry);
}
