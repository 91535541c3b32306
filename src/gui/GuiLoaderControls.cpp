// GuiLoader: the readers of the control kinds "button", "slider", "progressBar", "scrollPane" and
// "checkbox".
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>

#include <tinyxml.h>

#include "core/Logging.h"
#include "core/ResourceMananger.h"
#include "core/Utilities.h"
#include "core/XmlExchange.h"
#include "gui/Button.h"
#include "gui/CheckBox.h"
#include "gui/Clickshape.h"
#include "gui/GuiLoader.h"
#include "gui/GuiResourceLookup.h"
#include "gui/GuiTextureInfo.h"
#include "gui/GuiValueReaders.h"
#include "gui/ProgressBar.h"
#include "gui/ScrollPane.h"
#include "gui/ScrollbarModel.h"
#include "gui/Slider.h"
#include "gui/TextArea.h"
#include "gui/ToggleButtonGroup.h"

namespace {

// Limit for a size as written in the file, in both directions and before scaling.
const int MAX_PIXEL = 32767;

const TiXmlElement* key(const TiXmlElement* element, const char* name)
{
    return element ? element->FirstChildElement(name) : nullptr;
}

std::string keyText(const TiXmlElement* element, const char* name) { return getElementText(key(element, name)); }

// The value is bounded first, so the scaling never starts from an extreme number, and negative
// results become 0. At scale 2, -5 gives 0 and 40000 is cut to 32767 before it is doubled; the
// limit does not apply to the scaled result.
int scaledSize(int value)
{
    const int bounded = std::max(-MAX_PIXEL, std::min(MAX_PIXEL, value));
    return std::max(0, scaleByGuiScale(bounded, GuiLoader::guiScale));
}

// "%f"; the fallback without text, number or a finite value.
float floatText(const TiXmlElement* element, float fallback)
{
    const std::string text = getElementText(element);
    float value = 0.0f;
    // sscanf reads a leading number and ignores what follows, so "0.7x" gives 0.7. It also accepts
    // "nan" and "inf", which is why the value has to be tested for being finite.
    if (text.empty() || std::sscanf(text.c_str(), "%f", &value) != 1 || !std::isfinite(value))
        return fallback;
    return value;
}

// A texture id of a kind key; unknown ids leave the registry's line and give null.
GuiTextureInfo* textureOf(const TiXmlElement* element)
{
    return findGuiResource<GuiTextureInfo>("Gui/Textures", getElementText(element));
}

// Keeps an id on the like chain for exactly as long as its source is being read, which lets a
// circular or too deep "like" be noticed. The destructor takes it off again on every way out of
// the block; entries must therefore end in reverse order of creation, as nested scopes do.
struct LikeChainEntry {
    LikeChainEntry(std::vector<std::string>& chain, const std::string& id) : chain(chain) { chain.push_back(id); }
    ~LikeChainEntry() { chain.pop_back(); }
    std::vector<std::string>& chain;
};

}  // namespace

// Buttons

Button* GuiLoader::readButton(const TiXmlElement* d, bool likeSourceMode)
{
    Button* button = nullptr;
    // The source is read first, by the same method, and gives a complete button; the keys of d are
    // then applied on top of it. That is why most keys below are tested for presence: one left out
    // keeps what the source set.
    if (const TiXmlElement* source = likeSource(d)) {
        LikeChainEntry entry(likeChain, keyText(d, "like"));
        button = readButton(source, true);
    }
    if (!button) {
        button = new Button();
        // Default sounds are set only where the button is created, which for a chain of likes is
        // its innermost source. The outer levels do not repeat them, so they cannot undo sounds
        // set in between.
        button->setSound(Button::SOUND_ENTERED, "entered");
        button->setSound(Button::SOUND_CLICKED, "confirmed");
    }
    readElementProperties(button, d);
    // The id serves as the command unless an action key replaces it, so this has to stand between
    // the reading of the properties and readActionKeys. It also replaces the command that came
    // from a like source.
    button->mActionCommand = button->getId();
    if (!likeSourceMode)
        readActionKeys(button, button, d, &button->actionType);
    if (const TiXmlElement* size = key(d, "iconSize")) {
        int values[2] = {0, 0};
        readSizeAttributes(size, values);
        button->iconSize[0] = scaledSize(values[0]);
        button->iconSize[1] = scaledSize(values[1]);
    }
    if (const TiXmlElement* position = key(d, "iconPosition"))
        button->iconPosition = parseBorderPosition(getElementText(position));
    const std::string iconId = keyText(d, "iconTextureId");
    if (!iconId.empty()) {
        // An unknown icon id falls back to the texture registered as "NotFound", so the mistake is
        // visible on screen. If that is not registered either, setIcon receives null.
        GuiTextureInfo* icon = findGuiResource<GuiTextureInfo>("Gui/Textures", iconId);
        if (!icon)
            icon = findGuiResource<GuiTextureInfo>("Gui/Textures", "NotFound");
        button->setIcon(icon);
    }
    if (const TiXmlElement* toggle = key(d, "toggle")) {
        // Present at all: the toggle layout and sounds, whatever the flag says.
        button->useToggleLayout(isTrueText(toggle));
    }
    const std::string groupId = keyText(d, "toggleGroupId");
    if (!groupId.empty())
        ToggleButtonGroup::addButton(groupId, button, isTrueText(key(d, "toggleGroupDefault")));
    readButtonLabel(button, d);
    if (const TiXmlElement* shapeKey = key(d, "clickshape")) {
        const std::string shapeId = getElementText(shapeKey);
        // The table itself can be null when no click shape was registered, hence the double test.
        // With an unknown id the button keeps the shape it had, for instance from its like source.
        ResourceTable<Clickshape>* shapes = ResourceMananger::getSingleton()->getTable<Clickshape>("Gui/Clickshapes");
        Clickshape* shape = shapes ? shapes->get(shapeId) : nullptr;
        if (shape)
            button->setClickShape(shape, false);
        else
            std::cout << "\n Error: Clickshape Id \"" << shapeId << "\" not found." << std::flush;
    }
    // The nested lookup passes null through, so a description without "animations" needs no test
    // of its own.
    if (const TiXmlElement* hover = key(key(d, "animations"), "onHover")) {
        if (const char* id = hover->Attribute("id"))
            button->hoverAnimation = id;
        else
            reportProblem("'onHover' without 'id' at '" + button->getId() + "'");
    }
    // Unlike most keys, this one is set even when it is missing: a button is then enabled, also if
    // its like source was disabled. A copy that is to stay disabled must say so itself.
    const TiXmlElement* enabled = key(d, "enabled");
    button->setEnabled(!enabled || isTrueText(enabled));
    return button;
}

void GuiLoader::readButtonLabel(Button* button, const TiXmlElement* d)
{
    // Without a label of its own the description's "textareaModel" is not read either, and a
    // button from a like source keeps its caption unchanged.
    const TiXmlElement* label = key(d, "label");
    if (!label)
        return;
    button->setText(getElementText(label));
    if (const TiXmlElement* model = key(d, "textareaModel")) {
        if (TextArea* caption = button->getCaption())
            caption->setModel(getElementText(model));
    }
}

// Sliders and progress bars

Slider* GuiLoader::readSlider(const TiXmlElement* d, bool likeSourceMode)
{
    Slider* slider = nullptr;
    if (const TiXmlElement* source = likeSource(d)) {
        LikeChainEntry entry(likeChain, keyText(d, "like"));
        slider = readSlider(source, true);
    }
    if (!slider)
        slider = new Slider();
    readElementProperties(slider, d);
    // Read in both modes, unlike a button's action keys, so a slider that names no command leaves
    // the one from its source in place.
    if (const TiXmlElement* command = key(d, "actionCommand")) {
        slider->mActionCommand = getElementText(command);
        slider->mActionValue = -1;
    }
    if (const TiXmlElement* orientation = key(d, "orientation"))
        slider->vertical = getElementText(orientation) == "vertical";
    if (const TiXmlElement* steps = key(d, "steps"))
        slider->setSteps(getXmlElementInt(steps));
    // The fallback of 0.5 applies only when the key is present but holds no usable number; without
    // the key the value is left alone.
    if (const TiXmlElement* initial = key(d, "initValue"))
        slider->setInitialValue(floatText(initial, 0.5f));
    // Text other than exactly "true" locks the slider, an empty key included. Without the key the
    // lock is left as it was.
    if (const TiXmlElement* movable = key(d, "movable"))
        slider->locked = getElementText(movable) != "true";
    if (const TiXmlElement* pusher = key(d, "pusher")) {
        if (const TiXmlElement* size = key(pusher, "size")) {
            int values[2] = {0, 0};
            readSizeAttributes(size, values);
            slider->pusherSize = {scaledSize(values[0]), scaledSize(values[1])};
        }
        if (const TiXmlElement* texture = key(pusher, "texture"))
            slider->pusherTexture = textureOf(texture);
    }
    // Left to the outermost call, when the keys of the whole like chain have been merged; before
    // that, pusher size and orientation may still change.
    if (!likeSourceMode)
        slider->layoutPusher();
    return slider;
}

ProgressBar* GuiLoader::readProgressBar(const TiXmlElement* d)
{
    const TiXmlElement* foreground = key(d, "foregroundTexture");
    // A progress bar has no like source: it is created directly, with a null foreground when the
    // key is absent.
    auto* bar = new ProgressBar(foreground ? textureOf(foreground) : nullptr);
    readElementProperties(bar, d);
    if (key(d, "foregroundColor"))
        bar->setForegroundColour(readGuiColour(d, "foregroundColor"));
    return bar;
}

// Scroll panes

ScrollPane* GuiLoader::readScrollPane(const TiXmlElement* d, ElementRegistry* registry)
{
    auto* pane = new ScrollPane();
    readElementProperties(pane, d);
    if (const TiXmlElement* model = key(d, "scrollbarModel")) {
        // The model is looked up by id at this moment, so the scrollbar-model files must have been
        // read before the element that uses them.
        pane->setScrollbarModel(findGuiResource<ScrollbarModel>("Gui/ScrollbarModels", getElementText(model)));
        pane->updatePosition();
    }
    if (const TiXmlElement* inner = key(d, "innerBehaviour")) {
        pane->fixWidth = isTrueText(key(inner, "fixWidth"));
        pane->fixHeight = isTrueText(key(inner, "fixHeight"));
    }
    const TiXmlElement* innerKey = key(d, "innerPanel");
    // The first child element is taken whatever its kind, and further ones are ignored.
    const TiXmlElement* innerDescription = innerKey ? innerKey->FirstChildElement() : nullptr;
    // Read with a null parent, because setInnerPanel makes the connection. If the description is
    // missing or refused, the problem is logged and the pane is still returned, without inner
    // content.
    if (Panel* inner = innerDescription ? readElement(innerDescription, registry, nullptr) : nullptr)
        pane->setInnerPanel(inner);
    else
        reportProblem("a 'scrollPane' without inner panel at '" + pane->getId() + "'");
    if (const TiXmlElement* behaviour = key(d, "scrollbarBehaviour")) {
        pane->horizontalBehaviour = ScrollPane::parseBehaviour(keyText(behaviour, "horizontalScrollbar"));
        pane->verticalBehaviour = ScrollPane::parseBehaviour(keyText(behaviour, "verticalScrollbar"));
    }
    return pane;
}

// Check boxes

CheckBox* GuiLoader::readCheckBox(const TiXmlElement* d, bool likeSourceMode)
{
    CheckBox* box = nullptr;
    if (const TiXmlElement* source = likeSource(d)) {
        LikeChainEntry entry(likeChain, keyText(d, "like"));
        box = readCheckBox(source, true);
    }
    if (!box)
        box = new CheckBox();
    readElementProperties(box, d);
    // Runs once, for the outermost element, after its properties are read because it needs the
    // outer size. Text model, command, label and selection thus come from d alone: the same keys
    // in a like source are not carried over.
    if (!likeSourceMode) {
        box->init(nullptr, keyText(d, "textareaModel"), keyText(d, "actionCommand"),
                  utf8ToWide(keyText(d, "label")), isTrueText(key(d, "selected")), box->getOuterSize());
    }
    return box;
}
