/*
 * Loads translations from a spreadsheet saved as XML into the resource registry and replaces
 * bracketed keys in texts with them. loadTranslations walks worksheets, tables and rows, and
 * readRow picks the key and the text of the wanted language by column name.
 * parseLocalizationTemplate looks keys up in the same category, so it finds only what was loaded
 * before. When a key comes twice, the record the registry already holds stays.
 */
#include "core/Localization.h"

#include <iostream>

#include <tinyxml.h>

#include "core/Logging.h"
#include "core/ResourceMananger.h"
#include "core/Utilities.h"
#include "core/XmlDocumentLoader.h"
#include "core/XmlExchange.h"

namespace {

const char* const kCategory = "Localization";

// The column a cell belongs to: its first "NamedCell", passing over the range an auto filter adds.
std::string cellColumnName(const TiXmlElement& cell)
{
    const TiXmlElement* named = cell.FirstChildElement("NamedCell");
    const char* name = named ? named->Attribute("ss:Name") : nullptr;
    // A filtered cell can carry this name first, which would hide the column name in the element
    // after it.
    if (name && std::string(name) == "_FilterDatabase") {
        named = named->NextSiblingElement("NamedCell");
        name = named ? named->Attribute("ss:Name") : nullptr;
    }
    return name ? name : "";
}

std::string cellText(const TiXmlElement& cell)
{
    return getElementText(cell.FirstChildElement("Data"));
}

// Only rows whose first cell holds exactly "#" are translations; headings and notes are skipped
// without a log line.
bool isTranslationRow(const TiXmlElement& firstCell)
{
    const TiXmlElement* data = firstCell.FirstChildElement("Data");
    return data && getElementText(data) == "#";
}

void readRow(const TiXmlElement& row, const std::string& file, const std::string& language)
{
    const TiXmlElement* first = row.FirstChildElement("Cell");
    if (!first) {
        writeLog("Error (FirstChildElement: Cell) loading " + file, "log.txt");
        return;
    }
    if (!isTranslationRow(*first))
        return;

    std::string key;
    std::string translationUtf8;
    // Starts behind the marker cell. Columns are told apart by name and not by position, so their
    // order in the sheet does not matter.
    for (const TiXmlElement* cell = first->NextSiblingElement("Cell"); cell; cell = cell->NextSiblingElement("Cell")) {
        const std::string column = cellColumnName(*cell);
        if (column == "template_id")
            key = cellText(*cell);
        else if (column == language)
            translationUtf8 = cellText(*cell);
    }
    if (key.empty())
        return;

    std::wstring translation = utf8ToWide(translationUtf8);
    // Text that was there but decoded to nothing is invalid UTF-8; it is logged and then handled
    // like a missing translation.
    if (translation.empty() && !translationUtf8.empty())
        logLoca("Invalid UTF-8 in translation of key '" + key + "' in " + file);
    // A row without text for this language still gets a record: the key "menu_quit" would read
    // "[menu_quit]", so the gap shows in the text.
    if (translation.empty())
        translation = L"[" + utf8ToWide(key) + L"]";

    std::wstring* record = new std::wstring(std::move(translation));
    // The registry takes the record over only when it accepts the key; a refused one is still ours
    // to delete.
    if (!ResourceMananger::getSingleton()->addResource<std::wstring>(kCategory, key, record))
        delete record;
}

std::string narrow(const std::wstring& text)
{
    std::string out;
    out.reserve(text.size());
    // Keeps the low byte of each character, which is exact for ASCII keys.
    for (wchar_t c : text)
        out += static_cast<char>(c);
    return out;
}

} // namespace

void loadTranslations(const std::string& file, const std::string& language)
{
    TiXmlDocument doc;
    // On failure nothing has been registered yet; the caller gets no return value, only the
    // printed line.
    if (!loadXmlDocument(doc, file)) {
        std::cout << "LocalizationLoader : + + + Datei <" << file << "> nicht vorhanden. \n" << std::flush;
        return;
    }
    const TiXmlElement* workbook = doc.FirstChildElement("Workbook");
    if (!workbook)
        return;
    for (const TiXmlElement* sheet = workbook->FirstChildElement("Worksheet"); sheet;
         sheet = sheet->NextSiblingElement("Worksheet")) {
        // A worksheet without a table is passed over, and the sheets after it are still read.
        const TiXmlElement* table = sheet->FirstChildElement("Table");
        if (!table)
            continue;
        for (const TiXmlElement* row = table->FirstChildElement("Row"); row; row = row->NextSiblingElement("Row"))
            readRow(*row, file, language);
    }
}

std::wstring parseLocalizationTemplate(const std::string& text, bool logErrors)
{
    std::wstring result = utf8ToWide(text);
    // The loop runs over this copy because the replacements change the length of result, which
    // would invalidate its iterators.
    const std::wstring scanned = result;
    // Null when the category does not exist; every key is then treated as not found.
    ResourceTable<std::wstring>* table = ResourceMananger::getSingleton()->getTable<std::wstring>(kCategory);

    std::wstring token;
    bool inside = false;
    // Where the next search in the result starts: after the last inserted translation, so a translation
    // that holds a bracketed key is never expanded or replaced itself.
    std::size_t searchFrom = 0;
    for (wchar_t c : scanned) {
        if (c == L'[') {
            inside = true;
        } else if (c != L']') {
            if (inside)
                token += c;
        } else if (inside) {
            inside = false;
            const std::string key = narrow(token);
            const std::wstring* translation = table ? table->get(key) : nullptr;
            if (translation) {
                const std::wstring bracketed = L"[" + token + L"]";
                // With "[a][b]", where a is "[b]" and b is "x", the first step gives "[b][b]" and
                // sets searchFrom to 3. The second search starts there and gives "[b]x", leaving
                // the inserted text alone.
                const std::size_t at = result.find(bracketed, searchFrom);
                if (at != std::wstring::npos) {
                    result.replace(at, bracketed.size(), *translation);
                    searchFrom = at + translation->size();
                }
            } else if (logErrors) {
                // The unknown key stays in the result with its brackets.
                logLoca("## ERROR - ResourceMananger ## Could not parse template '[" + key + "]'");
            }
            // Cleared after a hit and a miss alike, or the next key would begin with this one's
            // characters.
            token.clear();
        }
    }
    return result;
}
