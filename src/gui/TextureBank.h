#pragma once
// A named group of GUI textures declared by one texture file's "textureBank" entry: the texture records by
// id (borrowed; "Gui/Textures" owns them). Held by the "Gui/TextureBank" registry.
#include <string>
#include <unordered_map>

class GuiTextureInfo;

class TextureBank {
public:
    explicit TextureBank(std::string id);
    virtual ~TextureBank();

    std::string id;
    std::unordered_map<std::string, GuiTextureInfo*> textures;
};
