#pragma once
// Reads a GUI index file and every file it names: texture, cursor-info, click-shape, scrollbar-model and
// text-area-model files fill the GUI registries of the ResourceMananger (records of an id already there are
// updated in place, so elements that point at them see the new values); template and overlay files build
// elements into the GUI manager's maps. Stateless but for the GUI scale of the running load.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class ActionSource;
class Button;
class ChangeListener;
class CheckBox;
class ComboBox;
class List;
class ConsumptionBar;
class IconBar;
class SlidingPanel;
class TabbedPanel;
class TextBox;
class ProgressBar;
class ScrollPane;
class Slider;
class ContentPane;
class GuiTextureInfo;
class Layout;
class Panel;
class TextArea;
class TextAreaModel;
class TiXmlDocument;
class TiXmlElement;
class VardaneContainer;

class GuiLoader {
public:
    using ElementRegistry = std::unordered_map<std::string, Panel*>;
    using OverlayRegistry = std::unordered_map<std::string, ContentPane*>;

    // False only when the index file itself cannot be read (or has no "gui" root); failures inside the
    // named files are logged by their readers.
    static bool loadIndex(const std::string& indexFile, ElementRegistry& elements, OverlayRegistry& overlays,
                          ChangeListener* overlayListener, float scale);

    static void loadTextureFile(const std::string& file);
    static void loadCursorInfoFile(const std::string& file);
    static void loadClickshapeFile(const std::string& file);
    static void loadScrollbarModelFile(const std::string& file);
    static void loadTextAreaModelFile(const std::string& file);
    // Template elements go to "Gui/Templates", never to the element registry.
    static void loadTemplateFile(const std::string& file, ElementRegistry& elements);
    // A second overlay of a name already loaded is refused whole: the first one stays.
    static void loadOverlays(const std::string& file, ElementRegistry& elements, OverlayRegistry& overlays,
                             ChangeListener* overlayListener);

    // One element and its subtree; null when the description is refused (logged). registry and parent
    // may be null.
    static Panel* readElement(const TiXmlElement* description, ElementRegistry* registry, Panel* parent);
    static Panel* readPanel(const TiXmlElement* description, ElementRegistry* registry);
    static TextArea* readTextArea(const TiXmlElement* description);
    // The control readers; in like-source mode (reading the source of a "like") the action keys and the
    // final set-up are left to the element that names the source.
    static Button* readButton(const TiXmlElement* description, bool likeSourceMode);
    static void readButtonLabel(Button* button, const TiXmlElement* description);
    static Slider* readSlider(const TiXmlElement* description, bool likeSourceMode);
    static ProgressBar* readProgressBar(const TiXmlElement* description);
    static ScrollPane* readScrollPane(const TiXmlElement* description, ElementRegistry* registry);
    static CheckBox* readCheckBox(const TiXmlElement* description, bool likeSourceMode);
    static TextBox* readTextBox(const TiXmlElement* description);
    static List* readList(const TiXmlElement* description);
    static ComboBox* readComboBox(const TiXmlElement* description, bool likeSourceMode);
    static ConsumptionBar* readConsumptionBar(const TiXmlElement* description);
    static IconBar* readIconBar(const TiXmlElement* description);
    static SlidingPanel* readSlidingPanel(const TiXmlElement* description, ElementRegistry* registry);
    static TabbedPanel* readTabbedPanel(const TiXmlElement* description, ElementRegistry* registry);
    static void readElementProperties(Panel* element, const TiXmlElement* description);
    static void readAlignment(Panel* element, const TiXmlElement* description);
    // The layout keys (the last one present wins) and "padding".
    static void readLayout(const TiXmlElement* description, Panel* panel);
    static std::unique_ptr<Layout> readBorderLayout(const TiXmlElement* element);
    static std::unique_ptr<Layout> readGridLayout(const TiXmlElement* element);
    static std::unique_ptr<Layout> readIsometricGridLayout(const TiXmlElement* element);
    static std::unique_ptr<Layout> readFlowLayout(const TiXmlElement* element);
    static std::unique_ptr<Layout> readListLayout(const TiXmlElement* element);
    // "actionType" (when actionType is given), "actionCommand" and "actions", for the widgets that fire.
    static void readActionKeys(Panel* element, ActionSource* source, const TiXmlElement* description,
                               int* actionType);
    static void registerSubtree(VardaneContainer* container, ElementRegistry& registry);

    static int parseSoundClass(const std::string& word);
    static int parseSoundEvent(const std::string& tag);
    static int parseStructureKind(const std::string& word);
    // Element placement: "right"/"bottom" 1, "center" 2, else 0.
    static int parseElementHAlign(const std::string& word);
    static int parseElementVAlign(const std::string& word);
    static int parseBorderPosition(const std::string& word);

    // The descriptions read under each id during the running index load; they point into the parsed
    // documents, which stay until the load ends.
    static std::unordered_map<std::string, const TiXmlElement*> likeSources;
    // Ends an index load: forgets the like sources and frees the documents they point into.
    static void releaseLoadDocuments();

    // One texture entry: the record of its id, updated, or a new one that the caller registers (isNew).
    // Null for an entry without "id" (logged).
    static GuiTextureInfo* readTexture(const TiXmlElement* element, bool* isNew = nullptr);
    // One model entry, likewise.
    static TextAreaModel* readTextAreaModel(const TiXmlElement* element, bool* isNew = nullptr);

    // The scale of the running (or last) load.
    static float guiScale;

private:
    static void readTextureBank(const TiXmlElement* bankElement, const std::string& file);
    static void registerTexture(GuiTextureInfo* info, bool isNew);
    static void readCursorInfo(const TiXmlElement* element, const std::string& file);
    static void readClickshape(const TiXmlElement* element, const std::string& file);
    static void readScrollbarModel(const TiXmlElement* element, const std::string& file);
    static void readTextAreaSize(const TiXmlElement* element, TextAreaModel& model);

    // An element of a known kind, created (through "like" where the kind allows) with its keys read.
    static Panel* createByTag(const std::string& tag, const TiXmlElement* description, ElementRegistry* registry,
                              bool& known);
    static Panel* readPanelKeys(Panel* panel, const TiXmlElement* description);
    static TextArea* readTextAreaKeys(TextArea* area, const TiXmlElement* description);
    // The look of a text area: "textareaModel", "textAlignment", "multiLine" (also a text box's inner area).
    static void readTextAreaLook(TextArea* area, const TiXmlElement* description);
    // The like source of the description, or null (missing, unknown, too deep or circular: logged).
    // An unknown id goes to standard output, or to the GUI log when toGuiLog is set (combo boxes).
    static const TiXmlElement* likeSource(const TiXmlElement* description, bool toGuiLog = false);
    static void readChildren(const TiXmlElement* description, ElementRegistry* registry, Panel* element);
    static void placeTemplate(const TiXmlElement* reference, ElementRegistry* registry, Panel* element);
    static void readSounds(Panel* element, const TiXmlElement* sounds);
    static void readAnimations(Panel* element, const TiXmlElement* animations);
    static void readDragBehaviour(Panel* panel, const TiXmlElement* drag);
    // The content of a sliding panel's or tab's slot: a copy (id and name cloneName) of the template its
    // "templateReference" names, or its "panel" read under parent; null (logged) without either.
    static Panel* readPanelSlot(const TiXmlElement* slot, ElementRegistry* registry, Panel* parent,
                                const std::string& cloneName, const std::string& owner);
    static void reportProblem(const std::string& problem);
    static void dropEarlierSibling(Panel* parent, const Panel* element, ElementRegistry* registry);
    // Parses a GUI file for the running load; null when unreadable or refused.
    static const TiXmlElement* openLoadDocument(const std::string& file, const char* rootKey);

    static std::vector<std::unique_ptr<TiXmlDocument>> loadDocuments;
    static std::vector<std::string> likeChain;
    static std::string currentFile;
};
