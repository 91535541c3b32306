/*
 * Turns XML into ship display schemes in two levels: an overview names the scheme files, and each
 * file's schemes are parsed into objects that are offered one by one to the resource registry.
 * Parsing is lenient, since missing elements become empty texts or zeros. A document that cannot
 * be loaded or lacks its root element makes its loader log and return false.
 */
#include "starsystem/MfdScheme.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

#include <tinyxml.h>

#include "core/Logging.h"
#include "core/ResourceMananger.h"
#include "core/XmlDocumentLoader.h"
#include "gui/GuiValueReaders.h"
#include "ships/HullTables.h"

const char* const MfdScheme::CATEGORY = "MFDSchemes";

namespace {

// A whole decimal number in int range; anything else reads 0.
int32_t wholeOrZero(const char* text)
{
    // TinyXML gives null for a missing attribute or an element without text, so absent values end
    // here as 0.
    if (!text || !*text)
        return 0;
    // strtol sets errno on overflow but does not reset it on success, so a stale error from
    // earlier code would reject a good number.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // The text has to be used up to its end: "12" gives 12, while "12px" stops at the p and gives
    // 0. The range test matters where long is wider than 32 bits; where it is not, errno catches
    // the overflow.
    if (errno != 0 || *end != '\0' || value < INT32_MIN || value > INT32_MAX)
        return 0;
    return static_cast<int32_t>(value);
}

int32_t childWhole(const TiXmlElement& parent, const char* name)
{
    const TiXmlElement* child = parent.FirstChildElement(name);
    return child ? wholeOrZero(child->GetText()) : 0;
}

std::string childText(const TiXmlElement& parent, const char* name)
{
    const TiXmlElement* child = parent.FirstChildElement(name);
    return child && child->GetText() ? child->GetText() : std::string();
}

void readOffset(const TiXmlElement& parent, int32_t& x, int32_t& y)
{
    const TiXmlElement* offset = parent.FirstChildElement("offset");
    x = offset ? wholeOrZero(offset->Attribute("x")) : 0;
    y = offset ? wholeOrZero(offset->Attribute("y")) : 0;
}

std::unique_ptr<MfdScheme> readScheme(const TiXmlElement& element, const std::string& path)
{
    auto scheme = std::make_unique<MfdScheme>();
    scheme->id = childText(element, "id");
    scheme->texture = childText(element, "texture");
    readOffset(element, scheme->offsetX, scheme->offsetY);
    const TiXmlElement* mounts = element.FirstChildElement("mounts");
    for (const TiXmlElement* mount = mounts ? mounts->FirstChildElement("mount") : nullptr; mount;
         mount = mount->NextSiblingElement("mount")) {
        // Tested before parsing, so a 65th mount logs once and ends the loop, and the 64 already
        // read stay in the scheme.
        if (scheme->mounts.size() >= MfdScheme::MAX_MOUNTS_PER_SCHEME) {
            writeLog("Scheme " + scheme->id + " in " + path + " has more than " +
                         std::to_string(MfdScheme::MAX_MOUNTS_PER_SCHEME) + " mounts: the rest is left out",
                     "log.txt");
            break;
        }
        MfdMount read;
        read.size = hullSizeFromName(childText(*mount, "size"));
        read.mountNr = childWhole(*mount, "mountNr");
        readOffset(*mount, read.x, read.y);
        scheme->mounts.push_back(read);
    }
    return scheme;
}

} // namespace

bool loadMfdSchemeOverview(const std::string& path)
{
    TiXmlDocument document;
    const TiXmlElement* root = nullptr;
    if (loadXmlDocument(document, path))
        root = document.FirstChildElement("schemes");
    if (!root) {
        writeLog("Could not load schema overview: " + path, "log.txt");
        return false;
    }
    // The result of each file is ignored: a failing one logs its own message and the next is still
    // tried, so true means only that the overview itself was read.
    for (const TiXmlElement* scheme = root->FirstChildElement("scheme"); scheme;
         scheme = scheme->NextSiblingElement("scheme"))
        loadMfdSchemeFile(scheme->GetText() ? scheme->GetText() : "");
    return true;
}

bool loadMfdSchemeFile(const std::string& path)
{
    // The element pointers below point into this document, so it has to live until the loop is
    // done.
    TiXmlDocument document;
    const TiXmlElement* root = nullptr;
    // Paths come from a data file and are used as they stand: only ones inside the game folder.
    if (isSafeGuiFileName(path) && loadXmlDocument(document, path))
        root = document.FirstChildElement("schemes");
    if (!root) {
        writeLog("Could not load schemas in file : " + path, "log.txt");
        return false;
    }
    size_t count = 0;
    ResourceMananger* registry = ResourceMananger::getSingleton();
    for (const TiXmlElement* element = root->FirstChildElement("scheme"); element;
         element = element->NextSiblingElement("scheme")) {
        if (count >= MfdScheme::MAX_SCHEMES_PER_FILE) {
            writeLog("More than " + std::to_string(MfdScheme::MAX_SCHEMES_PER_FILE) + " schemes in " + path +
                         ": the rest is left out",
                     "log.txt");
            break;
        }
        // Counts the elements read, not the schemes registered: one refused for a taken id uses up
        // the limit too.
        ++count;
        std::unique_ptr<MfdScheme> scheme = readScheme(*element, path);
        const std::string id = scheme->id;
        // Once the registry accepts the scheme it owns it, and release() keeps the unique_ptr from
        // deleting it as well. On a refusal the unique_ptr still owns the scheme and frees it at
        // the end of this pass.
        if (registry->addResource<MfdScheme>(MfdScheme::CATEGORY, id, scheme.get()))
            scheme.release();
        else
            writeLog("Scheme " + id + " in " + path + " is not registered (its id is taken)", "log.txt");
    }
    return true;
}
