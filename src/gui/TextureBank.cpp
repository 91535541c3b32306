/*
 * Stores the id; destruction frees the map but no texture record.
 */
#include "gui/TextureBank.h"

#include <utility>

TextureBank::TextureBank(std::string id) : id(std::move(id)) {}

TextureBank::~TextureBank() = default;
