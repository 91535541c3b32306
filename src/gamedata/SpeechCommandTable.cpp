/*
 * Loads the speech phrase keys from XML and picks one for a command, a part and an outcome.
 * Command names become ids through speechCommandFromString, and the records are kept by that id.
 * Failure and success phrases sit in maps of their own. A lookup runs through find, which hands
 * replies to findReply, where a failed order can turn into the generic failure phrase.
 */
#include "gamedata/SpeechCommandTable.h"

#include <tinyxml.h>

#include "core/Logging.h"
#include "core/Utilities.h"
#include "core/XmlDocumentLoader.h"
#include "core/XmlExchange.h"

namespace {

// find returns references, so its empty result needs an object that outlives the call.
const std::string kEmpty;

// Accepts a null parent, which then reads as empty text.
std::string childText(const TiXmlElement* parent, const char* name)
{
    return parent ? getElementText(parent->FirstChildElement(name)) : std::string();
}

} // namespace

SpeechCommandTable::~SpeechCommandTable()
{
    // The map holds raw pointers, so the records have to be deleted before the map drops them.
    for (auto& entry : commands)
        delete entry.second;
    commands.clear();
}

void SpeechCommandTable::load(const std::string& path)
{
    TiXmlDocument document;
    if (!loadXmlDocument(document, path)) {
        logResources("Could not load XML-File " + path);
        return;
    }
    const TiXmlElement* root = document.FirstChildElement("commands");
    if (!root)
        return;
    // The three sections are independent; each reader accepts a null element and leaves its
    // phrases as they were.
    readCommands(root->FirstChildElement("complexCommands"));
    readFails(root->FirstChildElement("fails"));
    readSuccess(root->FirstChildElement("success"));
}

void SpeechCommandTable::readCommands(const TiXmlElement* complexCommands)
{
    if (!complexCommands)
        return;
    for (const TiXmlElement* element = complexCommands->FirstChildElement("command"); element;
         element = element->NextSiblingElement("command")) {
        const std::string name = childText(element, "id");
        const int id = speechCommandFromString(name);
        if (id == -1) {
            logAudio("SpeechCommand could not be mapped to enums: " + name);
            // An unknown name costs just this command; the reading goes on with the next one.
            continue;
        }
        storeCommand(id, new SpeechCommand{childText(element, "request"), childText(element, "reply"),
                                           childText(element, "info")});
    }
}

// Takes ownership of the command. When an id occurs twice, the later record wins.
void SpeechCommandTable::storeCommand(int id, SpeechCommand* command)
{
    // The table owns its records: a repeated id must not leak the earlier one.
    auto found = commands.find(id);
    if (found != commands.end()) {
        delete found->second;
        found->second = command;
        return;
    }
    commands[id] = command;
}

void SpeechCommandTable::readFails(const TiXmlElement* fails)
{
    if (!fails)
        return;
    static const char* const kinds[] = {"failGeneric", "failEnergy", "failEngines", "failWeapons", "failWarp"};
    // Each kind gets an entry even if its child is absent, so after a "fails" section has been
    // read genericFailureOr finds kind 0 and does not use its fallback.
    for (int kind = 0; kind < 5; ++kind)
        failPhrases[kind] = childText(fails, kinds[kind]);
}

void SpeechCommandTable::readSuccess(const TiXmlElement* success)
{
    if (success)
        successPhrases[0] = childText(success, "successGeneric");
}

const std::string& SpeechCommandTable::find(int commandId, int part, bool confirmed, bool failed) const
{
    auto found = commands.find(commandId);
    // Without a record for the command, a reply request still yields the generic failure phrase if
    // one was loaded, whatever the two flags say; the other parts stay empty.
    if (found == commands.end() || !found->second)
        return part == 1 ? genericFailureOr(kEmpty) : kEmpty;
    const SpeechCommand& command = *found->second;
    switch (part) {
    case 0:
        return command.request;
    case 1:
        return findReply(command, confirmed, failed);
    case 2:
        return command.info;
    default:
        return kEmpty;
    }
}

// Success gives the reply. A confirmed failure gives the generic failure phrase, with the
// command's info text standing in when no failure phrases were loaded.
const std::string& SpeechCommandTable::findReply(const SpeechCommand& command, bool confirmed, bool failed) const
{
    if (!failed)
        return command.reply;
    if (confirmed)
        return genericFailureOr(command.info);
    // An unconfirmed failure is voiced now and then only, so units do not complain on every order.
    if (randomUpTo(1.0f) > 0.6f)
        return genericFailureOr(command.info);
    // A draw of 0.6 or less lands here, and the failed order is answered like a successful one.
    return command.reply;
}

const std::string& SpeechCommandTable::genericFailureOr(const std::string& fallback) const
{
    auto found = failPhrases.find(0);
    return found != failPhrases.end() ? found->second : fallback;
}
