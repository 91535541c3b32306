/*
 * Manages the lifetime of the call-sign tables and of the single registry that holds them. The
 * registry is created on first access and lives until destroyUnitAliasRegistry; references to it
 * must not be kept beyond that.
 */
#include "gamedata/UnitAliasRegistry.h"

#include "gamedata/NameAlphabets.h"

namespace {

UnitAliasRegistry*& registrySlot()
{
    static UnitAliasRegistry* registry = nullptr;
    return registry;
}

} // namespace

UnitAliasRegistry::~UnitAliasRegistry()
{
    clear();
}

int UnitAliasRegistry::parseKindWord(const std::string& word)
{
    static const std::unordered_map<std::string, int> kinds = {
        {"fleet", 0}, {"group", 1}, {"unit", 2}, {"friendly", 4}, {"enemy", 5}, {"neutral", 6}};
    auto found = kinds.find(word);
    return found != kinds.end() ? found->second : 7;
}

void UnitAliasRegistry::load(const std::string& path)
{
    loadAlphabetsAndRaceRelations(path, *this);
}

void UnitAliasRegistry::setRaceCallSigns(RaceCallSigns* record)
{
    // The record must not be null. For a new race this lookup creates a null slot, which delete
    // accepts.
    RaceCallSigns*& slot = races[record->race];
    // Storing the same record again must not delete it, or the slot would keep a dangling pointer.
    if (slot != record)
        delete slot;
    slot = record;
}

void UnitAliasRegistry::clear()
{
    // The map holds raw pointers, so the records are deleted before their entries go.
    for (auto& entry : races)
        delete entry.second;
    races.clear();
    alphabets.clear();
    phrases.clear();
}

UnitAliasRegistry& getUnitAliasRegistry()
{
    if (!registrySlot())
        registrySlot() = new UnitAliasRegistry();
    return *registrySlot();
}

void destroyUnitAliasRegistry()
{
    delete registrySlot();
    registrySlot() = nullptr;
}
