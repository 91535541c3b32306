#pragma once
// The loading of everything the profile folder holds for one person: the player profile, the key
// configuration and the ancestries. Stateless; the records belong to the application, KeyConfig and the
// registry.
class PlayerProfile;

// loadUserProfile, then loadKeyConfig, then loadAncestries.
void loadProfileFiles(PlayerProfile& profile);
