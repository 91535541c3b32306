/*
 * Pushes one raw input at a time into a reader of the game and makes small starting inputs for the
 * same reader; a table at the end pairs the two functions under a name. The packet entries work on
 * the live match that FuzzWorld keeps from one input to the next, so an input meets the state
 * earlier ones left. Readers that take a path get the input through a fixed scratch file. setUp()
 * has to succeed before an entry runs, because it prepares the environment and the scratch folder.
 * What a reader returns is freed or dropped, and no verdict reaches the caller.
 */
#include "e2e/support/FuzzEntryPoints.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "client/RemoteServer.h"
#include "core/ResourceMananger.h"
#include "core/TextMessage.h"
#include "e2e/support/E2eEnvironment.h"
#include "e2e/support/E2eHost.h"
#include "e2e/support/HostileMatch.h"
#include "e2e/support/HostileRows.h"
#include "gamedata/Faction.h"
#include "gamedata/GameCreationParameters.h"
#include "gamedata/GameData.h"
#include "gamedata/SaveGameFile.h"
#include "gamedata/SpaceUnit.h"
#include "gui/GuiLoader.h"
#include "gui/GuiRecordingBackend.h"
#include "gui/GuiRenderer.h"
#include "gui/Panel.h"
#include "missions/Mission.h"
#include "missions/MissionGraphLoader.h"
#include "network/ChatPayloads.h"
#include "network/CompressedPayload.h"
#include "network/GameInfoRecord.h"
#include "network/GameMessageIds.h"
#include "network/GameStatePayloads.h"
#include "network/Server.h"
#include "network/ServerBrowserCLI.h"
#include "network/UnitPayloads.h"
#include "ships/ShipHull.h"
#include "ships/ShipHullRecord.h"
#include "ships/TechnologyCache.h"
#include "support/TestPaths.h"
#include "transport/BitStream.h"

namespace {

using Seeds = std::vector<std::pair<std::string, std::vector<uint8_t>>>;

// Copies the used part, so the bytes outlive the local stream they were written to.
std::vector<uint8_t> bytesOf(const BitStream& stream)
{
    return std::vector<uint8_t>(stream.getData(), stream.getData() + stream.getNumberOfBytesUsed());
}

std::vector<uint8_t> bytesOf(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

bool writeFile(const std::string& path, const uint8_t* data, size_t size)
{
    // Truncation matters because one path serves input after input: 10 bytes written after 50 must
    // not keep the last 40 of them.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return static_cast<bool>(out);
}

// A file that does not open gives an empty result, just as an empty file does.
std::vector<uint8_t> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// ---- the packet handlers of a live match ----

void runServerPacket(FuzzWorld& world, const uint8_t* data, size_t size)
{
    HostileMatch* match = world.liveMatch();
    // Without a match the input is passed over; the reason stays in the world's error().
    if (!match)
        return;
    // The input is the whole message, id byte included, so changing its first byte changes the
    // kind of message.
    match->deliver(std::vector<uint8_t>(data, data + size));
    match->frameAnswering();
}

Seeds serverPacketSeeds(FuzzWorld& world)
{
    Seeds seeds;
    HostileMatch* match = world.liveMatch();
    if (!match)
        return seeds;
    // One small row of each kind of answer, and the rows the faults of the last round came with.
    std::vector<HostileAnswer> taken;
    bool chat = false;
    for (const HostileRow& row : hostileRows(*match->server()->getGameData(), match->peerFaction())) {
        // Judged by the rows taken, not the rows seen: when the first row of an answer is over
        // 4096 bytes, the next one with that answer still counts as the first.
        const bool firstOfGroup = std::find(taken.begin(), taken.end(), row.answer) == taken.end();
        const bool carrying = row.what.find("153 carrying a structure layout") == 0;
        const bool firstChat = !chat && row.what.find("179") == 0;
        // The size limit outweighs the reasons to take a row, so a carrying row of 5000 bytes is
        // left out as well.
        if (row.message.size() > 4096 || !(firstOfGroup || carrying || firstChat))
            continue;
        taken.push_back(row.answer);
        chat = chat || firstChat;
        // Numbered by the seeds made so far, so the names have no gaps where rows were skipped.
        seeds.emplace_back("row-" + std::to_string(seeds.size()), row.message);
    }
    return seeds;
}

void runClientPacket(FuzzWorld& world, const uint8_t* data, size_t size)
{
    HostileMatch* match = world.liveMatch();
    if (!match)
        return;
    match->deliverToClient(std::vector<uint8_t>(data, data + size));
    match->frameAnswering();
}

Seeds clientPacketSeeds(FuzzWorld& world)
{
    Seeds seeds;
    HostileMatch* match = world.liveMatch();
    if (!match)
        return seeds;
    const GameData& game = *match->server()->getGameData();
    // A unit of the host's faction, as the client's scene shows it.
    int32_t own = -1;
    // The first unit of a faction other than the peer's gives both the route seed and the faction
    // for the whole-match seed. With no such unit there is no route seed and own stays -1.
    for (const auto& entry : game.getSpaceUnits())
        if (entry.second && entry.second->factionID >= 0 && entry.second->factionID != match->peerFaction()) {
            own = entry.second->factionID;
            BitStream route;
            UnitPayloads::writeUnitRoute(route, *entry.second);
            seeds.emplace_back("route", bytesOf(route));
            break;
        }
    BitStream chat;
    ChatPayloads::writeChat(chat, TextMessage(0, 2, -1, 0, L"a line from a hostile host"));
    seeds.emplace_back("chat", bytesOf(chat));
    // The whole match again in a running one (a hostile host's first crash), when it is small enough.
    BitStream whole;
    // With own still -1 the match is written for faction 0. The size is known only after writing,
    // so a match over 32768 bytes is written in full and then left out.
    if (GameStatePayloads::writeGameData(whole, game, own < 0 ? 0 : own) && whole.getNumberOfBytesUsed() <= 32768)
        seeds.emplace_back("game-data", bytesOf(whole));
    return seeds;
}

// ---- the layout messages: a 153 body from the peer ----

void runLayoutMessage(FuzzWorld& world, const uint8_t* data, size_t size)
{
    HostileMatch* match = world.liveMatch();
    if (!match)
        return;
    // The id byte is put in front here, so an input is the body alone and cannot turn the message
    // into another kind. An empty input still gives a message of one byte.
    std::vector<uint8_t> message{static_cast<uint8_t>(ID_ADD_SHIPLAYOUT_MSG)};
    message.insert(message.end(), data, data + size);
    match->deliver(message);
    match->frameAnswering();
}

Seeds layoutMessageSeeds(FuzzWorld& world)
{
    Seeds seeds;
    HostileMatch* match = world.liveMatch();
    if (!match)
        return seeds;
    const GameData& game = *match->server()->getGameData();
    const std::vector<uint8_t> honest = honestConstructorLayout(game, match->peerFaction());
    // Drops the id byte, which runLayoutMessage() puts back: a message of 100 bytes gives a seed
    // of 99.
    if (!honest.empty())
        seeds.emplace_back("honest-constructor", std::vector<uint8_t>(honest.begin() + 1, honest.end()));
    // The length test comes before message[0] is read and leaves at least one byte of body. Since
    // the number counts seeds already made, the first row after an honest-constructor seed is
    // row-1.
    for (const HostileRow& row : hostileRows(game, match->peerFaction()))
        if (row.message.size() > 1 && row.message.size() <= 4096 && row.message[0] == ID_ADD_SHIPLAYOUT_MSG &&
            (row.what.find("carrying") != std::string::npos || row.what.find("unknown component") != std::string::npos))
            seeds.emplace_back("row-" + std::to_string(seeds.size()),
                               std::vector<uint8_t>(row.message.begin() + 1, row.message.end()));
    return seeds;
}

// ---- compressed payloads ----

void runCompressed(FuzzWorld& world, const uint8_t* data, size_t size)
{
    BitStream stream(data, size);
    CompressedPayload::readCompressedBitStream(stream);
    // A second stream over the same bytes, so this reader starts at the first one however far the
    // other reader got.
    BitStream file(data, size);
    CompressedPayload::readCompressedFile(world.scratchPath("compressed.bin"), file);
    // A raw length first, then the compressed bytes; kept small so that an input runs in a moment.
    if (size >= 4) {
        // Three bytes, lowest first, cut to 20 bits: 0 1 0 gives 256, and ff ff ff gives 1048575,
        // the largest length asked for. The fourth byte is ignored, and the compressed part starts
        // at offset 4.
        const int32_t rawLength = static_cast<int32_t>((data[0] | data[1] << 8 | data[2] << 16) & 0xfffff);
        std::vector<uint8_t> output;
        CompressedPayload::bzip2DecompressBuffer(output, data + 4, size - 4, rawLength);
    }
}

Seeds compressedSeeds(FuzzWorld&)
{
    BitStream source;
    for (int i = 0; i < 64; ++i)
        source.writeInt32(i * 7);
    BitStream blob;
    CompressedPayload::writeCompressedBitStream(blob, source);
    std::vector<uint8_t> whole = bytesOf(blob);
    std::vector<uint8_t> raw;
    CompressedPayload::bzip2CompressBuffer(raw, source.getData(), source.getNumberOfBytesUsed());
    const uint32_t length = source.getNumberOfBytesUsed();
    // The layout that runCompressed() takes apart: a length of 256 becomes 0 1 0 0. Two bytes hold
    // lengths up to 65535, enough for the 64 numbers written above.
    std::vector<uint8_t> buffer{static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8), 0, 0};
    buffer.insert(buffer.end(), raw.begin(), raw.end());
    return {{"stream-blob", whole}, {"cut-blob", std::vector<uint8_t>(whole.begin(), whole.begin() + whole.size() / 2)},
            {"raw-length-first", buffer}};
}

// ---- savegames and galaxy files: one reader, with and without the mission ----

void runSavegame(FuzzWorld& world, const uint8_t* data, size_t size)
{
    const std::string path = world.scratchPath("savegame.xml");
    // The loaded match is owned here; deleting a null result would do nothing.
    if (writeFile(path, data, size))
        delete loadSaveGameFile(path, true);
}

// The same reader as in runSavegame() with its flag off, through a scratch file of its own.
void runGalaxy(FuzzWorld& world, const uint8_t* data, size_t size)
{
    const std::string path = world.scratchPath("galaxy.xml");
    if (writeFile(path, data, size))
        delete loadSaveGameFile(path, false);
}

// Shared by the savegame and galaxy entries. The last seed declares 2147483647 space units and
// contains none, so count and content disagree.
Seeds matchFileSeeds(FuzzWorld&)
{
    return {{"empty-match", bytesOf("<savegame><gamedata/></savegame>")},
            {"one-faction", bytesOf("<savegame><gamedata round=\"3\"><factions><faction id=\"0\" name=\"a\"/></factions>"
                                    "<galaxydata><starsystems count=\"1\"><starsystem id=\"5\"/></starsystems>"
                                    "</galaxydata></gamedata><mission/></savegame>")},
            {"counts", bytesOf("<savegame><gamedata><spaceunits count=\"2147483647\"/></gamedata></savegame>")}};
}

// ---- the caches ----

void runTechnologyCache(FuzzWorld& world, const uint8_t* data, size_t size)
{
    const std::string path = world.scratchPath("Techs.bin");
    if (writeFile(path, data, size))
        readTechnologyCache(path);
}

Seeds technologyCacheSeeds(FuzzWorld& world)
{
    const std::string path = world.scratchPath("Techs.bin");
    // Writes to the path that runTechnologyCache() uses too, so the cache is read back before
    // another input replaces it.
    if (!writeTechnologyCache(path))
        return {};
    // min() keeps both cuts inside a short cache: 500 bytes give a head of 500 and a counts-only
    // seed of 8.
    const std::vector<uint8_t> whole = readFile(path);
    // The head of the real cache: its counts and first records, which a mutation carries on from.
    return {{"head", std::vector<uint8_t>(whole.begin(), whole.begin() + std::min<size_t>(whole.size(), 2048))},
            {"counts-only", std::vector<uint8_t>(whole.begin(), whole.begin() + std::min<size_t>(whole.size(), 8))}};
}

void runHullCache(FuzzWorld&, const uint8_t* data, size_t size)
{
    // fmemopen() may refuse a buffer of length 0, so an empty input ends here.
    if (size == 0)
        return;
    // The const can be cast away because a stream opened with rb does not write to its buffer.
    // Closing the stream leaves the buffer to the caller.
    std::FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!file)
        return;
    ShipHull hull;
    ShipHullRecord::read(file, hull);
    std::fclose(file);
}

Seeds hullCacheSeeds(FuzzWorld&)
{
    const ShipHull* corvette =
        ResourceMananger::getSingleton()->getResource<ShipHull>("ShipHulls", "Humans/ShipHull/Corvette");
    if (!corvette)
        return {};
    char* buffer = nullptr;
    size_t length = 0;
    std::FILE* file = open_memstream(&buffer, &length);
    if (!file)
        return {};
    ShipHullRecord::write(file, *corvette);
    // Closing comes before the copy, because buffer and length are brought up to date by a flush
    // or close. The buffer itself stays allocated and has to be freed separately.
    std::fclose(file);
    std::vector<uint8_t> record(buffer, buffer + length);
    std::free(buffer);
    return {{"corvette", record}};
}

// ---- the GUI loader: one element description and its subtree ----

void runGuiLoader(FuzzWorld&, const uint8_t* data, size_t size)
{
    // The renderer the elements draw through, with a backend that only records (no window here).
    static GuiRenderer* renderer =
        GuiRenderer::getSingletonPtr() ? nullptr : new GuiRenderer(std::make_unique<GuiRecordingBackend>());
    (void)renderer;
    // Parse() takes zero-terminated text and the input has no terminator, hence the copy. A zero
    // byte inside the input ends the document there.
    const std::string text(reinterpret_cast<const char*>(data), size);
    TiXmlDocument document;
    document.Parse(text.c_str());
    // The presence of a root element decides; the parser's error state is not asked. The element
    // read is owned here and deleted at once.
    if (const TiXmlElement* root = document.RootElement())
        delete GuiLoader::readElement(root, nullptr, nullptr);
}

// One ordinary panel with a text area and a button as children, and one list whose width is -5 and
// whose row count is -1.
Seeds guiLoaderSeeds(FuzzWorld&)
{
    return {{"panel-with-children",
             bytesOf("<panel><id>F/Plane</id><name>F/Plane</name><position x=\"40\" y=\"72\"/>"
                     "<size width=\"1200\" height=\"600\"/><texture>MenuFrame</texture><childElements>"
                     "<textarea><id>F/Title</id><name>F/Title</name><position x=\"24\" y=\"16\"/>"
                     "<size width=\"540\" height=\"30\"/><textareaModel>Default/TextL</textareaModel>"
                     "<text>[diplomacy_title]</text></textarea>"
                     "<button><id>F/Close</id><name>F/Close</name><position x=\"1056\" y=\"14\"/>"
                     "<size width=\"124\" height=\"30\"/><texture>Default/Button</texture><label>x</label>"
                     "<actionCommand>close_overlay</actionCommand></button></childElements></panel>")},
            {"list", bytesOf("<list><id>F/List</id><size width=\"-5\" height=\"99999\"/><rows>-1</rows></list>")}};
}

// ---- mission files ----

void runMissionFile(FuzzWorld& world, const uint8_t* data, size_t size)
{
    if (!writeFile(world.scratchPath("mission.graphml"), data, size))
        return;
    // The loader gets the folder, with the slash that scratchPath("") ends in, and the bare file
    // name separately.
    MissionGraphLoader loader(world.scratchPath(""));
    delete loader.loadMissionGraph("mission.graphml");
    // The same file goes through the loader a second time, now for the scenario's information,
    // whether or not a graph came out of it.
    ScenarioInfo info;
    info.path = "mission.graphml";
    loader.readScenarioInfo(info);
}

Seeds missionFileSeeds(FuzzWorld&)
{
    // The start node sits in a group labelled mission, and the one edge leads from the node back
    // to itself, so the graph holds a cycle.
    const std::string node = "<node id=\"n0\"><data key=\"d6\"><y:ShapeNode><y:NodeLabel>start</y:NodeLabel>"
                             "</y:ShapeNode></data></node>";
    return {{"graph-start",
             bytesOf("<graphml xmlns:y=\"http://www.yworks.com/xml/graphml\"><graph id=\"G\" edgedefault=\"directed\">"
                     "<node id=\"m\"><data key=\"d6\"><y:ProxyAutoBoundsNode><y:Realizers><y:GroupNode>"
                     "<y:NodeLabel>mission</y:NodeLabel></y:GroupNode></y:Realizers></y:ProxyAutoBoundsNode></data>"
                     "<graph id=\"m:\">" + node + "</graph></node><edge id=\"e0\" source=\"n0\" target=\"n0\"/>"
                     "</graph></graphml>")},
            {"empty-graph", bytesOf("<graphml><graph id=\"G\"/></graphml>")}};
}

// ---- the server browser's answers ----

void runBrowserAnswer(FuzzWorld&, const uint8_t* data, size_t size)
{
    BitStream stream(data, size);
    GameInfoRecord record;
    std::string wrong;
    // A record is judged only after it has been read; the text in wrong is dropped.
    if (record.read(stream))
        ServerBrowserCLI::isJoinable(record, wrong);
}

Seeds browserAnswerSeeds(FuzzWorld&)
{
    GameCreationParameters parameters;
    GameInfoRecord record = GameInfoRecord::forGame(1, parameters);
    record.mPacketId = GameInfoRecord::UNCONNECTED_PONG;
    record.mFromLan = true;
    record.mBoundAddress = SystemAddress(0x7f000001u, 47624);
    BitStream good;
    record.write(good);
    // The same record is changed and written again, so the two seeds differ in the port and the
    // PCNT value.
    record.mBoundAddress = SystemAddress(0x7f000001u, 0);
    // The smallest 32-bit integer, written as a difference because 2147483648 does not fit an int.
    record.setInt("PCNT", -2147483647 - 1);
    BitStream bad;
    record.write(bad);
    return {{"lan-answer", bytesOf(good)}, {"port-0-and-count", bytesOf(bad)}};
}

} // namespace

FuzzWorld::FuzzWorld() : environment(std::make_unique<E2eEnvironment>()) {}

FuzzWorld::~FuzzWorld()
{
    // The match was built on the host and the host on the environment, so they go in reverse
    // order; the environment follows as a member.
    match.reset();
    host.reset();
}

bool FuzzWorld::setUp()
{
    if (!environment->setUp()) {
        failure = environment->error();
        return false;
    }
    // An error is not reported here; without the folder, writeFile() fails and the runs that
    // depend on it stop there.
    std::error_code ignored;
    std::filesystem::create_directories(scratchPath(""), ignored);
    return true;
}

HostileMatch* FuzzWorld::liveMatch()
{
    // A match still playing is handed out again with its state. The pointer holds until a later
    // call replaces the match.
    if (match && match->stillPlaying())
        return match.get();
    match.reset();
    // The old host goes before the new one is made; a plain assignment would construct the new one
    // while the old one still existed.
    host.reset();
    host = std::make_unique<E2eHost>(*environment);
    match = std::make_unique<HostileMatch>(*host);
    if (match->reachFirstStrategyMain())
        return match.get();
    // Copied before the match is deleted. The next call finds no match and starts over with a new
    // host.
    failure = match->error();
    match.reset();
    return nullptr;
}

// The name is appended as it is; an empty one gives the folder with a closing slash.
std::string FuzzWorld::scratchPath(const std::string& name) const
{
    return environment->profileFolder() + "/fuzz-scratch/" + name;
}

const std::vector<FuzzEntryPoint>& fuzzEntryPoints()
{
    // Built once, on first use, and constant afterwards, so pointers from findFuzzEntryPoint()
    // hold until the program ends.
    static const std::vector<FuzzEntryPoint> entries = {
        {"server-packets", runServerPacket, serverPacketSeeds},
        {"client-packets", runClientPacket, clientPacketSeeds},
        {"layout-messages", runLayoutMessage, layoutMessageSeeds},
        {"compressed-payloads", runCompressed, compressedSeeds},
        {"savegames", runSavegame, matchFileSeeds},
        {"galaxy-files", runGalaxy, matchFileSeeds},
        {"technology-cache", runTechnologyCache, technologyCacheSeeds},
        {"hull-cache", runHullCache, hullCacheSeeds},
        {"gui-loader", runGuiLoader, guiLoaderSeeds},
        {"mission-files", runMissionFile, missionFileSeeds},
        {"browser-answers", runBrowserAnswer, browserAnswerSeeds},
    };
    return entries;
}

const FuzzEntryPoint* findFuzzEntryPoint(const std::string& name)
{
    // Compares the text, not the addresses, because name is a std::string.
    for (const FuzzEntryPoint& entry : fuzzEntryPoints())
        if (name == entry.name)
            return &entry;
    return nullptr;
}

// The source tools folder is "<checkout>/tools/shipassets".
std::string fuzzCorpusFolder() { return std::string(vrTestSourceToolsDir()) + "/../../tests/fuzz/corpus"; }
