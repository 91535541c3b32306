// GuiLoader: the readers of the kinds "consumptionBar", "iconBar", "slidingPanel" and "tabbedPanel".
#include <algorithm>
#include <cmath>
#include <cstdio>

#include <tinyxml.h>

#include "core/Logging.h"
#include "core/ResourceMananger.h"
#include "core/XmlExchange.h"
#include "gui/ConsumptionBar.h"
#include "gui/GuiLoader.h"
#include "gui/GuiResourceLookup.h"
#include "gui/GuiTextureInfo.h"
#include "gui/GuiValueReaders.h"
#include "gui/IconBar.h"
#include "gui/SlidingPanel.h"
#include "gui/TabbedPanel.h"

namespace {

// Largest magnitude a pixel value from the XML may have, on either side of zero: 40000 becomes
// 32767 and -40000 becomes -32767.
const int MAX_PIXEL = 32767;

// Finds the first child of that name. A null element gives null, so lookups on optional parents
// can be nested without a check at the call.
const TiXmlElement* key(const TiXmlElement* element, const char* name)
{
    return element ? element->FirstChildElement(name) : nullptr;
}

std::string keyText(const TiXmlElement* element, const char* name) { return getElementText(key(element, name)); }

int boundedPixel(int value) { return std::max(-MAX_PIXEL, std::min(MAX_PIXEL, value)); }

// Bounds the value before scaling, so that an absurd number in the XML never enters the scaling,
// and cuts a negative result to 0 afterwards.
int scaledSize(int value) { return std::max(0, scaleByGuiScale(boundedPixel(value), GuiLoader::guiScale)); }

// Size attributes: scaled, or as written (never negative).
Panel::IntPair sizeOf(const TiXmlElement* element, bool scaled)
{
    // An absent size element counts as 0 x 0, which lets callers pass the result of key() straight
    // in.
    if (!element)
        return {0, 0};
    int values[2] = {0, 0};
    readSizeAttributes(element, values);
    if (scaled)
        return {scaledSize(values[0]), scaledSize(values[1])};
    return {std::max(0, boundedPixel(values[0])), std::max(0, boundedPixel(values[1]))};
}

// "%f"; 0 without text, number or a finite value.
float floatText(const TiXmlElement* element)
{
    const std::string text = getElementText(element);
    float value = 0.0f;
    // sscanf stops at the first character that does not fit, so "2.5x" gives 2.5. It also accepts
    // "inf" and "nan", which is what the isfinite test is for.
    if (text.empty() || std::sscanf(text.c_str(), "%f", &value) != 1 || !std::isfinite(value))
        return 0.0f;
    return value;
}

GuiTextureInfo* textureOf(const TiXmlElement* element)
{
    return findGuiResource<GuiTextureInfo>("Gui/Textures", getElementText(element));
}

// A refused tab's content leaves the registry before it is deleted.
void forgetSubtree(VardaneContainer* container, GuiLoader::ElementRegistry* registry)
{
    if (!container || !registry)
        return;
    if (Panel* panel = container->asPanel()) {
        // The entry goes only if it points to this very panel. Another element may be registered
        // under the same id, and its entry has to stay.
        auto found = registry->find(panel->getId());
        if (found != registry->end() && found->second == panel)
            registry->erase(found);
    }
    // The walk goes on below containers that are no panels, since panels with registry entries may
    // lie beneath them.
    for (VardaneContainer* child : container->getChildren())
        forgetSubtree(child, registry);
}

}  // namespace

// Bars

ConsumptionBar* GuiLoader::readConsumptionBar(const TiXmlElement* d)
{
    auto* bar = new ConsumptionBar();
    readElementProperties(bar, d);
    bar->setTexture(textureOf(key(d, "consumptionTexture")));
    // The surplus and deficit textures and all three colours are set only when their key is
    // present; otherwise the bar keeps what it already has. The consumption texture above is set
    // in any case.
    if (const TiXmlElement* surplus = key(d, "surplusTexture"))
        bar->setSurplusTexture(textureOf(surplus));
    if (const TiXmlElement* deficit = key(d, "deficitTexture"))
        bar->setDeficitTexture(textureOf(deficit));
    if (key(d, "consumptionColor"))
        bar->setConsumptionColour(readGuiColour(d, "consumptionColor"));
    if (key(d, "surplusColor"))
        bar->setSurplusColour(readGuiColour(d, "surplusColor"));
    if (key(d, "deficitColor"))
        bar->setDeficitColour(readGuiColour(d, "deficitColor"));
    bar->setValues(floatText(key(d, "production")), floatText(key(d, "consumption")));
    return bar;
}

IconBar* GuiLoader::readIconBar(const TiXmlElement* d)
{
    auto* bar = new IconBar();
    readElementProperties(bar, d);
    const Panel::IntPair size = sizeOf(key(d, "iconSize"), true);
    const int count = getXmlElementInt(key(d, "iconCount"));
    // Only a report: the count goes on to configure() as it was read. The message spells the limit
    // out as text, so it has to change together with MAX_ICON_COUNT.
    if (count > IconBar::MAX_ICON_COUNT)
        reportProblem("'iconCount' " + std::to_string(count) + " cut to 256 at '" + bar->getId() + "'");
    bar->configure(size, keyText(d, "iconTexture"), isTrueText(key(d, "iconShade")), count);
    return bar;
}

// Slots of sliding and tabbed panels

Panel* GuiLoader::readPanelSlot(const TiXmlElement* slot, ElementRegistry* registry, Panel* parent,
                                const std::string& cloneName, const std::string& owner)
{
    // A template reference wins when the slot holds both kinds of content. cloneName is used in
    // this branch only.
    if (const TiXmlElement* reference = key(slot, "templateReference")) {
        const std::string id = keyText(reference, "id");
        // An empty id is not looked up; it ends in the same report as an unknown template.
        Panel* found = id.empty() ? nullptr : findGuiResource<Panel>("Gui/Templates", id);
        if (!found) {
            reportProblem("template '" + id + "' of '" + owner + "' unknown or already placed");
            return nullptr;
        }
        // The template stays for the next user; the copy joins the tree.
        Panel* copy = found->instantiate(cloneName, cloneName);
        // Without a parent, as for tabs, the copy stays unattached and the caller has to place or
        // delete it.
        if (parent)
            parent->add(copy, copy->layoutConstraint, true);
        if (registry)
            registerSubtree(copy, *registry);
        return copy;
    }
    // readElement is handed the registry and the parent, so neither adding nor registering is
    // repeated here.
    if (const TiXmlElement* panel = key(slot, "panel"))
        return readElement(panel, registry, parent);
    reportProblem("neither 'templateReference' nor 'panel' in a slot of '" + owner + "'");
    return nullptr;
}

SlidingPanel* GuiLoader::readSlidingPanel(const TiXmlElement* d, ElementRegistry* registry)
{
    auto* sliding = new SlidingPanel();
    readElementProperties(sliding, d);
    // Taken after readElementProperties, because the names of template copies are built from it:
    // "Menu" gives "Menu/Small" and "Menu/Resized".
    const std::string name = sliding->getName();
    // readPanelSlot returns null after a report, so build() can meet a sliding panel whose small
    // or resized panel is null.
    if (const TiXmlElement* small = key(d, "smallPanel"))
        sliding->smallPanel = readPanelSlot(small, registry, sliding, name + "/Small", sliding->getId());
    // Not "/Small" again: as a second child of that name it would take the small panel's table entry.
    if (const TiXmlElement* resized = key(d, "resizedPanel"))
        sliding->resizedPanel = readPanelSlot(resized, registry, sliding, name + "/Resized", sliding->getId());
    if (const TiXmlElement* command = key(d, "actionCommand")) {
        sliding->mActionCommand = getElementText(command);
        sliding->mActionValue = -1;
    }
    // A missing key means closeable; only a key whose text is not true turns it off.
    const TiXmlElement* closeable = key(d, "closeable");
    sliding->closeable = !closeable || isTrueText(closeable);
    // Comes after both panels, the action and the closeable flag are set, so that build() works
    // with the values from the XML.
    sliding->build();
    return sliding;
}

TabbedPanel* GuiLoader::readTabbedPanel(const TiXmlElement* d, ElementRegistry* registry)
{
    auto* tabbed = new TabbedPanel();
    // Both sounds are set ahead of readElementProperties, so whatever that call sets later takes
    // precedence.
    tabbed->setSound(0, "tabbed_panel");
    tabbed->setSound(1, "list_over");
    readElementProperties(tabbed, d);
    tabbed->mActionCommand = keyText(d, "actionCommand");
    tabbed->mActionValue = -1;
    // Button texture, button size and column count are set before the first addTab, so each tab
    // joins a panel that is already configured.
    if (const TiXmlElement* texture = key(d, "buttonTexture"))
        tabbed->setButtonTexture(textureOf(texture));
    if (const TiXmlElement* size = key(d, "buttonSize")) {
        const Panel::IntPair buttonSize = sizeOf(size, true);
        tabbed->setButtonSize(buttonSize.first, buttonSize.second);
    }
    tabbed->setCols(getXmlElementInt(key(d, "cols")));
    const TiXmlElement* subPanels = key(d, "subPanels");
    for (const TiXmlElement* sub = subPanels ? subPanels->FirstChildElement("subPanel") : nullptr; sub;
         sub = sub->NextSiblingElement("subPanel")) {
        const std::string name = keyText(sub, "name");
        std::string caption = keyText(sub, "caption");
        if (caption.empty())
            caption = name;
        const std::string iconId = keyText(sub, "iconTexture");
        GuiTextureInfo* icon = iconId.empty() ? nullptr : findGuiResource<GuiTextureInfo>("Gui/Textures", iconId);
        // Unlike the button size, the icon size is taken unscaled: 16 x 16 stays 16 x 16 at a GUI
        // scale of 0.5.
        const Panel::IntPair iconSize = sizeOf(key(sub, "iconTextureSize"), false);
        const TiXmlElement* buttonKey = key(sub, "buttonTexture");
        GuiTextureInfo* button = buttonKey ? textureOf(buttonKey) : nullptr;
        // The first tab of a name wins. Testing before the content is read means that a duplicate
        // has created and registered nothing that would need undoing.
        if (tabbed->getSubPanel(name)) {
            reportProblem("a second 'subPanel' named '" + name + "' at '" + tabbed->getId() + "'");
            continue;
        }
        // The tab places its content itself, in the centre.
        Panel* content = readPanelSlot(sub, registry, nullptr, name, tabbed->getId());
        // A slot without usable content costs only its own tab; the loop goes on with the next
        // one.
        if (!content)
            continue;
        // The content has no parent yet, so it belongs to this method until addTab accepts it.
        // After a refusal it must be deleted here, and its registry entries would otherwise point
        // to freed panels.
        if (!tabbed->addTab(content, button, name, caption, icon, iconSize.first, iconSize.second)) {
            forgetSubtree(content, registry);
            delete content;
        }
    }
    return tabbed;
}
