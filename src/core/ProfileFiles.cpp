/*
 * Runs the three profile-folder loaders in turn; only the first fills the caller's record.
 */
#include "core/ProfileFiles.h"

#include "core/AncestryFiles.h"
#include "core/KeyConfig.h"
#include "core/PlayerProfile.h"

void loadProfileFiles(PlayerProfile& profile)
{
    loadUserProfile(profile);
    loadKeyConfig();
    loadAncestries();
}
