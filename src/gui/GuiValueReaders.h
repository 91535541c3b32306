#pragma once
// The value readers every GUI description file shares: integers by the atoi rule, floats by "%f", exact
// "true" booleans, rectangles, sizes, borders, tile UVs, text alignment words, and the GUI scale rule
// (trunc(value x S) in float, clamped to the int range). Stateless free functions.
#include <string>
#include <utility>

#include <OgreColourValue.h>

class TiXmlElement;

// Leading digits as atoi reads them ("010" is 10, "0x1A" 0); 0 for null, no digits or beyond 32 bits.
int guiAtoi(const char* text);
// 0 when the attribute is missing.
int readIntAttribute(const TiXmlElement* element, const char* name);
// "%f"; the default when the element or attribute is missing or not a finite number.
float readFloatAttribute(const TiXmlElement* element, const char* name, float defaultValue);
// The attribute value is exactly "true".
bool isTrueAttribute(const TiXmlElement* element, const char* name);
// The element's text is exactly "true"; false for none.
bool isTrueText(const TiXmlElement* element);
// The one check of every file name a GUI file gives (index sections, templates, overlays, images): relative,
// no drive or other colon, no ".." segment, so it stays inside the install root or the resource group.
bool isSafeGuiFileName(const std::string& file);

// Toward zero, clamped to the int range (NaN gives 0).
int truncateToInt(double value);
int scaleByGuiScale(int value, float scale);
std::pair<int, int> scaleIntPair(std::pair<int, int> value, float scale);
void scaleIntPairInPlace(int value[2], float scale);
// x, y, width, height each scaled.
void scaleRect(int rect[4], float scale);
// Adds the scaled offset to the rectangle's x and y.
void offsetRect(int rect[4], int x, int y, float scale);

// "x", "y", "width", "height", each 0 when missing; nothing for a missing element.
void readRectAttributes(const TiXmlElement* element, int rect[4]);
// "width", "height", each 0 when missing; nothing for a missing element.
void readSizeAttributes(const TiXmlElement* element, int size[2]);
// "all" first, then "left", "top", "right", "bottom"; sides not named keep their value.
void parseBorder(const TiXmlElement* element, int border[4]);
// "left", "top", "right", "bottom", each 1.0 when missing.
void parseTileUV(const TiXmlElement* element, float uv[4]);
// Two float attributes, 0 when missing.
std::pair<float, float> readFloatPair(const TiXmlElement* element, const char* first, const char* second);

// "center" 1, "right" 2, "block" 3, anything else 0.
int parseTextHAlign(const std::string& word);
// "center" 1, "bottom" 2, anything else 0.
int parseTextVAlign(const std::string& word);
// Attributes "horizontal" and "vertical"; a missing one leaves its value.
void readTextAlignment(const TiXmlElement* element, int& horizontal, int& vertical);

// The colour child of that name: "r", "g", "b", "a", each 1.0 when missing; white without the child.
Ogre::ColourValue readGuiColour(const TiXmlElement* parent, const char* child);
