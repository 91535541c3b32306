/*
 * Forwards hull lookups to one replaceable resolver function.
 */
#include "gamedata/HullDirectory.h"

#include "gamedata/HullFacts.h"

HullDirectory::Resolver& HullDirectory::slot()
{
    // Built on first use, so a resolver can be installed even during static initialisation.
    static Resolver resolver;
    return resolver;
}

void HullDirectory::setResolver(Resolver resolver) { slot() = std::move(resolver); }

const HullFacts* HullDirectory::find(const std::string& hullId)
{
    const Resolver& resolver = slot();
    if (hullId.empty() || !resolver)
        return nullptr;
    return resolver(hullId);
}
