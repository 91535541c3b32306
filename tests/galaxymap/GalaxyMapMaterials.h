#pragma once
// The galaxy map's materials, made empty on a headless engine root that has none of the content's (the
// billboard sets and lines refuse a material that does not exist).
#include <OgreMaterialManager.h>

inline void createGalaxyMapMaterials()
{
    Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
    for (const char* material :
         {"scene3D/HighlightRadius", "scene3D/SelectedRadius", "scene3D/StarsystemActiveMarker",
          "scene3D/StarsystemKnownMarker", "GalaxyMap/StarsystemYellow", "GalaxyMap/StarsystemBlue",
          "GalaxyMap/StarsystemWhite", "GalaxyMap/StarsystemAvoid", "GalaxyMap/StarsystemOrange",
          "GalaxyMap/DummyStar", "scene/NewLineUnknown", "scene/NewLineExplored", "scene/VertexColoredLine",
          "scene/GalaxymapMovementLine", "scene/GalaxymapMovementLineHighlight"})
        if (!materials.resourceExists(material, Ogre::RGN_DEFAULT))
            materials.create(material, Ogre::RGN_DEFAULT);
}
