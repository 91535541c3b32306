#pragma once
// The team colours of a ship's or module's entities: which primary and secondary colour and which skin a
// faction shows (from its definition in the match, or in the lobby while the colour chooser previews it,
// else the defaults of the globals), the skin materials cloned from a base material, and the colour
// parameters set on every sub-entity. Stateless; the materials belong to the material manager.
#include <cstdint>
#include <string>

#include <OgreColourValue.h>
#include <OgreMaterial.h>

class GameData;

namespace Ogre {
class Entity;
}

class TeamColours {
public:
    // The skins 0 to 3 by name: material suffix and texture folder.
    static constexpr int SKIN_COUNT = 4;
    static const char* const SKIN_IDENTIFIERS[SKIN_COUNT];
    // The texture unit whose texture a skin replaces.
    static const char* const SKIN_TEXTURE_UNIT;
    // The screen whose preview takes its colours from the lobby.
    static const char* const COLOUR_CHOOSER_SCREEN;

    struct Choice {
        Ogre::ColourValue primary;
        Ogre::ColourValue secondary;
        int skin = -1;
    };

    // The globals' "teamColors" defaults and skin -1.
    static Choice defaults();
    // The faction's colours: from the lobby data while the colour chooser is active and lobbyAllowed is set,
    // else from the faction of the game data; the defaults when neither has it. A skin outside -1..3 is
    // logged and taken as -1.
    static Choice forFaction(int32_t factionId, const GameData* gameData, bool lobbyAllowed);
    // The material for the skin: the base for -1 (or a bad index), else the skin's variant of the base (made
    // once by cloning, its colour-mask texture taken from the skin's folder). Null when the base is missing.
    static Ogre::MaterialPtr skinMaterial(const std::string& baseMaterial, int skin);
    // Custom parameters 1 and 2 on every sub-entity of the entity (its manual levels of detail apart).
    static void setParameters(Ogre::Entity* entity, const Choice& choice);
};
