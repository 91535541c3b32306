#pragma once
// The build the three record tooltips (hull, ship component, planet component) share: a copy of the template
// "Tooltip/PlanetComponent" inside the tooltip, its icon, name and description, the label/value rows, the
// unit-command icons and the final size. A short-lived helper over one tooltip; it owns nothing.
#include <cstdint>
#include <string>

#include <OgreColourValue.h>

class GuiTextureInfo;
class Panel;
class TextArea;
class Tooltip;

class TooltipContent {
public:
    static const char* const TEMPLATE;
    static const char* const ICON;
    static const char* const NAME;
    static const char* const DESCRIPTION;
    static const char* const COSTS;
    static const char* const VALUES;
    static const char* const ICONS1;
    static const char* const ICONS2;

    // Who takes a row's colour: the label only, or (types 1 to 3) label and value with type 4 on the label.
    enum ColourRule { COLOUR_LABEL, COLOUR_LABEL_AND_VALUE };

    // A tooltip made while a list is filled in one batch (the GUI manager's bulk loading) is no part of that
    // list: its own layouts run at once, and the batch resumes when the helper goes.
    explicit TooltipContent(Tooltip& tooltip);
    ~TooltipContent();
    TooltipContent(const TooltipContent&) = delete;
    TooltipContent& operator=(const TooltipContent&) = delete;

    // Replaces the tooltip's children by a copy of the template's; false (logged) without the template.
    bool fillFromTemplate();
    // A named part of the copied template; null, with one log line per build and name, when it is missing.
    Panel* part(const char* name);
    TextArea* textPart(const char* name);

    // Gives the icon part the texture (none keeps it empty) and notes its right and bottom edges.
    void setIcon(GuiTextureInfo* texture);
    // The name in "Default/Caption2/Left"; returns the content width W (icon edge + name width, at least
    // minimumWidth). plain: the text is shown as written (a player's layout name).
    int setName(const std::wstring& name, int minimumWidth, bool plain);
    // The description in "Default/Text" at width W, placed below the icon plus extraTop; returns its height.
    int setDescription(const std::wstring& text, int width, int extraTop, bool plain);
    // Moves the part to y (keeping x) and returns its bottom edge there; 0 for a missing part.
    int placeBelow(Panel* part, int y) const;

    // The values column at width W: the value column the template gives it, or valueColumn when wider, and
    // the labels the rest. Null when the template has none.
    Panel* beginValues(int width, int valueColumn = 0);
    // The width W the rows need so that no label or value is cut, and the value column that takes the widest
    // value; W itself when they fit.
    int rowsWidth(int width, int& valueColumn);
    // True when the rows fit W and the value column shown; else minimum and valueColumn are what a second
    // build needs.
    bool rowsFit(int width, int& minimum, int& valueColumn);
    void endValues(int width, int height);

    // One label/value row on the values background: nothing for an empty value. suffix follows "/Label" and
    // "/Value" (a running number, or empty). Adds the label's text height and the list layout's line spacing
    // to height. True when the row was added.
    static bool addRow(Panel* values, int& height, const std::string& name, const std::string& label,
                       const std::string& value, int colourType, ColourRule rule, const std::string& suffix);
    // The RGBA of a row colour type 1 to 4; null for any other type (the template's colour stays).
    static const Ogre::ColourValue* rowColour(int colourType);

    // One 32 x 32 icon per set command bit 0..26, five in the first row, the rest in the second; returns
    // the height they add (0, 40 or 90).
    int addUnitCommandIcons(uint32_t commands);

    // Sizes the tooltip to (W, H) plus the padding of its own texture.
    void finish(int width, int height);

    // A number as the tooltips show it: "%d" or "%.6g", and "-" for a float that is not finite.
    static std::string number(float value);
    static std::string number(int value);

    int iconRight = 0;
    int iconBottom = 0;
    int nameHeight = 0;

private:
    Tooltip& tooltip;
    std::string missingLogged;
    bool batchPaused = false;
    int templateValueColumn = 0;
    int shownValueColumn = 0;
};
