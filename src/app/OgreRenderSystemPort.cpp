#include "app/OgreRenderSystemPort.h"

#include <OgreRenderSystem.h>
#include <OgreRoot.h>

#include "core/Logging.h"

bool OgreRenderSystemPort::selectByName(const std::string& name)
{
    system = root.getRenderSystemByName(name);
    return system != nullptr;
}

void OgreRenderSystemPort::setOption(const std::string& name, const std::string& value)
{
    try {
        system->setConfigOption(name, value);
    } catch (const Ogre::Exception& e) {
        // A value the render system does not offer: keep its own and let validation speak.
        writeLog("Render option '" + name + "' = '" + value + "' refused: " + e.getDescription(), "log.txt");
    }
}

std::string OgreRenderSystemPort::validateOptions()
{
    return system->validateConfigOptions();
}

void OgreRenderSystemPort::makeCurrent()
{
    root.setRenderSystem(system);
}
