#pragma once
// The exchange functions every type's XML routine is built from: one call per field serves both directions
// (write = true stores the variable, false reads it; a missing parent, child or text reads the default and
// reports false; a write always appends a new child). Stateless; the caller owns the TinyXML nodes.
#include <cstdint>
#include <string>

#include <OgreColourValue.h>
#include <OgreVector.h>
#include <tinyxml.h>

// Read: the first child element of that name, or null. Write: a new empty child appended and returned.
TiXmlElement* xmlExchangeChild(TiXmlNode* parent, const std::string& name, bool write);

bool xmlExchangeString(TiXmlNode* parent, const std::string& name, std::string& value, bool write,
                       const std::string& defaultValue);
// UTF-8 in the file. A read reports true even when it stored the default.
bool xmlExchangeWideString(TiXmlNode* parent, const std::string& name, std::wstring& value, bool write,
                           const std::wstring& defaultValue);
// "true" / "false"; exactly "true" reads as true, any other non-empty text as false.
bool xmlExchangeBool(TiXmlNode* parent, const std::string& name, bool& value, bool write, bool defaultValue);
// "%i": a read also takes "0x" hexadecimal and a leading 0 as octal; text outside 32 bits is the default.
bool xmlExchangeInt(TiXmlNode* parent, const std::string& name, int& value, bool write, int defaultValue);
// "%u": decimal; a negative text or one above 32 bits is the default.
bool xmlExchangeUnsigned(TiXmlNode* parent, const std::string& name, unsigned int& value, bool write,
                         unsigned int defaultValue);
// "%u" of 0..255; a missing element, or a number above 255, reads 0.
bool xmlExchangeByte(TiXmlNode* parent, const std::string& name, uint8_t& value, bool write);
// "%f" (six decimals); "nan", "inf" and numbers beyond a float read as the default.
bool xmlExchangeFloat(TiXmlNode* parent, const std::string& name, float& value, bool write, float defaultValue);

bool xmlExchangeStringAttribute(TiXmlElement* element, const std::string& name, std::string& value, bool write);
bool xmlExchangeFloatAttribute(TiXmlElement* element, const std::string& name, float& value, bool write,
                               float defaultValue);

// A child with the float attributes "r", "g", "b", "a"; each missing component reads 1.0. A read reports
// true when the element exists.
bool xmlExchangeColour(TiXmlNode* parent, const std::string& name, Ogre::ColourValue& colour, bool write);

// The float attributes "x", "y", "z" (defaults from defaultValue) or, with dimensions, "length", "height",
// "width" (defaults 0) for x, y, z. A read reports true when the element exists.
bool xmlExchangeVector3(TiXmlElement* element, Ogre::Vector3& value, bool write, const Ogre::Vector3& defaultValue,
                        bool dimensions);
bool xmlExchangeVector3Child(TiXmlNode* parent, const std::string& name, Ogre::Vector3& value, bool write,
                             const Ogre::Vector3& defaultValue, bool dimensions);

// The element's text as a decimal number, its leading part as atoi reads it; 0 when missing, not a number
// or outside 32 bits.
int getXmlElementInt(const TiXmlElement* element);
// The attribute's leading decimal number, as atoi reads it, held inside 32 bits (clamped); 0 when missing.
int32_t getXmlAttributeInt(const TiXmlElement* element, const char* name);
// element->SetAttribute(name, value) with the same text, without TinyXML's snprintf per number.
void setXmlAttributeInt(TiXmlElement* element, const char* name, int value);
// The text of the element's first child node when that is a text node; else empty.
std::string getElementText(const TiXmlElement* element);
