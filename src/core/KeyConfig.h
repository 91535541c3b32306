#pragma once
// The player's key bindings in memory (general, camera and battle lists of action/key pairs and the key
// set's version) with the reader and writer of the profile's "KeyConfig.xml". One instance, created on
// first use; the application's input tear-down destroys it.
#include <cstdint>
#include <string>
#include <vector>

#include "core/LazySingleton.h"
#include "core/ManagerBase.h"

class TiXmlDocument;

struct KeyBinding {
    int32_t action;  // key-action number, -1 for none
    int32_t key;     // program key code, -2 when the action has no key
    bool operator==(const KeyBinding& other) const { return action == other.action && key == other.key; }
};

using KeyBindingList = std::vector<KeyBinding>;

class KeyConfig : public ManagerBase, public LazySingleton<KeyConfig> {
public:
    // More pairs than this in one section of a file are not read (the rest is logged and dropped).
    static const size_t MAX_BINDINGS_PER_SECTION = 1024;

    KeyConfig() = default;

    // The action bound to the key: general first, then camera, then battle; -1 when none.
    int32_t findAction(int32_t key) const;
    // Reads the shipped default set, then writes the bindings (changed or not) to the profile.
    void loadDefaults();

    KeyBindingList battle;
    KeyBindingList camera;
    KeyBindingList general;
    std::string version;
};

// The profile's "KeyConfig.xml", else the defaults.
void loadKeyConfig();
// False without a document; true (nothing changed) without a "keyconfigs" element. A user file that is
// out of date with the default set is merged with it and saved.
bool readKeyConfig(const TiXmlDocument* document, bool isDefault);
// Gives each default action that has no usable key in the configuration its default key (or -2 when that
// key is taken): in place of an existing -2 pair of the action, else appended to userList.
void mergeDefaultBindings(KeyBindingList& userList, const KeyBindingList& defaultList);
// Writes the current bindings to the profile's "KeyConfig.xml", creating its folders first.
bool saveKeyConfig();
