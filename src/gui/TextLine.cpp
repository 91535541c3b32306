/*
 * Names a word by its number and gives it a parent link without addChild.
 */
#include "gui/TextLine.h"

#include "core/Utilities.h"

TextLine::TextLine(int number, VardaneContainer* area) : Panel(std::string(), "word" + intToString(number))
{
    parent = area;
}

TextLine::~TextLine() = default;

void TextLine::invalidateLayout() {}

void TextLine::createRenderOperation() {}
