#pragma once
// The Steam statistics the core touches: the three campaign flags, the created-ancestry flag and the store
// that sends them. The statistics manager owns the object and registers it here while Steam statistics are
// set up, so the profile code reaches it without knowing the statistics layer; null when none is registered.
class SteamStats {
public:
    virtual ~SteamStats() = default;

    // Sends the statistics; the base sends nothing.
    virtual void storeStats() {}
    // Hands the flags on to the achievements; the base does nothing.
    virtual void submit() {}

    static SteamStats* getRegistered();
    // The owner registers its object and registers null before destroying it.
    static void registerInstance(SteamStats* stats);

    bool humanCampaignDone = false;   // reached the xor campaign
    bool xorCampaignDone = false;     // reached the arthrox campaign
    bool arthroxCampaignDone = false; // reached the last arthrox episode
    bool createdAncestry = false;     // saved a custom ancestry of their own
};
