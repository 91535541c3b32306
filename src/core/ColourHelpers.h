#pragma once
// Small helpers on the engine's RGBA colour: the program-wide opaque white, a darker shade for the tactical
// icons and the test that tells a colour found in the globals from the white of a failed lookup. Stateless.
#include <OgreColourValue.h>

// Opaque white (1, 1, 1, 1); read as a constant everywhere.
extern const Ogre::ColourValue COLOUR_WHITE;

// r, g and b each lowered by 0.2 (formed in double from the float 0.2, rounded back to float) and raised to
// 0.0 where they would fall below it; no upper clamp; a is copied.
Ogre::ColourValue darkenColour(const Ogre::ColourValue& colour);

// False only when all four components equal COLOUR_WHITE's exactly; a NaN component counts as different.
bool differsFromWhite(const Ogre::ColourValue& colour);
