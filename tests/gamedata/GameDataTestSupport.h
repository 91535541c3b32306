#pragma once
// Test helper for the game-data tests: a temporary profile with logging, and the global hit-point factor
// set from a small globals file for the life of the object.
#include <string>

#include "core/Globals.h"
#include "core/xml/TempProfile.h"

class GlobalsWithFactor {
public:
    // An empty text leaves the group out of the file.
    explicit GlobalsWithFactor(TempProfile& profile, const std::string& factor)
    {
        std::string content = "<?xml version=\"1.0\"?>\n";
        if (!factor.empty())
            content += "<spaceshipBaseParameter><hitpointsFactor><default value=\"" + factor +
                       "\"/></hitpointsFactor></spaceshipBaseParameter>\n";
        else
            content += "<network/>\n";
        Globals::destroySingleton();
        Globals::getSingleton()->load(profile.writeFile("globals.xml", content));
    }
    ~GlobalsWithFactor() { Globals::destroySingleton(); }
    GlobalsWithFactor(const GlobalsWithFactor&) = delete;
    GlobalsWithFactor& operator=(const GlobalsWithFactor&) = delete;
};
