/*
 * Fills one planet's row by cloning a shared template into the panel, then looking elements up by
 * id to set text, icons and visibility. The constructor builds the chosen form and connects the
 * row's event source to the scene request receiver. In the overview form, fillOverview does the
 * work, first with the owner's own resources and later with the economy given to
 * updateWithEconomy. The queue icons come separately from updateBuildQueue, which the constructor
 * does not call. The characteristics form is filled once. A click on the goto button returns
 * through handleAction, which requests the scene and switches screens.
 */
#include "screens/PlanetViewPanel.h"

#include <algorithm>

#include "core/ResourceMananger.h"
#include "core/ResourceTable.h"
#include "core/SceneType.h"
#include "core/Utilities.h"
#include "core/ValueMessage.h"
#include "gamedata/Faction.h"
#include "gamedata/FactionColour.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/Planet.h"
#include "gamedata/PlanetBalance.h"
#include "gamedata/PlanetBuildingEvent.h"
#include "gamedata/PlanetComponentDefinition.h"
#include "gamedata/PlanetComponentOrder.h"
#include "gamedata/PlanetDynamics.h"
#include "gamedata/Starsystem.h"
#include "gui/ActionEvent.h"
#include "gui/Button.h"
#include "gui/GuiManager.h"
#include "gui/GuiTextureInfo.h"
#include "gui/ScreenManager.h"
#include "gui/Slider.h"
#include "gui/TextArea.h"
#include "scene/Scene.h"
#include "screens/EmpireControl.h"
#include "screens/PlanetManagementControl.h"
#include "screens/ScreenHost.h"

namespace {

const char* const kOverviewTemplate = "Empire/Template/Planets/Overview";
const char* const kCharacteristicsTemplate = "Empire/Template/Planets/Characteristics";
const char* const kGoto = "Empire/Template/Planets/Overview/GotoBtn";
const char* const kName = "Empire/Template/Overview/PlanetName";
const char* const kOwnerIcon = "Empire/Template/Overview/OwnerIcon";
const char* const kPoints = "Empire/Template/Overview/PointsBackground";
const char* const kUnknown = "Empire/Template/Overview/UnknownBackground";
const char* const kUnknownLabel = "Empire/Template/Overview/UnknownBackground/Label";
const char* const kFinance = "Empire/Template/Overview/FinanceValue";
const char* const kIndustry = "Empire/Template/Overview/IndustryValue";
const char* const kResearch = "Empire/Template/Overview/ResearchValue";
const char* const kSlots = "Empire/Template/Overview/SlotsValue";
const char* const kDefense = "Empire/Template/Overview/DefenseValue";
const char* const kMorale = "Empire/Template/Overview/Moral/Slider";
const char* const kTrend = "Empire/Template/Overview/MoralTrend";
const char* const kQueue = "Empire/Template/Overview/BuildQueueBackground";
const char* const kNoQueue = "Empire/Template/Overview/NoQueueBackground";
const char* const kCharacteristicsName = "Empire/Template/Characteristics/PlanetName";
const char* const kCharacteristicsLines = "Empire/Template/Characteristics/Elements";
// Slots of this type are left out of the free count in fillOverview, though they still count in
// the total.
const int kOrbitSlot = 32;
const int kQueueIconSize = 64;
const int kLineHeight = 20;

Panel* templatePanel(const char* id)
{
    ResourceTable<Panel>* templates = ResourceMananger::getSingleton()->getTable<Panel>("Gui/Templates");
    return templates ? templates->get(id) : nullptr;
}

GuiTextureInfo* findTexture(const std::string& id)
{
    return ResourceMananger::getSingleton()->getResource<GuiTextureInfo>("Gui/Textures", id);
}

// The icon of a queued build: the component its order builds. A component entry's order belongs to its slot
// (the entry may outlive it), so it is read there; a layout construction belongs to the entry.
GuiTextureInfo* queueIcon(const Planet& planet, const ConstructionQueueElement& entry, int race)
{
    // The order stays null when the entry owns none and its slot is gone or empty; the cast below
    // then yields null too, and the "NotFound" texture is used.
    const ProductionOrder* order = nullptr;
    if (entry.ownsOrder)
        order = entry.order;
    else if (const PlanetBuildingEvent* slot = planet.getSlot(entry.planetSlotID))
        order = slot->getOrder();
    const auto* component = dynamic_cast<const PlanetComponentOrder*>(order);
    GuiTextureInfo* icon = component && component->component
                               ? component->component->getGuiTextureName<GuiTextureInfo>(race)
                               : nullptr;
    return icon ? icon : findTexture("NotFound");
}

} // namespace

// A null planet gives the id suffix -1 and leaves the row empty, as both build methods return
// early. Any form other than FORM_OVERVIEW builds the characteristics.
PlanetViewPanel::PlanetViewPanel(Planet* planet, int form, GameData* gameData, Faction* localFaction)
    : Panel("planetViewPanel/" + std::to_string(planet ? planet->id : -1),
            "planetViewPanel/name/" + std::to_string(planet ? planet->id : -1)),
      mPlanet(planet), mForm(form), mGameData(gameData), mLocalFaction(localFaction)
{
    if (mForm == FORM_OVERVIEW)
        buildOverview();
    else
        buildCharacteristics();
    ScreenHost* host = ScreenHost::get();
    if (MessageReceiver* scenes = host ? host->getSceneRequestReceiver() : nullptr)
        mEventSource.addReceiver(scenes, false);
}

PlanetViewPanel::~PlanetViewPanel()
{
    // The host is looked up again rather than remembered, so a row that outlives it skips the
    // removal instead of using a stale pointer.
    ScreenHost* host = ScreenHost::get();
    if (MessageReceiver* scenes = host ? host->getSceneRequestReceiver() : nullptr)
        mEventSource.removeReceiver(scenes);
}

Panel* PlanetViewPanel::part(const std::string& id)
{
    // The search starts at this row, so rows cloned from the same template can share element ids
    // without finding each other's parts.
    VardaneContainer* found = findByName(id);
    return found ? found->asPanel() : nullptr;
}

void PlanetViewPanel::setPlainText(const std::string& id, const std::wstring& text)
{
    // Planet and faction names are players' words: shown as written.
    if (auto* area = dynamic_cast<TextArea*>(part(id))) {
        // Both flags are set before setText so that they already hold when the text arrives. An id
        // that is missing or is no TextArea is skipped silently.
        area->mLocalize = false;
        area->mPlainText = true;
        area->setText(text);
    }
}

void PlanetViewPanel::setShown(const std::string& id, bool shown)
{
    if (Panel* panel = part(id))
        panel->setVisible(shown, false);
}

// ---- overview ----

void PlanetViewPanel::buildOverview()
{
    Panel* pattern = templatePanel(kOverviewTemplate);
    if (!pattern || !mPlanet)
        return;
    // The row's own id and name are saved before the clone and put back after it, so it keeps its
    // per-planet identity whatever cloneInto copies from the template.
    const std::string id = getId();
    const std::string name = getName();
    pattern->cloneInto(this);
    setId(id);
    setName(name);
    if (auto* button = dynamic_cast<Button*>(part(kGoto))) {
        // The row listens to its own button. The value -1 carries no planet, because handleAction
        // takes the target from mPlanet.
        button->addActionListener(this);
        button->mActionCommand = "goto_planet";
        button->mActionValue = -1;
    }
    // A factionID of -1 means no owner. Without an owner the economy is null as well, and
    // fillOverview takes its unknown branch.
    Faction* owner = mGameData && mPlanet->factionID != -1 ? mGameData->getFaction(mPlanet->factionID) : nullptr;
    fillOverview(owner ? owner->resources : nullptr);
}

// Requires a planet, which fillOverview has checked. A planet "Terra" of a faction "Reds" is shown
// as "Terra (Reds)", and an emblem without a texture falls back to "NotFound".
void PlanetViewPanel::showOwner(const Faction& owner)
{
    if (Panel* icon = part(kOwnerIcon)) {
        GuiTextureInfo* emblem = findTexture(owner.emblemId);
        icon->setTextureInfo(emblem ? emblem : findTexture("NotFound"));
        icon->setColour(getFactionColourValue(owner.primary), true);
        icon->setVisible(true, false);
    }
    setPlainText(kName, mPlanet->getDisplayName() + L" (" + owner.name + L")");
}

// Has three outcomes: full figures for the local faction's planet, name and owner for another
// faction's planet, and the bare name when the owner or the economy is null. The last two show the
// unknown background instead of figures. It can be called repeatedly, since each branch sets the
// visibility it relies on.
void PlanetViewPanel::fillOverview(const Economy* economy)
{
    if (!mPlanet)
        return;
    Faction* owner = mGameData && mPlanet->factionID != -1 ? mGameData->getFaction(mPlanet->factionID) : nullptr;
    const bool own = mLocalFaction && owner == mLocalFaction;
    if (!economy || !owner || !own) {
        // The bare name and the hidden icon come first as the default; showOwner then overwrites
        // both when an owner and an economy are known, so it has to run after them.
        setPlainText(kName, mPlanet->getDisplayName());
        setShown(kOwnerIcon, false);
        if (economy && owner)
            showOwner(*owner);
        // Both queue backgrounds are hidden here but not shown again in the branch for own
        // planets; updateBuildQueue decides which of the two appears there.
        for (const char* id : {kPoints, kQueue, kNoQueue})
            setShown(id, false);
        setShown(kUnknown, true);
        if (Panel* label = part(kUnknownLabel))
            label->setColour(EmpireControl::greyColour, true);
        return;
    }
    setShown(kPoints, true);
    setShown(kUnknown, false);
    showOwner(*owner);
    const PlanetDynamics* live = mPlanet->getDynamics();
    // Without dynamics the owner and the points background are already in place, and the value
    // fields keep the text they had.
    if (!live)
        return;
    // The figures are computed on a copy: the screen's economy is a preview and must not leak into the
    // client's planet state, which other screens read.
    PlanetDynamics state(*live);
    const int32_t balance = computePlanetBalance(state, economy, mLocalFaction);
    if (auto* area = dynamic_cast<TextArea*>(part(kFinance))) {
        // A balance of exactly zero counts as positive and is shown in green.
        area->setColour(balance >= 0 ? EmpireControl::greenColour : EmpireControl::redColour, true);
        area->setText(utf8ToWide(intToString(balance)));
    }
    // The sum is made in 64 bits so that it cannot wrap, then limited to what intToString receives
    // as an int. With 3,000,000,000 points and a boost of 2,000,000,000 the sum is 5,000,000,000,
    // shown as 2,147,483,647.
    const uint64_t industry =
        uint64_t{state.computeProductionPoints(economy, mLocalFaction)} + state.computeProductionBoost(mLocalFaction);
    setPlainText(kIndustry, utf8ToWide(intToString(static_cast<int>(std::min<uint64_t>(industry, INT32_MAX)))));
    const float morale = state.updateMorale(economy, mLocalFaction, false);
    if (auto* slider = dynamic_cast<Slider*>(part(kMorale)))
        slider->setValue(morale);
    // compareMorale takes no arguments, so it can only judge the copy as updateMorale left it; the
    // two calls must stay in this order. The icon is touched only when the trend differs from the
    // last one shown.
    const int trend = state.compareMorale();
    if (trend != mLastTrend)
        setTrendIcon(trend);
    const uint32_t research = state.computeResearchPoints(economy, mLocalFaction, state.computeSystemBonus(mGameData));
    setPlainText(kResearch, utf8ToWide(intToString(static_cast<int>(std::min<uint32_t>(research, INT32_MAX)))));
    // A slot is free when it exists, has no order and is not of type kOrbitSlot. With 12 slots, 5
    // of them with orders and one empty orbit slot, 6 are free and the text reads "6/12".
    int freeSlots = 0;
    for (const auto& entry : mPlanet->getSlots())
        if (entry.second && !entry.second->getOrder() && entry.second->type != kOrbitSlot)
            ++freeSlots;
    setPlainText(kSlots, utf8ToWide(intToString(freeSlots) + "/" +
                                    intToString(static_cast<int>(mPlanet->getSlots().size()))));
    // Defence is read from the planet's live state through a const pointer, not from the preview
    // copy, so the calculations above do not affect it.
    setPlainText(kDefense, utf8ToWide(intToString(live->getDefenceStrength(mLocalFaction))));
}

void PlanetViewPanel::updateWithEconomy(const Economy* economy)
{
    if (mForm == FORM_OVERVIEW)
        fillOverview(economy);
}

void PlanetViewPanel::setTrendIcon(int trend)
{
    // An ignored value also leaves mLastTrend alone. That field starts at -2, which is no valid
    // trend, so the first valid one always differs and sets the icon, even when it is 0.
    if (trend < -1 || trend > 1)
        return;
    PlanetManagementControl::setTrendIcon(part(kTrend), trend);
    mLastTrend = trend;
}

// Rebuilds the icons from the planet's construction queue on each call, so it can be repeated
// after the queue changes. A row without the queue panel, such as one whose template was not
// found, is left as it is.
void PlanetViewPanel::updateBuildQueue()
{
    Panel* queue = part(kQueue);
    Panel* empty = part(kNoQueue);
    if (!mPlanet || !queue)
        return;
    // The old icons go before the queue is examined, so none remain when it has become empty or
    // shorter.
    queue->removeAllChildren(true);
    const auto& entries = mPlanet->getConstructionQueue().getElements();
    if (entries.empty()) {
        queue->setVisible(false, false);
        if (empty)
            empty->setVisible(true, false);
        return;
    }
    queue->setVisible(true, false);
    if (empty)
        empty->setVisible(false, false);
    GuiManager* gui = GuiManager::getSingletonPtr();
    // The scale is applied once and the fraction dropped: at 1.5 an icon is 96 pixels wide, at
    // 1.33 it is 85. Positions are multiples of this rounded size, so neighbours touch without
    // gaps.
    const int size = static_cast<int>(static_cast<float>(kQueueIconSize) * (gui ? gui->getScale() : 1.0f));
    const int race = mLocalFaction ? mLocalFaction->race : 99;
    // At most QUEUE_ICONS entries are shown, from the front of the queue. Five queued builds at
    // scale 1 give three icons at x = 0, 64 and 128.
    const size_t shown = std::min<size_t>(entries.size(), QUEUE_ICONS);
    for (size_t i = 0; i < shown; ++i) {
        const ConstructionQueueElement& entry = *entries[i];
        // The name doubles the id: a container keeps its children by name.
        const std::string name = "background/empire/" + std::to_string(entry.constructionID);
        auto* icon = new Panel(name, name);
        icon->setSize(size, size);
        icon->setPosition(static_cast<int>(i) * size, 0);
        icon->setTextureInfo(queueIcon(*mPlanet, entry, race));
        queue->add(icon, -1, false);
    }
}

// ---- characteristics ----

void PlanetViewPanel::addCharacteristic(Panel* lines, const std::string& name, const wchar_t* text)
{
    auto* line = new TextArea(name, name, "Default/Caption2/Left");
    line->setSize(lines->getOuterSize().first, kLineHeight);
    // The line's place follows from the children already present, so it must be computed before
    // the line is added: with two lines there, the third starts at y = 40.
    line->setPosition(0, static_cast<int>(lines->getChildren().size()) * kLineHeight);
    line->setText(text);
    lines->add(line, -1, false);
}

void PlanetViewPanel::buildCharacteristics()
{
    Panel* pattern = templatePanel(kCharacteristicsTemplate);
    if (!pattern || !mPlanet)
        return;
    const std::string id = getId();
    const std::string name = getName();
    pattern->cloneInto(this);
    setId(id);
    setName(name);
    setPlainText(kCharacteristicsName, mPlanet->getDisplayName());
    Panel* lines = part(kCharacteristicsLines);
    if (!lines)
        return;
    // Literal texts: the planet's properties are named in English alone.
    if (mPlanet->hasXenoRuin())
        addCharacteristic(lines, "xeno", L"Xeno Ruins");
    // Values other than 0, 1 and 2 add no line and leave no gap, because addCharacteristic counts
    // the lines present and not the properties.
    for (int32_t property : mPlanet->characteristics) {
        if (property == 0)
            addCharacteristic(lines, "toxic", L"Toxic Atmosphere");
        else if (property == 1)
            addCharacteristic(lines, "Seismic", L"Seismic Instability");
        else if (property == 2)
            addCharacteristic(lines, "Magnetic", L"Disturbed Magnetic Field");
    }
}

// ---- goto ----

void PlanetViewPanel::handleAction(ActionEvent& event)
{
    if (event.mCommand != "goto_planet" || !mPlanet)
        return;
    GalaxyData* galaxy = mGameData ? mGameData->getGalaxy() : nullptr;
    // The system is resolved before any screen is touched, so a planet whose location cannot be
    // found leaves the player where they are.
    Starsystem* system = galaxy ? galaxy->getStarsystem(mPlanet->locationID) : nullptr;
    if (!system)
        return;
    ScreenHost* host = ScreenHost::get();
    Scene* scene = host ? host->getCurrentScene() : nullptr;
    // A scene change is requested only if the current scene is not already this system's view;
    // otherwise only the screens change.
    if (!scene || scene->getViewType() != STARSYSTEM || scene->getStarsystem() != system->id) {
        ValueMessage change = makeSceneChangeMessage(STARSYSTEM, system->id);
        mEventSource.broadcast(change, 0);
    }
    ScreenManager* screens = ScreenManager::getSingleton();
    screens->hideScreen("StrategyStarsystem");
    screens->hideScreen("Empire");
    screens->showScreen("PlanetManagement");
    // The management screen is shown first and then told which planet to display. If the screen
    // found under that name has another type, it stays open without a planet being passed to it.
    if (auto* management = dynamic_cast<PlanetManagementControl*>(screens->getScreen("PlanetManagement")))
        management->showPlanet(mPlanet->id, system);
}
