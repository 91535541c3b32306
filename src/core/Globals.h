#pragma once
// The game's tunable constants from "data\VardaneGlobals.xml", looked up by group, section and key as numbers
// (0 when missing) or strings (empty when missing). One instance for the whole run (getSingleton); a reload
// replaces the tables only when the file reads cleanly.
#include <string>
#include <unordered_map>
#include <vector>

#include <OgreColourValue.h>

#include "core/GlobalsSection.h"
#include "core/ManagerBase.h"

class TiXmlElement;

class Globals : public ManagerBase {
public:
    static Globals* getSingleton();
    // The destroy routine of the application's tear-down; the next getSingleton starts empty.
    static void destroySingleton();

    // Adds the file's groups, replacing groups of the same name; false (tables untouched) when unreadable.
    bool load(const std::string& fileName);
    void clear();
    // Replaces every table with the file's; on failure keeps the old tables and logs the file name.
    bool reload(const std::string& fileName = "data\\VardaneGlobals.xml");

    float getNumberOrZero(const std::string& group, const std::string& section, const std::string& key) const;
    std::string lookupString(const std::string& group, const std::string& section, const std::string& key) const;
    // The section's text of that key (a number of that key is not a text): empty when missing.
    static std::string lookupSectionString(const GlobalsSection& section, const std::string& key);
    const GlobalsSection* getSection(const std::string& group, const std::string& section) const;
    // The section's texts in the file's order (such as "factionEmblems" / "emblemIds"); empty when missing.
    std::vector<std::string> getStringList(const std::string& group, const std::string& section) const;
    // r, g, b read 0 when missing, a missing or zero alpha reads 1; a missing section is opaque white.
    Ogre::ColourValue getColourValue(const std::string& group, const std::string& section) const;

    // Test-only: overrides one number (the whole-match tests fix the random seed); a later load replaces it.
    void setNumberForTest(const std::string& group, const std::string& section, const std::string& key, float value)
    {
        groups[group][section].numbers[key] = value;
    }
    // Test-only: overrides one string (the whole-match tests point the master server at a stand-in).
    void setStringForTest(const std::string& group, const std::string& section, const std::string& key,
                          const std::string& value)
    {
        groups[group][section].strings[key] = value;
    }

private:
    using GlobalsGroup = std::unordered_map<std::string, GlobalsSection>;
    using GroupTable = std::unordered_map<std::string, GlobalsGroup>;

    static bool readFile(const std::string& fileName, GroupTable& out);
    static GlobalsGroup readGroup(const TiXmlElement& groupElement);
    static GlobalsSection readSection(const TiXmlElement& sectionElement);

    GroupTable groups;
};

float getGameParameterFloat(const std::string& group, const std::string& section, const std::string& key);
std::string getGlobalString(const std::string& group, const std::string& section, const std::string& key);
// The number truncated toward zero (2.9 gives 2, -2.9 gives -2); 0 when missing or not a number, clamped
// to the int range.
int getGlobalNumber(const std::string& group, const std::string& section, const std::string& key);
