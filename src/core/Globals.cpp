/*
 * Reads constants from XML into a table of groups, sections and keys, and answers lookups from it.
 * The elements nest in that order, and each innermost one holds a number or a string. Both load
 * and reload parse into a separate table first, so a failed read leaves the current constants
 * alone. Lookups report nothing when an entry is missing: they give 0, an empty string, an empty
 * list or, for a colour, white. The free functions at the end go through the single shared
 * instance.
 */
#include "core/Globals.h"

#include <cmath>
#include <iostream>
#include <limits>
#include <locale>
#include <sstream>

#include <tinyxml.h>

#include "core/Logging.h"
#include "core/XmlDocumentLoader.h"

namespace {

// Standard stream extraction of the leading number; a text that is no number, or not finite, reads 0.
float parseValue(const std::string& text)
{
    // The classic locale keeps the decimal point a point whatever the system's language. Text
    // after the number is ignored: "12 m" reads 12.
    std::istringstream stream(text);
    stream.imbue(std::locale::classic());
    float value = 0.0f;
    if (!(stream >> value) || !std::isfinite(value))
        return 0.0f;
    return value;
}

} // namespace

namespace {
Globals*& globalsSlot()
{
    static Globals* instance = nullptr;
    return instance;
}
} // namespace

Globals* Globals::getSingleton()
{
    // Created on first use, and again after destroySingleton, then with no constants until a load.
    if (!globalsSlot())
        globalsSlot() = new Globals();
    return globalsSlot();
}

void Globals::destroySingleton()
{
    delete globalsSlot();
    globalsSlot() = nullptr;
}

bool Globals::load(const std::string& fileName)
{
    GroupTable loaded;
    if (!readFile(fileName, loaded))
        return false;
    // Replaces whole groups: a group already present loses its old sections even if the new file
    // lacks them, while groups the file does not name stay.
    for (auto& entry : loaded)
        groups[entry.first] = std::move(entry.second);
    return true;
}

void Globals::clear() { groups.clear(); }

bool Globals::reload(const std::string& fileName)
{
    // Parse first: a broken file while playing must not turn every constant into 0.
    GroupTable loaded;
    if (!readFile(fileName, loaded)) {
        writeLog("Globals reload failed: " + fileName, "log.txt");
        return false;
    }
    // Unlike load, this also drops groups absent from the new file; the old table is freed when
    // loaded goes out of scope.
    groups.swap(loaded);
    std::cout << "+ + + Globals reloaded + + +" << std::endl;
    return true;
}

bool Globals::readFile(const std::string& fileName, GroupTable& out)
{
    TiXmlDocument document;
    if (!loadXmlDocument(document, fileName))
        return false;
    // Elements with the same name at one level are not merged: the later one replaces the earlier.
    for (const TiXmlElement* g = document.FirstChildElement(); g; g = g->NextSiblingElement())
        out[g->ValueStr()] = readGroup(*g);
    return true;
}

Globals::GlobalsGroup Globals::readGroup(const TiXmlElement& groupElement)
{
    GlobalsGroup group;
    for (const TiXmlElement* s = groupElement.FirstChildElement(); s; s = s->NextSiblingElement())
        group[s->ValueStr()] = readSection(*s);
    return group;
}

GlobalsSection Globals::readSection(const TiXmlElement& sectionElement)
{
    GlobalsSection section;
    for (const TiXmlElement* e = sectionElement.FirstChildElement(); e; e = e->NextSiblingElement()) {
        // Passing a std::string selects the TinyXML overload that returns a std::string pointer,
        // null when the attribute is absent. An element with both attributes counts as a number
        // only; one with neither is skipped.
        if (const std::string* value = e->Attribute(std::string("value")))
            section.numbers[e->ValueStr()] = parseValue(*value);
        else if (const std::string* text = e->Attribute(std::string("string"))) {
            section.strings[e->ValueStr()] = *text;
            // The list keeps document order and repeated names, whereas the map above keeps only
            // the last text for a name.
            section.orderedStrings.push_back(*text);
        }
    }
    return section;
}

// The pointer leads into the table itself, so do not keep it across clear, reload,
// destroySingleton or a load that replaces the group.
const GlobalsSection* Globals::getSection(const std::string& group, const std::string& section) const
{
    const auto g = groups.find(group);
    if (g == groups.end())
        return nullptr;
    const auto s = g->second.find(section);
    return s == g->second.end() ? nullptr : &s->second;
}

std::vector<std::string> Globals::getStringList(const std::string& group, const std::string& section) const
{
    const GlobalsSection* s = getSection(group, section);
    return s ? s->orderedStrings : std::vector<std::string>();
}

// A missing entry and a stored 0 look the same to the caller.
float Globals::getNumberOrZero(const std::string& group, const std::string& section, const std::string& key) const
{
    const GlobalsSection* s = getSection(group, section);
    if (!s)
        return 0.0f;
    const auto n = s->numbers.find(key);
    return n == s->numbers.end() ? 0.0f : n->second;
}

std::string Globals::lookupString(const std::string& group, const std::string& section, const std::string& key) const
{
    const GlobalsSection* s = getSection(group, section);
    return s ? lookupSectionString(*s, key) : std::string();
}

std::string Globals::lookupSectionString(const GlobalsSection& section, const std::string& key)
{
    const auto t = section.strings.find(key);
    return t == section.strings.end() ? std::string() : t->second;
}

Ogre::ColourValue Globals::getColourValue(const std::string& group, const std::string& section) const
{
    if (!getSection(group, section))
        return Ogre::ColourValue(1.0f, 1.0f, 1.0f, 1.0f);
    // A missing alpha and a written 0 both read 0, and both give an opaque colour. Missing r, g or
    // b stay 0, so a section without any of them gives black, not white.
    const float alpha = getNumberOrZero(group, section, "a");
    return Ogre::ColourValue(getNumberOrZero(group, section, "r"), getNumberOrZero(group, section, "g"),
                             getNumberOrZero(group, section, "b"), alpha == 0.0f ? 1.0f : alpha);
}

float getGameParameterFloat(const std::string& group, const std::string& section, const std::string& key)
{
    return Globals::getSingleton()->getNumberOrZero(group, section, key);
}

std::string getGlobalString(const std::string& group, const std::string& section, const std::string& key)
{
    return Globals::getSingleton()->lookupString(group, section, key);
}

int getGlobalNumber(const std::string& group, const std::string& section, const std::string& key)
{
    // Held as double because the largest int has no exact float form, which would blur the limit
    // checks.
    const double value = Globals::getSingleton()->getNumberOrZero(group, section, key);
    if (!std::isfinite(value))
        return 0;
    // Values beyond the int range are pinned to its ends, since casting them would be undefined;
    // the rest lose their fraction, so 2.9 gives 2 and -2.9 gives -2.
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}
