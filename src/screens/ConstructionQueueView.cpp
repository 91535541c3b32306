/*
 * Builds the tile of one queue entry and later refreshes its text. The constructor works out what
 * the entry builds, picks the icon and sets the progress bar, while updateEta rewrites the
 * remaining rounds at later calls. No pointer to the entry is kept: each refresh looks it up again
 * by id on the planet, and shows "-" when it is no longer there. The planet pointer is kept, so
 * the planet has to outlive the tile.
 */
#include "screens/ConstructionQueueView.h"

#include <cmath>

#include "core/MouseMessage.h"
#include "core/RaceTypes.h"
#include "core/ResourceMananger.h"
#include "gamedata/ConstructionQueue.h"
#include "gamedata/ConstructionQueueElement.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/Planet.h"
#include "gamedata/PlanetBuildingEvent.h"
#include "gamedata/PlanetComponentDefinition.h"
#include "gamedata/PlanetComponentOrder.h"
#include "gamedata/PlanetDynamics.h"
#include "gui/Button.h"
#include "gui/GuiManager.h"
#include "gui/GuiTextureInfo.h"
#include "gui/ProgressBar.h"
#include "gui/TextArea.h"
#include "gui/ToggleButtonGroup.h"
#include "screens/ScreenHost.h"

namespace {

const char* const kButtonTexture = "ConstructionQueue/ConstructionPanel";
const char* const kProgressBackground = "progressbar_background";
const char* const kProgressForeground = "progressbar_foreground_green";
const int kRightButton = 2;

// Converts a layout size to pixels at the GUI scale. The cast cuts off the fraction: at scale 1.5,
// 70 becomes 105 and 85 becomes 127. Without a GUI manager the scale is 1.
int scaled(float value)
{
    GuiManager* manager = GuiManager::getSingleton();
    return static_cast<int>(value * (manager ? manager->getScale() : 1.0f));
}

GuiTextureInfo* findTexture(const std::string& id)
{
    auto* table = ResourceMananger::getSingleton()->getTable<GuiTextureInfo>("Gui/Textures");
    return table ? table->get(id) : nullptr;
}

// A progress texture the GUI files lack is made from its image once and kept in the registry.
GuiTextureInfo* progressTexture(const std::string& id)
{
    if (GuiTextureInfo* found = findTexture(id))
        return found;
    const int border[4] = {0, 0, 0, 0};
    // The size is fixed at the scale in force when the first tile asks for it; later tiles find
    // this same entry in the registry.
    auto* made = new GuiTextureInfo(id, id + ".png", scaled(149.0f), scaled(13.0f), 0, 0, 0, 0, border);
    // On success the registry holds the object; when it refuses, nobody else does, so it is
    // deleted here.
    if (!ResourceMananger::getSingleton()->addResource<GuiTextureInfo>("Gui/Textures", id, made)) {
        delete made;
        return nullptr;
    }
    return made;
}

// What the entry builds: a component's or structure's order belongs to its slot (read there while the slot
// is still built by this entry), a layout construction to the entry.
const ProductionOrder* orderOf(const Planet& planet, const ConstructionQueueElement& entry)
{
    if (entry.ownsOrder)
        return entry.order;
    const PlanetBuildingEvent* slot = planet.getSlot(entry.planetSlotID);
    // The slot may meanwhile be empty or built by another entry. Comparing the ids keeps this tile
    // from showing that other construction's cost and progress.
    return slot && slot->constructionQueueId == entry.constructionID ? slot->getOrder() : nullptr;
}

// Null both for an entry without an order and for an order that is not a component order, since
// the cast passes null through. The constructor then falls back to the "NotFound" icon.
const PlanetComponentDefinition* definitionOf(const Planet& planet, const ConstructionQueueElement& entry)
{
    const auto* component = dynamic_cast<const PlanetComponentOrder*>(orderOf(planet, entry));
    return component ? component->component : nullptr;
}

} // namespace

const char* const ConstructionQueueView::TOGGLE_GROUP = "constructionQueue";
const char* const ConstructionQueueView::SELECT_COMMAND = "constructionQueueElementSelected";

ConstructionQueueView::ConstructionQueueView(const ConstructionQueueElement& element, Planet* planet,
                                             ActionListener* listener)
    : Panel("QueueElementView/Id:" + std::to_string(element.constructionID),
            "QueueElementView/Name:" + std::to_string(element.constructionID)),
      mPlanet(planet), mEntryId(element.constructionID)
{
    const int width = scaled(70.0f);
    const int height = scaled(85.0f);
    setSize(width, height);
    overlappingAllowed = true;

    mButton = new Button("queueElementBtn", "queueElementBtn", findTexture(kButtonTexture), true);
    mButton->setBounds(0, 0, width, height);
    mButton->useToggleLayout(true);
    mButton->setEnabled(true);
    // Without a listener the button gets no command; with one, the value carries the entry's id so
    // the screen knows which tile was chosen.
    if (listener) {
        mButton->addActionListener(listener);
        mButton->mActionCommand = SELECT_COMMAND;
        mButton->mActionValue = mEntryId;
    }

    const PlanetComponentDefinition* definition = planet ? definitionOf(*planet, element) : nullptr;
    auto* icon = new Panel("queueElementIconPanel", "queueElementIconPanel");
    GuiTextureInfo* iconTexture = nullptr;
    // A ship module names its icon directly, while other components have one per race, taken from
    // the planet's owner. An unowned planet or absent game data gives RACE_UNKNOWN.
    if (definition && definition->category == COMPONENT_CLASS_SHIPMODULE) {
        iconTexture = findTexture(definition->iconTexture);
    } else if (definition) {
        ScreenHost* host = ScreenHost::get();
        GameData* data = host ? host->getClientGameData() : nullptr;
        const Faction* owner = data && planet->factionID != -1 ? data->getFaction(planet->factionID) : nullptr;
        iconTexture = definition->getGuiTextureName<GuiTextureInfo>(owner ? owner->race : RACE_UNKNOWN);
    }
    icon->setTextureInfo(iconTexture ? iconTexture : findTexture("NotFound"));
    icon->setBounds(0, 0, width, scaled(70.0f));
    // The icon leaves the clicks to the button below it.
    add(mButton, -1, true);
    add(icon, -1, false);
    ToggleButtonGroup::addButton(TOGGLE_GROUP, mButton, false);

    GuiTextureInfo* background = progressTexture(kProgressBackground);
    auto* bar = new ProgressBar("progressName", "progressId", progressTexture(kProgressForeground));
    bar->setTextureInfo(background);
    bar->setBounds(scaled(10.0f), scaled(64.0f), scaled(50.0f), scaled(10.0f));
    add(bar, -1, false);
    const ProductionOrder* order = planet ? orderOf(*planet, element) : nullptr;
    // The bar is set only here; updateEta leaves it alone, so its progress moves on when the tile
    // is rebuilt. An entry without an order shows a full bar.
    bar->setProgress(order ? progressOf(order->getRemainingProductionPoints(),
                                        order->getCost(Producible::PRODUCTION_POINTS))
                           : 1.0f);

    mEtaText = new TextArea("eta", "eta", "Default/Caption3/Right");
    mEtaText->setBounds(0, 0, width, scaled(15.0f));
    add(mEtaText, -1, false);
    updateEta(nullptr);
}

ConstructionQueueView::~ConstructionQueueView() = default;

// Ask again for each use instead of storing the result, which is valid only as long as the planet
// keeps its present queue.
const ConstructionQueueElement* ConstructionQueueView::entry() const
{
    return mPlanet ? mPlanet->getConstructionQueue().findElement(mEntryId) : nullptr;
}

float ConstructionQueueView::progressOf(float remaining, float cost)
{
    // With 30 points remaining of a cost of 120 the result is 0.75. The cost test also rules out a
    // division by zero.
    if (remaining > 0.0f && cost > 0.0f)
        return 1.0f - remaining / cost;
    return 1.0f;
}

std::string ConstructionQueueView::etaText(float remaining, bool owned, double production)
{
    // Infinity and NaN cannot be converted to an integer, so they are shown as 0.
    if (!owned)
        return std::to_string(static_cast<int64_t>(std::isfinite(remaining) ? remaining : 0.0f));
    if (production <= 0.0 || !std::isfinite(remaining))
        return "-";
    // Rounds down and adds one: 100 points at 30 per round give 3 + 1 = 4 rounds, and 90 points
    // also give 4. With nothing remaining the text is "1".
    const double rounds = std::floor(static_cast<double>(remaining) / production) + 1.0;
    return std::to_string(static_cast<int64_t>(rounds));
}

void ConstructionQueueView::updateEta(const PlanetDynamics* production)
{
    std::string text = "-";
    const ConstructionQueueElement* element = entry();
    // A found entry implies a planet, as entry() returns null without one; mPlanet is therefore
    // not tested again below.
    const ProductionOrder* order = element ? orderOf(*mPlanet, *element) : nullptr;
    if (order) {
        const PlanetDynamics* state = production ? production : mPlanet->getDynamics();
        const double perRound =
            state ? static_cast<double>(state->productionPoints) + static_cast<double>(state->productionBoost) : 0.0;
        text = etaText(order->getRemainingProductionPoints(), mPlanet->factionID != -1, perRound);
    }
    if (mEtaText)
        mEtaText->setTextUtf8(text);
}

bool ConstructionQueueView::mousePressed(GameMessage& event)
{
    const auto* mouse = dynamic_cast<const MouseMessage*>(&event);
    // Returning before the base class is called keeps a right click from selecting the entry.
    if (mouse && mouse->button == kRightButton)
        return true;
    return Panel::mousePressed(event);
}
