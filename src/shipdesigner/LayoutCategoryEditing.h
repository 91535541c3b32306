#pragma once
// The mission editor's side of the layout categories: the editor's set holds one "_faction_<id>" category per
// faction of the edited galaxy, sharing that faction's user layouts, and the operations that keep the two
// in step. The faction owns a shared layout and the editor only refers to it, so a layout is destroyed only
// when no category of either side holds it any more. Each operation takes the editor's set or category and
// the editor's game data.
#include <cstdint>
#include <string>

class Faction;
class GameData;
class ShipLayoutCategories;
class ShipLayoutCategory;
class SpaceshipLayout;

namespace LayoutCategoryEditing {

// "_faction_" followed by the decimal id.
std::string factionLayoutCategoryName(int32_t factionId);
// The first faction of the game data whose category name is the category's; null when none.
Faction* findFactionOfLayoutCategory(const ShipLayoutCategory* category, const GameData* data);
// For each faction without its category: the category, filled under their UTF-8 names with the faction's
// "_user_spaceships" then "_user_deepspace" layouts whose names do not begin with "_" (the first of a name
// wins). The faction has both categories afterwards.
void buildShipLayoutCategories(ShipLayoutCategories& editorSet, GameData* data);
// Empties the set (see clearEditorCategories), then reads the Globals' missionEditor/layoutManagement/
// "layoutsFilePath" into it.
void loadShipLayoutManagement(ShipLayoutCategories& editorSet, GameData* data);
// Empties the set, destroying each layout once and none a faction of the game data still holds.
void clearEditorCategories(ShipLayoutCategories& editorSet, const GameData* data);
// The faction's category leaves the set without destroying the layouts it shares with the faction; one the
// faction does not hold is destroyed unless another category of the set holds it.
void removeFactionLayoutCategory(ShipLayoutCategories& editorSet, const Faction& faction);
// Stored under its UTF-8 name unless the name is taken (the entry there stays); for a faction's category
// also into that faction's user category of its hull, keyed by its id.
void addLayoutToCategory(SpaceshipLayout* layout, ShipLayoutCategory* category, GameData* data);
// The entry of the layout's name leaves the category, nothing destroyed; for a faction's category the layout
// also leaves every category of that faction, whatever its key there.
void removeLayoutFromCategory(SpaceshipLayout* layout, ShipLayoutCategory* category, GameData* data);
// The designer's editor save: the layout replaces the one under the key. The old one is destroyed unless a
// faction of the game data holds it (then it only leaves the category); in a faction's category the new one
// also takes the old one's place in the faction.
void putLayoutReplacing(ShipLayoutCategory* category, const std::string& key, SpaceshipLayout* layout,
                        GameData* data);

} // namespace LayoutCategoryEditing
