#pragma once
// The Steam statistics the core touches: the three campaign flags and the store that sends them. The
// statistics manager owns the object and registers it here while Steam statistics are set up, so the
// profile code reaches it without knowing the statistics layer; null when none is registered.
class SteamStats {
public:
    virtual ~SteamStats() = default;

    // Sends the statistics; the base sends nothing.
    virtual void storeStats() {}

    static SteamStats* getRegistered();
    // The owner registers its object and registers null before destroying it.
    static void registerInstance(SteamStats* stats);

    bool humanCampaignDone = false;   // reached the xor campaign
    bool xorCampaignDone = false;     // reached the arthrox campaign
    bool arthroxCampaignDone = false; // reached the last arthrox episode
};
