#pragma once
// Test helper: the globals replaced by the given groups (a file in the temporary profile) for the life of
// the object, then emptied again.
#include <string>

#include "core/Globals.h"
#include "core/xml/TempProfile.h"

class MatchGlobals {
public:
    MatchGlobals(TempProfile& profile, const std::string& groups)
    {
        Globals::destroySingleton();
        Globals::getSingleton()->load(
            profile.writeFile("globals.xml", "<?xml version=\"1.0\"?>\n<unused/>\n" + groups));
    }
    ~MatchGlobals() { Globals::destroySingleton(); }
    MatchGlobals(const MatchGlobals&) = delete;
    MatchGlobals& operator=(const MatchGlobals&) = delete;
};
