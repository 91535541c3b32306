/*
 * Writes a match to an XML savegame and reads one back. Both writers check the name, build a
 * complete document under a savegame root and print it in chunks into a temporary file that is
 * renamed over the target. They differ in the base folder and the head name. The mission and fleet
 * spawning sections belong to process-wide singletons, so loading can change those managers as
 * well as return a new match. Writing and reading share the same exchange methods, told apart by a
 * bool.
 */
#include "gamedata/SaveGameFile.h"

#include <cctype>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>

#include <tinyxml.h>

#include "core/Logging.h"
#include "core/UserFolder.h"
#include "core/XmlDocumentLoader.h"
#include "gamedata/GameData.h"
#include "missions/MissionManager.h"
#include "platform/Environment.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "ships/FleetSpawnManager.h"

namespace {
const char* const SAVEGAMES_FOLDER = "\\Documents\\My Games\\Halcyrex Studios\\Vardane Reach\\savegames\\";

void logSaveGame(const std::string& message) { writeLog(message, "log.txt"); }

bool endsWith(const std::string& text, const std::string& tail)
{
    // The size test must come first: with a shorter text the unsigned subtraction would wrap and
    // compare would throw out_of_range.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::string localTimeText()
{
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof(text), "%Y-%m-%d %H:%M", &parts);
    return text;
}

void addTextChild(TiXmlElement& parent, const char* name, const std::string& text)
{
    // InsertEndChild stores a copy of the node it is given and returns that copy, so the text has
    // to be added through the returned pointer.
    TiXmlElement* child = parent.InsertEndChild(TiXmlElement(name))->ToElement();
    child->InsertEndChild(TiXmlText(text));
}

// loadSaveGameFile finds the mission, gamedata and fleetSpawnManager sections by these element
// names, so a name changed here must change there too. Each section element is attached to the
// tree first and then filled in place.
void buildDocument(TiXmlDocument& document, const SaveGameRequest& request, const std::string& headName)
{
    document.InsertEndChild(TiXmlDeclaration("1.0", "UTF-8", ""));
    TiXmlElement* root = document.InsertEndChild(TiXmlElement("savegame"))->ToElement();
    TiXmlElement* head = root->InsertEndChild(TiXmlElement("head"))->ToElement();
    addTextChild(*head, "name", headName);
    addTextChild(*head, "dateTime", localTimeText());
    TiXmlElement* mission = root->InsertEndChild(TiXmlElement("mission"))->ToElement();
    MissionManager::getSingleton()->exchange(mission, true, request.missionArgument1, request.missionArgument2);
    request.gameData->exchange(root->InsertEndChild(TiXmlElement("gamedata"))->ToElement(), true);
    TiXmlElement* spawning = root->InsertEndChild(TiXmlElement("fleetSpawnManager"))->ToElement();
    FleetSpawnManager::getSingleton()->exchange(spawning, true, request.gameData);
}

// TinyXML's printer, its text handed to the file a megabyte at a time: a savegame of many megabytes never
// sits whole in memory beside its document. The bytes are the printer's own, since its indentation and
// line breaks follow the tree, never the text printed so far.
class FilePrinter : public TiXmlPrinter {
public:
    explicit FilePrinter(std::FILE* file) : file(file) {}

    using TiXmlPrinter::VisitExit;
    // The base call appends the closing tag before the size is checked. During the walk the buffer
    // is emptied only here, so it can pass the limit by whatever is printed up to the next element
    // end.
    bool VisitExit(const TiXmlElement& element) override
    {
        const bool more = TiXmlPrinter::VisitExit(element);
        if (Size() >= CHUNK_BYTES)
            drain();
        return more;
    }

    // False when any part failed to reach the file.
    bool finish()
    {
        // Sends what is left below the chunk limit; a document under 1,048,576 bytes is written
        // entirely here.
        drain();
        return written;
    }

private:
    static const size_t CHUNK_BYTES = 1u << 20;

    void drain()
    {
        // The buffer is the printer's own member; only Str() reaches it.
        std::string& buffer = const_cast<std::string&>(Str());
        // After one failed write the later chunks are dropped but the buffer is still emptied, so
        // memory stays bounded and finish reports false.
        if (written && std::fwrite(buffer.data(), 1, buffer.size(), file) != buffer.size())
            written = false;
        buffer.clear();
    }

    std::FILE* file;
    bool written = true;
};

// The whole text reaches the disk before the old file is replaced, so a failed or interrupted write never
// costs the previous save. write puts the text into the open temporary file.
bool replaceFileWith(const std::string& posixPath, const std::function<bool(std::FILE*)>& write)
{
    // Same folder as the target, so the rename stays within one file system.
    const std::string temporary = posixPath + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file)
        return false;
    const bool written = write(file);
    // Closing flushes the last buffered bytes, so a full disk may show only here; it runs even
    // after a failed write, to release the handle.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed || std::rename(temporary.c_str(), posixPath.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

bool printDocumentReplacing(const std::string& posixPath, const TiXmlDocument& document)
{
    return replaceFileWith(posixPath, [&document](std::FILE* file) {
        FilePrinter printer(file);
        document.Accept(&printer);
        return printer.finish();
    });
}

} // namespace

bool writeFileReplacing(const std::string& posixPath, const std::string& text)
{
    return replaceFileWith(posixPath, [&text](std::FILE* file) {
        return std::fwrite(text.data(), 1, text.size(), file) == text.size();
    });
}

std::string saveGameFileName(const std::string& path)
{
    // The comparison is case-sensitive: "a.xml" stays, "a.XML" becomes "a.XML.xml", and the four
    // characters ".xml" alone become ".xml.xml".
    if (path.size() >= 5 && endsWith(path, ".xml"))
        return path;
    return path + ".xml";
}

std::string saveGamePath(const std::string& name) { return saveGameFileName(saveGamesFolder() + name); }

std::string saveGamesFolder() { return getUserProfileDir() + SAVEGAMES_FOLDER; }

bool isSafeSaveGameName(const std::string& name)
{
    if (name.empty() || name[0] == '\\' || name[0] == '/')
        return false;
    // The cast matters because isalpha is undefined for negative char values, which UTF-8 bytes
    // can give.
    if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0])))
        return false;
    size_t start = 0;
    // Running while start equals the length catches a trailing separator: for "a\" the separator
    // is at 1, start becomes 2, and the empty rest is refused. "a\..\b" fails at its second part,
    // while "..a" passes because only an exact ".." counts.
    while (start <= name.size()) {
        const size_t end = name.find_first_of("\\/", start);
        const std::string part = name.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part.empty() || part == "..")
            return false;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return true;
}

bool writeSaveGame(const SaveGameRequest& request)
{
    if (request.name.empty())
        return false;
    if (!request.gameData) {
        logSaveGame("writeSaveGame: no match to write for " + request.name);
        return false;
    }
    if (!isSafeSaveGameName(request.name)) {
        logSaveGame("writeSaveGame: refused name " + request.name + ", it leaves the savegames folder");
        return false;
    }
    const std::string path = saveGamesFolder() + request.name;
    // The name may contain subfolders, and fopen creates none.
    createFoldersOnPath(path);
    const std::string file = saveGameFileName(path);
    TiXmlDocument document;
    buildDocument(document, request, path);
    if (!printDocumentReplacing(toPosixPath(file), document)) {
        logSaveGame("writeSaveGame: could not write " + file);
        return false;
    }
    return true;
}

bool writeSaveGameAt(const SaveGameRequest& request)
{
    if (!request.gameData || !isSafeSaveGameName(request.name)) {
        logSaveGame("writeSaveGameAt: refused " + request.name);
        return false;
    }
    const std::string file = saveGameFileName(request.name);
    const std::string posix = toPosixPath(file);
    if (!createDirectoriesLevelByLevel(posix)) {
        logSaveGame("writeSaveGameAt: no folder for " + file);
        return false;
    }
    TiXmlDocument document;
    buildDocument(document, request, std::string());
    if (!printDocumentReplacing(posix, document)) {
        logSaveGame("writeSaveGameAt: could not write " + file);
        return false;
    }
    return true;
}

bool writeSaveGame(GameData* match, const std::string& name)
{
    SaveGameRequest request;
    request.gameData = match;
    request.name = name;
    return writeSaveGame(request);
}

GameData* loadSaveGameFile(const std::string& path, bool withMission)
{
    if (path.empty())
        return nullptr;
    const std::string file = saveGameFileName(path);
    TiXmlDocument document;
    TiXmlElement* root = nullptr;
    if (XmlDocumentLoader::loadFile(document, file))
        root = document.FirstChildElement("savegame");
    TiXmlElement* matchElement = root ? root->FirstChildElement("gamedata") : nullptr;
    // One test covers an unreadable file, a missing root and a missing match section, and it comes
    // before either manager is touched.
    if (!matchElement) {
        logSaveGame("loadSaveGameFile: could not read " + file);
        return nullptr;
    }
    if (withMission)
        MissionManager::getSingleton()->exchange(root->FirstChildElement("mission"), false, "", "");
    auto match = std::make_unique<GameData>();
    match->exchange(matchElement, false);
    // Read after the match, because the manager is handed the filled match; without this element
    // the call is skipped.
    if (TiXmlElement* spawning = root->FirstChildElement("fleetSpawnManager"))
        FleetSpawnManager::getSingleton()->exchange(spawning, false, match.get());
    return match.release();
}
