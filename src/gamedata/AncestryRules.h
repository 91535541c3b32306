#pragma once
// The check a custom ancestry from another machine must pass before the lobby takes it: the point budget
// and the special abilities. A stand-in until ancestry pricing lands: it counts skill points against
// "ancestryCreation"/"ancestryPoints"/"maximumPoints" (no limit while that key is missing) and allows at
// most three distinct abilities. Stateless.
#include <string>

class Ancestry;

// True when the ancestry may be played; otherwise false with the reason for the log.
bool ancestryWithinRules(const Ancestry& ancestry, std::string& reason);
