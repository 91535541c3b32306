/*
 * Fills one tooltip step by step, each step handing sizes to the next. fillFromTemplate has to run
 * first, since the other steps look their parts up by name in the copied children. setIcon then
 * notes the icon's edges, from which setName works out the content width and setDescription its
 * top. Rows go in between beginValues, which splits the width into a label and a value column, and
 * endValues, which sets the final height; rowsFit compares the rows with that split and gives the
 * numbers for a second, wider build. finish comes last, because it turns the summed content size
 * into the tooltip's outer size.
 */
#include "screens/TooltipContent.h"

#include <algorithm>
#include <cmath>

#include "core/Logging.h"
#include "core/ResourceMananger.h"
#include "core/ResourceTable.h"
#include "core/Utilities.h"
#include "gamedata/UnitCommandDefinition.h"
#include "gamedata/UnitCommandType.h"
#include "gamedata/UnitCommands.h"
#include "gui/GuiManager.h"
#include "gui/GuiTextureInfo.h"
#include "gui/ListLayout.h"
#include "gui/TextArea.h"
#include "gui/TextAreaModel.h"
#include "gui/Tooltip.h"

const char* const TooltipContent::TEMPLATE = "Tooltip/PlanetComponent";
const char* const TooltipContent::ICON = "TooltipIcon/PlanetComponent";
const char* const TooltipContent::NAME = "TooltipName/PlanetComponent";
const char* const TooltipContent::DESCRIPTION = "TooltipDesc/PlanetComponent";
const char* const TooltipContent::COSTS = "Tooltip/PlanetComponent/Costs/Background";
const char* const TooltipContent::VALUES = "Tooltip/PlanetComponent/Values/Background";
const char* const TooltipContent::ICONS1 = "Tooltip/PlanetComponent/Icons1/Background";
const char* const TooltipContent::ICONS2 = "Tooltip/PlanetComponent/Icons2/Background";

namespace {

// Indexed by colour type minus one, so type 1 takes the first entry and type 4 the last. rowColour
// checks the range before it indexes; a new colour needs both its upper bound and this table
// changed.
const Ogre::ColourValue kRowColours[] = {
    Ogre::ColourValue(0.768f, 0.266f, 0.0f, 1.0f),
    Ogre::ColourValue(0.56f, 0.93f, 0.56f, 1.0f),
    Ogre::ColourValue(0.55f, 0.75f, 1.0f, 1.0f),
    Ogre::ColourValue(0.949f, 0.698f, 0.0f, 1.0f),
};

// The last bit looked at, inclusive. It has to stay below 32, because the icon loop shifts a
// 32-bit one by it.
const int kLastCommand = UNITCOMMAND_SUBLIGHTFIELD;
const int kIconsPerRow = 5;

} // namespace

// Switches bulk loading off only if it was on and remembers that in batchPaused. A helper made
// while another one has already paused the batch therefore leaves it alone, and the outer one
// resumes it.
TooltipContent::TooltipContent(Tooltip& shown) : tooltip(shown)
{
    GuiManager* manager = GuiManager::getSingletonPtr();
    batchPaused = manager && manager->isBulkLoading();
    if (batchPaused)
        manager->setBulkLoading(false);
}

TooltipContent::~TooltipContent()
{
    if (!batchPaused)
        return;
    // The manager is asked for again instead of being kept from the constructor, so one that has
    // gone in the meantime is simply skipped.
    if (GuiManager* manager = GuiManager::getSingletonPtr())
        manager->setBulkLoading(true);
}

bool TooltipContent::fillFromTemplate()
{
    missingLogged.clear();
    ResourceTable<Panel>* templates = ResourceMananger::getSingleton()->getTable<Panel>("Gui/Templates");
    Panel* pattern = templates ? templates->get(TEMPLATE) : nullptr;
    // The old children go before the template is checked, so a missing template leaves an empty
    // tooltip and not the previous record's content. The two area pointers are nulled with them,
    // as they could otherwise point at removed children.
    tooltip.removeAllChildren(true);
    tooltip.mNameArea = nullptr;
    tooltip.mDescriptionArea = nullptr;
    if (!pattern) {
        logGui(std::string("Tooltip: the template '") + TEMPLATE + "' is missing");
        return false;
    }
    // Kept over the cloning and put back afterwards, so the tooltip is still found under its own
    // id and name whatever cloneInto writes there.
    const std::string id = tooltip.getId();
    const std::string name = tooltip.getName();
    pattern->cloneInto(&tooltip);
    tooltip.setId(id);
    tooltip.setName(name);
    return true;
}

Panel* TooltipContent::part(const char* name)
{
    VardaneContainer* found = tooltip.findByName(name);
    Panel* panel = found ? found->asPanel() : nullptr;
    if (!panel) {
        // The bars on both sides make the search match whole names: "Tooltip/PlanetComponent" is
        // contained in "Tooltip/PlanetComponent/Costs/Background", but with its bars it is not
        // found there.
        const std::string key = std::string("|") + name + "|";
        if (missingLogged.find(key) == std::string::npos) {
            missingLogged += key;
            logGui(std::string("Tooltip: the template '") + TEMPLATE + "' has no '" + name + "'");
        }
    }
    return panel;
}

TextArea* TooltipContent::textPart(const char* name)
{
    Panel* panel = part(name);
    auto* area = dynamic_cast<TextArea*>(panel);
    // A missing part was already logged by part(), so only one of the wrong type is reported here,
    // on each call.
    if (panel && !area)
        logGui(std::string("Tooltip: '") + name + "' of the template '" + TEMPLATE + "' is no text area");
    return area;
}

void TooltipContent::setIcon(GuiTextureInfo* texture)
{
    Panel* icon = part(ICON);
    if (!icon)
        return;
    if (texture)
        icon->setTextureInfo(texture);
    // The edges are noted even without a texture, so name and description keep clear of the empty
    // icon. Without the icon part they stay as they were, 0 in a new helper.
    const Panel::IntPair at = icon->getOffsetPosition();
    const Panel::IntPair size = icon->getOuterSize();
    iconRight = at.first + size.first;
    iconBottom = at.second + size.second;
}

int TooltipContent::setName(const std::wstring& name, int minimumWidth, bool plain)
{
    // With an icon edge of 40 and a name 150 wide the result is 190; a minimumWidth of 220 raises
    // it to 220. Without a name area the icon edge alone is compared with the minimum.
    int width = iconRight;
    if (TextArea* area = textPart(NAME)) {
        area->setModel("Default/Caption2/Left");
        area->mLocalize = !plain;
        area->mPlainText = plain;
        area->mMultiLine = false;
        area->setSize(0, area->getOuterSize().second);  // auto-sized to the laid-out name
        area->setText(name);
        width += area->getPreferredWidth();
        nameHeight = area->getOuterSize().second;
    }
    return std::max(width, minimumWidth);
}

int TooltipContent::setDescription(const std::wstring& text, int width, int extraTop, bool plain)
{
    TextArea* area = textPart(DESCRIPTION);
    if (!area)
        return 0;
    area->setModel("Default/Text");
    area->mLocalize = !plain;
    area->mPlainText = plain;
    area->mMultiLine = true;
    area->setPosition(area->getOffsetPosition().first, iconBottom + extraTop);
    // The width has to be set before the text is measured, since the preferred height depends on
    // where the lines wrap.
    area->setSize(width, area->getOuterSize().second);
    area->setText(text);
    // The area grows to its wrapped lines, so nothing below is drawn over.
    const int height = text.empty() ? 0 : std::max(area->getPreferredHeight(), 0);
    // The qualified call goes straight to Panel's version and past any override in TextArea. An
    // empty text gives height 0, so the parts below move up.
    area->Panel::setSize(width, height);
    return height;
}

// A missing part gives 0 and not y, so a caller stacking several parts has to keep its own running
// position in that case.
int TooltipContent::placeBelow(Panel* panel, int y) const
{
    if (!panel)
        return 0;
    panel->setPosition(panel->getOffsetPosition().first, y);
    return y + panel->getOuterSize().second;
}

Panel* TooltipContent::beginValues(int width, int valueColumn)
{
    Panel* values = part(VALUES);
    if (!values)
        return nullptr;
    // The value column keeps the width the template gives it; the labels take what a wider name adds.
    if (auto* list = dynamic_cast<ListLayout*>(values->getLayout())) {
        // Has to be read before mLabelWidth is overwritten below. A template panel 200 wide with
        // labels of 140 has a value column of 60; at a width of 260 the labels then get 200, or
        // 180 if the caller asks for a value column of 80.
        templateValueColumn = std::max(0, values->getOuterSize().first - list->mLabelWidth);
        shownValueColumn = std::max(templateValueColumn, valueColumn);
        list->mLabelWidth = std::max(0, width - shownValueColumn);
    }
    values->setSize(width, values->getOuterSize().second);
    return values;
}

// Measures the children in pairs, label then value, as addRow appends them; a last child without a
// partner is ignored. With a widest label of 150, a widest value of 70 and a shown column of 60,
// the column becomes 78 and the width at least 228.
int TooltipContent::rowsWidth(int width, int& valueColumn)
{
    valueColumn = shownValueColumn;
    Panel* values = part(VALUES);
    if (!values)
        return width;
    int widestLabel = 0;
    int widestValue = 0;
    const auto& children = values->getChildren();
    for (size_t i = 0; i + 1 < children.size(); i += 2) {
        if (const auto* label = dynamic_cast<const TextArea*>(children[i]))
            widestLabel = std::max(widestLabel, label->getPreferredWidth());
        if (const auto* value = dynamic_cast<const TextArea*>(children[i + 1]))
            widestValue = std::max(widestValue, value->getPreferredWidth());
    }
    // A small gap keeps a long label off a wide value.
    valueColumn = std::max(shownValueColumn, widestValue + 8);
    return std::max(width, widestLabel + valueColumn);
}

// Both tests are needed, because a value can be too wide for its column while the total still
// fits. At width 300 with labels of 100, values of 80 and a column of 60, rowsWidth returns 300
// but a column of 88, so the answer is false. A second build with 300 and 88 then fits.
bool TooltipContent::rowsFit(int width, int& minimum, int& valueColumn)
{
    int column = 0;
    const int needed = rowsWidth(width, column);
    if (needed <= width && column <= shownValueColumn)
        return true;
    minimum = needed;
    valueColumn = column;
    return false;
}

void TooltipContent::endValues(int width, int height)
{
    if (Panel* values = part(VALUES))
        values->setSize(width, height);
}

const Ogre::ColourValue* TooltipContent::rowColour(int colourType)
{
    if (colourType < 1 || colourType > 4)
        return nullptr;
    return &kRowColours[colourType - 1];
}

bool TooltipContent::addRow(Panel* values, int& height, const std::string& name, const std::string& label,
                            const std::string& value, int colourType, ColourRule rule, const std::string& suffix)
{
    if (!values || value.empty())
        return false;
    auto* labelArea = new TextArea(name + "/Label" + suffix, name + "/Label" + suffix, "Default/TextL/Left");
    auto* valueArea = new TextArea(name + "/Value" + suffix, name + "/Value" + suffix, "Default/TextL/Right");
    if (const Ogre::ColourValue* colour = rowColour(colourType)) {
        labelArea->setColour(*colour, true);
        if (rule == COLOUR_LABEL_AND_VALUE && colourType <= 3)
            valueArea->setColour(*colour, true);
    }
    labelArea->setTextUtf8(label);
    valueArea->setTextUtf8(value);
    labelArea->setVisible(true, false);
    valueArea->setVisible(true, false);
    const auto* list = dynamic_cast<ListLayout*>(values->getLayout());
    height += labelArea->getPreferredHeight() + (list ? list->mLineSpacing : 0);
    // Label first, then value: rowsWidth takes even children for labels and odd ones for values.
    // Both belong to the panel from here on.
    values->add(labelArea, -1, true);
    values->add(valueArea, -1, true);
    return true;
}

// Walks the bits from low to high, so the icons appear in command order. Five set bits fill the
// first row and return 40; seven put two icons in the second row and return 90. Bits above the
// last command are ignored.
int TooltipContent::addUnitCommandIcons(uint32_t commands)
{
    Panel* first = part(ICONS1);
    Panel* second = part(ICONS2);
    int count = 0;
    for (int command = 0; command <= kLastCommand; ++command) {
        if (!(commands & (1u << command)))
            continue;
        auto* icon = new Panel(unitCommandTypeToString(command), unitCommandTypeToString(command));
        icon->setSize(32, 32);
        // A command without a definition still gets its icon, untextured, and takes up a place in
        // the row.
        if (const UnitCommandDefinition* definition = UnitCommands::getCommand(command))
            icon->setTextureInfo(
                ResourceMananger::getSingleton()->getResource<GuiTextureInfo>("Gui/Textures", definition->icon));
        icon->setVisible(true, false);
        // Counted before the row is looked at, so the returned height depends on the bits alone.
        // An icon whose row the template lacks has no owner and is deleted here.
        ++count;
        Panel* row = count <= kIconsPerRow ? first : second;
        if (row)
            row->add(icon, -1, true);
        else
            delete icon;
    }
    if (count == 0)
        return 0;
    return count <= kIconsPerRow ? 40 : 90;
}

void TooltipContent::finish(int width, int height)
{
    const GuiTextureInfo* look = tooltip.getTextureInfo();
    const int* pad = look ? look->padding : nullptr;
    tooltip.mContentWidth = width;
    tooltip.mContentHeight = height;
    // Entries 0 and 2 of the padding widen the tooltip, 1 and 3 heighten it: content 260 wide with
    // 8 on both sides gives 276. Without a texture the outer size equals the content size.
    tooltip.setSize(width + (pad ? pad[0] + pad[2] : 0), height + (pad ? pad[1] + pad[3] : 0));
}

std::string TooltipContent::number(float value)
{
    return std::isfinite(value) ? floatToString(value) : std::string("-");
}

std::string TooltipContent::number(int value)
{
    return intToString(value);
}
