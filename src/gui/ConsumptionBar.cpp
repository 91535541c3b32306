/*
 * Turns a production and a consumption amount into child panels placed side by side, whose widths
 * show the covered share and what is left over. Everything meets in setValues: it builds the parts
 * on first use, stores the two amounts and places the panels, and a change of layout or insets
 * runs it again with the stored amounts. The setters for textures and colours keep the look for a
 * later build and pass it on to parts that already exist. Cloning throws away the copied child
 * panels and lets the copy build its own.
 */
#include "gui/ConsumptionBar.h"

#include <algorithm>
#include <cmath>

#include "gui/GuiManager.h"
#include "gui/GuiResourceLookup.h"
#include "gui/GuiTextureInfo.h"

namespace {

// The order matches the indices used in buildParts, and dropCopiedParts finds the children again
// by these names.
const char* const kPartNames[] = {"ConsumptionBar", "SurplusBar", "DeficitBar"};

// Without a GUI manager this is false, so setInsets then invalidates the layout at once.
bool bulkLoading()
{
    GuiManager* manager = GuiManager::getSingletonPtr();
    return manager && manager->isBulkLoading();
}

// NaN and infinity count as zero, which keeps the ratio and the casts to int in setValues defined.
float finiteOrZero(float value) { return std::isfinite(value) ? value : 0.0f; }

}  // namespace

ConsumptionBar::ConsumptionBar() : Panel()
{
    consumptionTexture = findGuiResource<GuiTextureInfo>("Gui/Textures", "WhiteTrans33");
}

ConsumptionBar::ConsumptionBar(const std::string& id, const std::string& name) : Panel(id, name) {}

ConsumptionBar::~ConsumptionBar() = default;

Panel* ConsumptionBar::makePart(const std::string& partName, GuiTextureInfo* partTexture,
                                const Ogre::ColourValue& partColour)
{
    auto* part = new Panel(getId() + "/" + partName, partName, GuiRect{}, partTexture);
    part->setColour(partColour, true);
    add(part, -1, true);
    return part;
}

void ConsumptionBar::buildParts()
{
    consumptionPart = makePart(kPartNames[0], consumptionTexture, consumptionColour);
    surplusPart = makePart(kPartNames[1], surplusTexture ? surplusTexture : consumptionTexture, surplusColour);
    deficitPart = makePart(kPartNames[2], deficitTexture ? deficitTexture : consumptionTexture, deficitColour);
    // Set only once all three parts exist, because invalidateLayout and setInsets take it as leave
    // to call setValues, which uses the parts unchecked.
    built = true;
}

void ConsumptionBar::setValues(float p, float c)
{
    if (!built) {
        buildParts();
    }
    production = p;
    consumption = c;
    // A nested call, for instance through invalidateLayout while the parts are being resized, only
    // stores its amounts and does not place the parts again.
    if (placing)
        return;
    placing = true;
    const IntPair outer = getOuterSize();
    const int height = std::max(0, outer.second - insets[1] - insets[3]);
    const int width = std::max(0, outer.first - insets[0] - insets[2]);
    const float fp = finiteOrZero(p);
    const float fc = finiteOrZero(c);
    const float larger = std::max(fp, fc);
    // Nothing to compare (or only negative values) shows a full covered part.
    float covered = larger <= 0.0f ? 1.0f : std::min(fp, fc) / larger;
    // With one negative amount the ratio falls below zero; the clamp makes it 0, so the whole
    // width goes to the surplus or deficit.
    covered = std::max(0.0f, std::min(1.0f, covered));
    // Production 50 and consumption 200 on a width of 300 give covered 0.25: 75 pixels covered,
    // then 225 pixels of deficit.
    const int coveredWidth = static_cast<int>(covered * static_cast<float>(width));
    const int restWidth = std::max(0, std::min(width - coveredWidth,
                                               static_cast<int>((1.0f - covered) * static_cast<float>(width))));
    consumptionPart->setPosition(0, 0);
    consumptionPart->setSize(coveredWidth, height, this);
    // Surplus and deficit start at the same place, so one of them must have width 0. Equal amounts
    // leave both at 0, since covered is then 1.
    surplusPart->setPosition(coveredWidth, 0);
    surplusPart->setSize(fp > fc ? restWidth : 0, height, this);
    deficitPart->setPosition(coveredWidth, 0);
    deficitPart->setSize(fp > fc ? 0 : restWidth, height, this);
    updatePosition();
    placing = false;
}

void ConsumptionBar::setTexture(GuiTextureInfo* value)
{
    // This also replaces textures set earlier for surplus and deficit, so the single setters have
    // to come after it.
    consumptionTexture = surplusTexture = deficitTexture = value;
    if (!built)
        return;
    for (Panel* part : {consumptionPart, surplusPart, deficitPart})
        part->setTextureInfo(value);
    updatePosition();
}

void ConsumptionBar::setSurplusTexture(GuiTextureInfo* value)
{
    surplusTexture = value;
    if (!surplusPart)
        return;
    surplusPart->setTextureInfo(value);
    updatePosition();
}

void ConsumptionBar::setDeficitTexture(GuiTextureInfo* value)
{
    deficitTexture = value;
    if (!deficitPart)
        return;
    deficitPart->setTextureInfo(value);
    updatePosition();
}

void ConsumptionBar::setConsumptionColour(const Ogre::ColourValue& value)
{
    consumptionColour = value;
    if (consumptionPart)
        consumptionPart->setColour(value, true);
}

void ConsumptionBar::setSurplusColour(const Ogre::ColourValue& value)
{
    surplusColour = value;
    if (surplusPart)
        surplusPart->setColour(value, true);
}

void ConsumptionBar::setDeficitColour(const Ogre::ColourValue& value)
{
    deficitColour = value;
    if (deficitPart)
        deficitPart->setColour(value, true);
}

void ConsumptionBar::invalidateLayout()
{
    Panel::invalidateLayout();
    if (built)
        setValues(production, consumption);
}

void ConsumptionBar::setInsets(int left, int top, int right, int bottom)
{
    insets[0] = left;
    insets[1] = top;
    insets[2] = right;
    insets[3] = bottom;
    // During bulk loading only the base class's layout step is left out; existing parts are still
    // placed anew below.
    if (!bulkLoading())
        Panel::invalidateLayout();
    if (built)
        setValues(production, consumption);
}

Panel* ConsumptionBar::instantiate(const std::string& copyId, const std::string& copyName)
{
    auto* copy = new ConsumptionBar(copyId, copyName);
    cloneInto(copy);
    return copy;
}

// The copied children would be a second set of parts: the copy builds its own.
void ConsumptionBar::dropCopiedParts()
{
    for (const char* partName : kPartNames) {
        if (VardaneContainer* copied = findChild(partName, false))
            removeChild(copied, true);
    }
    consumptionPart = surplusPart = deficitPart = nullptr;
    built = false;
}

void ConsumptionBar::cloneInto(Panel* target)
{
    auto* copy = dynamic_cast<ConsumptionBar*>(target);
    // Old parts go before the base class copies children in, otherwise two children would share
    // each name and dropCopiedParts would find just one of them.
    if (copy && copy->built)
        copy->dropCopiedParts();
    Panel::cloneInto(target);
    if (!copy)
        return;
    copy->dropCopiedParts();
    copy->consumptionColour = consumptionColour;
    copy->surplusColour = surplusColour;
    copy->deficitColour = deficitColour;
    // Comes after the colours because it builds the new parts with them. It does so even when the
    // original was never built.
    copy->setValues(production, consumption);
}
