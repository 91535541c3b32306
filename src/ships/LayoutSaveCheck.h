#pragma once
// The rule a layout must pass before it is stored for a faction. The server runs it on every layout a client
// asks to add, and the designer runs it before it asks, so a layout the server would refuse is never sent and
// nothing stored is removed for it.
#include <cstddef>
#include <string>

class Faction;
class SpaceshipLayout;

namespace LayoutSaveCheck {

constexpr size_t MAX_NAME_LENGTH = 64;

// The one category a new layout of this hull goes to: "_user_deepspace" for a structure hull, else
// "_user_spaceships".
const char* userCategoryFor(const SpaceshipLayout& layout);

// Direction overrides, zero-width and other invisible format characters: a name with one reads as another.
bool isFormatCharacter(wchar_t c);

// At most 64 characters, not empty or blank, none of them a control or format character.
bool isNameAcceptable(const std::wstring& name, std::string& reason);

// A structure layout a deep-space structure component carries: the faction's own stored layout of its name
// as it stands, or one that passes the whole rule as a structure layout the player saves.
bool isCarriedLayoutAllowed(const SpaceshipLayout& carried, const Faction& faction, std::string& reason);

// True when the layout may be stored under the category for the faction; otherwise the reason is set. Checks the
// name, the category, that hull and components are registered, in play and researched (a hull no technology unlocks is refused), that the placements fit
// the hull's board one by one without overlap, that no component id was unknown to the read, that every
// carried structure layout passes isCarriedLayoutAllowed, and that modules sit on existing, free, fitting mounts of their
// parent's hull (and pass the same hull, component and placement checks).
bool isLayoutAllowed(const SpaceshipLayout& layout, const Faction& faction, const std::string& category,
                     std::string& reason);

} // namespace LayoutSaveCheck
