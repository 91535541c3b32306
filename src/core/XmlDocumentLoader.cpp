#include "core/XmlDocumentLoader.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <tinyxml.h>

#include "core/Logging.h"
#include "platform/Paths.h"

namespace {

bool startsWith(const std::string& text, std::size_t pos, const char* literal)
{
    return text.compare(pos, std::strlen(literal), literal) == 0;
}

std::size_t skipPast(const std::string& text, std::size_t pos, const char* terminator)
{
    const std::size_t found = text.find(terminator, pos);
    return found == std::string::npos ? text.size() : found + std::strlen(terminator);
}

// TinyXML opens an element at '<' followed by a letter or '_'; in UTF-8 mode every byte from 127 up counts
// as a letter. Counting more than TinyXML would only ever refuse a document, never let a deep one through.
bool opensElement(const std::string& text, std::size_t pos)
{
    if (pos + 1 >= text.size())
        return false;
    const unsigned char c = static_cast<unsigned char>(text[pos + 1]);
    return c >= 127 || c == '_' || std::isalpha(c);
}

// pos is just after "<name". Returns the position after the start tag. A quote starts a value only after
// '=', as in TinyXML's attribute reader, so a stray quote cannot hide the tags behind it.
std::size_t scanStartTag(const std::string& text, std::size_t pos, bool& selfClosing)
{
    bool afterEquals = false;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (c == '>') {
            selfClosing = false;
            return pos + 1;
        }
        if (c == '/' && pos + 1 < text.size() && text[pos + 1] == '>') {
            selfClosing = true;
            return pos + 2;
        }
        if ((c == '"' || c == '\'') && afterEquals) {
            const std::size_t close = text.find(c, pos + 1);
            if (close == std::string::npos)
                break;
            pos = close;
            afterEquals = false;
        } else if (c == '=') {
            afterEquals = true;
        } else if (!std::isspace(static_cast<unsigned char>(c))) {
            afterEquals = false;
        }
    }
    selfClosing = true; // an unterminated tag has no content
    return text.size();
}

void normaliseLineEnds(std::string& text)
{
    // What TinyXML's own LoadFile does: "\r\n" and a lone "\r" become "\n". Most files have none.
    std::size_t from = text.find('\r');
    if (from == std::string::npos)
        return;
    std::size_t to = from;
    while (from < text.size()) {
        const char c = text[from++];
        if (c != '\r') {
            text[to++] = c;
            continue;
        }
        text[to++] = '\n';
        if (from < text.size() && text[from] == '\n')
            ++from;
    }
    text.resize(to);
}

} // namespace

int XmlDocumentLoader::measureNesting(const std::string& text, int limit)
{
    int depth = 0;
    int deepest = 0;
    std::size_t pos = 0;
    while ((pos = text.find('<', pos)) != std::string::npos) {
        if (startsWith(text, pos, "<!--")) {
            pos = skipPast(text, pos + 4, "-->");
        } else if (startsWith(text, pos, "<![CDATA[")) {
            pos = skipPast(text, pos + 9, "]]>");
        } else if (startsWith(text, pos, "</")) {
            depth = std::max(0, depth - 1);
            pos = skipPast(text, pos + 2, ">");
        } else if (opensElement(text, pos)) {
            bool selfClosing = false;
            pos = scanStartTag(text, pos + 1, selfClosing);
            if (!selfClosing && ++depth > deepest) {
                deepest = depth;
                if (deepest > limit)
                    return deepest;
            }
        } else {
            pos = skipPast(text, pos + 1, ">"); // declarations, DOCTYPE and the like end at the first '>'
        }
    }
    return deepest;
}

bool XmlDocumentLoader::parseText(TiXmlDocument& document, const std::string& text, const std::string& sourceName)
{
    document.Clear();
    if (text.size() > MAX_DOCUMENT_BYTES) {
        writeLog("XML document refused, larger than " + std::to_string(MAX_DOCUMENT_BYTES) + " bytes: " + sourceName,
                 "log.txt");
        return false;
    }
    if (measureNesting(text, MAX_NESTING_DEPTH) > MAX_NESTING_DEPTH) {
        writeLog("XML document refused, elements nested deeper than " + std::to_string(MAX_NESTING_DEPTH) + ": " +
                     sourceName,
                 "log.txt");
        return false;
    }
    document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    if (document.Error()) {
        writeLog("XML parse error in " + sourceName + ": " + document.ErrorDesc() + " (row " +
                     std::to_string(document.ErrorRow()) + ", column " + std::to_string(document.ErrorCol()) + ")",
                 "log.txt");
        document.Clear();
        return false;
    }
    return true;
}

bool XmlDocumentLoader::readWholeFile(const std::string& posixPath, const std::string& shownPath, std::string& out)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(posixPath, error))
        return false;
    const std::uintmax_t size = std::filesystem::file_size(posixPath, error);
    if (error) {
        writeLog("XML file could not be read: " + shownPath, "log.txt");
        return false;
    }
    if (size > MAX_DOCUMENT_BYTES) {
        writeLog("XML document refused, larger than " + std::to_string(MAX_DOCUMENT_BYTES) + " bytes: " + shownPath,
                 "log.txt");
        return false;
    }
    std::ifstream file(posixPath, std::ios::binary);
    out.assign(static_cast<std::size_t>(size), '\0');
    file.read(&out[0], static_cast<std::streamsize>(size));
    if (!file || static_cast<std::uintmax_t>(file.gcount()) != size) {
        writeLog("XML file could not be read: " + shownPath, "log.txt");
        return false;
    }
    return true;
}

bool XmlDocumentLoader::loadFile(TiXmlDocument& document, const std::string& path)
{
    document.Clear();
    std::string raw;
    if (!readWholeFile(toPosixPath(path), path, raw))
        return false;
    normaliseLineEnds(raw);
    return parseText(document, raw, path);
}

bool loadXmlDocument(TiXmlDocument& document, const std::string& path)
{
    return XmlDocumentLoader::loadFile(document, path);
}

bool parseXmlDocument(TiXmlDocument& document, const std::string& text, const std::string& sourceName)
{
    return XmlDocumentLoader::parseText(document, text, sourceName);
}
