/*
 * Converts the UTF-8 text found by getElementText into wide text.
 */
#include "gamedata/ElementWideText.h"

#include "core/Utilities.h"
#include "core/XmlExchange.h"

std::wstring getElementWideText(const TiXmlElement* element)
{
    return utf8ToWide(getElementText(element));
}
