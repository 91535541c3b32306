#pragma once
// What the core knows of the local player's statistics record: the four flags that profile and ancestry
// code set, and submit, which hands the record on (to the Steam statistics when they are kept) and starts
// it again. The statistics manager owns the record and registers it here, whatever its kind, so the
// profile code reaches it without knowing the statistics layer; null when none is registered.
class LocalStatisticsRecord {
public:
    virtual ~LocalStatisticsRecord() = default;

    // Hands the content on; the base has nowhere to hand it.
    virtual void submit() {}

    static LocalStatisticsRecord* getRegistered();
    // The owner registers its record and registers null before destroying it.
    static void registerInstance(LocalStatisticsRecord* record);

    bool createdAncestry = false;
    bool completedHumanCampaign = false;   // reached the xor campaign
    bool completedXorCampaign = false;     // reached the arthrox campaign
    bool completedArthroxCampaign = false; // reached the last arthrox episode
};
