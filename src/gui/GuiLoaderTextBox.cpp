// GuiLoader: the reader of the "textbox" kind.
#include <string>
#include <vector>

#include <tinyxml.h>

#include "core/ResourceMananger.h"
#include "core/XmlExchange.h"
#include "gui/GuiLoader.h"
#include "gui/GuiValueReaders.h"
#include "gui/TextArea.h"
#include "gui/TextAreaModel.h"
#include "gui/TextBox.h"

namespace {

const TiXmlElement* key(const TiXmlElement* element, const char* name)
{
    return element ? element->FirstChildElement(name) : nullptr;
}

std::string keyText(const TiXmlElement* element, const char* name) { return getElementText(key(element, name)); }

// Scope guard: the id is on the chain exactly as long as the entry lives and is popped on an
// exception too. Entries must be nested, since the destructor removes whatever is last.
struct LikeChainEntry {
    LikeChainEntry(std::vector<std::string>& chain, const std::string& id) : chain(chain) { chain.push_back(id); }
    ~LikeChainEntry() { chain.pop_back(); }
    std::vector<std::string>& chain;
};

}  // namespace

TextBox* GuiLoader::readTextBox(const TiXmlElement* d)
{
    TextBox* box = nullptr;
    // The source is read first, by recursion, and this element's keys are then applied to the same
    // box. If B is like A, the box gets A's values and then B's over them.
    if (const TiXmlElement* source = likeSource(d)) {
        LikeChainEntry entry(likeChain, keyText(d, "like"));
        box = readTextBox(source);
    }
    if (!box)
        box = new TextBox();
    readElementProperties(box, d);
    if (TextArea* area = box->getTextArea()) {
        readTextAreaLook(area, d);
        const std::string text = keyText(d, "text");
        // Empty text leaves the text taken from the source, so an element cannot blank it this
        // way.
        if (!text.empty())
            box->setText(text);
    }
    if (const TiXmlElement* limit = key(d, "maxCharCount"))
        box->setMaxCharCount(guiAtoi(getElementText(limit).c_str()));
    readActionKeys(box, box, d, nullptr);
    if (const TiXmlElement* focusLost = key(d, "eventOnFocusLost"))
        box->eventOnFocusLost = isTrueText(focusLost);
    if (const TiXmlElement* mask = key(d, "masked"))
        box->setMasked(isTrueText(mask));
    // Runs after the text, limit and mask of this level are set; with a "like" source it runs once
    // per level.
    box->updateCaret();
    return box;
}
