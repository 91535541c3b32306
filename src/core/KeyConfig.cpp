/*
 * Loads, updates and saves the player's key bindings. loadKeyConfig reads the profile's file, or
 * the default set when that cannot be loaded. Reading a user file first replaces the sections it
 * contains in the KeyConfig singleton, then compares what was read with the default set; if they
 * differ in version or size, missing bindings are merged into the singleton and the result is
 * saved. The merge searches the singleton's three lists, so these must be filled before it runs.
 */
#include "core/KeyConfig.h"

#include <tinyxml.h>

#include "core/KeyNames.h"
#include "core/Logging.h"
#include "core/UserFolder.h"
#include "core/XmlDocumentLoader.h"

namespace {

const char* const DEFAULT_KEY_CONFIG = "data\\default\\DefaultKeyConfig.xml";
// This order is shared with KeySetRead and configList: index 0 is general, 1 camera, 2 battle.
// Changing it in one place would mix up the sections.
const char* const SECTION_NAMES[] = {"general", "camera", "battle"};

// One section as the file holds it; present is false when the element is missing.
struct SectionRead {
    bool present = false;
    KeyBindingList pairs;
};

struct KeySetRead {
    SectionRead sections[3];  // general, camera, battle
};

KeyBindingList* configList(KeyConfig& config, int section)
{
    KeyBindingList* lists[] = {&config.general, &config.camera, &config.battle};
    return lists[section];
}

std::string attributeText(const TiXmlElement* element, const char* name)
{
    // TinyXML returns null for a missing attribute, which must not be used to build a std::string.
    const char* text = element->Attribute(name);
    return text ? text : "";
}

SectionRead readSection(const TiXmlElement* root, const char* name, const std::string& source)
{
    SectionRead read;
    const TiXmlElement* section = root->FirstChildElement(name);
    if (!section)
        return read;
    read.present = true;
    for (const TiXmlElement* action = section->FirstChildElement("action"); action;
         action = action->NextSiblingElement("action")) {
        // Checked before adding, so exactly 1024 actions are read without a log entry and the
        // 1025th ends the loop.
        if (read.pairs.size() >= KeyConfig::MAX_BINDINGS_PER_SECTION) {
            writeLog("KeyConfig: more than " + std::to_string(KeyConfig::MAX_BINDINGS_PER_SECTION) +
                         " bindings in section '" + name + "' of " + source + "; the rest is ignored",
                     "log.txt");
            break;
        }
        read.pairs.push_back(
            {keyActionFromName(attributeText(action, "type")), keyCodeFromName(attributeText(action, "key"))});
    }
    return read;
}

KeySetRead readSections(const TiXmlElement* root, const std::string& source)
{
    KeySetRead read;
    for (int i = 0; i < 3; ++i)
        read.sections[i] = readSection(root, SECTION_NAMES[i], source);
    return read;
}

// Tells a missing version element, which gives the caller's substitute, from an empty one, which
// gives an empty string.
std::string versionText(const TiXmlElement* root, const std::string& missing)
{
    const TiXmlElement* version = root->FirstChildElement("version");
    if (!version)
        return missing;
    return version->GetText() ? version->GetText() : "";
}

// The pointer leads into one of the configuration's vectors, so it must not be used after that
// list has grown.
KeyBinding* findByAction(KeyConfig& config, int32_t action)
{
    for (KeyBindingList* list : {&config.general, &config.battle, &config.camera}) {
        for (KeyBinding& pair : *list) {
            if (pair.action == action)
                return &pair;
        }
    }
    return nullptr;
}

// Compares only the version and the pair counts, not the bindings, so keys the player has changed
// do not make a file out of date. A missing section counts as 0 pairs.
bool isOutOfDate(const std::string& userVersion, const KeySetRead& user, const std::string& defaultVersion,
                 const KeySetRead& defaults)
{
    if (userVersion != defaultVersion)
        return true;
    for (int i = 0; i < 3; ++i) {
        if (user.sections[i].pairs.size() != defaults.sections[i].pairs.size())
            return true;
    }
    return false;
}

// Brings the configuration up to the default set when the user's file is out of date with it.
void compareWithDefaults(const std::string& userVersion, const KeySetRead& user)
{
    TiXmlDocument document;
    if (!loadXmlDocument(document, DEFAULT_KEY_CONFIG))
        return;
    const TiXmlElement* root = document.FirstChildElement("keyconfigs");
    if (!root || !root->FirstChildElement("version"))
        return;
    const std::string defaultVersion = versionText(root, "originalUndefined");
    const KeySetRead defaults = readSections(root, DEFAULT_KEY_CONFIG);
    if (!isOutOfDate(userVersion, user, defaultVersion, defaults))
        return;
    KeyConfig* config = KeyConfig::getSingleton();
    for (int i = 0; i < 3; ++i)
        mergeDefaultBindings(*configList(*config, i), defaults.sections[i].pairs);
    // Taking over the default version before saving lets the next start find equal versions.
    config->version = defaultVersion;
    saveKeyConfig();
}

void appendSection(TiXmlElement& root, const char* name, const KeyBindingList& pairs)
{
    // InsertEndChild stores a copy and returns it, so the actions have to be added through the
    // returned pointer.
    TiXmlElement* section = root.InsertEndChild(TiXmlElement(name))->ToElement();
    for (const KeyBinding& pair : pairs) {
        TiXmlElement action("action");
        action.SetAttribute("type", keyActionName(pair.action));
        action.SetAttribute("key", keyBindingName(pair.key));
        section->InsertEndChild(action);
    }
}

}  // namespace

int32_t KeyConfig::findAction(int32_t key) const
{
    for (const KeyBindingList* list : {&general, &camera, &battle}) {
        for (const KeyBinding& pair : *list) {
            if (pair.key == key)
                return pair.action;
        }
    }
    return -1;
}

void KeyConfig::loadDefaults()
{
    TiXmlDocument document;
    const bool loaded = loadXmlDocument(document, DEFAULT_KEY_CONFIG);
    // Passing true skips the comparison with the default set, which is the very file being read.
    // Without a document the bindings stay as they are.
    readKeyConfig(loaded ? &document : nullptr, true);
    saveKeyConfig();
}

void loadKeyConfig()
{
    TiXmlDocument document;
    if (!loadXmlDocument(document, profileFilePath("KeyConfig.xml")) || !readKeyConfig(&document, false))
        KeyConfig::getSingleton()->loadDefaults();
}

bool readKeyConfig(const TiXmlDocument* document, bool isDefault)
{
    if (!document)
        return false;
    const TiXmlElement* root = document->FirstChildElement("keyconfigs");
    if (!root)
        return true;
    KeyConfig* config = KeyConfig::getSingleton();
    const std::string source = isDefault ? DEFAULT_KEY_CONFIG : "KeyConfig.xml";
    config->version = versionText(root, "undefined");
    const KeySetRead user = readSections(root, source);
    for (int i = 0; i < 3; ++i) {
        // A section missing from the file keeps the bindings already in memory, while one that is
        // present but empty clears them.
        if (user.sections[i].present)
            *configList(*config, i) = user.sections[i].pairs;
    }
    if (!isDefault)
        compareWithDefaults(config->version, user);
    return true;
}

// userList should be one of the singleton's own lists: the searches then see pairs added earlier
// in the loop, and two defaults cannot receive the same key.
void mergeDefaultBindings(KeyBindingList& userList, const KeyBindingList& defaultList)
{
    KeyConfig* config = KeyConfig::getSingleton();
    for (const KeyBinding& wanted : defaultList) {
        KeyBinding* found = findByAction(*config, wanted.action);
        if (found && found->key != KEY_UNKNOWN)
            continue;
        // A key already in use stays with its action. If the player put action 5 on key 30 and a
        // new action 9 wants 30 by default, action 9 is added without a key.
        const int32_t key = config->findAction(wanted.key) == -1 ? wanted.key : int32_t(KEY_UNKNOWN);
        // Filling the keyless pair in place keeps the pair counts equal to the default set's, so the
        // next start finds the file up to date instead of merging (and growing it) again.
        if (found)
            found->key = key;
        else
            userList.push_back({wanted.action, key});
    }
}

bool saveKeyConfig()
{
    const std::string path = profileFilePath("KeyConfig.xml");
    // SaveFile does not create folders, so they have to exist before it runs.
    createFoldersOnPath(path);
    const KeyConfig* config = KeyConfig::getSingleton();
    TiXmlDocument document;
    document.InsertEndChild(TiXmlDeclaration("1.0", "UTF-8", ""));
    TiXmlElement* root = document.InsertEndChild(TiXmlElement("keyconfigs"))->ToElement();
    TiXmlElement version("version");
    // The text goes in before the insertion below, which copies the element as it is then.
    version.InsertEndChild(TiXmlText(config->version));
    root->InsertEndChild(version);
    appendSection(*root, "general", config->general);
    appendSection(*root, "camera", config->camera);
    appendSection(*root, "battle", config->battle);
    if (document.SaveFile(profileFilePosixPath("KeyConfig.xml").c_str()))
        return true;
    writeLog("KeyConfig: could not write " + path, "log.txt");
    return false;
}
