// The server's events for the client's listeners (construction, technology, guild and diplomacy, chat,
// sliders, immunity), the ship layouts of the local faction and the savegame answers. Each message is read
// whole before anything changes, so a cut or hostile message is refused without a trace in the match.
#include "client/RemoteServer.h"

#include <cstdio>
#include <memory>

#include "client/Client.h"
#include "client/ClientScreens.h"
#include "core/DiplomacyMessage.h"
#include "core/Globals.h"
#include "core/Logging.h"
#include "core/TextMessage.h"
#include "core/UserFolder.h"
#include "gamedata/ConstructionQueue.h"
#include "gamedata/ConstructionQueueElement.h"
#include "gamedata/Economy.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/NetworkCommand.h"
#include "gamedata/Planet.h"
#include "gamedata/PlanetComponentDefinition.h"
#include "gamedata/PlanetComponentOrder.h"
#include "gamedata/PlanetSliderChangeMessage.h"
#include "gamedata/ProductionOrder.h"
#include "gamedata/TechnologyMessage.h"
#include "network/ChatPayloads.h"
#include "network/CommandPayloads.h"
#include "network/CompressedPayload.h"
#include "network/GameMessageIds.h"
#include "network/ProtocolFrame.h"
#include "network/SavegamePayloads.h"
#include "platform/Environment.h"
#include "platform/Paths.h"
#include "screens/MatchScreen.h"
#include "ships/SpaceshipLayout.h"
#include "transport/TransportPeer.h"

namespace {

using PacketResult = RemoteServer::PacketResult;

const char* const SAVEGAME_FOLDER = "\\Documents\\My Games\\Halcyrex Studios\\Vardane Reach\\";
const ResourceType CHOXID_RESOURCE = 2;

Faction* localFaction(GameData* data, Client* client)
{
    return data && client ? data->getFaction(client->mFactionId) : nullptr;
}

Planet* findPlanet(GameData* data, int32_t planetId)
{
    return data ? dynamic_cast<Planet*>(data->getSpaceUnit(planetId)) : nullptr;
}

void markScreenForRefresh(const char* name)
{
    if (MatchScreen* screen = ClientScreens::find(name))
        screen->markForRefresh();
}

// ---- 131 ----

// What the server paid for the planet's queue entry with the construction id its answer names: the costs of
// the entry's definition (the order itself holds only the production work). False (nothing to apply) when
// there is no such entry, with the log line when the entry has nothing to pay.
bool queuedCost(const Planet* planet, int32_t constructionId, ResourceSet& cost)
{
    if (!planet || constructionId < 0)
        return false;
    const ConstructionQueueElement* element = planet->getConstructionQueue().findElement(constructionId);
    if (!element)
        return false;
    const auto* order = dynamic_cast<const PlanetComponentOrder*>(element->order);
    if (!order || !order->component || order->component->getCosts().empty()) {
        logNetwork("RESPONSE_CONSTRUCTION_OK: Unable to update economy resources");
        return false;
    }
    cost = order->component->getCosts();
    return true;
}

// Reads the planet's new state; a state that does not read whole (or names another unit) is undone from
// the planet's own form taken before, so the match never holds half a planet.
bool readPlanetState(GameData* data, Planet& planet, BitStream& in)
{
    BitStream backup;
    planet.writeToBitStream(backup);
    const int32_t id = planet.id;
    const int32_t unitType = planet.unitType;
    if (planet.readFromBitStream(data, in) && planet.id == id && planet.unitType == unitType)
        return true;
    BitStream restore(backup.getData(), backup.getNumberOfBytesUsed());
    planet.readFromBitStream(data, restore);
    return false;
}

void applyCost(Faction* faction, const ResourceSet& cost, bool credit)
{
    if (!faction || !faction->resources)
        return;
    if (credit)
        faction->resources->addResources(cost);
    else
        faction->resources->subtractResources(cost);
    markScreenForRefresh("MainBarAndButtons");
}

PacketResult handleConstructionCommand(RemoteServer& server, BitStream& in)
{
    NetworkCommand command(-1, -1, 3);
    if (!CommandPayloads::readCommandOnClient(in, command, nullptr))
        return PacketResult::Malformed;
    GameData* data = server.getGameData();
    Planet* planet = findPlanet(data, command.mPlanetId);
    Faction* faction = localFaction(data, server.getLocalClient());
    // The server pays and refunds the ordering faction's stock as it answers; the client's copy follows,
    // so the bar, the planet screen and the build list's "can afford" see the stock the server holds.
    const bool ours = faction && command.firstId == faction->id;
    // A cancel (channel 4) refunds the entry the client's queue still holds before the planet's new state.
    ResourceSet credit;
    const bool credits = ours && command.channel == 4 && queuedCost(planet, command.mConstructionId, credit);
    if (planet && !readPlanetState(data, *planet, in))
        return PacketResult::Malformed;
    if (credits)
        applyCost(faction, credit, true);
    // An accepted order (channel 0) charges the entry the planet's new state holds.
    const bool ordered = command.mResultCode == 1 || command.mResultCode == 3 || command.mResultCode == 6;
    ResourceSet charge;
    if (ours && command.channel == 0 && ordered && queuedCost(planet, command.mConstructionId, charge))
        applyCost(faction, charge, false);
    if (Client* client = server.getLocalClient())
        client->networkCommandHook(command);
    return PacketResult::Handled;
}

// ---- 152, 179, 182, 187 ----

PacketResult handleTechnology(RemoteServer& server, BitStream& in)
{
    CommandPayloads::Technology read;
    if (!CommandPayloads::readTechnologyOnClient(in, read))
        return PacketResult::Malformed;
    TechnologyMessage message(3, read.technology, read.value);
    message.firstId = read.firstId;
    message.channel = read.channel;
    if (Client* client = server.getLocalClient())
        client->technologyHook(message);
    return PacketResult::Handled;
}

PacketResult handleChat(RemoteServer& server, BitStream& in)
{
    TextMessage message(4, -1, -1, 0, std::wstring());
    if (!ChatPayloads::readChat(in, message))
        return PacketResult::Malformed;
    message.secondId = 4;
    static_cast<ChatListener&>(server).handleMessage(message);
    return PacketResult::Handled;
}

PacketResult handleSlider(RemoteServer& server, BitStream& in)
{
    CommandPayloads::PlanetSlider read;
    if (!CommandPayloads::readPlanetSlider(in, read))
        return PacketResult::Malformed;
    PlanetSliderChangeMessage message(read.channel, read.value, read.planetId);
    message.firstId = read.firstId;
    message.secondId = 3;
    message.channel = read.channel;
    static_cast<PlanetSliderListener&>(server).handleMessage(message);
    return PacketResult::Handled;
}

PacketResult handleFactionFlag(RemoteServer& server, BitStream& in)
{
    int32_t factionId = -1;
    bool immune = false;
    if (!CommandPayloads::readFactionFlag(in, factionId, immune))
        return PacketResult::Malformed;
    GameData* data = server.getGameData();
    if (Faction* faction = data ? data->getFaction(factionId) : nullptr)
        faction->invulnerable = immune;
    return PacketResult::Handled;
}

// ---- 176 ----

// Faction A pays n choxid to guild g, which gains n experience while the other three lose n times the
// configured factor. A trade A cannot pay, a guild outside 1..4 or an amount of 0 or less changes nothing.
void applyGuildTrade(GameData& data, const DiplomacyMessage& message)
{
    Faction* faction = data.getFaction(message.party1);
    const int guild = message.detail1;
    const int32_t amount = message.detail2;
    if (!faction || !Faction::isGuild(guild) || amount <= 0 || !faction->resources)
        return;
    Economy& economy = *faction->resources;
    if (!economy.resources.has(CHOXID_RESOURCE) ||
        economy.resources.get(CHOXID_RESOURCE) < static_cast<float>(amount))
        return;
    ResourceSet paid;
    paid.set(CHOXID_RESOURCE, static_cast<float>(amount));
    economy.subtractResources(paid);
    const float factor = getGameParameterFloat("guilds", "xp", "guildsXpRemoveFactor");
    const int32_t removed = static_cast<int32_t>(static_cast<float>(amount) * factor);
    faction->addGuildXp(guild, amount);
    for (int other = 1; other <= 4; ++other)
        if (other != guild)
            faction->removeGuildXp(other, removed);
}

void applyGuildMessage(GameData& data, const DiplomacyMessage& message)
{
    const int32_t a = message.party1;
    const int32_t b = message.party2;
    auto request = [&](bool both, int32_t status) { data.setDiplomacyRequestStatus(a, b, status, both); };
    switch (message.channel) {
    case 0: request(false, 2); break;
    case 1: request(true, 5); break;
    case 2:
    case 5: request(true, 0); break;
    case 3: request(false, 1); break;
    case 4: request(true, 4); break;
    case 6: request(false, 3); break;
    case 7: applyGuildTrade(data, message); break;
    case 8:
        if (Faction* faction = data.getFaction(a))
            if (Faction::isGuild(message.detail1))
                faction->guildsAccessCounter[message.detail1] = 0;
        break;
    case 10:
    case 11:
    case 12:
        data.setDiplomacyStatus(a, b, message.channel - 8);
        request(true, 0);
        break;
    default: break;
    }
}

PacketResult handleGuild(RemoteServer& server, BitStream& in)
{
    DiplomacyMessage message;
    if (!ChatPayloads::readGuild(in, message, false))
        return PacketResult::Malformed;
    if (GameData* data = server.getGameData())
        applyGuildMessage(*data, message);
    message.secondId = 3;
    if (Client* client = server.getLocalClient())
        client->diplomacyHook(message);
    return PacketResult::Handled;
}

// ---- 153, 154 ----

PacketResult handleAddShipLayout(RemoteServer& server, BitStream& in)
{
    logNetwork("Client(RemoteServer):: add ship layout message");
    std::unique_ptr<SpaceshipLayout> layout;
    CommandPayloads::ShipLayoutHeader header;
    auto readLayout = [&layout](BitStream& stream) {
        layout.reset(SpaceshipLayout::SpaceshipLayoutFromStream(stream));
        return layout != nullptr;
    };
    if (!CommandPayloads::readAddShipLayout(in, header, readLayout))
        return PacketResult::Malformed;
    Client* client = server.getLocalClient();
    Faction* faction = localFaction(server.getGameData(), client);
    if (!faction || header.factionId != client->mFactionId)
        return PacketResult::Handled;
    const std::string newId = std::to_string(layout->id);
    if (!faction->layoutCategories.addLayout(layout.get(), header.category)) {
        logNetwork("Client(RemoteServer):: ship layout " + newId + " already known");
        return PacketResult::Handled;
    }
    layout.release();
    if (MatchScreen* designer = ClientScreens::find("ShipDesigner"))
        designer->setLayoutIdToOpen(header.replacedLayoutId, newId);
    return PacketResult::Handled;
}

PacketResult handleRemoveShipLayout(RemoteServer& server, BitStream& in)
{
    logNetwork("Client(RemoteServer):: remove ship layout message");
    int32_t layoutId = -1;
    int32_t factionId = -1;
    if (!CommandPayloads::readRemoveShipLayout(in, layoutId, factionId))
        return PacketResult::Malformed;
    Client* client = server.getLocalClient();
    Faction* faction = localFaction(server.getGameData(), client);
    if (!faction || factionId != client->mFactionId)
        return PacketResult::Handled;
    faction->removeLayout(layoutId);
    if (MatchScreen* designer = ClientScreens::find("ShipDesigner"))
        designer->refresh();
    return PacketResult::Handled;
}

// ---- 184, 185, 186 ----

void hideMainMenuNetworkStatus()
{
    if (MatchScreen* menu = ClientScreens::find("MainMenu"))
        menu->hideNetworkStatus();
}

// The request checked these already; the answer is checked again, since the path comes from it.
bool isSafeSaveName(const std::string& name)
{
    return !name.empty() && name.find("..") == std::string::npos && name.find(':') == std::string::npos &&
           name[0] != '\\' && name[0] != '/';
}

enum class SaveOutcome { Malformed, Failed, Ignored, Saved, WriteFailed };

// Reads the answer and, for a success while a request is pending, writes the file blob to a temporary file
// renamed over the target, so a failed write never leaves half a savegame under the name.
SaveOutcome readSavegameAnswer(BitStream& in, const std::string& pendingName)
{
    const size_t start = in.getReadOffset();
    bool success = false;
    if (!ProtocolFrame::open(in, ID_SAVEGAME_DATA_MSG) || !in.readBit(success)) {
        in.setReadOffset(start);
        return SaveOutcome::Malformed;
    }
    if (!success)
        return SaveOutcome::Failed;
    if (pendingName.empty())
        return SaveOutcome::Ignored;
    const std::string profile = getUserProfileDir();
    if (profile.empty() || !isSafeSaveName(pendingName))
        return SaveOutcome::WriteFailed;
    const std::string gamePath = profile + SAVEGAME_FOLDER + pendingName;
    const std::string path = toPosixPath(gamePath);
    const std::string temporary = path + ".tmp";
    createFoldersOnPath(gamePath);
    const size_t blobStart = in.getReadOffset();
    if (!CompressedPayload::readCompressedFile(temporary, in)) {
        std::remove(temporary.c_str());
        if (in.getReadOffset() == blobStart) {
            in.setReadOffset(start);
            return SaveOutcome::Malformed;
        }
        return SaveOutcome::WriteFailed;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return SaveOutcome::WriteFailed;
    }
    return SaveOutcome::Saved;
}

PacketResult handleLoadResult(BitStream& in, const std::string& pendingName)
{
    bool success = false;
    if (!SavegamePayloads::readSavegameLoadResult(in, success))
        return PacketResult::Malformed;
    hideMainMenuNetworkStatus();
    if (success) {
        if (MatchScreen* lobby = ClientScreens::find("Lobby"))
            lobby->updateLoadGameButton();
        return PacketResult::Handled;
    }
    logNetwork("Client(RemoteServer):: server could not load savefile " + pendingName);
    ClientScreens::showMessage("[SERVER_HAS_PROBLEMS_LOADING_THE_GAME]");
    return PacketResult::Handled;
}

PacketResult handleSavegameLoaded(BitStream& in)
{
    if (!ProtocolFrame::open(in, ID_SAVEGAME_LOADED_MSG))
        return PacketResult::Malformed;
    if (MatchScreen* lobby = ClientScreens::find("Lobby"))
        lobby->setLoadGamePending();
    return PacketResult::Handled;
}

}  // namespace

RemoteServer::PacketResult RemoteServer::handleEventMessage(uint8_t id, BitStream& in)
{
    switch (id) {
    case ID_NETWORK_COMMAND_MSG:
    case ID_TECHNOLOGY_MSG:
    case ID_ADD_SHIPLAYOUT_MSG:
    case ID_REMOVE_SHIPLAYOUT_MSG:
    case ID_GUILD_MSG:
    case ID_CHAT_MSG:
    case ID_SAVEGAME_DATA_MSG:
    case ID_SAVEGAME_LOAD_RESULT_MSG:
    case ID_SAVEGAME_LOADED_MSG:
    case ID_PLANET_SLIDER_MSG:
    case ID_FACTION_FLAG_MSG: rewindToFrame(in, id); break;
    default: return PacketResult::NotHandled;
    }
    switch (id) {
    case ID_NETWORK_COMMAND_MSG: return handleConstructionCommand(*this, in);
    case ID_TECHNOLOGY_MSG: return handleTechnology(*this, in);
    case ID_ADD_SHIPLAYOUT_MSG: return handleAddShipLayout(*this, in);
    case ID_REMOVE_SHIPLAYOUT_MSG: return handleRemoveShipLayout(*this, in);
    case ID_GUILD_MSG: return handleGuild(*this, in);
    case ID_CHAT_MSG: return handleChat(*this, in);
    case ID_PLANET_SLIDER_MSG: return handleSlider(*this, in);
    case ID_FACTION_FLAG_MSG: return handleFactionFlag(*this, in);
    case ID_SAVEGAME_LOAD_RESULT_MSG: return handleLoadResult(in, pendingSaveGame);
    case ID_SAVEGAME_LOADED_MSG: return handleSavegameLoaded(in);
    default: break;
    }
    // 184: only a success answering a pending request writes a file; the request ends with any answer.
    const SaveOutcome outcome = readSavegameAnswer(in, pendingSaveGame);
    if (outcome == SaveOutcome::Malformed)
        return PacketResult::Malformed;
    if (peer)
        peer->setSplitProgressInterval(0);
    downloading = false;
    hideMainMenuNetworkStatus();
    // The in-game menu shows its status line only now that the server has answered.
    if (outcome != SaveOutcome::Ignored)
        if (MatchScreen* menu = ClientScreens::find("IngameMainMenu"))
            menu->onSaveGameAnswered(pendingSaveGame, outcome == SaveOutcome::Saved);
    switch (outcome) {
    case SaveOutcome::Failed:
        logNetwork("Client(RemoteServer):: save game failed");
        ClientScreens::showMessage("[GAME_COULD_NOT_BE_SAVED]");
        pendingSaveGame.clear();
        break;
    case SaveOutcome::Saved:
        logNetwork("Client(RemoteServer):: game saved in file " + pendingSaveGame);
        ClientScreens::showMessage("[GAME_HAS_BEEN_SAVED]");
        pendingSaveGame.clear();
        break;
    case SaveOutcome::WriteFailed:
        logNetwork("Client(RemoteServer):: error saving game in file " + pendingSaveGame);
        ClientScreens::showMessage("[GAME_COULD_NOT_BE_SAVED]");
        pendingSaveGame.clear();
        break;
    default: break;
    }
    return PacketResult::Handled;
}
