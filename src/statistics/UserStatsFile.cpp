/*
 * Converts between the XML record on disk and the in-memory SteamUserStatsData, through TinyXML.
 * Loading starts from an empty result and fills in the entries that pass the checks against the
 * SteamStats name tables, so one bad entry costs that entry and not the rest. Saving does no such
 * filtering: it writes out the maps it is given and reports failure to the caller. Both directions
 * use the same path and the same element and attribute names, so a change to one must be made in
 * the other.
 */
#include "statistics/UserStatsFile.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include <tinyxml.h>

#include "core/Logging.h"
#include "core/UserFolder.h"
#include "core/XmlDocumentLoader.h"
#include "gamedata/SaveGameFile.h"
#include "platform/Paths.h"
#include "statistics/SteamStats.h"

const char* const UserStatsFile::PATH = "steam\\UserStats.xml";

namespace {

void logLine(const std::string& line) { writeLog("UserStats.xml: " + line, "log.txt"); }

// Leaves value untouched on failure. The whole text must be a number within int32: "12" reads as
// 12, while "12x" and "2147483648" are refused.
bool readInt(const char* text, int32_t& value)
{
    if (!text || !*text)
        return false;
    // strtoll sets errno on overflow but never clears it, so an older error would otherwise reject
    // a good number.
    errno = 0;
    char* end = nullptr;
    const long long read = std::strtoll(text, &end, 10);
    if (errno != 0 || *end != '\0' || read < std::numeric_limits<int32_t>::min() ||
        read > std::numeric_limits<int32_t>::max())
        return false;
    value = static_cast<int32_t>(read);
    return true;
}

bool readFloat(const char* text, float& value)
{
    if (!text || !*text)
        return false;
    char* end = nullptr;
    const float read = std::strtof(text, &end);
    // strtof also accepts "nan" and "inf" and turns an overflow into infinity; the finite check
    // refuses all three.
    if (*end != '\0' || !std::isfinite(read))
        return false;
    value = read;
    return true;
}

} // namespace

void UserStatsFile::load(SteamUserStatsData& data)
{
    // Cleared before anything can fail, so each early return below hands back an empty record and
    // not the caller's old one.
    data = SteamUserStatsData();
    TiXmlDocument document;
    if (!XmlDocumentLoader::loadFile(document, userFilePath(PATH)))
        return;
    const TiXmlElement* root = document.RootElement();
    if (!root || std::string(root->Value()) != "userStats") {
        logLine("no \"userStats\" root; read as empty");
        return;
    }
    // Only the names of the statistics table count; its kind decides how a value reads.
    for (const TiXmlElement* element = root->FirstChildElement("stat"); element;
         element = element->NextSiblingElement("stat")) {
        const char* name = element->Attribute("name");
        const char* kind = element->Attribute("kind");
        const char* value = element->Attribute("value");
        const int index = name ? SteamStats::statisticIndex(name) : -1;
        if (index < 0)
            continue;
        const bool wantFloat = SteamStats::statisticKind(index) == SteamStats::FLOAT_STAT;
        SteamUserStatsData::Stat stat;
        stat.isFloat = wantFloat;
        const bool kindMatches = kind && std::string(kind) == (wantFloat ? "float" : "int");
        // The kind is tested first, so a value of the other kind is never parsed. A missing value
        // attribute arrives as null, which both readers refuse.
        const bool read = kindMatches && (wantFloat ? readFloat(value, stat.floatValue) : readInt(value, stat.intValue));
        if (!read) {
            logLine(std::string("statistic ") + name + " has no usable " + (wantFloat ? "float" : "integer") +
                    " value; left at 0");
            continue;
        }
        data.stats[name] = stat;
    }
    for (const TiXmlElement* element = root->FirstChildElement("achievement"); element;
         element = element->NextSiblingElement("achievement")) {
        const char* name = element->Attribute("name");
        if (!name || SteamStats::achievementIndexOf(name) < 0)
            continue;
        const char* state = element->Attribute("state");
        int32_t achieved = 0;
        if (!readInt(state, achieved) || (achieved != 0 && achieved != 1)) {
            logLine(std::string("achievement ") + name + " has no state 0 or 1; left unachieved");
            continue;
        }
        data.achievements[name] = achieved == 1;
    }
}

bool UserStatsFile::save(const SteamUserStatsData& data)
{
    TiXmlDocument document;
    document.InsertEndChild(TiXmlDeclaration("1.0", "UTF-8", ""));
    // InsertEndChild stores a copy, so the root to fill is the node it returns, not the temporary
    // passed in.
    TiXmlElement* root = document.InsertEndChild(TiXmlElement("userStats"))->ToElement();
    for (const auto& entry : data.stats) {
        TiXmlElement element("stat");
        element.SetAttribute("name", entry.first);
        element.SetAttribute("kind", entry.second.isFloat ? "float" : "int");
        if (entry.second.isFloat) {
            char text[32];
            // Nine significant digits bring any finite float back exactly; 0.1f is written as
            // 0.100000001.
            std::snprintf(text, sizeof text, "%.9g", static_cast<double>(entry.second.floatValue));
            element.SetAttribute("value", text);
        } else {
            element.SetAttribute("value", std::to_string(entry.second.intValue));
        }
        // Inserted last because the document takes a copy: attributes set on the local element
        // afterwards would be lost.
        root->InsertEndChild(element);
    }
    for (const auto& entry : data.achievements) {
        TiXmlElement element("achievement");
        element.SetAttribute("name", entry.first);
        element.SetAttribute("state", entry.second ? "1" : "0");
        root->InsertEndChild(element);
    }
    TiXmlPrinter printer;
    document.Accept(&printer);
    const std::string path = userFilePath(PATH);
    createFoldersOnPath(path);
    if (!writeFileReplacing(toPosixPath(path), printer.Str())) {
        logLine("could not be written; the previous one stays");
        return false;
    }
    return true;
}
