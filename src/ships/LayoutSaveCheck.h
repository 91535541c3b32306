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

// At most 64 characters, none of them a control character.
bool isNameAcceptable(const std::wstring& name, std::string& reason);

// True when the layout may be stored under the category for the faction; otherwise the reason is set. Checks the
// name, the category, that hull and components are registered, in play and researched (a hull no technology unlocks is refused), that the placements fit
// the hull's board one by one without overlap, and that modules sit on existing, free, fitting mounts of their
// parent's hull (and pass the same hull, component and placement checks).
bool isLayoutAllowed(const SpaceshipLayout& layout, const Faction& faction, const std::string& category,
                     std::string& reason);

} // namespace LayoutSaveCheck
