#pragma once
// One pair of star-system colours (the first and the second colour, opaque) that generation gives a system,
// and the loader of "data\StarsystemColors.xml" that registers every pair under its id in the registry
// category "StarsystemColors", which owns the records.
#include <OgreColourValue.h>

struct StarsystemColorPair {
    Ogre::ColourValue firstColor = Ogre::ColourValue::White;
    Ogre::ColourValue secondColor = Ogre::ColourValue::White;
};

// A missing file leaves the category empty and logs nothing; a pair whose id is taken is logged by the
// registry and dropped. Returns the number of pairs registered.
int loadStarsystemColors(const char* path = "data\\StarsystemColors.xml");
