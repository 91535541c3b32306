#pragma once
// The check an ancestry from another machine must pass before the lobby takes it: a built-in one equal to
// the registered built-in of its name, any other (whatever its custom bit says) at most three distinct
// special abilities that exist in "SpecialAbilities", skill points not negative, and its price
// (Ancestry::usedPoints) within "ancestryCreation"/"ancestryPoints"/"maximumPoints". Stateless.
#include <string>

class Ancestry;

// True when the ancestry may be played; otherwise false with the reason for the log.
bool ancestryWithinRules(const Ancestry& ancestry, std::string& reason);
