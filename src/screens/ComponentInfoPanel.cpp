/*
 * Assembles a component button from icon, caption, tooltip, generation badge and a small text for
 * the build time. The constructor creates these children once, and updateEta() later rewrites only
 * the text from a planet's state and the local faction's resources. Dragging creates a separate
 * control and hands it to the drag overlay. Because eta and badge point to child panels, a copy
 * must look up its own children instead of taking over the pointers.
 */
#include "screens/ComponentInfoPanel.h"

#include "core/RaceTypes.h"
#include "core/ResourceMananger.h"
#include "core/Utilities.h"
#include "gamedata/Economy.h"
#include "gamedata/Faction.h"
#include "gamedata/LayoutConstructionOrder.h"
#include "gamedata/PlanetComponentDefinition.h"
#include "gamedata/PlanetDynamics.h"
#include "gui/DnDOverlay.h"
#include "gui/GuiManager.h"
#include "gui/GuiTextureInfo.h"
#include "gui/TextArea.h"
#include "gui/Tooltip.h"
#include "screens/BuildingTooltip.h"
#include "screens/PlanetComponentControl.h"
#include "screens/ScreenHost.h"

// Serves as id and name of the text in the constructor and as the search key in cloneInto(), so
// both must use this constant.
const char* const ComponentInfoPanel::ETA_NAME = "Planet/PanelcomponentEtaPanel";

namespace {

Faction* localFaction()
{
    ScreenHost* host = ScreenHost::get();
    return host ? host->getLocalFaction() : nullptr;
}

float guiScale()
{
    GuiManager* manager = GuiManager::getSingleton();
    return manager ? manager->getScale() : 1.0f;
}

GuiTextureInfo* guiTexture(const std::string& id)
{
    return ResourceMananger::getSingleton()->getResource<GuiTextureInfo>("Gui/Textures", id);
}

} // namespace

ComponentInfoPanel::ComponentInfoPanel(const std::string& id, const std::string& name) : ComponentButton(id, name) {}

ComponentInfoPanel::ComponentInfoPanel(const std::string& name, PlanetComponentDefinition* definition,
                                       const std::wstring& caption, int w, int h, const std::string& iconTexture)
    : ComponentButton(name, name), definition(definition)
{
    // Without a screen host or local faction the race falls back to RACE_UNKNOWN, and the entry
    // can still be built.
    Faction* local = localFaction();
    const int race = local ? local->race : RACE_UNKNOWN;
    const float s = guiScale();

    // A component of a shared tree has a text of each race: [key] becomes [key_humans].
    std::wstring text = caption;
    if (definition && definition->isCoreTechnology() && !text.empty()) {
        text.pop_back();
        const std::string raceName = raceTypeToString(race);
        text += L"_" + std::wstring(raceName.begin(), raceName.end()) + L"]";
    }

    GuiTextureInfo* icon = nullptr;
    // A texture named by the caller wins over the definition's icon. If the chosen source gives
    // nothing, the NotFound texture steps in.
    if (iconTexture.empty())
        icon = definition ? definition->getGuiTextureName<GuiTextureInfo>(race) : nullptr;
    else
        icon = guiTexture(iconTexture);
    if (!icon)
        icon = guiTexture("NotFound");

    configure(icon, text, static_cast<int>(25.0f * s), w, h);

    if (definition)
        setTooltip(std::make_unique<BuildingTooltip>(definition, race));

    const int n = static_cast<int>(16.0f * s);
    const char* stage = nullptr;
    // Only generations 2 and 3 have a badge. For others badge stays null.
    if (definition && definition->generation == 2)
        stage = "Icon/ShipComponentInfo/Stage2";
    else if (definition && definition->generation == 3)
        stage = "Icon/ShipComponentInfo/Stage3";
    if (stage) {
        badge = new Panel(getId() + "/stage", "stage", guiTexture(stage));
        // Sits flush in the upper right corner: at width 200 and scale 1.5 the badge is 24 wide
        // and starts at 176.
        badge->setPosition(w - n, 0);
        badge->setSize(n, n);
        badge->setZOrder(2);
        add(badge, -1, true);
        updateZOrder();
    }

    const int etaSize = static_cast<int>(30.0f * s);
    eta = new TextArea(ETA_NAME, ETA_NAME, "Default/Text");
    eta->setSize(etaSize, etaSize);
    eta->setModel("Default/TextM/Left");
    eta->setZOrder(2);
    add(eta, -1, true);
    updateZOrder();
}

// Testing production first also keeps the division away from zero. The cost loses its fraction
// before dividing: 100.9 at production 30 gives 100 / 30 + 0.5 = 3.83, shown as 4. A cost of 0
// gives 0.5, which rounds up to 1.
std::string ComponentInfoPanel::etaText(float remainingCost, int production, bool affordable)
{
    if (production <= 0 || !affordable)
        return "-";
    const float cost = static_cast<float>(static_cast<int>(remainingCost));
    return std::to_string(roundToInt(cost / static_cast<float>(production) + 0.5f));
}

void ComponentInfoPanel::updateEta(const PlanetDynamics& state)
{
    std::string text = "-";
    Faction* local = localFaction();
    if (local && definition) {
        // Points and boost are added before the fraction is cut, so 2.6 and 0.5 count as 3. A sum
        // below 1 becomes 0 and shows "-".
        const int production = static_cast<int>(state.productionPoints + state.productionBoost);
        const bool affordable = local->resources && local->resources->resources.covers(definition->getCosts());
        // A ship or structure from a shipyard takes the work its queued order will count down.
        const float work = LayoutConstructionOrder::buildsLayout(*definition)
                               ? LayoutConstructionOrder::productionWork(*definition)
                               : definition->getRemainingProductionPoints();
        text = etaText(work, production, affordable);
    }
    // An entry made by the two-argument constructor has no text until cloneInto() finds one.
    if (eta)
        eta->setTextUtf8(text);
}

// The base alone decides the result. Setting the hover element is a side effect that is skipped
// while hovering is suppressed.
bool ComponentInfoPanel::containsPoint(GameMessage& event)
{
    const bool inside = ComponentButton::containsPoint(event);
    if (inside && !getTextureInfo() && !isHoverSuppressed())
        if (GuiManager* manager = GuiManager::getSingletonPtr())
            manager->setHoverElement(this);
    return inside;
}

bool ComponentInfoPanel::mouseDragged(GameMessage& event)
{
    if (beingDragged)
        return false;
    GuiManager* manager = GuiManager::getSingleton();
    DnDOverlay* dnd = manager ? manager->getDragAndDrop() : nullptr;
    // While a drag is running, the entry acts as a possible drop target and starts nothing new.
    if (dnd && dnd->isDragging()) {
        dnd->checkDropTarget(getDropFilter(), event);
        return true;
    }
    if (!draggable || !dnd)
        return false;
    const int size = static_cast<int>(89.0f * guiScale());
    auto* control = new PlanetComponentControl("name", "", size, size, definition);
    control->draggable = true;
    control->dragClass = dragClass;
    control->dragCopy = true;
    // If the overlay refuses the drag, the control still belongs to this method and must be
    // deleted here. The call returns true in both cases.
    if (!dnd->startDrag(control, true, 0, 0))
        delete control;
    return true;
}

Panel* ComponentInfoPanel::instantiate(const std::string& copyId, const std::string& copyName)
{
    auto* copy = new ComponentInfoPanel(copyId, copyName);
    cloneInto(copy);
    return copy;
}

void ComponentInfoPanel::cloneInto(Panel* target)
{
    ComponentButton::cloneInto(target);
    auto* copy = dynamic_cast<ComponentInfoPanel*>(target);
    if (!copy)
        return;
    copy->definition = definition;
    // The base has to clone the children first, or there would be nothing to find. The lookups
    // give the copy its own panels, and badge becomes null when no child is named "stage".
    copy->eta = dynamic_cast<TextArea*>(copy->findChild(ETA_NAME, false));
    VardaneContainer* stage = copy->findChild("stage", false);
    copy->badge = stage ? stage->asPanel() : nullptr;
}
