#pragma once
// The globals the moving units read, written into a temporary profile and loaded: the warp factor (left out
// on request), sensors, the hit-point factor and three level stages. Released again when it goes.
#include <string>

#include "core/Globals.h"
#include "core/xml/TempProfile.h"

class MotionGlobals {
public:
    explicit MotionGlobals(const TempProfile& profile, bool withWarp = true, const std::string& maxLevel = "3")
    {
        Globals::destroySingleton();
        const std::string warp = withWarp ? "<warp><velocityFactor value=\"10\"/></warp>" : "";
        Globals::getSingleton()->load(profile.writeFile(
            "globals.xml",
            "<?xml version=\"1.0\"?>\n<unused/>\n"
            "<shipdesigner><layoutBoard><cols value=\"20\"/><rows value=\"12\"/></layoutBoard>"
            "<componentBoard><cols value=\"6\"/><rows value=\"3\"/></componentBoard></shipdesigner>"
            "<spaceshipBaseParameter>" + warp +
                "<sensors><sightRadius value=\"800\"/></sensors>"
                "<hitpointsFactor><default value=\"2\"/></hitpointsFactor>"
                "<experience><maxLevel value=\"" + maxLevel + "\"/></experience>"
                "<levelStages><level1 value=\"100\"/><level2 value=\"300\"/><level3 value=\"600\"/></levelStages>"
                "</spaceshipBaseParameter>"));
    }
    ~MotionGlobals() { Globals::destroySingleton(); }
    MotionGlobals(const MotionGlobals&) = delete;
    MotionGlobals& operator=(const MotionGlobals&) = delete;
};
