// The program's entry point: reads the start-up options, runs the engine host, and reports what escapes.
#include <OgreException.h>

#include "core/Logging.h"
#include "core/StartupOptions.h"
#include "app/Tarvik.h"
#include "platform/CommandLine.h"
#include "platform/DesktopX11.h"
#include "platform/MessageBox.h"

int main(int argc, char** argv)
{
    // Must come before parseCommandLine, which is handed only the options to fill and not the
    // arguments.
    setCommandLine(argc, argv);
    installX11DesktopQuery();
    setMessageBoxLogHook([](const std::string& line) { writeLog(line, "log.txt"); });
    try {
        StartupOptions* options = StartupOptions::getSingleton();
        parseCommandLine(*options);
        // Local to the try block, so an escaping exception destroys the host before a handler
        // below opens its message box.
        Tarvik host;
        host.go();
    } catch (const Ogre::Exception& e) {
        writeLog(e.getFullDescription(), "log.txt");
        showMessageBox(e.getFullDescription(), "An exception has occurred!");
    } catch (...) {
        showMessageBox("An exception has occurred!", "An exception has occurred!");
    }
    return 0;
}
