// The strategy controller's console commands while a star system is shown: development aids that change only
// this client's view and copy of the match (the server is never told). Words and arguments are compared
// exactly; a wrong argument count is ignored, and only the sky box's reload prints anything.
#include "starsystem/StrategyStarsystemController.h"

#include <climits>
#include <cmath>
#include <cstdlib>

#include <OgreCamera.h>
#include <OgreSceneManager.h>

#include "core/Logging.h"
#include "core/ResourceMananger.h"
#include "core/Utilities.h"
#include "gamedata/GameData.h"
#include "gamedata/NebularData.h"
#include "gamedata/NebularTemplate.h"
#include "gamedata/NebularTemplates.h"
#include "gui/Panel.h"
#include "scene/ScenePanel.h"
#include "starsystem/Scene3D.h"

namespace {

// A typed number; false for one that is not finite (the view is left as it is).
bool readNumber(const std::string& text, float& value)
{
    value = stringToFloat(text);
    return std::isfinite(value);
}

} // namespace

bool StrategyStarsystemController::ConsolePart::consoleCommand(const std::string& word,
                                                               const std::vector<std::string>& arguments)
{
    return owner.handleConsoleCommand(word, arguments);
}

bool StrategyStarsystemController::handleConsoleCommand(const std::string& word,
                                                        const std::vector<std::string>& arguments)
{
    if (word == "enable") {
        if (isCutSceneEditorWord(arguments))
            enableCutSceneEditor();
    } else if (word == "disable") {
        if (isCutSceneEditorWord(arguments))
            disableCutSceneEditor();
    } else if (word == "fog") {
        consoleFog(arguments);
    } else if (word == "clip") {
        consoleClip(arguments);
    } else if (word == "nebular") {
        consoleNebula(arguments);
    } else if (word == "spawnship") {
        consoleSpawn(arguments);
    } else if (word == "skybox") {
        if (Scene3D* starsystem = starsystemScene())
            starsystem->reloadSkyboxShader();
    } else {
        return false;
    }
    return true;
}

// ---- fog and clipping ----

void StrategyStarsystemController::consoleFog(const std::vector<std::string>& arguments)
{
    Ogre::SceneManager* manager = getScene() ? getScene()->getSceneManager() : nullptr;
    if (!manager)
        return;
    Ogre::FogMode mode = manager->getFogMode();
    Ogre::ColourValue colour = manager->getFogColour();
    float density = manager->getFogDensity(), start = manager->getFogStart(), end = manager->getFogEnd();
    const std::string what = arguments.empty() ? std::string() : arguments[0];
    if (arguments.size() == 2) {
        float value = 0.0f;
        if (what == "mode") {
            const std::string& name = arguments[1];
            if (name == "none")
                mode = Ogre::FOG_NONE;
            else if (name == "linear")
                mode = Ogre::FOG_LINEAR;
            else if (name == "exp")
                mode = Ogre::FOG_EXP;
            else if (name == "exp2")
                mode = Ogre::FOG_EXP2;
        } else if (what == "density" || what == "start" || what == "end") {
            if (!readNumber(arguments[1], value))
                return;
            (what == "density" ? density : what == "start" ? start : end) = value;
        }
    } else if (arguments.size() == 5 && what == "color") {
        float red = 0.0f, green = 0.0f, blue = 0.0f;
        if (!readNumber(arguments[1], red) || !readNumber(arguments[2], green) || !readNumber(arguments[3], blue))
            return;
        // The alpha stays; the fourth number is not read.
        colour = Ogre::ColourValue(red, green, blue, colour.a);
    }
    manager->setFog(mode, colour, density, start, end);
}

void StrategyStarsystemController::consoleClip(const std::vector<std::string>& arguments)
{
    Ogre::Camera* camera = getScene() ? getScene()->getCamera() : nullptr;
    float distance = 0.0f;
    if (!camera || arguments.size() != 2 || !readNumber(arguments[1], distance))
        return;
    if (arguments[0] == "near") {
        // The engine throws on a near distance of 0 or less.
        if (distance <= 0.0f) {
            writeLog("clip near " + arguments[1] + ": the near distance must be above 0", "log.txt");
            return;
        }
        camera->setNearClipDistance(distance);
    } else if (arguments[0] == "far") {
        camera->setFarClipDistance(distance);
    }
}

// ---- a nebula and a ship of this client's own ----

void StrategyStarsystemController::consoleNebula(const std::vector<std::string>& arguments)
{
    if (arguments.empty() || arguments[0] != "add")
        return;
    std::string name;
    Ogre::Vector3 position(100.0f, 0.0f, 0.0f);
    float size = 50.0f;
    if (arguments.size() == 4) {
        name = arguments[1];
        std::vector<std::string> parts;
        splitString(arguments[2], ";", parts);
        if (parts.size() == 3) {
            Ogre::Vector3 typed;
            if (!readNumber(parts[0], typed.x) || !readNumber(parts[1], typed.y) || !readNumber(parts[2], typed.z))
                return;
            position = typed;
        }
        if (!readNumber(arguments[3], size))
            return;
    }
    // The registry logs a name it does not hold (always the empty one of a wrong argument count).
    if (!ResourceMananger::getSingleton()->getResource<NebularTemplate>(NebularTemplates::CATEGORY, name))
        return;
    Scene3D* starsystem = starsystemScene();
    GameData* data = getGameData();
    if (!starsystem || !data)
        return;
    auto* nebula = new NebularData(starsystem->getStarsystem(), Ogre::Vector3(size), name, position);
    if (!data->addSpaceUnit(nebula, true)) {
        delete nebula;
        return;
    }
    if (!nebula->getVisual())
        starsystem->createUnitVisual(nebula);
}

void StrategyStarsystemController::consoleSpawn(const std::vector<std::string>& arguments)
{
    // Words not given keep what the last request named.
    int32_t faction = getSpawnFactionId();
    if (arguments.size() >= 2) {
        // Typed text: a faction that is no number (or too large for one) reads -1, the local faction.
        char* end = nullptr;
        const long value = std::strtol(arguments[1].c_str(), &end, 10);
        const bool number = end != arguments[1].c_str() && *end == '\0' && value >= INT32_MIN && value <= INT32_MAX;
        if (!number)
            writeLog("spawnship: faction '" + arguments[1] + "' is not a number, the local faction is taken", "log.txt");
        faction = number ? static_cast<int32_t>(value) : -1;
    }
    requestSpawn(faction, arguments.empty() ? getSpawnLayoutName() : utf8ToWide(arguments[0]));
}
