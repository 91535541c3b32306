#pragma once
// The one way the game opens an XML document, from a file or from text received over the network. It refuses
// documents above a size cap and elements nested deeper than a fixed limit before TinyXML sees them (TinyXML
// parses recursively, and savegames come from peers). Stateless; the caller owns the document.
#include <cstddef>
#include <string>

#include <tinyxml.h>

class XmlDocumentLoader {
public:
    static const std::size_t MAX_DOCUMENT_BYTES = 64u * 1024u * 1024u;
    static const int MAX_NESTING_DEPTH = 256;

    // path as the game writes it ("data\x.xml"). A missing file reports false silently; a refused or broken
    // one also writes the name to "log.txt". The document is left empty on failure.
    static bool loadFile(TiXmlDocument& document, const std::string& path);
    // sourceName names the text in log lines.
    static bool parseText(TiXmlDocument& document, const std::string& text, const std::string& sourceName);
    // The deepest element nesting of the text, counted the way TinyXML will open elements; stops counting
    // once past limit.
    static int measureNesting(const std::string& text, int limit);

private:
    static bool readWholeFile(const std::string& posixPath, const std::string& shownPath, std::string& out);
};

bool loadXmlDocument(TiXmlDocument& document, const std::string& path);
bool parseXmlDocument(TiXmlDocument& document, const std::string& text, const std::string& sourceName);
