/*
 * Reads the dialogs file into the resource registry and looks the lists up again. load checks the
 * size, parses the document, turns each "dialog" id into a key and hands over one sentence list
 * per key; find and release then work on the same registry category. find does not convert its
 * argument, so a caller holding a raw id needs keyFromId first.
 */
#include "missions/DialogTemplates.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <system_error>

#include <tinyxml.h>

#include "core/Logging.h"
#include "core/ResourceMananger.h"
#include "core/XmlDocumentLoader.h"
#include "platform/Paths.h"

const char* const DialogTemplates::CATEGORY = "Dialogs";
const char* const DialogTemplates::DEFAULT_PATH = "data\\missions\\CampaignDialogs.xml";

namespace {

void reportUnreadable(const std::string& path)
{
    std::cout << "\n\nCould not load XML-File " << path << std::endl;
}

bool tooLarge(const std::string& path)
{
    // With the error code a missing file raises no exception here; it counts as not too large and
    // is left to loadFile.
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(toPosixPath(path), error);
    return !error && size > DialogTemplates::MAX_FILE_BYTES;
}

} // namespace

bool DialogTemplates::keyFromId(const std::string& id, std::string& key)
{
    if (id.empty())
        return false;
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(id.c_str(), &end, 10);
    // "12a" stops at the 'a' and fails, "-5" passes. The INT bounds matter where long has 64 bits,
    // ERANGE where it has 32.
    if (end == id.c_str() || *end != '\0' || errno == ERANGE || value < INT_MIN || value > INT_MAX)
        return false;
    key = std::to_string(value);
    return true;
}

int DialogTemplates::load(const std::string& path)
{
    TiXmlDocument document;
    if (tooLarge(path)) {
        writeLog("ERROR: dialogs file '" + path + "' is larger than 16 MiB: not read", "log.txt");
        reportUnreadable(path);
        return 0;
    }
    TiXmlElement* root = XmlDocumentLoader::loadFile(document, path) ? document.FirstChildElement("dialogs")
                                                                     : nullptr;
    if (!root) {
        reportUnreadable(path);
        return 0;
    }
    int registered = 0;
    ResourceMananger* registry = ResourceMananger::getSingleton();
    for (TiXmlElement* dialog = root->FirstChildElement("dialog"); dialog;
         dialog = dialog->NextSiblingElement("dialog")) {
        const char* idText = dialog->Attribute("id");
        const std::string id = idText ? idText : "";
        std::string key;
        // A word would read as 0 and every such dialog would fight over that key.
        if (!keyFromId(id, key)) {
            writeLog("ERROR: dialog id '" + id + "' is not a number", "log.txt");
            continue;
        }
        auto sentences = std::make_unique<DialogSentences>();
        for (TiXmlElement* sentence = dialog->FirstChildElement("sentence"); sentence;
             sentence = sentence->NextSiblingElement("sentence")) {
            // The check precedes the push, so the 257th sentence ends the loop and the dialog
            // still goes on to registration with the first 256.
            if (sentences->size() >= MAX_SENTENCES) {
                writeLog("ERROR: dialog '" + key + "' has more than 256 sentences: the rest are skipped", "log.txt");
                break;
            }
            sentences->push_back(DialogSentence::fromElement(*sentence));
        }
        // Ownership moves on success alone: after a refusal, such as for a taken key, the
        // unique_ptr still deletes the list.
        if (registry->addResource<DialogSentences>(CATEGORY, key, sentences.get())) {
            sentences.release();
            ++registered;
        }
    }
    return registered;
}

DialogSentences* DialogTemplates::find(const std::string& key)
{
    return ResourceMananger::getSingleton()->getResource<DialogSentences>(CATEGORY, key);
}

void DialogTemplates::release()
{
    ResourceMananger::getSingleton()->releaseCategory(CATEGORY, true);
}
