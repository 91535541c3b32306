/*
 * Turns the panel's GUI events into reloads and spawn requests in two steps: handleAction copies
 * an event into the queue, and the next update hands it to process, which chooses the work by the
 * command text. Activation fills the combo box and layoutRows together, and layoutChosen later
 * finds the layout by the row name they share. The selected unit and the controller are looked up
 * anew for each event, so a selection that has changed or vanished since the click is respected.
 * Console commands take a separate way in through consolePart, which is registered for as long as
 * the control exists.
 */
#include "shipdesigner/DebugStarsystemControl.h"

#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <set>

#include <OgreEntity.h>
#include <OgreException.h>
#include <OgreGpuProgramManager.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreSubEntity.h>
#include <OgreTechnique.h>
#include <OgreTextureManager.h>
#include <OgreTextureUnitState.h>

#include "core/Logging.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/Planet.h"
#include "gamedata/PlanetTypes.h"
#include "gamedata/ShipLayoutCategory.h"
#include "gamedata/SpaceUnitType.h"
#include "gui/ActionEvent.h"
#include "gui/ComboBox.h"
#include "gui/ContentPane.h"
#include "gui/ElementCasts.h"
#include "gui/GuiManager.h"
#include "scene/SpaceUnitVisual.h"
#include "screens/ScreenHost.h"
#include "ships/SpaceshipLayout.h"
#include "starsystem/DebugStarsystem.h"

const char* const DebugStarsystemControl::SCREEN = "DebugStarsystem";
const char* const DebugStarsystemControl::LAYOUT_LIST = "DebugOverlay/SpaceshipLayouts/List";

namespace {

const char* const kMaterialNotFound = "! ! ! Material not found ! ! !";

// The material the visual's body shows now (its first sub-entity's), null without one.
Ogre::MaterialPtr materialOf(const SpaceUnitVisual* visual)
{
    // A visual without an entity or an entity without parts gives a null material, which the
    // reload methods report on the console before they return.
    Ogre::Entity* entity = visual ? visual->getEntity() : nullptr;
    if (!entity || entity->getNumSubEntities() == 0)
        return Ogre::MaterialPtr();
    return Ogre::MaterialManager::getSingleton().getByName(entity->getSubEntity(0)->getMaterialName(),
                                                           Ogre::RGN_AUTODETECT);
}

// The program reloaded; null (and one log line) when the engine does not know the name, whose setter
// would throw.
Ogre::GpuProgramPtr reloadedProgram(const std::string& name)
{
    Ogre::GpuProgramPtr program = Ogre::GpuProgramManager::getSingleton().getByName(name);
    if (!program) {
        writeLog("DebugStarsystem: no GPU program '" + name + "'; the material keeps its own", "log.txt");
        return program;
    }
    program->reload();
    return program;
}

// Accepts a text only if the number reaches to its end: "42" gives 42, while "42a" is refused
// because end stops at the letter. On failure id is left untouched.
bool readLayoutId(const std::string& text, int32_t& id)
{
    if (text.empty())
        return false;
    // strtol sets errno on overflow but does not reset it on success, so an old error would
    // otherwise make a good number look bad.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // Where long has 64 bits, 3000000000 converts without an error and only the range comparison
    // refuses it; where it has 32 bits, errno does.
    if (errno != 0 || !end || *end != '\0' || value < INT32_MIN || value > INT32_MAX)
        return false;
    id = static_cast<int32_t>(value);
    return true;
}

} // namespace

DebugStarsystemControl::DebugStarsystemControl(GuiManager* manager, ContentPane* overlay)
    : GuiControl(manager, overlay)
{
    // The listener list gets the address of a member, so the destructor has to take it out again.
    // Its body runs before the members are destroyed, which keeps a dead listener from being
    // called.
    ConsoleCommandListener::registerListener(&consolePart);
}

DebugStarsystemControl::~DebugStarsystemControl() { ConsoleCommandListener::unregisterListener(&consolePart); }

void DebugStarsystemControl::handleAction(ActionEvent& event)
{
    // Everything needed later is copied now, since the event and its source element may be gone by
    // the next update. For that reason the element's type is tested here and kept as a flag, not
    // as a pointer. sourceId and actionType both hold the event's value.
    QueuedEvent copy;
    copy.command = event.mCommand;
    copy.sourceId = event.mValue;
    copy.sourceName = event.mText;
    copy.actionType = event.mValue;
    copy.sourceText = event.mWideText;
    copy.fromComboBox = asGuiElementKind12(event.mSource) != nullptr;
    queue.push_back(copy);
}

void DebugStarsystemControl::setActive(bool active)
{
    GuiControl::setActive(active);
    ScreenHost* host = ScreenHost::get();
    // Fetched again on each call, so the pointer follows the host's present game data and is null
    // without a host.
    gameData = host ? host->getClientGameData() : nullptr;
    if (ComboBox* list = layoutList())
        list->clear();
    // Emptied together with the combo box, so no row name leads to a layout of an earlier filling.
    // After closing it stays empty, and a layout choice still waiting in the queue then finds no
    // row and is dropped.
    layoutRows.clear();
    if (active)
        fillLayouts();
    if (mGuiManager) {
        if (active)
            mGuiManager->show(mOverlayName);
        else
            mGuiManager->hide(mOverlayName);
    }
}

bool DebugStarsystemControl::update(float)
{
    // What an event does may queue more (a combo box firing again): those wait for the next frame.
    std::deque<QueuedEvent> now;
    // Swapping also keeps the loop valid: a push_back into the deque being walked would invalidate
    // its iterators.
    now.swap(queue);
    for (const QueuedEvent& event : now)
        process(event);
    return true;
}

int DebugStarsystemControl::onConsoleCommand(const std::string& command, const std::string& parameter) const
{
    return command == "cmd_test" && parameter == "param_test" ? 0 : 1;
}

bool DebugStarsystemControl::ConsolePart::consoleCommand(const std::string& word,
                                                         const std::vector<std::string>& arguments)
{
    // Turns the 0 of onConsoleCommand into true, for handled. Only the first argument counts; a
    // word without arguments is tested with an empty parameter, so "cmd_test" alone is not
    // handled.
    return owner.onConsoleCommand(word, arguments.empty() ? std::string() : arguments.front()) == 0;
}

DebugStarsystem* DebugStarsystemControl::getController() const
{
    if (attached)
        return attached;
    ScreenHost* host = ScreenHost::get();
    // The cast gives null while another kind of controller is current, so callers have to test the
    // result.
    return host ? dynamic_cast<DebugStarsystem*>(host->getCurrentController()) : nullptr;
}

ComboBox* DebugStarsystemControl::layoutList() const
{
    return mGuiManager ? asGuiElementKind12(mGuiManager->getElement(LAYOUT_LIST)) : nullptr;
}

void DebugStarsystemControl::fillLayouts()
{
    ComboBox* list = layoutList();
    ScreenHost* host = ScreenHost::get();
    const Faction* faction = host ? host->getLocalFaction() : nullptr;
    if (!list || !faction)
        return;
    // A layout filed in two categories is offered once.
    std::set<int32_t> offered;
    // Categories and layouts can be null and are skipped. The set's insert reports false for an id
    // already offered, which drops the second entry.
    for (const auto& category : faction->layoutCategories.getCategories()) {
        if (!category.second)
            continue;
        for (const auto& entry : category.second->layouts) {
            const SpaceshipLayout* layout = entry.second;
            if (!layout || !offered.insert(layout->id).second)
                continue;
            // The id in decimal is the row's name, such as "42". It serves as the key in
            // layoutRows and is what readLayoutId turns back into a number, so the format has to
            // stay plain digits with an optional minus.
            const std::string row = std::to_string(layout->id);
            list->addItemWide(row, layout->name, layout->id, true);
            layoutRows[row] = {layout->id, layout->name};
        }
    }
}

SpaceUnitVisual* DebugStarsystemControl::selectedUnit() const
{
    DebugStarsystem* controller = getController();
    if (!controller || controller->getSelected().empty())
        return nullptr;
    // With several units selected, the reloads act on the first one alone.
    return controller->getSelected().front();
}

void DebugStarsystemControl::process(const QueuedEvent& event)
{
    const std::string& command = event.command;
    if (command == LAYOUT_LIST) {
        int32_t id = -1;
        // A selection in the list is only recorded and spawns nothing; that takes the
        // "LayoutChoosen" command. A row name that is no number records -1 as the id.
        selectedLayout[0] = event.sourceId;
        selectedLayout[1] = readLayoutId(event.sourceName, id) ? id : -1;
        return;
    }
    if (command == "ReloadMaterial" || command == "ReloadShader" || command == "ReloadTexture") {
        SpaceUnitVisual* unit = selectedUnit();
        if (!unit)
            return;
        // Catching the engine's exceptions here lets update carry on with the events queued behind
        // this one.
        try {
            if (command == "ReloadMaterial")
                reloadMaterial(unit);
            else if (command == "ReloadShader")
                reloadShader(unit);
            else
                reloadTextures(unit);
        } catch (const Ogre::Exception& error) {
            // A script or image that no longer parses: the game goes on with what it had.
            writeLog("DebugStarsystem: " + command + " failed (" + error.getDescription() + ")", "log.txt");
        }
        return;
    }
    // Works without a selected unit, unlike the three reloads above; it needs just the controller.
    if (command == "ReloadCompositor") {
        if (DebugStarsystem* controller = getController()) {
            controller->reloadGlowCompositor();
            std::cout << "+ + + Compositors reloaded" << std::endl;
        }
        return;
    }
    if (command == "LayoutChoosen")
        layoutChosen(event);
    // "ReloadParticles", "BuildingChoosen", "PlaceBuilding" and anything else: nothing.
}

void DebugStarsystemControl::reloadMaterial(SpaceUnitVisual* unit)
{
    // Other kinds of unit are passed over without a message.
    if (unit->getUnitKind() != SPACEUNIT_SPACESHIP)
        return;
    Ogre::MaterialPtr material = materialOf(unit);
    if (!material) {
        std::cout << kMaterialNotFound << std::endl;
        return;
    }
    material->reload();
    std::cout << "+ + + Material <" << material->getName() << "> Reloaded + + +" << std::endl;
}

// Chooses the program pair by unit kind, reloads both programs, puts them on the passes and then
// reloads the material. Kinds other than spaceship and planet are left as they are.
void DebugStarsystemControl::reloadShader(SpaceUnitVisual* unit)
{
    const int32_t kind = unit->getUnitKind();
    std::string vertex;
    std::string fragment;
    if (kind == SPACEUNIT_SPACESHIP) {
        vertex = "UnitVertexShader";
        fragment = "UnitPixelShader";
    } else if (kind == SPACEUNIT_PLANET) {
        const auto* planet = dynamic_cast<const Planet*>(unit->getUnit());
        vertex = "PlanetVertexShader2";
        // A unit whose data is not a Planet gets the ordinary planet program, as does any planet
        // that is not gas.
        fragment = planet && planet->consistency == PLANET_GAS ? "PlanetGasPixelShader" : "PlanetPixelShader2";
    } else {
        return;
    }
    Ogre::MaterialPtr material = materialOf(unit);
    if (!material) {
        std::cout << kMaterialNotFound << std::endl;
        return;
    }
    // Both programs or neither: a material given one new program and one old is not what either file says,
    // and no success line is printed for a reload that did not happen.
    Ogre::GpuProgramPtr vertexProgram = reloadedProgram(vertex);
    // Tried even if the vertex program was not found, so one attempt logs both missing names.
    Ogre::GpuProgramPtr fragmentProgram = reloadedProgram(fragment);
    if (!vertexProgram || !fragmentProgram)
        return;
    // Every pass of the supported techniques gets the same pair, whatever programs it had before.
    for (Ogre::Technique* technique : material->getSupportedTechniques())
        for (Ogre::Pass* pass : technique->getPasses()) {
            pass->setVertexProgram(vertex);
            pass->setFragmentProgram(fragment);
        }
    // Comes after the passes are set, so that the material loads with the new programs.
    material->reload();
    std::cout << "+ + + Shader Reloaded + + +" << std::endl;
}

void DebugStarsystemControl::reloadTextures(SpaceUnitVisual* unit)
{
    if (unit->getUnitKind() != SPACEUNIT_SPACESHIP)
        return;
    Ogre::MaterialPtr material = materialOf(unit);
    if (!material) {
        std::cout << kMaterialNotFound << std::endl;
        return;
    }
    Ogre::TextureManager& textures = Ogre::TextureManager::getSingleton();
    // Goes down to the single frames because an animated texture unit has one texture per frame.
    // Frames whose texture the manager does not know are skipped, and a texture used in several
    // places is reloaded once for each use.
    for (Ogre::Technique* technique : material->getTechniques())
        for (Ogre::Pass* pass : technique->getPasses())
            for (Ogre::TextureUnitState* state : pass->getTextureUnitStates())
                for (unsigned int frame = 0; frame < state->getNumFrames(); ++frame)
                    if (Ogre::TexturePtr texture =
                            textures.getByName(state->getFrameTextureName(frame), Ogre::RGN_AUTODETECT))
                        texture->reload();
    std::cout << "+ + + Textures Reloaded + + +" << std::endl;
}

void DebugStarsystemControl::layoutChosen(const QueuedEvent& event)
{
    // Only the combo box says which layout; a button firing the command says nothing.
    if (!event.fromComboBox)
        return;
    // The name is looked up among the rows of the last filling. If it is unknown or there is no
    // controller, the recorded selection stays unchanged and nothing is requested.
    auto row = layoutRows.find(event.sourceName);
    DebugStarsystem* controller = getController();
    if (row == layoutRows.end() || !controller)
        return;
    selectedLayout[0] = event.sourceId;
    selectedLayout[1] = row->second.first;
    // The layout's name is taken from the stored row, not from the event's text.
    controller->requestSpawn(-1, row->second.second);
}
