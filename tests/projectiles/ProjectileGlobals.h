#pragma once
// The turret speed factors of the global parameters, written into a temporary profile and loaded for the
// life of the object; an empty text leaves that key out.
#include <string>

#include "core/Globals.h"
#include "core/xml/TempProfile.h"

class ProjectileGlobals {
public:
    ProjectileGlobals(const TempProfile& profile, const std::string& small, const std::string& medium,
                      const std::string& heavy)
    {
        std::string keys;
        if (!small.empty())
            keys += "<smallTurretsBulletSpeedFactor value=\"" + small + "\"/>";
        if (!medium.empty())
            keys += "<mediumTurretsBulletSpeedFactor value=\"" + medium + "\"/>";
        if (!heavy.empty())
            keys += "<heavyTurretsBulletSpeedFactor value=\"" + heavy + "\"/>";
        Globals::destroySingleton();
        Globals::getSingleton()->load(profile.writeFile(
            "globals.xml", "<?xml version=\"1.0\"?>\n<spaceshipBaseParameter><armoring>" + keys +
                               "</armoring></spaceshipBaseParameter>\n"));
    }
    ~ProjectileGlobals() { Globals::destroySingleton(); }
    ProjectileGlobals(const ProjectileGlobals&) = delete;
    ProjectileGlobals& operator=(const ProjectileGlobals&) = delete;
};
