// The details panel of the ship designer: the 15 derived values of the shown ship, the caption, the energy
// bars, the build costs and one icon per unit command the edited layout grants.
#include <cmath>
#include <cstdio>
#include <memory>

#include <OgreVector3.h>

#include "core/Globals.h"
#include "core/ResourceMananger.h"
#include "gamedata/Faction.h"
#include "gamedata/ResourceSet.h"
#include "gamedata/UnitCommandDefinition.h"
#include "gamedata/UnitCommandType.h"
#include "gamedata/UnitCommands.h"
#include "gui/ConsumptionBar.h"
#include "gui/FlowLayout.h"
#include "gui/GuiManager.h"
#include "gui/GuiTextureInfo.h"
#include "gui/ProgressBar.h"
#include "gui/TextArea.h"
#include "gui/Tooltip.h"
#include "shipdesigner/ShipDesignerControl.h"
#include "shipdesigner/ShipDesignerScene.h"
#include "ships/ShipHull.h"
#include "ships/Spaceship.h"
#include "ships/SpaceshipLayout.h"

namespace {

constexpr int UNIT_COMMAND_COUNT = 27;
constexpr int ICON_SIZE = 32;

// How a value is written: scaled by 100 or not, its decimals (-1: an integer), and the percent key after it.
struct DetailFormat {
    const char* area;
    float scale;
    int decimals;
    bool percent;
};
const DetailFormat kDetails[ShipDesignerControl::DETAIL_COUNT] = {
    {"ShipDesigner/Editor/Details/Hull/Hitpoints/Value", 1.0f, -1, false},
    {"ShipDesigner/Editor/Details/Hull/HitpointsBonus/Value", 100.0f, 1, true},
    {"ShipDesigner/Editor/Details/Hull/Mass/Value", 1.0f, -1, false},
    // The reduction is shown as the rules hold it, not scaled.
    {"ShipDesigner/Editor/Details/Hull/MassReduction/Value", 1.0f, 2, true},
    {"ShipDesigner/Editor/Details/Energy/Output/Value", 1.0f, -1, false},
    {"ShipDesigner/Editor/Details/Energy/Storage/Value", 1.0f, -1, false},
    {"ShipDesigner/Editor/Details/Engine/Power/Value", 1.0f, -1, false},
    {"ShipDesigner/Editor/Details/Engine/Warp/Value", 1.0f, -1, false},
    {"ShipDesigner/Editor/Details/Engine/Acceleration/Value", 1.0f, 2, false},
    {"ShipDesigner/Editor/Details/Engine/MaxVelocity/Value", 1.0f, 1, false},
    {"ShipDesigner/Editor/Details/Engine/Afterburner/Value", 1.0f, -1, false},
    {"ShipDesigner/Editor/Details/Armor/Hitpoints/Value", 1.0f, -1, false},
    {"ShipDesigner/Editor/Details/Armor/AbsorbHeavy/Value", 100.0f, -1, false},
    {"ShipDesigner/Editor/Details/Armor/AbsorbMedium/Value", 100.0f, -1, false},
    {"ShipDesigner/Editor/Details/Armor/AbsorbLight/Value", 100.0f, -1, false},
};

// Truncated toward zero; a value beyond the 64-bit range or not a number shows as 0.
std::wstring integerText(double value)
{
    if (!std::isfinite(value) || std::fabs(value) >= 9.0e18)
        return L"0";
    return std::to_wstring(static_cast<long long>(std::trunc(value)));
}

std::wstring fixedText(double value, int decimals)
{
    if (!std::isfinite(value))
        value = 0.0;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return std::wstring(buffer, buffer + std::char_traits<char>::length(buffer));
}

// A layout's name is the player's words: shown as typed. The bracketed placeholders are ours.
void showText(TextArea* area, const std::wstring& text, bool playerText)
{
    if (!area)
        return;
    area->mLocalize = !playerText;
    area->mPlainText = playerText;
    area->setText(text);
}

} // namespace

const char* ShipDesignerControl::detailArea(int index)
{
    return index >= 0 && index < DETAIL_COUNT ? kDetails[index].area : "";
}

std::wstring ShipDesignerControl::detailText(int index, float value)
{
    if (index < 0 || index >= DETAIL_COUNT)
        return std::wstring();
    const DetailFormat& format = kDetails[index];
    const double shown = static_cast<double>(value) * static_cast<double>(format.scale);
    std::wstring text = format.decimals < 0 ? integerText(shown) : fixedText(shown, format.decimals);
    if (format.percent)
        text += L"[abbreviation_percent]";
    return text;
}

float ShipDesignerControl::energyStockFraction(float storage)
{
    const float maximum = Globals::getSingleton()->getNumberOrZero("shipdesigner", "spacehipData", "energyStockMax");
    if (!std::isfinite(maximum) || maximum <= 0.0f || !std::isfinite(storage))
        return 0.0f;
    return storage / maximum;
}

void ShipDesignerControl::updateDetails(SpaceshipLayout* layout, bool useCurrent)
{
    if (useCurrent)
        layout = mCurrentLayout.get();
    // 1. The shown ship's values for the local faction; only a changed value is written again.
    if (Spaceship* ship = mScene ? mScene->getModelUnit() : nullptr) {
        ship->computeLayoutValues(mLocalFaction, false);
        // The rules derive no afterburner figure of their own: it shows 0.
        const float values[DETAIL_COUNT] = {
            ship->maximumHitpoints, ship->hullHitpointBonus, ship->shipMass,         ship->weightBonus,
            ship->reactorOutput,    ship->reactorCapacity,   ship->totalThrust,      ship->warpSpeed,
            ship->acceleration,     ship->topSpeed,          0.0f,                   static_cast<float>(ship->armorPoints),
            ship->absorptionHeavy,  ship->absorptionMedium,  ship->absorptionLight,
        };
        for (int i = 0; i < DETAIL_COUNT; ++i) {
            if (values[i] == mDetailValues[i])
                continue;
            if (auto* area = dynamic_cast<TextArea*>(element(kDetails[i].area)))
                area->setText(detailText(i, values[i]));
            mDetailValues[i] = values[i];
        }
    }
    // 2. The caption.
    if (mCaptionPanel) {
        auto* layoutName = dynamic_cast<TextArea*>(element(mCaptionPanel->getId() + "/LayoutName"));
        auto* hullName = dynamic_cast<TextArea*>(element(mCaptionPanel->getId() + "/HullName"));
        if (layout) {
            if (layout->name.empty())
                showText(layoutName, L"[unnamed]", false);
            else
                showText(layoutName, layout->displayName(), true);
            showText(hullName, layout->hull ? layout->hull->name : std::wstring(), false);
        } else {
            showText(hullName, L"[no_shipclass]", false);
        }
    }
    // 3. Energy: what the reactors give against what the components draw, and the storage.
    Ogre::Vector3 energy = Ogre::Vector3::ZERO;
    if (layout)
        layout->addTotalEnergyBalance(energy);
    if (auto* balance = dynamic_cast<ConsumptionBar*>(mConsumptionBar))
        balance->setValues(energy.x, energy.y);
    if (auto* stock = dynamic_cast<ProgressBar*>(mStockBar))
        stock->setProgress(energyStockFraction(energy.z));
    // 4. Costs in the three resources the panel shows; none without a layout.
    if (mCostsPanel) {
        ResourceSet costs;
        if (layout)
            layout->addTotalCostsTo(costs);
        const std::pair<ResourceType, const char*> shown[] = {
            {static_cast<ResourceType>(1), "Common2"}, {static_cast<ResourceType>(3), "Race1"},
            {static_cast<ResourceType>(4), "Race2"}};
        for (const auto& entry : shown)
            if (auto* value = dynamic_cast<TextArea*>(element(mCostsPanel->getId() + "/" + entry.second + "/Value")))
                value->setText(integerText(costs.get(entry.first)));
    }
    // 5. An icon per command granted.
    if (mAbilitiesPanel) {
        // The icons go at the end of the frame: the pointer may rest on one of them.
        const std::vector<VardaneContainer*> icons = mAbilitiesPanel->getChildren();
        for (VardaneContainer* icon : icons) {
            mAbilitiesPanel->removeChild(icon, false);
            if (Panel* panel = mGuiManager ? icon->asPanel() : nullptr)
                mGuiManager->removeLater(panel);
            else
                delete icon;
        }
        uint32_t commands = 0;
        if (layout)
            layout->collectComponentFlags(commands);
        for (int type = 0; type < UNIT_COMMAND_COUNT; ++type)
            if (commands & (1u << type))
                addAbilityIcon(type);
        mAbilitiesPanel->invalidateLayout();
    }
}

void ShipDesignerControl::addAbilityIcon(int commandType)
{
    if (!mAbilitiesPanel)
        return;
    const UnitCommandDefinition* definition = UnitCommands::getCommand(commandType);
    const std::string name = unitCommandTypeToString(commandType);
    if (mAbilitiesPanel->findChild(name, false))
        return;
    auto* icon = new Panel(mAbilitiesPanel->getId() + "/Command/" + name, name);
    icon->setSize(ICON_SIZE, ICON_SIZE);
    if (definition) {
        icon->setTexture(definition->icon);
        icon->setTooltip(std::make_unique<Tooltip>(definition->description, definition->name));
    } else {
        icon->setTooltip(std::make_unique<Tooltip>(std::wstring(), std::wstring()));
    }
    mAbilitiesPanel->add(icon, -1, true);
}
