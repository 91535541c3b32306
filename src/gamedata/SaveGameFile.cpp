#include "gamedata/SaveGameFile.h"

#include <ctime>
#include <tinyxml.h>

#include "core/Logging.h"
#include "core/UserFolder.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameCreationParameters.h"
#include "gamedata/GameData.h"
#include "platform/Environment.h"
#include "platform/Paths.h"

namespace {

bool endsWith(const std::string& text, const std::string& tail)
{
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

TiXmlElement* addTextChild(TiXmlElement& parent, const char* name, const std::string& text)
{
    auto* child = new TiXmlElement(name);
    child->LinkEndChild(new TiXmlText(text));
    parent.LinkEndChild(child);
    return child;
}

} // namespace

std::string saveGamePath(const std::string& name)
{
    std::string path = getUserProfileDir() + "\\Documents\\My Games\\Halcyrex Studios\\Vardane Reach\\savegames\\" + name;
    if (!endsWith(path, ".xml"))
        path += ".xml";
    return path;
}

bool writeSaveGame(GameData* match, const std::string& name)
{
    if (!match || name.empty())
        return false;
    const std::string path = saveGamePath(name);
    createFoldersOnPath(path);
    TiXmlDocument document;
    document.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", ""));
    auto* root = new TiXmlElement("savegame");
    document.LinkEndChild(root);
    auto* head = new TiXmlElement("head");
    root->LinkEndChild(head);
    addTextChild(*head, "name", name);
    addTextChild(*head, "dateTime", localTimeText());
    root->LinkEndChild(new TiXmlElement("mission"));
    root->LinkEndChild(new TiXmlElement("gamedata"));
    root->LinkEndChild(new TiXmlElement("fleetSpawnManager"));
    return document.SaveFile(toPosixPath(path).c_str());
}

GameData* loadSaveGameFile(const std::string& path, bool)
{
    TiXmlDocument document;
    if (!document.LoadFile(toPosixPath(path).c_str())) {
        writeLog("loadSaveGameFile: cannot read " + path, "log.txt");
        return nullptr;
    }
    const TiXmlElement* root = document.RootElement();
    if (!root || root->ValueStr() != "savegame" || !root->FirstChildElement("gamedata")) {
        writeLog("loadSaveGameFile: no savegame in " + path, "log.txt");
        return nullptr;
    }
    auto* parameters = new GameCreationParameters();
    parameters->clearFactionDefinitions();
    auto* match = new GameData("Server");
    match->initWithoutStream(parameters, nullptr);
    match->setGalaxy(new GalaxyData());
    return match;
}
