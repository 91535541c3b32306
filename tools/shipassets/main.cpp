// The ship asset tool: reads tools/shipassets/shipassets.xml and writes the meshes, skeletons, hull graph
// files and ShipModels.xml of the game's content. Run it from the repository root (or give the description
// and the content folder) after changing the description, and commit its output.
#include <iostream>
#include <string>

#include <OgreDefaultHardwareBufferManager.h>
#include <OgreLogManager.h>
#include <OgreMaterialManager.h>
#include <OgreRoot.h>

#include "ShipAssetDescription.h"
#include "ShipAssetWriter.h"

int main(int argc, char** argv)
{
    const std::string descriptionPath = argc > 1 ? argv[1] : "tools/shipassets/shipassets.xml";
    const std::string contentRoot = argc > 2 ? argv[2] : "content";
    ShipAssetDescription description;
    std::string error;
    if (!description.read(descriptionPath, error)) {
        std::cerr << "shipassets: " << error << std::endl;
        return 1;
    }
    Ogre::LogManager logs;
    logs.createLog("shipassets.log", true, false, true);
    int result = 0;
    {
        Ogre::Root root("", "", "");
        Ogre::DefaultHardwareBufferManager buffers;
        // The meshes name the engine's built-in material, which exists once the manager is initialised.
        Ogre::MaterialManager::getSingleton().initialise();
        if (!ShipAssetWriter(description, contentRoot).writeAll(error)) {
            std::cerr << "shipassets: " << error << std::endl;
            result = 1;
        }
    }
    return result;
}
