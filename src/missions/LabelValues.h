#pragma once
// The value forms every goal and instruction parser reads its parameters with, so that one text means the
// same number, flag or list in every type. Numbers out of range are clamped; a vector with missing parts
// takes 0 for them and logs one line.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <OgreVector.h>

enum GoalOperation : int32_t { OPERATION_NONE = 0, OPERATION_AND = 1, OPERATION_OR = 2, OPERATION_NOT = 3 };

int32_t readInt(const std::string& value);
float readFloat(const std::string& value);
// True only for exactly "true".
bool isTrueString(const std::string& value);
std::wstring readAlias(const std::string& value);
// "AND" 1, "OR" 2, "NOT" 3, anything else 0.
int32_t parseOperation(const std::string& value);
// A game phase name, 0 when unknown.
int32_t readPhase(const std::string& value);
int32_t readComponentType(const std::string& value);
// An unknown name is logged by the name table and gives 28 (none).
int32_t readUnitCommand(const std::string& value);

// Comma lists: empty pieces dropped, pieces not trimmed; each call appends.
std::vector<std::string> splitList(const std::string& value);
void appendIntList(const std::string& value, std::vector<int32_t>& out);
void appendAliasList(const std::string& value, std::vector<std::wstring>& out);
void addIntSet(const std::string& value, std::set<int32_t>& out);
void addAliasSet(const std::string& value, std::set<std::wstring>& out);

// A reach distance of the "missionManager" / "goals" settings, cut to a whole number (0 when missing).
float goalReachDistance(const std::string& key);

// "x,y,z"; fewer parts take 0 and log "ERROR: <typeName> incomplete vector: <value>".
Ogre::Vector3 readVector(const std::string& value, const std::string& typeName);
