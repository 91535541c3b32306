/*
 * Moves one formation between its XML element and memory, and hands out the counter ids. Each
 * constructor draws an id first; the one taking an element then reads the stored values over it.
 * Reading and writing share one exchange routine that differs only in how it treats the list of
 * offsets, whose order in the XML is the order of position numbers.
 */
#include "ships/FormationTemplate.h"

#include <tinyxml.h>

#include "core/Logging.h"
#include "core/Utilities.h"
#include "core/XmlExchange.h"

namespace {
// Every template ever made, read or copied, draws from here first.
int nextTemplateId = 100;
}

int FormationTemplate::takeNextId()
{
    return nextTemplateId++;
}

FormationTemplate::FormationTemplate() : id(takeNextId()) {}

// Reading also uses up a counter value. With a null element the object keeps that id, with no name
// and no positions.
FormationTemplate::FormationTemplate(TiXmlElement* element) : id(takeNextId())
{
    exchange(element, false);
}

FormationTemplate::FormationTemplate(const FormationTemplate& source)
    : id(takeNextId()), name(source.name), positions(source.positions)
{
}

void FormationTemplate::exchange(TiXmlElement* element, bool write)
{
    if (!element)
        return;
    xmlExchangeInt(element, "id", id, write, 0);
    xmlExchangeWideString(element, "name", name, write, L"");
    // The id is exchanged before this point because the log lines of the position reading name the
    // formation by it.
    TiXmlElement* positionsElement = xmlExchangeChild(element, "positions", write);
    if (write)
        writePositions(positionsElement);
    else
        readPositions(positionsElement);
}

void FormationTemplate::writePositions(TiXmlElement* positionsElement)
{
    for (Ogre::Vector3& offset : positions)
        xmlExchangeVector3(xmlExchangeChild(positionsElement, "pos", true), offset, true, Ogre::Vector3::ZERO, false);
}

void FormationTemplate::readPositions(TiXmlElement* positionsElement)
{
    // Cleared before the null check, so an element without "positions" leaves an empty list, not
    // the earlier offsets.
    positions.clear();
    if (!positionsElement)
        return;
    for (TiXmlElement* pos = positionsElement->FirstChildElement("pos"); pos; pos = pos->NextSiblingElement("pos")) {
        // Tested before adding: 256 entries load silently, and the 257th logs and ends the
        // reading.
        if (positions.size() == MAX_POSITIONS) {
            writeLog("FormationTemplate: formation " + intToString(id) + " has more than " +
                         intToString(static_cast<int>(MAX_POSITIONS)) + " positions, the rest are ignored",
                     "log.txt");
            return;
        }
        positions.push_back(readPosition(pos, positions.size()));
    }
}

// A missing coordinate reads 0 quietly; one that is present but not a finite number also reads 0, with a line.
Ogre::Vector3 FormationTemplate::readPosition(TiXmlElement* pos, size_t index) const
{
    static const char* const keys[3] = {"x", "y", "z"};
    Ogre::Vector3 offset = Ogre::Vector3::ZERO;
    for (int axis = 0; axis < 3; ++axis) {
        if (!pos->Attribute(keys[axis]))
            continue;
        if (!xmlExchangeFloatAttribute(pos, keys[axis], offset[axis], false, 0.0f))
            writeLog("FormationTemplate: formation " + intToString(id) + " position " +
                         intToString(static_cast<int>(index)) + " has an unreadable " + keys[axis] + ", using 0",
                     "log.txt");
    }
    return offset;
}
