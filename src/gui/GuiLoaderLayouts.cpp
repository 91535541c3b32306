// GuiLoader: the layout keys of overlays and panels, and "padding".
#include <tinyxml.h>

#include "core/Logging.h"
#include "core/XmlExchange.h"
#include "gui/BorderLayout.h"
#include "gui/FlowLayout.h"
#include "gui/GridLayout.h"
#include "gui/GuiLoader.h"
#include "gui/GuiValueReaders.h"
#include "gui/IsometricGridLayout.h"
#include "gui/ListLayout.h"
#include "gui/Panel.h"

namespace {

// Applied before the GUI scale, to positive and negative values alike: 50000 is cut to 32767.
const int MAX_PIXEL = 32767;

// Passes null on, so the helpers below can be used for keys that are absent.
const TiXmlElement* key(const TiXmlElement* element, const char* name)
{
    return element ? element->FirstChildElement(name) : nullptr;
}

int clampPixel(int value) { return std::max(-MAX_PIXEL, std::min(MAX_PIXEL, value)); }

int scaled(int value) { return scaleByGuiScale(clampPixel(value), GuiLoader::guiScale); }

int keyInt(const TiXmlElement* element, const char* name) { return getXmlElementInt(key(element, name)); }

bool keyTrue(const TiXmlElement* element, const char* name) { return isTrueText(key(element, name)); }

// The position in the table is the value: "stretch_rows" gives 2. The match is exact, capitals
// included, and a missing or unknown word gives -1.
int parseCellBehaviour(const std::string& word)
{
    static const char* const words[] = {"fixed", "stretch_cols", "stretch_rows", "stretch_all", "BIGGEST_ELEMENT"};
    for (int i = 0; i < 5; ++i) {
        if (word == words[i])
            return i;
    }
    return -1;
}

// Serves both grid kinds, which must share the constructor arguments and the public fields set
// below. The single "spacing" value is used for both directions, and one "fitElements" key
// switches width and height together.
template <class GridKind>
std::unique_ptr<Layout> readGrid(const TiXmlElement* element)
{
    const int cols = keyInt(element, "cols");
    const int spacing = scaled(keyInt(element, "spacing"));
    const TiXmlElement* cellSize = key(element, "cellSize");
    const int cellWidth = scaled(readIntAttribute(cellSize, "width"));
    const int cellHeight = scaled(readIntAttribute(cellSize, "height"));
    const int behaviour = parseCellBehaviour(getElementText(key(element, "cellBehaviour")));
    auto grid = std::make_unique<GridKind>(cols, spacing, spacing, cellWidth, cellHeight, behaviour);
    // Without this key the grid keeps the alignment its constructor gave it. With it both axes are
    // set, and a missing attribute counts as an unknown word, giving 0.
    if (const TiXmlElement* alignment = key(element, "elementAlignment")) {
        const char* h = alignment->Attribute("horizontal");
        const char* v = alignment->Attribute("vertical");
        // The null test is needed because a std::string must not be built from a null pointer.
        grid->mHAlign = GuiLoader::parseElementHAlign(h ? h : "");
        grid->mVAlign = GuiLoader::parseElementVAlign(v ? v : "");
    }
    grid->mFitWidth = grid->mFitHeight = keyTrue(element, "fitElements");
    grid->mFixedPositions = keyTrue(element, "fixedElementPositions");
    return grid;
}

}  // namespace

// Serves overlays, through loadOverlays, and panels, through readPanelKeys. Without a layout key
// the panel keeps the layout it has, which is how a 'like' copy inherits one.
void GuiLoader::readLayout(const TiXmlElement* description, Panel* panel)
{
    using Reader = std::unique_ptr<Layout> (*)(const TiXmlElement*);
    static const std::pair<const char*, Reader> readers[] = {
        {"borderLayout", &GuiLoader::readBorderLayout},
        {"gridLayout", &GuiLoader::readGridLayout},
        {"isometricGridLayout", &GuiLoader::readIsometricGridLayout},
        {"flowLayout", &GuiLoader::readFlowLayout},
        {"listLayout", &GuiLoader::readListLayout},
    };
    // The loop does not stop at the first match. If a description holds several layout keys, the
    // table order decides and not the file order: with "borderLayout" and "listLayout" the list
    // layout is set last.
    for (const auto& reader : readers) {
        if (const TiXmlElement* element = key(description, reader.first))
            panel->setLayout(reader.second(element));
    }
    if (const TiXmlElement* padding = key(description, "padding")) {
        int values[4] = {panel->insets[0], panel->insets[1], panel->insets[2], panel->insets[3]};
        parseBorder(padding, values);
        panel->setInsets(scaled(values[0]), scaled(values[1]), scaled(values[2]), scaled(values[3]));
    }
}

std::unique_ptr<Layout> GuiLoader::readBorderLayout(const TiXmlElement* element)
{
    // One word drives two switches: "none" turns both off, "center" turns only the first off, and
    // any other word or a missing key leaves both on.
    const std::string stretch = getElementText(key(element, "stretch"));
    // The margins start at zero because the key may be absent.
    int margins[4] = {0, 0, 0, 0};
    parseBorder(key(element, "centerMargin"), margins);
    return std::make_unique<BorderLayout>(stretch != "none" && stretch != "center", stretch != "none",
                                          keyTrue(element, "pack"), margins);
}

std::unique_ptr<Layout> GuiLoader::readGridLayout(const TiXmlElement* element) { return readGrid<GridLayout>(element); }

std::unique_ptr<Layout> GuiLoader::readIsometricGridLayout(const TiXmlElement* element)
{
    return readGrid<IsometricGridLayout>(element);
}

std::unique_ptr<Layout> GuiLoader::readFlowLayout(const TiXmlElement* element)
{
    // Only the exact word "vertical" gives direction 1; anything else, a missing key included,
    // gives 0.
    const bool vertical = getElementText(key(element, "type")) == "vertical";
    bool animated = false;
    float duration = 0.0f;
    if (const TiXmlElement* anim = key(element, "anim")) {
        duration = readFloatAttribute(anim, "duration", 0.0f);
        // A missing "duration" reads as 0 and so counts as not animated; the layout itself is
        // still created.
        animated = duration > 0.0f;
        if (!animated)
            logGui("GuiLoader: a flow layout 'anim' without a positive 'duration' is not animated");
    }
    auto flow = std::make_unique<FlowLayout>(vertical ? 1 : 0, scaled(keyInt(element, "spacing")),
                                             keyTrue(element, "vcenter"), keyTrue(element, "hcenter"), animated,
                                             duration);
    flow->mStretchChildren = keyTrue(element, "stretchChilds");
    return flow;
}

// Both numbers are handed over as written in the file; no clamp or GUI scale is applied here.
std::unique_ptr<Layout> GuiLoader::readListLayout(const TiXmlElement* element)
{
    return std::make_unique<ListLayout>(keyInt(element, "labelWidth"), keyInt(element, "lineSpacing"));
}
