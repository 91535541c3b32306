#pragma once
// The unit command definitions: read once from "data\UnitCommands.xml" into the registry category
// "UnitCommands" and found there by command kind. Stateless; the registry owns the definitions.
#include <string>

struct UnitCommandDefinition;
class TiXmlElement;

class UnitCommands {
public:
    static const char* const CATEGORY;

    // Null on a miss, after the registry's line and "Command for type '<name>' not found" in "log.txt".
    static UnitCommandDefinition* getCommand(int type);

private:
    friend bool loadUnitCommands(const std::string& file);
    static void readDefinition(const TiXmlElement& element);
};

// False when the file does not load or has no "unitcommands" element.
bool loadUnitCommands(const std::string& file);
