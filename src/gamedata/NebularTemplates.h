#pragma once
// The loader of the nebula templates: every "nebulartemplate" of "data\nebulartemplate.xml" into the
// registry category "NebularTemplates" under its id (the registry owns them; of two with one id the first
// stays). Stateless; called once by the game-data loading steps.
#include <string>

class NebularTemplate;

class NebularTemplates {
public:
    static const char* const CATEGORY;

    // A missing or broken file loads nothing (one line); an element without "id" is skipped with a line.
    // The number of templates registered.
    static int load(const std::string& path = "data\\nebulartemplate.xml");
    // Registers the template under the id, making the category's table on first use; false when the id is
    // taken (the registry logs it) or the template is held already. The caller keeps a refused template.
    static bool add(NebularTemplate* nebula, const std::string& id);
};
