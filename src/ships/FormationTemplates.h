#pragma once
// The loader of "data\formations.xml" into the registry category "FormationTemplates" (keyed by the decimal
// id, the registry owns the templates) and the maker of the default copies new fleets and groups own.
#include <map>
#include <memory>
#include <string>

#include "ships/FormationTemplate.h"

class FormationTemplates {
public:
    using Table = std::map<int, std::unique_ptr<FormationTemplate>>;

    static const char* const CATEGORY;

    // Registers every template of the file, replacing (and destroying) one already held under the same id.
    // A missing or broken file registers nothing. Always true.
    static bool load(const std::string& path = "data\\formations.xml");
    // False when the file cannot be read or has no "formations" element. A later id replaces an earlier one.
    static bool readFile(const std::string& path, Table& table);
    // kind "fleet" or "group" picks the global naming the template; the caller owns the copy. A template
    // that is not registered gives a one-position template at the origin, with a log line.
    static std::unique_ptr<FormationTemplate> createDefaultFormation(const std::string& kind);

private:
    static std::string defaultIdKey(const std::string& kind);
    static int defaultTemplateId(const std::string& kind);
    static void registerTemplate(std::unique_ptr<FormationTemplate> formation);
};
