/*
 * Shows a component definition's icon and carries the definition along through copies. The texture
 * is chosen for the local race at construction and does not follow a later change of race.
 */
#include "screens/PlanetComponentControl.h"

#include "core/RaceTypes.h"
#include "gamedata/Faction.h"
#include "gamedata/PlanetComponentDefinition.h"
#include "gui/GuiTextureInfo.h"
#include "screens/ScreenHost.h"

namespace {

// Falls back to RACE_UNKNOWN without a host or local faction, so an icon can be built outside a
// match.
int localRace()
{
    ScreenHost* host = ScreenHost::get();
    Faction* local = host ? host->getLocalFaction() : nullptr;
    return local ? local->race : RACE_UNKNOWN;
}

} // namespace

PlanetComponentControl::PlanetComponentControl(const std::string& id, const std::string& name) : Panel(id, name) {}

PlanetComponentControl::PlanetComponentControl(const std::string& id, const std::string& name, int width, int height,
                                               PlanetComponentDefinition* definition)
    : Panel(id, name), definition(definition)
{
    setSize(width, height);
    if (definition)
        setTextureInfo(definition->getGuiTextureName<GuiTextureInfo>(localRace()));
}

Panel* PlanetComponentControl::instantiate(const std::string& copyId, const std::string& copyName)
{
    const IntPair size = getSize();
    auto* copy = new PlanetComponentControl(copyId, copyName, size.first, size.second, definition);
    cloneInto(copy);
    return copy;
}

// A target of another panel type receives only the plain panel's state, since it has nowhere to
// keep the definition.
void PlanetComponentControl::cloneInto(Panel* target)
{
    Panel::cloneInto(target);
    if (auto* copy = dynamic_cast<PlanetComponentControl*>(target))
        copy->definition = definition;
}
