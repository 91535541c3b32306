/*
 * Converts the start settings between "Application.xml" and an ApplicationSettings record. Reading
 * takes simple values from child elements, the resolution from attributes and the two file lists
 * from their child elements; saving builds the same structure, so an element or attribute renamed
 * on one side must be renamed on the other. Reading accepts a path from the caller, whereas saving
 * goes to the profile folder.
 */
#include "core/ApplicationSettings.h"

#include <cstdlib>
#include <iostream>

#include <tinyxml.h>

#include "core/UserFolder.h"
#include "core/XmlDocumentLoader.h"
#include "platform/Paths.h"

namespace {

std::string childText(const TiXmlElement* parent, const char* name)
{
    // GetText gives null for an element that has no text at its start, and a std::string must not
    // be built from null; a missing and an empty element therefore read alike.
    const TiXmlElement* e = parent->FirstChildElement(name);
    if (!e || !e->GetText())
        return std::string();
    return e->GetText();
}

// Pixel sizes outside 0..100000 are no resolution: they read 0, so the desktop size is used.
int decimalAttribute(const TiXmlElement* e, const char* name)
{
    const char* text = e ? e->Attribute(name) : nullptr;
    if (!text)
        return 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // Parsing stops at the first character that is not a digit, so "1920px" gives 1920, while
    // "abc" leaves end at the start and gives 0. A number too large for long comes back as the
    // largest long and fails the upper bound.
    if (end == text || value < 0 || value > 100000)
        return 0;
    return static_cast<int>(value);
}

const char* attributeOrEmpty(const TiXmlElement* e, const char* name)
{
    const char* text = e->Attribute(name);
    return text ? text : "";
}

} // namespace

void readApplicationSettings(const std::string& path, ApplicationSettings& settings)
{
    TiXmlDocument doc;
    if (!loadXmlDocument(doc, path)) {
        std::cout << "ApplicationLoader : + + + Fehler beim Laden der XML-File <" << path << ">" << std::endl;
        return;
    }
    const TiXmlElement* root = doc.FirstChildElement("application");
    if (!root)
        return;
    // Once the root is found, these fields are overwritten even when their element is missing, so
    // defaults set by the caller beforehand do not survive; such a field becomes empty.
    settings.usingOgreCfg = childText(root, "usingOgreCfg");
    settings.language = childText(root, "language");
    settings.renderSystem = childText(root, "renderSystem");
    settings.fsaa = childText(root, "fsaa");
    settings.fullScreen = childText(root, "fullScreen");
    settings.profile = childText(root, "profile");
    const TiXmlElement* resolution = root->FirstChildElement("resolution");
    // A null resolution element is allowed here and gives 0 for both sizes.
    settings.width = decimalAttribute(resolution, "width");
    settings.height = decimalAttribute(resolution, "height");
    if (const TiXmlElement* files = root->FirstChildElement("languageFiles")) {
        // Entries are added to what the set already holds, and a language listed twice is kept
        // once. The element name of the entries is not checked.
        for (const TiXmlElement* f = files->FirstChildElement(); f; f = f->NextSiblingElement())
            settings.languageFiles.insert(attributeOrEmpty(f, "lang"));
    }
    if (const TiXmlElement* maps = root->FirstChildElement("keymapFiles")) {
        // For a language listed twice the last entry wins; languages already in the map but not in
        // the file stay.
        for (const TiXmlElement* f = maps->FirstChildElement(); f; f = f->NextSiblingElement())
            settings.keymapFiles[attributeOrEmpty(f, "lang")] = f->GetText() ? f->GetText() : "";
    }
}

namespace {
void addText(TiXmlElement& parent, const char* name, const std::string& text)
{
    TiXmlElement* e = new TiXmlElement(name);
    // The parent node takes ownership of linked children, so the document frees the whole tree and
    // nothing is deleted by hand.
    e->LinkEndChild(new TiXmlText(text));
    parent.LinkEndChild(e);
}
} // namespace

void saveApplicationSettings(const ApplicationSettings& settings)
{
    const std::string path = profileFilePath("Application.xml");
    createFoldersOnPath(path);

    TiXmlDocument doc;
    doc.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", ""));
    TiXmlElement* root = new TiXmlElement("application");
    doc.LinkEndChild(root);
    addText(*root, "usingOgreCfg", settings.usingOgreCfg);
    addText(*root, "language", settings.language);
    TiXmlElement* resolution = new TiXmlElement("resolution");
    resolution->SetAttribute("width", settings.width);
    resolution->SetAttribute("height", settings.height);
    root->LinkEndChild(resolution);
    addText(*root, "renderSystem", settings.renderSystem);
    addText(*root, "fsaa", settings.fsaa);
    addText(*root, "fullScreen", settings.fullScreen);
    // The profile folder is always the user's own, whatever the record holds; the same safe name as the
    // folder, so the file never names a folder it does not live in.
    addText(*root, "profile", profileFolderName());
    TiXmlElement* languages = new TiXmlElement("languageFiles");
    // The set and the map iterate in sorted order, so the file lists languages by name and not in
    // the order they were read.
    for (const std::string& lang : settings.languageFiles) {
        TiXmlElement* f = new TiXmlElement("file");
        f->SetAttribute("lang", lang);
        languages->LinkEndChild(f);
    }
    root->LinkEndChild(languages);
    TiXmlElement* keymaps = new TiXmlElement("keymapFiles");
    for (const auto& entry : settings.keymapFiles) {
        TiXmlElement* f = new TiXmlElement("file");
        f->SetAttribute("lang", entry.first);
        f->LinkEndChild(new TiXmlText(entry.second));
        keymaps->LinkEndChild(f);
    }
    root->LinkEndChild(keymaps);
    doc.SaveFile(toPosixPath(path).c_str());
}
