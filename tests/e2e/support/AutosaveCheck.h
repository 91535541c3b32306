#pragma once
// Checks of the round-end autosave for whole-match tests: the server's match written now against the file's
// "mission", "gamedata" and "fleetSpawnManager" elements, a load and rewrite of the file, and the restart of
// the saved match as a single-player game through the application's own load flow. Free functions; the
// scenarios own the host and the match they pass in.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class E2eHost;
class GameData;
class TiXmlElement;

// The savegame elements compared (the "head" holds the time of writing and is left out).
extern const char* const AUTOSAVE_ELEMENTS[3];

// The POSIX path of the skirmish autosave in the current profile.
std::string skirmishAutosavePath();

// The savegame elements of `match` as the savegame writer builds them (mission state and fleet spawning from
// their managers), under a new "savegame" element owned by the caller's document.
void writeMatchElements(GameData& match, TiXmlElement& savegame);

// The first difference between two elements and their subtrees: the path of the element, the differing
// attribute, text or child count, with both sides; empty when equal.
std::string describeXmlDifference(const TiXmlElement& expected, const TiXmlElement& actual);

// The match written now against the file's compared elements; empty when equal. Meant for right after the
// autosave: the file's unit counter ("sIDSpaceUnit", which every write advances) must be the last id handed
// out. The process's unit counter is left as it was.
std::string compareMatchWithSaveGame(GameData& match, const std::string& file);

// `loadSaveGameFile` of the file (with the mission state), written again: its compared elements against the
// file's; empty when equal. The mission manager and the fleet spawner get back the state of `running` (the
// server's match) afterwards, so the running match goes on as before.
std::string compareLoadAndRewrite(const std::string& file, GameData& running);

// The faction's view digest of the match as `loadSaveGameFile` reads it from the file (empty when it reads
// none): what a restart from the file should reproduce. The file keeps six decimals of every float, so this,
// not the running match's digest, is what a reload is held to bit for bit. The managers of `running` and the
// unit counter are left as they were.
std::string savedViewDigest(const std::string& file, GameData& running, int32_t factionId);

// Runs the host frame by frame (client, server, then the check, then fleet spawning; `afterFrame` after each
// frame) until the server update after which `file` exists; a stale file is removed first. False when
// `budget` frames pass without it. The phases the host's client went through are appended to `phases`.
bool runUntilAutosave(E2eHost& host, const std::string& file, int budget, std::vector<int>& phases,
                      const std::function<void()>& afterFrame = {});

// What the single-player restart of a savegame did.
struct SinglePlayerRestart {
    bool reachedRound = false;      // the client came to strategy_main
    int32_t factionId = -1;         // the client's faction there
    std::vector<int> phases;        // the client's phases from the restart on (repeats folded)
    std::vector<int> serverPhases;  // the server's phases, looked at after every frame (repeats folded)
    std::string digest;             // the client's view digest of its faction in strategy_main
    std::string error;              // why it stopped, with the phases seen
};

// The server's phases from a single-player restart to its first strategy_main: it resumes without a lobby
// of its own (the client shows its lobby until the ready button).
extern const std::vector<int> SINGLE_PLAYER_RESUME_PHASES;

// `VardaneApp::loadGame` of the file on `host` (the running match returns to the main menu first); once the
// client shows the resumed game's lobby (the server waits in pregame_resume_game, which it announces to
// nobody), its ready button; then frames until the client is in strategy_main, at most `budget` unchanged
// frames per phase. The client asks for no slot, so the single-player slot choice gives it the match's lowest
// human faction; callers compare `factionId` with the faction they expect (the client sends no slot change).
SinglePlayerRestart restartSinglePlayer(E2eHost& host, const std::string& file, int budget);

// The phases by name, separated by spaces.
std::string describePhaseList(const std::vector<int>& phases);
