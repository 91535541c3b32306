/*
 * Flattens the credits file into a list of entries in file order, giving the lines of one person
 * the same kind. A person without a name is passed over, along with the lines that would follow
 * it.
 */
#include "frontend/CreditsList.h"

#include <iostream>

#include <tinyxml.h>

#include "core/Logging.h"
#include "core/XmlDocumentLoader.h"
#include "core/XmlExchange.h"

namespace {

const char* const kBlankLine = "freespace";

// The word "freespace" as the whole text stands for a blank line; it still becomes an entry, with
// empty text.
std::string lineText(const TiXmlElement* element)
{
    const std::string text = getElementText(element);
    return text == kBlankLine ? std::string() : text;
}

} // namespace

void CreditsList::read(const std::string& path, std::vector<CreditsEntry>& entries)
{
    TiXmlDocument document;
    if (!XmlDocumentLoader::loadFile(document, path)) {
        std::cout << "\n\nCould not load XML-File" << path << std::flush;
        return;
    }
    const TiXmlElement* root = document.FirstChildElement("CreditsList");
    size_t added = 0;
    auto append = [&](const TiXmlElement* element, int kind) {
        if (added >= MAX_ENTRIES) {
            // The count goes one past the limit: the first surplus line finds 2000, logs and makes
            // it 2001, so later ones return silently.
            if (added++ == MAX_ENTRIES)
                logGui("CreditsList: " + path + " holds more lines than are shown; the rest is left out");
            return;
        }
        ++added;
        entries.push_back({lineText(element), kind});
    };
    for (const TiXmlElement* person = root ? root->FirstChildElement("person") : nullptr; person;
         person = person->NextSiblingElement("person")) {
        int kind = 0;
        // A missing or non-numeric "ID" gives kind 0.
        if (person->QueryIntAttribute("ID", &kind) != TIXML_SUCCESS)
            kind = 0;
        const TiXmlElement* name = person->FirstChildElement("name");
        if (!name)
            continue;
        append(name, kind);
        for (const TiXmlElement* more = name->NextSiblingElement("ID"); more; more = more->NextSiblingElement("ID"))
            append(more, kind);
    }
}
