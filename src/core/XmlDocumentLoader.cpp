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

// The position just past the first terminator at or after from, or end when there is none.
const char* skipPast(const char* from, const char* end, const char* terminator, std::size_t length)
{
    const char* found = std::search(from, end, terminator, terminator + length);
    return found == end ? end : found + length;
}

const char* skipPastChar(const char* from, const char* end, char terminator)
{
    const void* found = std::memchr(from, terminator, static_cast<std::size_t>(end - from));
    return found ? static_cast<const char*>(found) + 1 : end;
}

bool startsWith(const char* at, const char* end, const char* literal, std::size_t length)
{
    return static_cast<std::size_t>(end - at) >= length && std::memcmp(at, literal, length) == 0;
}

// isspace of the C locale without a call per character.
bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// TinyXML opens an element at '<' followed by a letter or '_'; in UTF-8 mode every byte from 127 up counts
// as a letter. Counting more than TinyXML would only ever refuse a document, never let a deep one through.
bool opensElement(unsigned char c) { return c >= 127 || c == '_' || std::isalpha(c); }

// at is just after the '<' of a start tag. Returns the position after the tag. A quote starts a value only
// after '=', as in TinyXML's attribute reader, so a stray quote cannot hide the tags behind it.
const char* scanStartTag(const char* at, const char* end, bool& selfClosing)
{
    bool afterEquals = false;
    for (; at < end; ++at) {
        const char c = *at;
        if (c == '>') {
            selfClosing = false;
            return at + 1;
        }
        if (c == '/' && at + 1 < end && at[1] == '>') {
            selfClosing = true;
            return at + 2;
        }
        if ((c == '"' || c == '\'') && afterEquals) {
            const void* close = std::memchr(at + 1, c, static_cast<std::size_t>(end - at - 1));
            if (!close)
                break;
            at = static_cast<const char*>(close);
            afterEquals = false;
        } else if (c == '=') {
            afterEquals = true;
        } else if (!isSpace(c)) {
            afterEquals = false;
        }
    }
    selfClosing = true; // an unterminated tag has no content
    return end;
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
    const char* const end = text.data() + text.size();
    const char* at = text.data();
    while (at < end) {
        const void* open = std::memchr(at, '<', static_cast<std::size_t>(end - at));
        if (!open)
            break;
        at = static_cast<const char*>(open);
        if (startsWith(at, end, "<!--", 4)) {
            at = skipPast(at + 4, end, "-->", 3);
        } else if (startsWith(at, end, "<![CDATA[", 9)) {
            at = skipPast(at + 9, end, "]]>", 3);
        } else if (startsWith(at, end, "</", 2)) {
            depth = std::max(0, depth - 1);
            at = skipPastChar(at + 2, end, '>');
        } else if (at + 1 < end && opensElement(static_cast<unsigned char>(at[1]))) {
            bool selfClosing = false;
            at = scanStartTag(at + 1, end, selfClosing);
            if (!selfClosing && ++depth > deepest) {
                deepest = depth;
                if (deepest > limit)
                    return deepest;
            }
        } else {
            at = skipPastChar(at + 1, end, '>'); // declarations, DOCTYPE and the like end at the first '>'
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
    // Row and column stamps cost a fifth of TinyXML's parse and only a broken document's log line reads
    // them: the text is parsed without, and parsed again with them when it turns out broken.
    const int tabSize = document.TabSize();
    document.SetTabSize(0);
    document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    document.SetTabSize(tabSize);
    if (document.Error()) {
        document.Clear();
        document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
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
