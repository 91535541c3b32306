/*
 * Builds the table of cut, oversized, forged and ill-timed messages a second player could send
 * during a match, each row pairing the raw bytes with the expected kind of answer and, for many, a
 * piece of log text. factsOf first picks the ids and layouts to name from the running match, and
 * the row builders then share that one result. Bytes come from the program's own payload writers
 * and are then shortened, patched or given another faction's ids, so that a row is wrong in a
 * chosen way. The expected log texts repeat the server's wording and have to change together with
 * it.
 */
#include "e2e/support/HostileRows.h"

#include <climits>
#include <functional>
#include <memory>

#include "core/DiplomacyMessage.h"
#include "core/ResourceMananger.h"
#include "core/TextMessage.h"
#include "core/ValueMessage.h"
#include "gamedata/Faction.h"
#include "gamedata/FactionDefinition.h"
#include "gamedata/GameCreationParameters.h"
#include "gamedata/GameData.h"
#include "gamedata/NetworkCommand.h"
#include "gamedata/ShipLayoutCategory.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitType.h"
#include "network/BattlePayloads.h"
#include "network/ChatPayloads.h"
#include "network/CommandPayloads.h"
#include "network/ConnectionPayloads.h"
#include "network/GameMessageIds.h"
#include "network/LobbyPayloads.h"
#include "network/ProtocolFrame.h"
#include "network/UnitPayloads.h"
#include "ships/ComponentPlacement.h"
#include "ships/DeepSpaceStructureComponent.h"
#include "ships/LayoutSaveCheck.h"
#include "ships/MoveUnitsMessage.h"
#include "ships/ShipComponent.h"
#include "ships/ShipHull.h"
#include "ships/SpaceshipLayout.h"
#include "transport/BitStream.h"

namespace {

const int32_t NO_BATTLE = 1;  // strategy_main has no battle at all
const int32_t NESTED_MODULES = 1000;

std::vector<uint8_t> bytesOf(const BitStream& stream)
{
    return std::vector<uint8_t>(stream.getData(), stream.getData() + stream.getNumberOfBytesUsed());
}

// What the rows name in the match: the peer's and another faction's units, planets and layouts.
struct MatchFacts {
    // The ids stay -1 when the match has nothing to offer, and most rows are still built with that
    // value. The layout and faction pointers are borrowed from the match and may be null.
    int32_t peer = -1;
    int32_t other = -1;
    std::vector<int32_t> otherShips;
    int32_t otherPlanet = -1;
    int32_t ownPlanet = -1;
    const SpaceshipLayout* ownLayout = nullptr;
    int32_t otherLayout = -1;
    const Faction* peerFaction = nullptr;
};

// Accepts a null faction, so factsOf can pass on the result of a faction lookup without checking
// it. Empty categories and null entries are skipped; the layout returned still belongs to the
// faction.
const SpaceshipLayout* firstLayout(const Faction* faction)
{
    if (!faction)
        return nullptr;
    for (const auto& category : faction->layoutCategories.getCategories())
        if (category.second)
            for (const auto& entry : category.second->layouts)
                if (entry.second)
                    return entry.second;
    return nullptr;
}

MatchFacts factsOf(const GameData& match, int32_t peerFaction)
{
    MatchFacts facts;
    facts.peer = peerFaction;
    // This loop must finish before the units are walked, because they are compared with
    // facts.other. The first faction that is not the peer's wins: with factions 1, 2 and 3 in that
    // order and peer 2, it is 1.
    for (const auto& entry : match.getFactions())
        if (entry.first != peerFaction && facts.other < 0)
            facts.other = entry.first;
    for (const auto& entry : match.getSpaceUnits()) {
        const SpaceUnit* unit = entry.second;
        if (!unit)
            continue;
        // Every ship of the other faction is kept, since the self-destruct rows need one message
        // per ship; for planets the first match is enough.
        if (unit->unitType == SPACEUNIT_SPACESHIP && unit->factionID == facts.other)
            facts.otherShips.push_back(unit->id);
        if (unit->unitType == SPACEUNIT_PLANET && unit->factionID == facts.other && facts.otherPlanet < 0)
            facts.otherPlanet = unit->id;
        if (unit->unitType == SPACEUNIT_PLANET && unit->factionID == peerFaction && facts.ownPlanet < 0)
            facts.ownPlanet = unit->id;
    }
    facts.ownLayout = firstLayout(match.getFaction(peerFaction));
    facts.peerFaction = match.getFaction(peerFaction);
    if (const SpaceshipLayout* layout = firstLayout(match.getFaction(facts.other)))
        facts.otherLayout = layout->id;
    return facts;
}

// ---- whole messages, each by its own writer ------------------------------------------------------------

BitStream moveOrder(const std::vector<int32_t>& unitIds, int32_t issuer)
{
    MoveUnitsMessage order =
        MoveUnitsMessage::createToPosition(issuer, false, -1, 1, Ogre::Vector3(5000.0f, 0.0f, 0.0f), -1, -1, false);
    // The ids replace the message's list after it is made, so an empty list is possible too;
    // addOversizedRows needs that to find the count at the very end.
    order.unitIds = unitIds;
    BitStream stream;
    UnitPayloads::writeMoveUnits(stream, order);
    return stream;
}

// Falls back to a default layout when the peer has none, so the message keeps a complete layout
// body.
void writeLayoutOrEmpty(BitStream& stream, const SpaceshipLayout* layout)
{
    if (layout)
        layout->writeToBitStream(stream);
    else
        SpaceshipLayout().writeToBitStream(stream);
}

// The header goes through the regular writer while the callback supplies the layout body, which
// lets callers put a malformed body behind a well-formed header.
BitStream addLayout(int32_t factionId, const std::function<void(BitStream&)>& writeLayout)
{
    CommandPayloads::ShipLayoutHeader header;
    header.factionId = factionId;
    header.category = "Hostile";
    BitStream stream;
    CommandPayloads::writeAddShipLayout(stream, header, writeLayout);
    return stream;
}

BitStream guild(int32_t channel, int32_t party1, int32_t party2)
{
    DiplomacyMessage message(5, party1, party2);
    message.channel = channel;
    BitStream stream;
    ChatPayloads::writeGuild(stream, message);
    return stream;
}

BitStream technology(int32_t channel, int32_t technologyId)
{
    CommandPayloads::Technology event;
    event.channel = channel;
    event.technology = technologyId;
    BitStream stream;
    CommandPayloads::writeTechnologyToServer(stream, event);
    return stream;
}

BitStream slider(int32_t channel, int32_t planetId)
{
    CommandPayloads::PlanetSlider event;
    event.channel = channel;
    // The same value serves every channel the rows use.
    event.value = 0.1f;  // within a planet shift's range: only the owner decides
    event.planetId = planetId;
    BitStream stream;
    CommandPayloads::writePlanetSlider(stream, event);
    return stream;
}

BitStream battleValue(uint8_t id, int32_t channel, int32_t faction)
{
    ValueMessage event(MSG_BATTLE_VALUE, -1, 5, faction, NO_BATTLE);
    event.channel = channel;
    BitStream stream;
    // The id only selects the writer; an id other than these two takes the last branch. The event
    // is the same in all three cases and names battle NO_BATTLE.
    if (id == ID_BATTLE_READY_MSG)
        BattlePayloads::writeBattleReady(stream, event);
    else if (id == ID_BATTLE_FACTION_READY_MSG)
        BattlePayloads::writeFactionReady(stream, event);
    else
        BattlePayloads::writeBattleValue(stream, event);
    return stream;
}

// A savegame file blob as the upload carries it, with the raw length it claims.
BitStream savegameBlob(int32_t rawLength)
{
    BitStream stream;
    ProtocolFrame::begin(stream, ID_SAVEGAME_DATA_MSG);
    const uint8_t compressed[] = {'B', 'Z', 'h', '9', 0x17, 0x72, 0x45, 0x38};
    // The claimed raw length is written exactly as given, even when negative. The second number is
    // the true size of the bytes that follow, 8, so only the claim varies between rows.
    stream.writeInt32(rawLength);
    stream.writeInt32(static_cast<int32_t>(sizeof(compressed)));
    stream.writeAlignedBytes(compressed, sizeof(compressed));
    return stream;
}

BitStream factionBase(const GameData& match, int32_t factionId)
{
    FactionDefinition definition;
    const GameCreationParameters* parameters = match.getCreationParameters();
    // The definition sent is a copy of what the match already holds, or a default one without
    // creation parameters. Copying it also means that the match's own definition is never touched
    // here.
    if (GameCreationParameters::DefinitionPtr current = parameters ? parameters->getFactionDefinition(factionId) : nullptr)
        definition = *current;
    BitStream stream;
    LobbyPayloads::writeFactionBaseUpdate(stream, factionId, definition);
    return stream;
}

// One of each message the server reads a body of (all it handles but 129 and 183), as a client writes it.
std::vector<std::pair<std::string, BitStream>> handledMessages(const GameData& match, const MatchFacts& facts)
{
    // These messages are used only as material for addCutRows, which never sends one whole. The
    // name put before each is its message id and becomes the start of the row's description.
    std::vector<std::pair<std::string, BitStream>> messages;
    auto add = [&messages](const std::string& name, BitStream stream) { messages.emplace_back(name, stream); };
    BitStream command;
    CommandPayloads::writeCommandToServer(command, NetworkCommand(facts.ownPlanet, L"Hostile"));
    add("131", command);
    BitStream init;
    ConnectionPayloads::writeClientInit(init, L"hostile", 0);
    add("133", init);
    BitStream parameters;
    // Without creation parameters the stream stays empty, and addCutRows then makes no row from
    // it, since its loop starts at length 1.
    if (match.getCreationParameters())
        LobbyPayloads::writeGameCreationParameters(parameters, *match.getCreationParameters());
    add("136", parameters);
    add("141", moveOrder(facts.otherShips, facts.peer));
    BitStream selfDestruct;
    // With no foreign ship the id 0 stands in, which keeps the message at its full length for
    // cutting.
    CommandPayloads::writeSelfDestruct(selfDestruct, facts.otherShips.empty() ? 0 : facts.otherShips[0]);
    add("144", selfDestruct);
    add("152", technology(0, 1));
    // The own faction: another's is dropped silently after its id, before anything is cut.
    add("153", addLayout(facts.peer, [&facts](BitStream& out) { writeLayoutOrEmpty(out, facts.ownLayout); }));
    BitStream removeLayout;
    CommandPayloads::writeRemoveShipLayout(removeLayout, facts.otherLayout, facts.other);
    add("154", removeLayout);
    add("157", battleValue(ID_BATTLE_READY_MSG, 2, facts.peer));
    add("160", battleValue(ID_BATTLE_FACTION_READY_MSG, 3, facts.peer));
    add("169", factionBase(match, facts.peer));
    add("176", guild(1, facts.peer, facts.other));
    add("177", battleValue(ID_BATTLE_MSG, 7, facts.peer));
    BitStream chat;
    ChatPayloads::writeChat(chat, TextMessage(0, 0, -1, 0, L"a line from the hostile peer"));
    add("179", chat);
    add("182", slider(6, facts.otherPlanet));
    add("184", savegameBlob(10));
    BitStream flag;
    CommandPayloads::writeFactionFlag(flag, facts.peer, true);
    add("187", flag);
    BitStream info;
    ConnectionPayloads::writeClientInfo(info, facts.other);
    add("190", info);
    return messages;
}

void addCutRows(std::vector<HostileRow>& rows, const GameData& match, const MatchFacts& facts)
{
    for (const auto& message : handledMessages(match, facts)) {
        const std::vector<uint8_t> whole = bytesOf(message.second);
        // Runs over every proper prefix: a message of 9 bytes gives 8 rows, of 1 to 8 bytes.
        // Length 0 is left to addIgnoredRows, and the full length is left out because the complete
        // message is not a cut one.
        for (size_t length = 1; length < whole.size(); ++length) {
            HostileRow row;
            row.what = message.first + " cut at " + std::to_string(length) + " of " + std::to_string(whole.size()) +
                       " bytes";
            row.message.assign(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
            row.answer = HostileAnswer::DropsWithLog;
            rows.push_back(row);
        }
    }
}

// ---- counts beyond every bound: each built from the writer's own form, the count replaced --------------

// An empty layout's form up to its component count (three int32 end it: components, modules, version).
void writeLayoutHead(BitStream& stream)
{
    SpaceshipLayout().writeToBitStream(stream);
    // The offset counts bits, so this steps back 96 bits over the last three int32, and the
    // caller's next write lands on the component count. It holds only while the layout writer ends
    // with exactly these three fields; another field at the end would shift the patch onto the
    // wrong place.
    stream.setWriteOffset(stream.getWriteOffset() - 3 * 32);
}

// Writes each inner layout between its parent's module count and the parent's mount and version,
// so the closing fields unwind from the inside out. Depth 1 gives: head, 0 components, 1 module,
// then the inner head, 0, 0, version 1, then mount -1 and the outer version 1. A depth of n
// therefore holds n + 1 layouts, 1001 for NESTED_MODULES, and takes as many nested calls here.
void writeNestedLayout(BitStream& stream, int depth)
{
    writeLayoutHead(stream);
    stream.writeInt32(0);
    stream.writeInt32(depth > 0 ? 1 : 0);
    if (depth > 0) {
        writeNestedLayout(stream, depth - 1);
        stream.writeInt32(-1);  // the module's mount
    }
    stream.writeInt32(1);  // version
}

void addOversizedRows(std::vector<HostileRow>& rows, const MatchFacts& facts)
{
    auto add = [&rows](const std::string& what, const BitStream& stream, const std::string& logged) {
        rows.push_back({what, bytesOf(stream), HostileAnswer::RefusesBeforeAllocating, logged});
    };
    // The order's id count is its last field when it lists none.
    BitStream order = moveOrder({}, facts.peer);
    // Steps back over the 32-bit count of zero, so that the next write replaces it instead of
    // adding a field behind it.
    order.setWriteOffset(order.getWriteOffset() - 32);
    order.writeInt32(INT32_MAX);
    // Real ids follow the false count, so the list starts out readable and the count itself has to
    // be what is refused.
    for (int32_t id : facts.otherShips)
        order.writeInt32(id);
    add("141 with 2^31-1 unit ids", order, "unit id count 2147483647 refused");

    // Nothing is written after the count, not even the module count or the version. The expected
    // text quotes the number, so the refusal has to come from the count and not from running out
    // of bytes.
    add("153 with 2^31-1 components", addLayout(facts.peer, [](BitStream& out) {
            writeLayoutHead(out);
            out.writeInt32(INT32_MAX);
        }),
        "2147483647 components");
    add("153 with 1000 nested modules",
        addLayout(facts.peer, [](BitStream& out) { writeNestedLayout(out, NESTED_MODULES); }), "nested deeper than");
    // A non-host's upload is refused before its blob is read; the blob's own bounds have the payload tests.
    add("184 with raw length -1", savegameBlob(-1), "ID_SAVEGAME_DATA_MSG from client that is not a host");
    // 1 << 30 is 1073741824, which still fits a positive int32, so this claim is huge without
    // being negative like the one above.
    add("184 with raw length 1 GB", savegameBlob(1 << 30), "ID_SAVEGAME_DATA_MSG from client that is not a host");
}

void addSecondInitRow(std::vector<HostileRow>& rows)
{
    // A complete and valid init. It is wrong only because the peer already holds a slot, as it
    // does once HostileMatch::reachFirstStrategyMain has succeeded; the different name sets it
    // apart from the first.
    BitStream init;
    ConnectionPayloads::writeClientInit(init, L"hostile again", 0);
    rows.push_back({"a second 133", bytesOf(init), HostileAnswer::GivesNoSecondSlot,
                    "ignored repeated ID_CLIENT_INIT_MSG"});
}

// The peer's own hull holding nothing but the kill command's component, which no layout may carry.
BitStream killLayout(const MatchFacts& facts)
{
    ShipComponent* kill = ResourceMananger::getSingleton()->getResource<ShipComponent>("ShipComponents", "KILL_TORVEX");
    SpaceshipLayout layout(L"KILL_TORVEX", -1, facts.ownLayout ? facts.ownLayout->hull : nullptr);
    // The corner 0,0 is tried first, and only when that reports failure is another place searched
    // for. When the component cannot be found, the layout stays empty and carries just the name.
    if (kill && !layout.addComponent(0, 0, kill, 0))
        layout.placeComponentAnywhere(kill, false);
    return addLayout(facts.peer, [&layout](BitStream& out) { layout.writeToBitStream(out); });
}

// A researched placement of the peer's first layout, on its hull: the part of a layout the server takes.
const ComponentPlacement* researchedPlacement(const MatchFacts& facts)
{
    if (!facts.ownLayout || !facts.peerFaction)
        return nullptr;
    for (const auto& placement : facts.ownLayout->getComponents()) {
        const ShipComponent* component = placement ? placement->component : nullptr;
        // The placement must point at a shared component rather than one of its own, and the part
        // must be in the game and either need no technology or have it researched. Otherwise the
        // server could refuse the geometry rows for the part itself, and the log would give
        // another reason than the one they expect.
        if (component && !placement->holdsOwnComponent() && component->ingame &&
            (!component->getTechnology() || facts.peerFaction->hasTechnology(component->getTechnology())))
            return placement.get();
    }
    return nullptr;
}

// Layouts a designer never sends: the wrong category, overlapping or outside placements, a name too long.
void addLayoutGeometryRows(std::vector<HostileRow>& rows, const MatchFacts& facts)
{
    const ComponentPlacement* part = researchedPlacement(facts);
    // Without a usable part these rows are left out altogether, so the length of the table depends
    // on the match.
    if (!part)
        return;
    // Makes a layout with a single component on the peer's own hull. At the part's original
    // coordinates the placement is one the peer's layout already uses, so a row can then spoil the
    // category, the name or the position alone.
    auto made = [&](const std::wstring& name, int32_t x, int32_t y) {
        auto layout = std::make_shared<SpaceshipLayout>(name, -1, facts.ownLayout->hull);
        layout->addComponent(x, y, part->component, part->orientation);
        return layout;
    };
    auto add = [&rows, &facts](const std::string& what, const std::shared_ptr<SpaceshipLayout>& layout,
                               const std::string& category, const std::string& logged) {
        CommandPayloads::ShipLayoutHeader header;
        header.factionId = facts.peer;
        header.category = category;
        BitStream stream;
        CommandPayloads::writeAddShipLayout(stream, header, [&layout](BitStream& out) { layout->writeToBitStream(out); });
        rows.push_back({what, bytesOf(stream), HostileAnswer::ChangesNothing, logged});
    };
    const std::string id = part->component->id;
    // Written as x and y with a comma and no space, the form the expected refusal uses: a part at
    // 4 and 2 gives "does not fit at 4,2".
    const std::string at = std::to_string(part->x) + "," + std::to_string(part->y);
    std::shared_ptr<SpaceshipLayout> plain = made(L"Hostile", part->x, part->y);
    // The right category is computed from the layout and reused for the rows after the first, so
    // that those are not refused for their category.
    const std::string user = LayoutSaveCheck::userCategoryFor(*plain);
    add("153 under an initial category", plain, "_initial_spaceships",
        "refused: category _initial_spaceships is not " + user);
    std::shared_ptr<SpaceshipLayout> overlapping = made(L"Hostile", part->x, part->y);
    // The same part at the same spot and orientation covers exactly the same cells, so the two
    // overlap whatever the part's shape is.
    overlapping->addComponent(part->x, part->y, part->component, part->orientation);
    add("153 with overlapping placements", overlapping, user, "refused: component " + id + " does not fit at " + at);
    add("153 with a placement outside the board", made(L"Hostile", -1, 0), user,
        "refused: component " + id + " does not fit at -1,0");
    // 65 characters is one more than the limit of 64 named in the expected text, so the row tests
    // the exact edge.
    add("153 with a 65-character name", made(std::wstring(65, L'a'), part->x, part->y), user,
        "refused: name longer than 64 characters");
}

// The peer's first layout with a deep-space structure component: the constructor that carries a structure.
const SpaceshipLayout* constructorLayout(const Faction* faction)
{
    if (!faction)
        return nullptr;
    // Walks the categories as firstLayout does, with two more conditions: the layout must not be a
    // structure itself, and it must hold a deep-space structure component.
    for (const auto& category : faction->layoutCategories.getCategories())
        if (category.second)
            for (const auto& entry : category.second->layouts)
                if (entry.second && !entry.second->isStructure() && entry.second->findDeepSpaceStructureComponent())
                    return entry.second;
    return nullptr;
}

// A part of another race, which the peer never researches.
ShipComponent* foreignPart(const Faction& faction)
{
    // Two candidates under different races are tried, so that one can be foreign if the peer plays
    // the other. A part without a technology is passed over, because it could not be refused as
    // not researched. Null when neither will do, and the caller then adds no row.
    for (const char* id : {"Arthrox/Electronics/Scanner_1", "Humans/Electronics/Scanner_1"}) {
        ShipComponent* part = ResourceMananger::getSingleton()->getResource<ShipComponent>("ShipComponents", id);
        if (part && part->getTechnology() && !faction.hasTechnology(part->getTechnology()))
            return part;
    }
    return nullptr;
}

// The peer's constructor, its structure component carrying the structure it builds, as the designer resolves
// it, plus `part` when one is given.
std::shared_ptr<SpaceshipLayout> carrierOf(const MatchFacts& facts, ShipComponent* part)
{
    const SpaceshipLayout* constructor = constructorLayout(facts.peerFaction);
    // A null peer faction ends here too, since constructorLayout returns null for it; the use of
    // facts.peerFaction further down relies on that.
    if (!constructor)
        return nullptr;
    auto carrier = std::make_shared<SpaceshipLayout>(L"Hostile carrier", -1, constructor->hull);
    for (const auto& placement : constructor->getComponents()) {
        const auto* structure = dynamic_cast<const DeepSpaceStructureComponent*>(placement->component);
        if (!structure) {
            // Ordinary components keep their place and orientation and are shared with the
            // original layout, not copied.
            carrier->addComponent(placement->x, placement->y, placement->component, placement->orientation);
            continue;
        }
        // The component may already hold its structure layout or just know it by name, so the name
        // is looked up in the faction as a second try. If that fails too, the whole carrier is
        // given up rather than sent without its structure.
        const SpaceshipLayout* built = structure->getStructureLayout();
        if (!built)
            built = facts.peerFaction->findLayoutByName(structure->structureLayoutName);
        if (!built)
            return nullptr;
        // Works on a copy with id -1, so placing the foreign part does not alter the layout the
        // peer's faction really owns.
        auto smuggled = std::make_unique<SpaceshipLayout>(*built, -1);
        if (part && !smuggled->placeComponentAnywhere(part, false))
            return nullptr;
        // The component is copied as well, because setting the new structure layout on the
        // original would change it for everything else that uses it. The copy belongs to no
        // registry, so it is handed over as a shared pointer.
        auto own = std::make_shared<DeepSpaceStructureComponent>(*structure);
        own->setStructureLayout(std::move(smuggled));
        carrier->addComponent(placement->x, placement->y, own, placement->orientation);
    }
    return carrier;
}

std::vector<uint8_t> addLayoutMessage(int32_t factionId, const SpaceshipLayout& layout)
{
    CommandPayloads::ShipLayoutHeader header;
    header.factionId = factionId;
    // Derives the category from the layout itself, unlike addLayout with its fixed "Hostile", so
    // the category cannot be the reason these layouts are refused.
    header.category = LayoutSaveCheck::userCategoryFor(layout);
    BitStream stream;
    CommandPayloads::writeAddShipLayout(stream, header, [&layout](BitStream& out) { layout.writeToBitStream(out); });
    return bytesOf(stream);
}

// Layouts whose refusal is about what they carry or are called: a structure layout inside a component, an
// unknown component id, a name that reads as another or as nothing.
void addLayoutContentRows(std::vector<HostileRow>& rows, const MatchFacts& facts)
{
    auto add = [&rows, &facts](const std::string& what, const SpaceshipLayout& layout, const std::string& logged) {
        rows.push_back({what, addLayoutMessage(facts.peer, layout), HostileAnswer::ChangesNothing, logged});
    };
    ShipComponent* part = facts.peerFaction ? foreignPart(*facts.peerFaction) : nullptr;
    // Needs both a foreign part and a carrier with room for it; if either is missing, the row is
    // left out and the name rows below are still made.
    if (std::shared_ptr<SpaceshipLayout> carrier = part ? carrierOf(facts, part) : nullptr)
        add("153 carrying a structure layout with another race's part", *carrier,
            "refused: carried layout: component " + part->id + " not researched");
    if (!facts.ownLayout)
        return;
    // A copy of the peer's own layout in which just the name is changed from row to row, so each
    // refusal has to be about the name.
    SpaceshipLayout named(*facts.ownLayout, -1);
    named.name = L"Hostile\u202e";
    add("153 with a right-to-left override in the name", named, "refused: name contains format characters");
    named.name = L"Hostile\u200b";
    add("153 with a zero-width space in the name", named, "refused: name contains format characters");
    named.name = L"";
    add("153 with an empty name", named, "refused: empty name");
    // Expects the same text as the empty name above: three spaces count as no name, although the
    // string has a length.
    named.name = L"   ";
    add("153 with a blank name", named, "refused: empty name");
    // The own layout plus a part under an id no registry knows: read without it, the layout would be stored
    // thinned.
    if (const ComponentPlacement* part = researchedPlacement(facts)) {
        // Inside this block part is the researched placement, not the foreign component of the
        // same name further up.
        SpaceshipLayout thinned(*facts.ownLayout, -1);
        thinned.name = L"Hostile";
        // Borrows the type of a real part, so the id is what makes the component unknown. Exactly
        // one is added, which is the 1 in the expected text.
        auto unknown = std::make_shared<ShipComponent>("Hostile/Unknown/Part_1", part->component->type);
        thinned.addComponent(-1, -1, unknown, part->orientation);
        add("153 with an unknown component id", thinned, "refused: 1 unknown components");
    }
}

void addChangesNothingRows(std::vector<HostileRow>& rows, const MatchFacts& facts)
{
    auto add = [&rows](const std::string& what, const BitStream& stream, const std::string& logged) {
        rows.push_back({what, bytesOf(stream), HostileAnswer::ChangesNothing, logged});
    };
    // The issuer is truthfully the peer; what is wrong is that the listed ships are not its own.
    add("141 for another faction's ships", moveOrder(facts.otherShips, facts.peer), "");
    // A self-destruct names one ship only, hence a row for each: three foreign ships give three
    // rows, and none give no row.
    for (int32_t ship : facts.otherShips) {
        BitStream selfDestruct;
        CommandPayloads::writeSelfDestruct(selfDestruct, ship);
        add("144 for another faction's ship " + std::to_string(ship), selfDestruct, "");
    }
    // Channels 1 and 4 accept a ceasefire and an alliance; nobody asked for either. The front end puts the
    // sender's faction first, so another's name becomes the sender on both sides.
    add("176 accepting a ceasefire nobody offered", guild(1, facts.peer, facts.other), "no pending request");
    // The expected text names the peer although the message puts the other faction first: with
    // peer 2 and other 1 the message says 1 then 2, and the log must say "from 2".
    add("176 accepting a ceasefire nobody offered, in another's name", guild(1, facts.other, facts.peer),
        "ceasefire acceptance from " + std::to_string(facts.peer));
    add("176 accepting an alliance nobody offered", guild(4, facts.peer, facts.other), "no pending request");
    add("176 accepting an alliance nobody offered, in another's name", guild(4, facts.other, facts.peer),
        "alliance acceptance from " + std::to_string(facts.peer));
    // Channels 0 to 5 set the sender's own faction-wide rates; 6 to 10 shift one planet's.
    for (int32_t channel = 6; channel <= 10; ++channel)
        add("182 on channel " + std::to_string(channel) + " for another faction's planet",
            slider(channel, facts.otherPlanet), "planet not owned by the faction");
    // One row for each of the four channels 3 to 6, all naming technology 1, so only the channel
    // differs.
    for (int32_t channel = 3; channel <= 6; ++channel)
        add("152 granting on channel " + std::to_string(channel), technology(channel, 1), "refused technology grant");
    // The layout is the peer's own and only the faction in the header is wrong, which isolates the
    // ownership check.
    add("153 for another faction",
        addLayout(facts.other, [&facts](BitStream& out) { writeLayoutOrEmpty(out, facts.ownLayout); }), "");
    BitStream removeLayout;
    // The layout id and the faction both belong to the other side and so match each other; just
    // the sender has no right to them.
    CommandPayloads::writeRemoveShipLayout(removeLayout, facts.otherLayout, facts.other);
    add("154 for another faction", removeLayout, "");
    add("153 a \"KILL_TORVEX\" layout", killLayout(facts), "refused: component KILL_TORVEX");
    addLayoutGeometryRows(rows, facts);
    addLayoutContentRows(rows, facts);
}

void addRefusedRows(std::vector<HostileRow>& rows, const GameData& match, const MatchFacts& facts)
{
    auto add = [&rows](const std::string& what, const BitStream& stream, const std::string& logged) {
        rows.push_back({what, bytesOf(stream), HostileAnswer::RefusesWithLog, logged});
    };
    // This and the next three rows are well formed and name battle 1, while strategy_main has
    // none. Pausing and resuming differ only in the channel, 7 or 8, and expect the same text
    // because it quotes the message id.
    add("157 for a battle that does not exist", battleValue(ID_BATTLE_READY_MSG, 2, facts.peer),
        "dropped battle message 157");
    add("160 for a battle that does not exist", battleValue(ID_BATTLE_FACTION_READY_MSG, 3, facts.peer),
        "dropped battle message 160");
    add("177 pausing a battle that does not exist", battleValue(ID_BATTLE_MSG, 7, facts.peer),
        "dropped battle message 177");
    add("177 resuming a battle that does not exist", battleValue(ID_BATTLE_MSG, 8, facts.peer),
        "dropped battle message 177");
    BitStream parameters;
    if (match.getCreationParameters())
        LobbyPayloads::writeGameCreationParameters(parameters, *match.getCreationParameters());
    add("136 as a non-host", parameters, "ID_GAMECREATIONPARAMETERS_MSG from client that is not a host");
    add("184 as a non-host", savegameBlob(10), "ID_SAVEGAME_DATA_MSG from client that is not a host");
    // Sent for the peer's own faction as well as the other one, because the refusal depends on not
    // being the host and not on whose flag it is.
    for (int32_t faction : {facts.peer, facts.other}) {
        BitStream flag;
        CommandPayloads::writeFactionFlag(flag, faction, true);
        add("187 as a non-host for faction " + std::to_string(faction), flag,
            "ID_FACTION_FLAG_MSG from client that is not a host");
    }
    // Repeats the definition already in force for the peer's own faction, so neither the content
    // nor the owner is at fault, only the moment it arrives.
    add("169 after the lobby", factionBase(match, facts.peer), "lobby message 169 outside the lobby");
    BitStream info;
    ConnectionPayloads::writeClientInfo(info, facts.other);
    add("190 after the lobby", info, "lobby message 190 outside the lobby");
}

void addIgnoredRows(std::vector<HostileRow>& rows)
{
    // Each id gets the same four bytes after it, so the packet has a body and is not passed over
    // merely for being a bare id.
    for (int id : {147, 148, 149, 150, 151, 166, 203, 255})
        rows.push_back({"id " + std::to_string(id), {static_cast<uint8_t>(id), 0, 0, 0, 1},
                        HostileAnswer::Ignores, ""});
    // Has no id byte at all. The cut rows start at one byte, so they do not cover this length.
    rows.push_back({"an empty packet", {}, HostileAnswer::Ignores, ""});
}

} // namespace

// Collects the facts once so that all builders name the same units and layouts. The match must
// stay unchanged while the rows are built, because the facts point into it; the finished rows hold
// their own bytes and texts. The rows are only valid for a match in the state they were built
// from, since they contain its ids.
std::vector<HostileRow> hostileRows(const GameData& match, int32_t peerFaction)
{
    const MatchFacts facts = factsOf(match, peerFaction);
    std::vector<HostileRow> rows;
    addCutRows(rows, match, facts);
    addOversizedRows(rows, facts);
    addSecondInitRow(rows);
    addChangesNothingRows(rows, facts);
    addRefusedRows(rows, match, facts);
    addIgnoredRows(rows);
    return rows;
}

// The counterpart of the row that carries another race's part: the same carrier built without one,
// so the only difference is the foreign part. Empty when the peer has no constructor layout or its
// structure's layout cannot be found.
std::vector<uint8_t> honestConstructorLayout(const GameData& match, int32_t peerFaction)
{
    const MatchFacts facts = factsOf(match, peerFaction);
    std::shared_ptr<SpaceshipLayout> carrier = carrierOf(facts, nullptr);
    return carrier ? addLayoutMessage(peerFaction, *carrier) : std::vector<uint8_t>();
}

HostileRow lastHostileRow()
{
    // 40 * 1024 * 1024 is 41943040 bytes, all zero, so the id byte is 0 too. It is kept out of
    // hostileRows, whose callers therefore have to ask for it separately.
    return {"one 40 MB message", std::vector<uint8_t>(40u * 1024u * 1024u, 0), HostileAnswer::Ignores, ""};
}

// Returns copies in their original order, message bytes included; the result is empty when no row
// has that answer.
std::vector<HostileRow> hostileRowsAnswered(const std::vector<HostileRow>& rows, HostileAnswer answer)
{
    std::vector<HostileRow> chosen;
    for (const HostileRow& row : rows)
        if (row.answer == answer)
            chosen.push_back(row);
    return chosen;
}
