// GuiLoader: the readers of the kinds "list" and "combobox".
#include <tinyxml.h>

#include "core/XmlExchange.h"
#include "gui/ComboBox.h"
#include "gui/GuiLoader.h"
#include "gui/GuiValueReaders.h"
#include "gui/List.h"

namespace {

// These two must match the positions of "entered" and "select" in GuiLoader::parseSoundEvent.
const int SOUND_ENTERED = 1;
const int SOUND_SELECT = 15;

const TiXmlElement* key(const TiXmlElement* element, const char* name)
{
    return element ? element->FirstChildElement(name) : nullptr;
}

std::string keyText(const TiXmlElement* element, const char* name) { return getElementText(key(element, name)); }

// Holds the id on the chain for the scope of one recursive read, so that likeSource can see a
// circle.
struct LikeChainEntry {
    LikeChainEntry(std::vector<std::string>& chain, const std::string& id) : chain(chain) { chain.push_back(id); }
    ~LikeChainEntry() { chain.pop_back(); }
    std::vector<std::string>& chain;
};

}  // namespace

// Recurses to the end of the 'like' chain, creates one list there and applies each description on
// the way back, the own one last.
List* GuiLoader::readList(const TiXmlElement* d)
{
    List* list = nullptr;
    if (const TiXmlElement* source = likeSource(d)) {
        LikeChainEntry entry(likeChain, keyText(d, "like"));
        list = readList(source);
    }
    if (!list) {
        list = new List();
        // Before the common keys, so that the "sounds" key can replace them; a like copy keeps its source's.
        list->setSound(SOUND_ENTERED, "list_over");
        list->setSound(SOUND_SELECT, "list_select");
    }
    readElementProperties(list, d);
    // An absent key keeps the source's value, unlike "highlightElements" below.
    if (const TiXmlElement* resizeable = key(d, "resizeable"))
        list->setResizeable(isTrueText(resizeable));
    // Never inherited: a list is highlighted only when its own description says so.
    list->highlightElements = isTrueText(key(d, "highlightElements"));
    if (const TiXmlElement* multi = key(d, "multiSelection"))
        list->multiSelection = isTrueText(multi);
    // Runs at the end of every pass, so the last fit is made with the list's own keys applied.
    list->fitHeight();
    return list;
}

// Works through the 'like' chain as readList does. likeSourceMode is true for the inner calls,
// which only collect keys on the shared combo box; the parts are left to the outermost call.
ComboBox* GuiLoader::readComboBox(const TiXmlElement* d, bool likeSourceMode)
{
    ComboBox* combo = nullptr;
    if (const TiXmlElement* source = likeSource(d, true)) {
        LikeChainEntry entry(likeChain, keyText(d, "like"));
        combo = readComboBox(source, true);
    }
    if (!combo)
        combo = new ComboBox();
    readElementProperties(combo, d);
    const TiXmlElement* command = key(d, "actionCommand");
    // Never inherited: without the key the command is the box's own id. A box "speed2" that is
    // 'like' "speed" thus sends "speed2", even if "speed" has a command of its own.
    combo->mActionCommand = command ? getElementText(command) : combo->getId();
    combo->mActionValue = -1;
    if (const TiXmlElement* texture = key(d, "texture"))
        combo->texture = getElementText(texture);
    if (const TiXmlElement* disabled = key(d, "textureDisabled"))
        combo->disabledTexture = getElementText(disabled);
    if (const TiXmlElement* openButton = key(d, "textureOpenBtn"))
        combo->openButtonTexture = getElementText(openButton);
    // The texture and text model names are only stored here, and an absent key keeps the source's.
    if (const TiXmlElement* headline = key(d, "tamHeadline"))
        combo->captionTextModel = getElementText(headline);
    if (const TiXmlElement* rows = key(d, "tamList"))
        combo->listTextModel = getElementText(rows);
    // Once per combo box, after the whole chain has been applied; done in the inner calls too, it
    // would run again for each 'like' step.
    if (!likeSourceMode)
        combo->createParts();
    // Last, whatever the "sounds" key said for these two events.
    combo->setSound(ComboBox::SOUND_OPEN, "open");
    combo->setSound(ComboBox::SOUND_CLOSE, "close");
    return combo;
}
