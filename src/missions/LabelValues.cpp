/*
 * Converts the text of label parameters into numbers, flags, enum values, lists and vectors. The
 * scalar readers mostly pass the text on to shared conversion functions; the list readers cut it
 * with splitList and convert piece by piece, and readVector builds on the same two steps. Nothing
 * is stored between calls.
 */
#include "missions/LabelValues.h"

#include "core/Globals.h"
#include "core/Logging.h"
#include "core/Utilities.h"
#include "gamedata/GamePhase.h"
#include "gamedata/UnitCommandType.h"
#include "ships/ShipComponentType.h"

int32_t readInt(const std::string& value)
{
    return stringToInt(value);
}

float readFloat(const std::string& value)
{
    return stringToFloat(value);
}

bool isTrueString(const std::string& value)
{
    return value == "true";
}

std::wstring readAlias(const std::string& value)
{
    return utf8ToWide(value);
}

int32_t parseOperation(const std::string& value)
{
    if (value == "AND")
        return OPERATION_AND;
    if (value == "OR")
        return OPERATION_OR;
    if (value == "NOT")
        return OPERATION_NOT;
    return OPERATION_NONE;
}

int32_t readPhase(const std::string& value)
{
    return parseGamePhase(value);
}

int32_t readComponentType(const std::string& value)
{
    return shipComponentTypeFromName(value);
}

int32_t readUnitCommand(const std::string& value)
{
    return unitCommandTypeFromString(value);
}

std::vector<std::string> splitList(const std::string& value)
{
    std::vector<std::string> pieces;
    size_t pos = 0;
    // "1,,2," gives "1" and "2". After a trailing comma pos equals the size, so one more round
    // runs, finds an empty piece and drops it; an empty text ends the same way with no pieces.
    while (pos <= value.size()) {
        size_t end = value.find(',', pos);
        if (end == std::string::npos)
            end = value.size();
        if (end > pos)
            pieces.push_back(value.substr(pos, end - pos));
        pos = end + 1;
    }
    return pieces;
}

void appendIntList(const std::string& value, std::vector<int32_t>& out)
{
    // Order and duplicates are kept, unlike in the set forms below.
    for (const std::string& piece : splitList(value))
        out.push_back(readInt(piece));
}

void appendAliasList(const std::string& value, std::vector<std::wstring>& out)
{
    for (const std::string& piece : splitList(value))
        out.push_back(readAlias(piece));
}

void addIntSet(const std::string& value, std::set<int32_t>& out)
{
    // Values already in the set stay, and repeated ones merge.
    for (const std::string& piece : splitList(value))
        out.insert(readInt(piece));
}

void addAliasSet(const std::string& value, std::set<std::wstring>& out)
{
    for (const std::string& piece : splitList(value))
        out.insert(readAlias(piece));
}

Ogre::Vector3 readVector(const std::string& value, const std::string& typeName)
{
    // Empty pieces are gone before the axes are assigned, so later parts move up: "1,,3" is logged
    // as incomplete and gives (1, 3, 0), not (1, 0, 3). Parts after the third are ignored without
    // a log line.
    const std::vector<std::string> pieces = splitList(value);
    if (pieces.size() < 3)
        logMission("ERROR: " + typeName + " incomplete vector: " + value);
    Ogre::Vector3 out(0.0f, 0.0f, 0.0f);
    for (size_t axis = 0; axis < 3 && axis < pieces.size(); ++axis)
        out[axis] = readFloat(pieces[axis]);
    return out;
}

float goalReachDistance(const std::string& key)
{
    // The inner cast drops the fraction towards zero, so a setting of 12.9 gives 12.0.
    return static_cast<float>(static_cast<int32_t>(getGameParameterFloat("missionManager", "goals", key)));
}
