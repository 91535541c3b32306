// GuiLoader: overlay and template files, element descriptions, the common keys, "like" and template
// references.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>

#include <tinyxml.h>

#include "core/Logging.h"
#include "core/ResourceMananger.h"
#include "core/Utilities.h"
#include "core/XmlDocumentLoader.h"
#include "core/XmlExchange.h"
#include "gui/Button.h"
#include "gui/CheckBox.h"
#include "gui/ComboBox.h"
#include "gui/ContentPane.h"
#include "gui/ContentPanel.h"
#include "gui/ConsumptionBar.h"
#include "gui/GuiLoader.h"
#include "gui/GuiManager.h"
#include "gui/GuiResourceLookup.h"
#include "gui/GuiTextureInfo.h"
#include "gui/GuiValueReaders.h"
#include "gui/HideAction.h"
#include "gui/IconBar.h"
#include "gui/List.h"
#include "gui/ProgressBar.h"
#include "gui/ScrollPane.h"
#include "gui/ShowAction.h"
#include "gui/SlidingPanel.h"
#include "gui/Slider.h"
#include "gui/TabbedPanel.h"
#include "gui/TextArea.h"
#include "gui/TextAreaModel.h"
#include "gui/TextBox.h"
#include "gui/Tooltip.h"

// Builds panel trees out of XML overlay and template files. readElement is the centre: it lets
// createByTag make an element from its keys, adds it to the parent and then reads the children
// along the same path. Template trees wait in the resource registry until a 'templateReference'
// moves them into a parent, while overlays go into the caller's map. The static members here are
// shared by a whole load: this map leads from an element id to the description a later 'like'
// copies. Its pointers lead into loadDocuments, so both must last until releaseLoadDocuments.
std::unordered_map<std::string, const TiXmlElement*> GuiLoader::likeSources;
// Owns the parsed documents. Each sits behind its own pointer, so growth of the vector moves no
// document and the pointers in likeSources stay valid.
std::vector<std::unique_ptr<TiXmlDocument>> GuiLoader::loadDocuments;
// The 'like' ids being followed at this moment, outermost first. likeSource searches it for
// circles, and it is empty again once the outermost reader has returned.
std::vector<std::string> GuiLoader::likeChain;
// Named in the messages of reportProblem. The loaders set it after the file has opened and its
// root key was found.
std::string GuiLoader::currentFile;

namespace {

// The chain holds at most 16 ids; the next 'like' below them is refused.
const int MAX_LIKE_DEPTH = 16;
// Bound on both sides: 40000 becomes 32767 and -40000 becomes -32767.
const int MAX_PIXEL = 32767;

// Null in gives null out, so look-ups can be nested without a check in between. If a key occurs
// twice, the first one counts.
const TiXmlElement* key(const TiXmlElement* element, const char* name)
{
    return element ? element->FirstChildElement(name) : nullptr;
}

std::string keyText(const TiXmlElement* element, const char* name) { return getElementText(key(element, name)); }

// A missing element and a missing attribute both give an empty string, which the word parsers at
// the end turn into their fallback value.
std::string attributeText(const TiXmlElement* element, const char* name)
{
    const char* value = element ? element->Attribute(name) : nullptr;
    return value ? value : std::string();
}

// Pixel values from the files, bounded before the scale so that no product overflows.
int clampPixel(int value) { return std::max(-MAX_PIXEL, std::min(MAX_PIXEL, value)); }

int scaledPixel(int value) { return scaleByGuiScale(clampPixel(value), GuiLoader::guiScale); }

int scaledIntAttribute(const TiXmlElement* element, const char* name)
{
    return scaledPixel(readIntAttribute(element, name));
}

// A float element text as "%f" reads it; 0 without text or number.
float floatText(const TiXmlElement* element)
{
    const std::string text = getElementText(element);
    float value = 0.0f;
    // A leading number is enough: "0.5x" gives 0.5. The finite check is needed because "%f" also
    // accepts words such as "inf" and "nan".
    if (text.empty() || std::sscanf(text.c_str(), "%f", &value) != 1 || !std::isfinite(value))
        return 0.0f;
    return value;
}

// Lets readElement tell an unknown tag from a known one whose reader returned null; only the first
// is reported there. The match is case sensitive and the spelling mixed, as in "textbox" and
// "progressBar". A new kind needs an entry here as well as a branch in createByTag.
const char* const kKnownTags[] = {"panel",        "button",      "textarea",    "textbox",      "slider",
                                  "combobox",     "list",        "consumptionBar", "progressBar", "tabbedPanel",
                                  "scrollPane",   "checkbox",    "slidingPanel", "iconBar"};

}  // namespace

// Documents

const TiXmlElement* GuiLoader::openLoadDocument(const std::string& file, const char* rootKey)
{
    if (!isSafeGuiFileName(file)) {
        logGui("GuiLoader: refused GUI file name '" + file + "'");
        return nullptr;
    }
    auto document = std::make_unique<TiXmlDocument>();
    if (!XmlDocumentLoader::loadFile(*document, file))
        return nullptr;
    // The root leads into the document, so the document must be handed to loadDocuments before the
    // root is returned. Without the wanted root key the document is freed here and the caller gets
    // null, just as for a refused name or a failed load.
    const TiXmlElement* root = document->FirstChildElement(rootKey);
    if (root)
        loadDocuments.push_back(std::move(document));
    return root;
}

// Ends the life of all descriptions: afterwards no 'like' can find an element read before. The map
// is emptied ahead of the documents so that it holds no pointers into freed ones.
void GuiLoader::releaseLoadDocuments()
{
    likeSources.clear();
    likeChain.clear();
    loadDocuments.clear();
}

void GuiLoader::reportProblem(const std::string& problem)
{
    logGui("GuiLoader: " + problem + " in " + currentFile);
}

// Template files

void GuiLoader::loadTemplateFile(const std::string& file, ElementRegistry&)
{
    const TiXmlElement* root = openLoadDocument(file, "templates");
    if (!root) {
        std::cout << "\nFehler beim Laden des Template-Files " << file << "\n";
        return;
    }
    currentFile = file;
    for (const TiXmlElement* child = root->FirstChildElement(); child; child = child->NextSiblingElement()) {
        // Without registry and parent the tree stays detached; its ids enter an element registry
        // only when placeTemplate puts it somewhere. Its description still goes into likeSources,
        // so elements read later can be 'like' a template.
        Panel* element = readElement(child, nullptr, nullptr);
        if (!element)
            continue;
        // The registry reports the duplicate id; the first template stays.
        if (!ResourceMananger::getSingleton()->addResource<Panel>("Gui/Templates", element->getId(), element))
            delete element;
    }
}

// Overlay files

void GuiLoader::loadOverlays(const std::string& file, ElementRegistry& elements, OverlayRegistry& overlays,
                             ChangeListener* overlayListener)
{
    const TiXmlElement* root = openLoadDocument(file, "overlay");
    if (!root) {
        std::cout << "\nFehler beim Laden des Overlays " << file << "\n";
        return;
    }
    currentFile = file;
    const TiXmlElement* nameKey = key(root, "name");
    const TiXmlElement* zKey = key(root, "zindex");
    const std::string name = getElementText(nameKey);
    // Checked before the pane is created, so that the early returns have nothing to free. If both
    // keys are missing, the message is the one about 'name'.
    if (name.empty() || !zKey) {
        reportProblem(name.empty() ? "an overlay without 'name'" : "overlay '" + name + "' without 'zindex'");
        return;
    }
    // The first overlay of a name stays. The map belongs to the caller, so this also holds between
    // files that are loaded into the same map.
    if (overlays.count(name)) {
        logGui("GuiLoader: overlay '" + name + "' defined again in " + file);
        return;
    }
    auto* overlay = new ContentPane(name);
    overlay->zIndex = getXmlElementInt(zKey);
    // Screens show their overlays; one drawn from the start would cover the menu.
    overlay->setVisible(false, false);
    Panel* pane = overlay->getContentPanel();
    // The layout is set before the first child comes in, because readElement may validate the pane
    // after each child it adds.
    readLayout(root, pane);
    const TiXmlElement* children = key(root, "childElements");
    for (const TiXmlElement* child = children ? children->FirstChildElement() : nullptr; child;
         child = child->NextSiblingElement()) {
        if (child->ValueStr() == "templateReference") {
            reportProblem("a 'templateReference' at overlay level");
            continue;
        }
        // The result is not needed: the element is attached to the pane while it is read. One that
        // cannot be read is skipped and the loop goes on with the next.
        readElement(child, &elements, pane);
    }
    if (overlayListener)
        overlay->addOverlayListener(overlayListener);
    // Entered last, when the children have been read; from here on the name counts as taken.
    overlays[name] = overlay;
}

// Elements

namespace {

// Removes the entries of a whole subtree, but an entry only if it points to this very panel. If a
// later panel with the same id has taken over the entry, it stays. Containers that are no panels
// have no entry, yet their children are still visited.
void forgetSubtree(VardaneContainer* container, GuiLoader::ElementRegistry& registry)
{
    if (Panel* panel = container->asPanel()) {
        auto entry = registry.find(panel->getId());
        if (entry != registry.end() && entry->second == panel)
            registry.erase(entry);
    }
    for (VardaneContainer* child : container->getChildren())
        forgetSubtree(child, registry);
}

}  // namespace

// Look-ups by name find the later of two siblings of one name; the earlier one would have no owner left.
void GuiLoader::dropEarlierSibling(Panel* parent, const Panel* element, ElementRegistry* registry)
{
    // Both callers run this before they add the new element, so the child found here is normally
    // an earlier one. The comparison with the element itself keeps it from being dropped if it is
    // already in the parent.
    VardaneContainer* dropped = parent->findChild(element->getName(), false);
    if (!dropped || dropped == element)
        return;
    reportProblem("a second element named '" + element->getName() + "' in '" + parent->getName() +
                  "', the earlier one is dropped");
    // Must come before the removal, as forgetSubtree still reads the ids and children of the
    // dropped tree. likeSources is left alone: it points to descriptions, so the dropped element
    // can still serve as a 'like' source.
    if (registry)
        forgetSubtree(dropped, *registry);
    parent->removeChild(dropped, true);
}

// Reads one element with all its descendants and returns it, or null if it was skipped. Registry
// and parent may both be null, as for templates; the element then stays detached and the caller
// has to take ownership.
Panel* GuiLoader::readElement(const TiXmlElement* description, ElementRegistry* registry, Panel* parent)
{
    if (!description)
        return nullptr;
    const std::string tag = description->ValueStr();
    const std::string id = keyText(description, "id");
    // Both keys are required in the element's own description; a 'like' source does not supply
    // them. If both are missing, the message names 'id'.
    if (id.empty() || keyText(description, "name").empty()) {
        reportProblem("a '" + tag + "' without '" + std::string(id.empty() ? "id" : "name") + "'");
        return nullptr;
    }
    bool known = false;
    Panel* element = createByTag(tag, description, registry, known);
    if (!element) {
        if (!known)
            reportProblem("unknown element tag '" + tag + "'");
        return nullptr;
    }
    // Added before its children are read, so that they join a tree already linked to its parent.
    // The layout constraint passed on here was set while the keys were read, which is why creation
    // has to come first.
    if (parent) {
        dropEarlierSibling(parent, element, registry);
        parent->add(element, element->layoutConstraint, true);
    }
    // Children come only from the element's own description, since the 'like' readers do not read
    // the source's "childElements". The same holds for "pack", which follows the children so that
    // it finds them in place.
    readChildren(description, registry, element);
    if (const TiXmlElement* pack = key(description, "pack"))
        element->pack(isTrueAttribute(pack, "fixedWidth"), isTrueAttribute(pack, "fixedHeight"));
    // During bulk loading the validation after each element is left out. Without a manager it is
    // done.
    GuiManager* manager = GuiManager::getSingletonPtr();
    if (parent && !(manager && manager->isBulkLoading()))
        parent->validateTree();
    if (registry)
        (*registry)[element->getId()] = element;
    // Entered only now, after the children. A child therefore cannot be 'like' the element that
    // contains it, unless an earlier element had the same id. If an id comes twice, later 'like'
    // keys find the last description.
    likeSources[element->getId()] = description;
    return element;
}

// Sets known on every path, whatever the reader returns, so that readElement can choose its
// message. The registry goes only to the panel-like kinds that take it. The false given to
// readComboBox marks a direct reading, as opposed to one on behalf of a 'like' copy.
Panel* GuiLoader::createByTag(const std::string& tag, const TiXmlElement* description, ElementRegistry* registry,
                              bool& known)
{
    known = std::find(std::begin(kKnownTags), std::end(kKnownTags), tag) != std::end(kKnownTags);
    if (tag == "panel")
        return readPanel(description, registry);
    if (tag == "textarea")
        return readTextArea(description);
    if (tag == "button")
        return readButton(description, false);
    if (tag == "slider")
        return readSlider(description, false);
    if (tag == "progressBar")
        return readProgressBar(description);
    if (tag == "scrollPane")
        return readScrollPane(description, registry);
    if (tag == "checkbox")
        return readCheckBox(description, false);
    if (tag == "textbox")
        return readTextBox(description);
    if (tag == "list")
        return readList(description);
    if (tag == "combobox")
        return readComboBox(description, false);
    if (tag == "consumptionBar")
        return readConsumptionBar(description);
    if (tag == "iconBar")
        return readIconBar(description);
    if (tag == "slidingPanel")
        return readSlidingPanel(description, registry);
    if (tag == "tabbedPanel")
        return readTabbedPanel(description, registry);
    return nullptr;  // a kind whose reader is not here yet is skipped
}

// Descends by calling readElement again, so nesting in the file becomes nesting of panels in the
// same order. Without "childElements" nothing happens.
void GuiLoader::readChildren(const TiXmlElement* description, ElementRegistry* registry, Panel* element)
{
    const TiXmlElement* children = key(description, "childElements");
    for (const TiXmlElement* child = children ? children->FirstChildElement() : nullptr; child;
         child = child->NextSiblingElement()) {
        if (child->ValueStr() == "templateReference")
            placeTemplate(child, registry, element);
        else
            readElement(child, registry, element);
    }
}

void GuiLoader::placeTemplate(const TiXmlElement* reference, ElementRegistry* registry, Panel* element)
{
    const std::string id = keyText(reference, "id");
    ResourceMananger* resources = ResourceMananger::getSingleton();
    // The template must have been loaded before the reference is read, as nothing is looked up
    // again later. An empty id is not looked up at all and gets its own message.
    Panel* found = id.empty() ? nullptr : findGuiResource<Panel>("Gui/Templates", id);
    if (!found) {
        reportProblem(id.empty() ? "a 'templateReference' without 'id'"
                                 : "template '" + id + "' unknown or already placed");
        return;
    }
    // The template itself is placed, so each can be placed once.
    resources->removeResource<Panel>("Gui/Templates", id);
    // Alignment keys of the reference override those of the template; keys it leaves out keep the
    // template's values. This has to precede the add, which uses the layout constraint.
    readAlignment(found, reference);
    dropEarlierSibling(element, found, registry);
    element->add(found, found->layoutConstraint, true);
    // The template was read without a registry, so its whole subtree is entered here. If the
    // reference itself stands inside a template, the registry is null and the ids are entered when
    // the outer template is placed.
    if (registry)
        registerSubtree(found, *registry);
}

// Enters a container and its descendants by id. A panel with an id already present takes over the
// entry, the same as in readElement.
void GuiLoader::registerSubtree(VardaneContainer* container, ElementRegistry& registry)
{
    if (!container)
        return;
    if (Panel* panel = container->asPanel())
        registry[panel->getId()] = panel;
    for (VardaneContainer* child : container->getChildren())
        registerSubtree(child, registry);
}

// Like

const TiXmlElement* GuiLoader::likeSource(const TiXmlElement* description, bool toGuiLog)
{
    // Finds the description to copy from, or null for no "like" key, an unknown id or a refused
    // chain. The readers then start from a new default element, so a bad 'like' costs the
    // inherited values but not the element. The tag of the source is not compared: its keys are
    // read by whichever reader asked.
    const TiXmlElement* likeKey = key(description, "like");
    if (!likeKey)
        return nullptr;
    const std::string id = getElementText(likeKey);
    auto found = likeSources.find(id);
    if (found == likeSources.end()) {
        if (toGuiLog)
            logGui("ERROR - GuiLoader - 'like'-Element could not be found, id '" + id + "'");
        else
            std::cout << "\nElement nicht gefunden: " << id;
        return nullptr;
    }
    // Example of a circle: b is 'like' a before a exists, then a is 'like' b. Reading c, which is
    // 'like' a, puts a and b on the chain; b then asks for a again, which is already there, and is
    // built without a source.
    if (static_cast<int>(likeChain.size()) >= MAX_LIKE_DEPTH ||
        std::find(likeChain.begin(), likeChain.end(), id) != likeChain.end()) {
        logGui("GuiLoader: 'like' chain too deep or circular at '" + id + "'");
        return nullptr;
    }
    return found->second;
}

namespace {

// Keeps the id on the like chain while its source is read.
struct LikeChainEntry {
    LikeChainEntry(std::vector<std::string>& chain, const std::string& id) : chain(chain) { chain.push_back(id); }
    // Entries are nested in the scopes of the recursive readers, so the last id is the entry's
    // own. The destructor takes it off on every way out of the scope, exceptions included.
    ~LikeChainEntry() { chain.pop_back(); }
    std::vector<std::string>& chain;
};

}  // namespace

// Goes down to the end of the 'like' chain first, creates the one panel there and applies the
// descriptions on the way back. If c is 'like' b and b is 'like' a, the keys of a, b and c are set
// in that order and the nearest wins. The panels built from a and b earlier are not touched.
Panel* GuiLoader::readPanel(const TiXmlElement* description, ElementRegistry* registry)
{
    Panel* panel = nullptr;
    if (const TiXmlElement* source = likeSource(description)) {
        LikeChainEntry entry(likeChain, keyText(description, "like"));
        panel = readPanel(source, registry);
    }
    if (!panel)
        panel = new Panel();
    return readPanelKeys(panel, description);
}

// Applies one description on top of what the panel already holds. It runs once for each step of a
// 'like' chain, so an absent layout or "dragBehaviour" keeps the source's.
Panel* GuiLoader::readPanelKeys(Panel* panel, const TiXmlElement* description)
{
    readElementProperties(panel, description);
    readLayout(description, panel);
    if (const TiXmlElement* drag = key(description, "dragBehaviour"))
        readDragBehaviour(panel, drag);
    return panel;
}

void GuiLoader::readDragBehaviour(Panel* panel, const TiXmlElement* drag)
{
    // Without the class the whole key is ignored, and copy and draggable keep their earlier values
    // too.
    if (!drag->Attribute("dndClass")) {
        reportProblem("a 'dragBehaviour' without 'dndClass' at '" + panel->getId() + "'");
        return;
    }
    panel->dragClass = parseStructureKind(attributeText(drag, "dndClass"));
    panel->dragCopy = isTrueAttribute(drag, "copy");
    panel->draggable = isTrueAttribute(drag, "draggable");
}

// Follows the 'like' chain as readPanel does: one new area at the far end, then the keys of each
// description, the own one last.
TextArea* GuiLoader::readTextArea(const TiXmlElement* description)
{
    TextArea* area = nullptr;
    if (const TiXmlElement* source = likeSource(description)) {
        LikeChainEntry entry(likeChain, keyText(description, "like"));
        area = readTextArea(source);
    }
    if (!area)
        area = new TextArea();
    return readTextAreaKeys(area, description);
}

void GuiLoader::readTextAreaLook(TextArea* area, const TiXmlElement* description)
{
    if (const TiXmlElement* model = key(description, "textareaModel")) {
        area->applyModel(ResourceMananger::getSingleton()->getResource<TextAreaModel>("Gui/TextareaModels",
                                                                                     getElementText(model)));
    }
    if (const TiXmlElement* alignment = key(description, "textAlignment")) {
        // An inherited alignment is not merged: both axes start again from 0 before the key is
        // read.
        area->mHorizontalAlignment = 0;
        area->mVerticalAlignment = 0;
        readTextAlignment(alignment, area->mHorizontalAlignment, area->mVerticalAlignment);
        area->layoutLines();
        // An area that readTextArea is still building has no parent, since readElement adds it
        // later; the parent is marked only for an area already in a tree.
        if (VardaneContainer* parent = area->getParent())
            parent->setDirty(true);
    }
    if (const TiXmlElement* multiLine = key(description, "multiLine"))
        area->mMultiLine = isTrueText(multiLine);
}

TextArea* GuiLoader::readTextAreaKeys(TextArea* area, const TiXmlElement* description)
{
    readElementProperties(area, description);
    readTextAreaLook(area, description);
    if (const TiXmlElement* autoSize = key(description, "autoSize"))
        area->mAutoSize = isTrueText(autoSize);
    // Set last, when size, model, alignment and line mode are in place. An empty "text" counts as
    // absent, so a 'like' copy cannot use it to clear the text of its source.
    const std::string text = keyText(description, "text");
    if (!text.empty())
        area->setTextUtf8(text);
    return area;
}

// Common keys

void GuiLoader::readElementProperties(Panel* element, const TiXmlElement* d)
{
    // Id and name are overwritten on every pass, so a 'like' copy ends up with its own. Most other
    // keys act only when present and otherwise leave the inherited value.
    element->setId(keyText(d, "id"));
    element->setName(keyText(d, "name"));
    readAlignment(element, d);
    if (const TiXmlElement* sizeType = key(d, "sizeType"))
        element->sizeType = getElementText(sizeType) == "relative" ? 1 : 0;
    // Either size key also fixes the size type and so overrules "sizeType". If both are present,
    // "sizeRel" comes second and the type ends as 1.
    if (const TiXmlElement* size = key(d, "size")) {
        element->sizeType = 0;
        element->setSize(scaledIntAttribute(size, "width"), scaledIntAttribute(size, "height"), nullptr);
    }
    if (const TiXmlElement* sizeRel = key(d, "sizeRel")) {
        element->sizeType = 1;
        element->setRelativeSize(readFloatPair(sizeRel, "width", "height"));
    }
    if (const TiXmlElement* overlapping = key(d, "overlappingAllowed"))
        element->overlappingAllowed = isTrueText(overlapping);
    if (const TiXmlElement* clipping = key(d, "clipping"))
        element->clipToParent = isTrueText(clipping);
    if (const TiXmlElement* visible = key(d, "visible"))
        element->setVisible(isTrueText(visible), false);
    if (const TiXmlElement* zorder = key(d, "zorder"))
        element->setZOrder(getXmlElementInt(zorder));
    if (const TiXmlElement* texture = key(d, "texture")) {
        const std::string id = getElementText(texture);
        // The id is tested before use because a missing table or texture is replaced by
        // "NotFound", with a log line that names the id.
        ResourceTable<GuiTextureInfo>* table = ResourceMananger::getSingleton()->getTable<GuiTextureInfo>("Gui/Textures");
        if (table && table->get(id)) {
            element->setTexture(id);
        } else {
            logGui("### ERROR - GuiLoder ### Could not load textureId: '" + id + "'");
            element->setTexture("NotFound");
        }
    }
    // readGuiColour gets the whole description rather than the key, so the presence test keeps an
    // inherited colour from being overwritten.
    if (key(d, "color"))
        element->setColour(readGuiColour(d, "color"), true);
    if (const TiXmlElement* margin = key(d, "margin")) {
        int values[4] = {element->margin[0], element->margin[1], element->margin[2], element->margin[3]};
        parseBorder(margin, values);
        element->setMargin(scaledPixel(values[0]), scaledPixel(values[1]), scaledPixel(values[2]),
                           scaledPixel(values[3]));
    }
    if (const TiXmlElement* music = key(d, "musicImpact"))
        element->musicImpact = parseSoundClass(getElementText(music));
    if (const TiXmlElement* music = key(d, "musicHoverImpact"))
        element->musicHoverImpact = parseSoundClass(getElementText(music));
    if (const TiXmlElement* value = key(d, "musicHighlight"))
        element->musicHighlight = floatText(value);
    if (const TiXmlElement* value = key(d, "musicDramatic"))
        element->musicDramatic = floatText(value);
    if (const TiXmlElement* value = key(d, "musicShock"))
        element->musicShock = floatText(value);
    readSounds(element, key(d, "sounds"));
    readAnimations(element, key(d, "animations"));
    if (const TiXmlElement* tooltip = key(d, "tooltip")) {
        // The description id comes first and the name id second. Either key may be missing and is
        // then passed as an empty string.
        element->setTooltip(std::make_unique<Tooltip>(utf8ToWide(keyText(tooltip, "descriptionId")),
                                                      utf8ToWide(keyText(tooltip, "nameId"))));
    }
}

// The child's tag names the event and its text the sound. Empty text and "none" leave the slot as
// it is, so they do not silence a sound set earlier, such as the defaults of readList. Null is
// allowed and does nothing.
void GuiLoader::readSounds(Panel* element, const TiXmlElement* sounds)
{
    for (const TiXmlElement* sound = sounds ? sounds->FirstChildElement() : nullptr; sound;
         sound = sound->NextSiblingElement()) {
        const std::string name = getElementText(sound);
        if (name.empty() || name == "none")
            continue;
        element->setSound(parseSoundEvent(sound->ValueStr()), name);
    }
}

// Ids are appended in file order. A 'like' copy therefore keeps the animations of its source and
// adds its own behind them.
void GuiLoader::readAnimations(Panel* element, const TiXmlElement* animations)
{
    if (!animations)
        return;
    for (const TiXmlElement* entry = animations->FirstChildElement(); entry; entry = entry->NextSiblingElement()) {
        const std::string tag = entry->ValueStr();
        if (tag != "onShow" && tag != "onHide")
            continue;
        if (!entry->Attribute("id")) {
            reportProblem("'" + tag + "' without 'id' at '" + element->getId() + "'");
            continue;
        }
        (tag == "onShow" ? element->onShowAnimations : element->onHideAnimations).push_back(attributeText(entry, "id"));
    }
}

// Shared by readElementProperties and placeTemplate, so it touches only what a "templateReference"
// may override. The order of the keys matters: "alignment" sets the position type to 2 even if
// "alignmentType" said "relative".
void GuiLoader::readAlignment(Panel* element, const TiXmlElement* d)
{
    if (const TiXmlElement* type = key(d, "alignmentType")) {
        const std::string word = getElementText(type);
        element->positionType = word == "relative" ? 1 : (word == "alignment" ? 2 : 0);
    }
    if (const TiXmlElement* position = key(d, "position"))
        element->setPosition(scaledIntAttribute(position, "x"), scaledIntAttribute(position, "y"));
    if (const TiXmlElement* positionRel = key(d, "positionRel")) {
        const auto fractions = readFloatPair(positionRel, "x", "y");
        const int type = element->positionType;
        element->setRelativePosition(fractions.first, fractions.second);
        element->positionType = type;  // the fractions alone do not change the alignment type
    }
    if (const TiXmlElement* alignment = key(d, "alignment")) {
        element->alignment[0] = parseElementHAlign(attributeText(alignment, "horizontal"));
        element->alignment[1] = parseElementVAlign(attributeText(alignment, "vertical"));
        element->positionType = 2;
    }
    // Only stored here; the constraint takes effect when the element is added to its parent.
    if (const TiXmlElement* border = key(d, "borderLayoutPosition"))
        element->layoutConstraint = parseBorderPosition(getElementText(border));
}

// Action keys

void GuiLoader::readActionKeys(Panel* element, ActionSource* source, const TiXmlElement* d, int* actionType)
{
    // Null stands for a kind without an action type. Otherwise the value is written on every call,
    // so a missing key resets it to 0 instead of keeping an inherited one.
    if (actionType) {
        const std::string word = keyText(d, "actionType");
        *actionType = word == "onrightclick" ? 1 : (word == "onmouseover" ? 2 : 0);
    }
    if (const TiXmlElement* command = key(d, "actionCommand")) {
        if (source) {
            source->mActionCommand = getElementText(command);
            source->mActionValue = -1;
        }
    }
    const TiXmlElement* actions = key(d, "actions");
    GuiManager* manager = GuiManager::getSingletonPtr();
    // The element's id is copied into each action, so readElementProperties must have run before.
    // Actions are added in file order and other tags are passed over.
    for (const TiXmlElement* entry = actions ? actions->FirstChildElement() : nullptr; entry;
         entry = entry->NextSiblingElement()) {
        const std::string tag = entry->ValueStr();
        if (tag == "show")
            element->addClickAction(std::make_unique<ShowAction>(manager, element->getId(), getElementText(entry)));
        else if (tag == "hide")
            element->addClickAction(std::make_unique<HideAction>(manager, element->getId(), getElementText(entry)));
    }
}

// Word tables

int GuiLoader::parseSoundClass(const std::string& word)
{
    static const char* const words[] = {"standard",        "positional_light", "positional_medium", "positional_heavy",
                                        "gui_light",       "gui_medium",       "gui_heavy",         "gui_hover_light",
                                        "gui_hover_medium", "gui_hover_heavy", "full"};
    // The position in the table is the value: "gui_light" gives 4 and "full" gives 10. Unknown and
    // empty words give 11, one past the end, so a longer table moves that value as well.
    for (int i = 0; i < 11; ++i) {
        if (word == words[i])
            return i;
    }
    return 11;
}

// The position in the table is the event number: "entered" is 1 and "select" is 15. readList uses
// these two numbers as constants of its own, so reordering the table would break them.
int GuiLoader::parseSoundEvent(const std::string& tag)
{
    static const char* const tags[] = {"clicked", "entered", "left",  "dragStart", "dragLoop", "dragRelease",
                                       "confirm", "cancel",  "popup", "open",      "close",    "error",
                                       "warning", "toggleOn", "toggleOff", "select"};
    for (int i = 0; i < 16; ++i) {
        if (tag == tags[i])
            return i;
    }
    return -1;
}

// Gives each kind its own bit, so that kinds can be combined in a mask: "ship_structure" at index
// 2 gives 1 << 2, which is 4. Unknown words give -1.
int GuiLoader::parseStructureKind(const std::string& word)
{
    static const char* const words[] = {"planet_structure", "orbit_structure",  "ship_structure",
                                        "crew_captain",     "crew_specialist", "ship_component"};
    for (int i = 0; i < 6; ++i) {
        if (word == words[i])
            return 1 << i;
    }
    return -1;
}

// Unknown and missing words fall back to 0. The grid layouts use this parser and the vertical one
// for their cells too.
int GuiLoader::parseElementHAlign(const std::string& word)
{
    return word == "right" ? 1 : (word == "center" ? 2 : 0);
}

int GuiLoader::parseElementVAlign(const std::string& word)
{
    return word == "bottom" ? 1 : (word == "center" ? 2 : 0);
}

// Numbers the sides clockwise from north; every other word, the empty one included, gives 4.
int GuiLoader::parseBorderPosition(const std::string& word)
{
    if (word == "north")
        return 0;
    if (word == "east")
        return 1;
    if (word == "south")
        return 2;
    if (word == "west")
        return 3;
    return 4;
}
