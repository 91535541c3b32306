/*
 * Compares an autosave with a match and restarts a game from it. The running match, or one loaded
 * from the file, is written as XML, read back and walked node by node against the file; a
 * comparison returns an empty string for equal, otherwise the first problem found. Writing and
 * loading change state of the whole process, the unit id counter and two managers, so guards save
 * it and restore it at scope end. The rest drives a host frame by frame, until the autosave
 * appears or through a restart, noting the phases seen.
 */
#include "e2e/support/AutosaveCheck.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include <tinyxml.h>

#include "client/Client.h"
#include "core/XmlDocumentLoader.h"
#include "e2e/support/E2eHost.h"
#include "e2e/support/ViewDigest.h"
#include "gamedata/GameData.h"
#include "gamedata/SaveGameFile.h"
#include "gamedata/SpaceUnitIDManager.h"
#include "missions/MissionManager.h"
#include "network/GamePhase.h"
#include "network/Server.h"
#include "platform/Paths.h"
#include "ships/FleetSpawnManager.h"

// Compared in this order. The names must match those writeMatchElements() creates, or the
// comparison ends with a missing element.
const char* const AUTOSAVE_ELEMENTS[3] = {"mission", "gamedata", "fleetSpawnManager"};

namespace {

// Frames the client stays in strategy_main before its digest is taken, so its packets are drained.
const int kDrainFrames = 5;

std::string quoted(const char* text) { return text ? "\"" + std::string(text) + "\"" : "(none)"; }

std::string nodeLabel(const TiXmlNode& node)
{
    if (node.ToElement())
        return node.ValueStr();
    if (node.ToText())
        return "#text";
    return "#node";
}

std::string compareAttributes(const TiXmlElement& expected, const TiXmlElement& actual, const std::string& path)
{
    const TiXmlAttribute* a = expected.FirstAttribute();
    const TiXmlAttribute* b = actual.FirstAttribute();
    // Both lists are walked in step, so order counts: a="1" b="2" against b="2" a="1" is reported
    // as a difference. When one list ends first, the next attribute of the other is named as
    // missing or extra.
    for (; a && b; a = a->Next(), b = b->Next())
        if (a->NameTStr() != b->NameTStr() || a->ValueStr() != b->ValueStr())
            return path + ": attribute " + a->NameTStr() + "=" + quoted(a->Value()) + " against " +
                   b->NameTStr() + "=" + quoted(b->Value());
    if (a)
        return path + ": attribute " + a->NameTStr() + "=" + quoted(a->Value()) + " is missing";
    if (b)
        return path + ": extra attribute " + b->NameTStr() + "=" + quoted(b->Value());
    return std::string();
}

std::string compareNodes(const TiXmlNode& expected, const TiXmlNode& actual, const std::string& path)
{
    if (expected.Type() != actual.Type() || expected.ValueStr() != actual.ValueStr())
        return path + ": " + nodeLabel(expected) + " " + quoted(expected.Value()) + " against " + nodeLabel(actual) +
               " " + quoted(actual.Value());
    if (const TiXmlElement* element = expected.ToElement()) {
        const std::string attributes = compareAttributes(*element, *actual.ToElement(), path);
        if (!attributes.empty())
            return attributes;
    }
    const TiXmlNode* a = expected.FirstChild();
    const TiXmlNode* b = actual.FirstChild();
    int index = 0;
    // Children are paired by position, not by name, and the recursion stops at the first
    // difference. If a, b, c stands against an expected a, c, the report is c against b at index
    // 1, not an extra b. The index counts text nodes as well, from 0.
    for (; a && b; a = a->NextSibling(), b = b->NextSibling(), ++index) {
        const std::string difference = compareNodes(*a, *b, path + "/" + nodeLabel(*a) + "[" + std::to_string(index) + "]");
        if (!difference.empty())
            return difference;
    }
    if (a)
        return path + ": child " + std::to_string(index) + " (" + nodeLabel(*a) + " " + quoted(a->Value()) +
               ") is missing";
    if (b)
        return path + ": extra child " + std::to_string(index) + " (" + nodeLabel(*b) + " " + quoted(b->Value()) + ")";
    return std::string();
}

// The compared elements of two "savegame" elements, each in turn; a missing one is a difference.
std::string compareSaveGameElements(const TiXmlElement& expected, const TiXmlElement& actual)
{
    for (const char* name : AUTOSAVE_ELEMENTS) {
        const TiXmlElement* a = expected.FirstChildElement(name);
        const TiXmlElement* b = actual.FirstChildElement(name);
        if (!a || !b)
            return std::string(name) + (a ? ": missing in the file" : ": missing in the match written now");
        const std::string difference = describeXmlDifference(*a, *b);
        if (!difference.empty())
            return difference;
    }
    return std::string();
}

const TiXmlElement* loadSaveGameRoot(TiXmlDocument& document, const std::string& file)
{
    // The element returned lives inside `document`, which the caller has to keep for as long as it
    // is used; the same holds for writtenAndReadBack(). Null stands for a file that does not load
    // as well as for one without a savegame element.
    if (!XmlDocumentLoader::loadFile(document, file))
        return nullptr;
    return document.FirstChildElement("savegame");
}

// The match's elements as the file holds them: printed and parsed again, as the writer's text is read back
// (an empty text, for one, leaves no text node in the file).
TiXmlElement* writtenAndReadBack(TiXmlDocument& document, GameData& match)
{
    TiXmlElement savegame("savegame");
    writeMatchElements(match, savegame);
    TiXmlPrinter printer;
    savegame.Accept(&printer);
    if (!XmlDocumentLoader::parseText(document, printer.Str(), "the match written now"))
        return nullptr;
    return document.FirstChildElement("savegame");
}

// Writing a galaxy hands out the next unit id and stores it ("sIDSpaceUnit"), so every write holds a higher
// value than the one before. The checks give the process counter back afterwards, so the running match hands
// out the ids it would have handed out without them.
class UnitCounterGuard {
public:
    UnitCounterGuard() : lastUsed(SpaceUnitIDManager::getLastUsedID()) {}
    ~UnitCounterGuard()
    {
        // By now the writes have moved the counter past the saved value, so it is reset before
        // being raised to it.
        SpaceUnitIDManager::reset();
        SpaceUnitIDManager::raiseLastUsedID(lastUsed);
    }
    UnitCounterGuard(const UnitCounterGuard&) = delete;
    UnitCounterGuard& operator=(const UnitCounterGuard&) = delete;
    int32_t counter() const { return lastUsed; }

private:
    int32_t lastUsed;
};

TiXmlElement* unitCounterElement(const TiXmlElement& savegame)
{
    // TiXmlHandle passes a missing step on as null, so no level needs its own check. It takes a
    // non-const element, hence the cast.
    const TiXmlElement* galaxy = TiXmlHandle(const_cast<TiXmlElement*>(&savegame))
                                     .FirstChildElement("gamedata")
                                     .FirstChildElement("galaxydata")
                                     .ToElement();
    return galaxy ? const_cast<TiXmlElement*>(galaxy->FirstChildElement("sIDSpaceUnit")) : nullptr;
}

int32_t unitCounterOf(const TiXmlElement* element)
{
    const char* text = element ? element->GetText() : nullptr;
    return text ? static_cast<int32_t>(std::strtol(text, nullptr, 10)) : -1;
}

// Checks the unit counter of `written` with `accept` (its value, the file's), then gives it the file's value
// so the elements compare on everything else.
std::string settleUnitCounter(TiXmlElement& written, const TiXmlElement& file, const std::string& rule,
                              const std::function<bool(int32_t, int32_t)>& accept)
{
    TiXmlElement* mine = unitCounterElement(written);
    const TiXmlElement* theirs = unitCounterElement(file);
    if (!mine || !theirs)
        return std::string();  // the element comparison names the missing one
    const int32_t writtenValue = unitCounterOf(mine);
    const int32_t fileValue = unitCounterOf(theirs);
    if (!accept(writtenValue, fileValue))
        return "gamedata/galaxydata/sIDSpaceUnit: written " + std::to_string(writtenValue) + ", the file holds " +
               std::to_string(fileValue) + " (" + rule + ")";
    // Clear() drops the old text child; without it the new text would stand beside the old one and
    // the comparison would fail. Only the parsed copy changes, not the match.
    mine->Clear();
    mine->InsertEndChild(TiXmlText(std::to_string(fileValue)));
    return std::string();
}

// The mission state and the fleet spawner's table belong to the process, not to one match: what a load
// puts there is replaced by the running match's own state again.
class ManagerStateGuard {
public:
    explicit ManagerStateGuard(GameData& running) : running(running), mission("mission"), spawning("fleetSpawnManager")
    {
        // Writes both managers' state into the two elements, for the destructor to read back.
        // `running` is kept as a reference and used again there, so it must outlive the guard.
        MissionManager::getSingleton()->exchange(&mission, true, "", "");
        FleetSpawnManager::getSingleton()->exchange(&spawning, true, &running);
    }
    ~ManagerStateGuard()
    {
        MissionManager::getSingleton()->exchange(&mission, false, "", "");
        FleetSpawnManager::getSingleton()->exchange(&spawning, false, &running);
    }
    ManagerStateGuard(const ManagerStateGuard&) = delete;
    ManagerStateGuard& operator=(const ManagerStateGuard&) = delete;

private:
    GameData& running;
    TiXmlElement mission;
    TiXmlElement spawning;
};

void stepHost(E2eHost& host, const std::function<void()>& betweenServerAndSpawning)
{
    if (Client* client = host.getClient())
        client->update(E2eHost::FRAME_SECONDS);
    if (Server* server = host.getServer())
        server->update(E2eHost::FRAME_SECONDS);
    // Called on every frame without a test, so it must hold a function. It sees the host after the
    // server's update but before the fleet spawner moves on; the spawner still runs afterwards in
    // the same frame.
    betweenServerAndSpawning();
    FleetSpawnManager::getSingleton()->update(E2eHost::FRAME_SECONDS);
}

void notePhase(const E2eHost& host, std::vector<int>& phases)
{
    const Client* client = host.getClient();
    // Adds a phase only when it differs from the last one noted: 3, 3, 5, 3 becomes 3, 5, 3. As it
    // is sampled once per frame, a phase entered and left within one frame does not show.
    if (client && (phases.empty() || phases.back() != client->mPhase))
        phases.push_back(client->mPhase);
}

bool fileExists(const std::string& file)
{
    std::FILE* handle = std::fopen(file.c_str(), "rb");
    if (handle)
        std::fclose(handle);
    return handle != nullptr;
}

} // namespace

std::string skirmishAutosavePath() { return toPosixPath(saveGamePath("skirmish\\autosave.xml")); }

void writeMatchElements(GameData& match, TiXmlElement& savegame)
{
    // InsertEndChild() stores a copy of the element it is given and returns that copy, so the
    // state has to go into the returned node. The mission state comes from the process-wide
    // manager, which must therefore hold the state belonging to `match`.
    TiXmlElement* mission = savegame.InsertEndChild(TiXmlElement("mission"))->ToElement();
    MissionManager::getSingleton()->exchange(mission, true, "", "");
    match.exchange(savegame.InsertEndChild(TiXmlElement("gamedata"))->ToElement(), true);
    TiXmlElement* spawning = savegame.InsertEndChild(TiXmlElement("fleetSpawnManager"))->ToElement();
    FleetSpawnManager::getSingleton()->exchange(spawning, true, &match);
}

std::string describeXmlDifference(const TiXmlElement& expected, const TiXmlElement& actual)
{
    return compareNodes(expected, actual, expected.ValueStr());
}

std::string compareMatchWithSaveGame(GameData& match, const std::string& file)
{
    TiXmlDocument document;
    const TiXmlElement* saved = loadSaveGameRoot(document, file);
    if (!saved)
        return "the file " + file + " holds no readable savegame";
    UnitCounterGuard counter;
    TiXmlDocument now;
    TiXmlElement* written = writtenAndReadBack(now, match);
    if (!written)
        return "the match written now does not read back as XML";
    // No unit id was handed out since the autosave took the last one.
    const int32_t atAutosave = counter.counter();
    // Say the autosave took id 1200: the file holds 1200, and so did the counter when the guard
    // read it, before this write took 1201. Only the file's value is tested. An id handed out
    // between the autosave and this call makes the check fail.
    const std::string ids = settleUnitCounter(*written, *saved, "the file should hold the last id handed out",
                                              [&](int32_t, int32_t fileValue) { return fileValue == atAutosave; });
    return ids.empty() ? compareSaveGameElements(*written, *saved) : ids;
}

std::string compareLoadAndRewrite(const std::string& file, GameData& running)
{
    TiXmlDocument document;
    const TiXmlElement* saved = loadSaveGameRoot(document, file);
    if (!saved)
        return "the file " + file + " holds no readable savegame";
    // Locals go in reverse order: first the loaded match, then the managers get the running
    // match's state back, and the unit counter is restored last, over whatever the earlier steps
    // did to it.
    UnitCounterGuard counter;
    ManagerStateGuard guard(running);
    std::unique_ptr<GameData> loaded(loadSaveGameFile(file, true));
    if (!loaded)
        return "loadSaveGameFile gave no match for " + file;
    TiXmlDocument rewritten;
    // This has to happen while the guard still lives, since the mission and spawner elements are
    // written from the managers the load has just filled.
    TiXmlElement* written = writtenAndReadBack(rewritten, *loaded);
    if (!written)
        return "the loaded match written again does not read back as XML";
    // The loaded match never hands out an id its file already used.
    const std::string ids = settleUnitCounter(*written, *saved, "the rewrite must lie above the file's",
                                              [](int32_t writtenValue, int32_t fileValue) { return writtenValue > fileValue; });
    return ids.empty() ? compareSaveGameElements(*saved, *written) : ids;
}

std::string savedViewDigest(const std::string& file, GameData& running, int32_t factionId)
{
    UnitCounterGuard counter;
    ManagerStateGuard guard(running);
    std::unique_ptr<GameData> loaded(loadSaveGameFile(file, true));
    return loaded ? viewDigest(*loaded, factionId) : std::string();
}

bool runUntilAutosave(E2eHost& host, const std::string& file, int budget, std::vector<int>& phases,
                      const std::function<void()>& afterFrame)
{
    // An autosave left from before would end the loop at the first frame, so it is removed; that
    // there may be none does not matter.
    std::remove(file.c_str());
    bool written = false;
    // `written` is tested only between frames, so phases and afterFrame still get the frame in
    // which the file appeared. Running out of budget, or losing the client before the file
    // appears, returns false.
    for (int frame = 0; frame < budget && !written && host.getClient(); ++frame) {
        stepHost(host, [&] { written = fileExists(file); });
        notePhase(host, phases);
        if (afterFrame)
            afterFrame();
    }
    return written;
}

namespace {

void noteServerPhase(const E2eHost& host, std::vector<int>& phases)
{
    const Server* server = host.getServer();
    if (server && (phases.empty() || phases.back() != server->getPhase()))
        phases.push_back(server->getPhase());
}

bool runRestartUntil(E2eHost& host, SinglePlayerRestart& restart, const std::function<bool(int)>& clientIn,
                     const std::string& goal, int budget)
{
    const bool reached = host.runUntil(
        [&] {
            // Noting comes before the test, so the phase that ends the wait is in the list too.
            // Both lists belong to `restart` and go on growing through the second wait.
            notePhase(host, restart.phases);
            noteServerPhase(host, restart.serverPhases);
            return host.getClient() && clientIn(host.getClient()->mPhase);
        },
        budget);
    if (!reached)
        restart.error = "the restarted client did not reach " + goal + "; client phases since the restart: " +
                        describePhaseList(restart.phases) + "; server phases: " + describePhaseList(restart.serverPhases);
    return reached;
}

} // namespace

const std::vector<int> SINGLE_PLAYER_RESUME_PHASES = {
    PHASE_PREGAME_RESUME_GAME, PHASE_INIT_SERVER,          PHASE_INIT_GAMEDATA,
    PHASE_INIT_FINISH,         PHASE_STRATEGY_PRE_REFRESH, PHASE_STRATEGY_MAIN};

SinglePlayerRestart restartSinglePlayer(E2eHost& host, const std::string& file, int budget)
{
    SinglePlayerRestart restart;
    host.loadGame(file);
    if (!host.getServer() || !host.getClient()) {
        restart.error = "loadGame started no " + std::string(host.getServer() ? "client" : "server") + " for " + file;
        return restart;
    }
    // The ready button is pressed only once the client is in either of these phases. Each of the
    // two waits gets the whole budget, so a restart may take about twice that.
    const auto inLobby = [](int phase) { return phase == PHASE_PREGAME_LOBBY || phase == PHASE_PREGAME_RESUME_GAME; };
    if (!runRestartUntil(host, restart, inLobby, "the resumed game's lobby", budget))
        return restart;
    host.pressReadyButton();
    const auto inRound = [](int phase) { return phase == PHASE_STRATEGY_MAIN; };
    if (!runRestartUntil(host, restart, inRound, "strategy_main", budget))
        return restart;
    for (int frame = 0; frame < kDrainFrames; ++frame)
        host.frame();
    // Set before the digest is tried, so an error together with reachedRound means that the client
    // had no match to digest; the early returns above do not set it.
    restart.reachedRound = true;
    restart.factionId = host.getClient()->getFactionId();
    if (const GameData* copy = host.getClientGameData())
        restart.digest = viewDigest(*copy, restart.factionId);
    else
        restart.error = "the restarted client holds no match in strategy_main";
    return restart;
}

std::string describePhaseList(const std::vector<int>& phases)
{
    std::string text;
    // The separator depends on the text gathered so far, so none leads the list.
    for (int phase : phases)
        text += (text.empty() ? "" : " ") + gamePhaseName(phase);
    return text.empty() ? "(none)" : text;
}
