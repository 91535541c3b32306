/*
 * Looks a flag up without inserting the key when it is absent.
 */
#include "core/GameStartParameters.h"

bool GameStartParameters::getFlag(const std::string& key) const {
    const auto found = flags.find(key);
    return found != flags.end() && found->second;
}
