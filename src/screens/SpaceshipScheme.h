#pragma once
// The status picture of one ship or station in the star-system screen's display: the top-down scheme of
// its hull, drawn with a material of its own whose fragment program tints the picture by the health of the
// unit's component classes, its hull and its shield. Owned by its parent panel; it owns its material,
// which goes with it. The unit is looked up by id in the client's game data on every refresh.
#include <array>
#include <cstdint>
#include <string>

#include <OgreMaterial.h>

#include "gui/Panel.h"

class SpaceUnit;

class SpaceshipScheme : public Panel {
public:
    static const char* const TEXTURE_PREFIX;
    static const char* const MATERIAL_GROUP;
    static const char* const FRAGMENT_PROGRAM;

    SpaceshipScheme(const std::string& id, const std::string& name);
    ~SpaceshipScheme() override;

    // False when no scheme picture exists for the hull of the unit's layout (the unit id is kept).
    bool build(const SpaceUnit* unit);
    // Forgets the unit; the children go.
    void clear();
    // The two constants for the unit, when it is still there and is a ship or a station.
    void updateSystemStatus();

    // The eight values the shader was given last: component classes 0, 1, 3, 4, then class 6, hull, shield,
    // class 7.
    const std::array<float, 8>& getStatus() const { return status; }
    int32_t getUnitId() const { return mUnitId; }
    const Ogre::MaterialPtr& getMaterial() const { return mMaterial; }

private:
    void createMaterial();
    void writeConstants();

    int32_t mUnitId = -1;
    Ogre::MaterialPtr mMaterial;
    std::array<float, 8> status{};
};
