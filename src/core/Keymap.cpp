/*
 * Loads key maps from XML into the resource registry and looks up the character a key types.
 * loadKeymapFile walks the modifier elements, addModifier registers one map for each accepted id
 * and readKeys fills it. getKeyCharacter picks a map by the modifier bits and searches it by key
 * name, so apart from the space key it yields nothing until a file has been loaded.
 */
#include "core/Keymap.h"

#include <iostream>
#include <memory>

#include <tinyxml.h>

#include "core/KeyNames.h"
#include "core/Logging.h"
#include "core/ResourceMananger.h"
#include "core/Utilities.h"
#include "core/XmlDocumentLoader.h"

namespace {

std::string attributeText(const TiXmlElement* element, const char* name)
{
    // Attribute gives null when the attribute is missing, and a std::string must not be built from
    // null.
    const char* text = element->Attribute(name);
    return text ? text : "";
}

void readKeys(const TiXmlElement* modifier, Keymap& map, const std::string& file)
{
    for (const TiXmlElement* key = modifier->FirstChildElement("key"); key; key = key->NextSiblingElement("key")) {
        // Counts the distinct names stored so far: a repeated id overwrites its entry and uses up
        // no room.
        if (map.characters.size() >= Keymap::MAX_KEYS_PER_MODIFIER) {
            writeLog("Keymap: too many keys in a modifier of " + file + "; the rest is ignored", "log.txt");
            return;
        }
        const std::string name = attributeText(key, "id");
        const std::string text = key->GetText() ? key->GetText() : "";
        std::wstring character = utf8ToWide(text);
        // An empty result from text that was not empty means the decoding failed. The key is still
        // stored, with no character.
        if (character.empty() && !text.empty())
            logLoca("Keymap: invalid UTF-8 in " + file + " for key '" + name + "'");
        map.characters[name] = character;
    }
}

// Adds one modifier's map; false when the file already gave too many.
bool addModifier(const TiXmlElement* modifier, const std::string& file, size_t& modifiersRead)
{
    // The counter belongs to the caller and runs over all keymap elements of the file; modifiers
    // refused for a duplicate id count as well.
    if (modifiersRead >= Keymap::MAX_MODIFIERS) {
        writeLog("Keymap: too many modifiers in " + file + "; the rest is ignored", "log.txt");
        return false;
    }
    ++modifiersRead;
    auto map = std::make_unique<Keymap>();
    // The registry refuses an id it already holds; the refused map and its keys are dropped.
    if (!ResourceMananger::getSingleton()->addResource<Keymap>("Keymap", attributeText(modifier, "id"), map.get()))
        return true;
    // The registry holds the pointer by now, so the unique_ptr must give it up or the map would be
    // deleted twice.
    readKeys(modifier, *map.release(), file);
    return true;
}

}  // namespace

bool loadKeymapFile(const std::string& gamePath)
{
    TiXmlDocument document;
    if (!loadXmlDocument(document, gamePath)) {
        std::cout << "ProfileLoader : + + + Datei <" << gamePath << "> nicht vorhanden. \n";
        return false;
    }
    size_t modifiersRead = 0;
    for (const TiXmlElement* keymap = document.FirstChildElement("keymap"); keymap;
         keymap = keymap->NextSiblingElement("keymap")) {
        for (const TiXmlElement* modifier = keymap->FirstChildElement("modifier"); modifier;
             modifier = modifier->NextSiblingElement("modifier")) {
            // Reaching the limit still counts as loaded; the maps read before it stay registered.
            if (!addModifier(modifier, gamePath, modifiersRead))
                return true;
        }
    }
    return true;
}

std::wstring getKeyCharacter(int32_t keyCode, int32_t modifiers)
{
    // Comes before the modifier check, so the space key gives a blank even with control or alt
    // held.
    if (keyCode == KEY_SPACE)
        return L" ";
    // The shift bit decides first: 3 (shift and control) uses "SHIFT", 0 uses "0", while 2, 4 and
    // 6 have no map.
    const char* mapId = (modifiers & 1) ? "SHIFT" : (modifiers == 0 ? "0" : nullptr);
    if (!mapId)
        return L"";
    ResourceTable<Keymap>* table = ResourceMananger::getSingleton()->getTable<Keymap>("Keymap");
    Keymap* map = table ? table->get(mapId) : nullptr;
    if (!map)
        return L"";
    // The map is keyed by name, so the code is turned into its name first; a key the file did not
    // list gives an empty text.
    auto found = map->characters.find(keyBindingName(keyCode));
    return found == map->characters.end() ? L"" : found->second;
}
