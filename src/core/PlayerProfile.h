#pragma once
// The player's profile ("User.xml"): name, race, volumes, campaign progress, last used files and address.
// One instance, owned by the application. For now it holds the defaults of a new profile.
#include <cstdint>
#include <string>

class PlayerProfile {
public:
    virtual ~PlayerProfile() = default;

    bool loadedFromFile = false;
    bool showSubtitles = false;
    bool masterVolumeOff = false;
    bool musicVolumeOff = false;
    bool soundFxOff = false;
    bool speechVolumeOff = false;
    uint16_t serverPort = 43210;
    std::wstring name = L"Player";
    float tooltipDelay = 0.6f;
    float masterVolume = 1.0f;
    float musicVolume = 1.0f;
    float speechVolume = 1.0f;
    float soundVolume = 1.0f;
    int race = 0;
    std::string lastSaveGameFilename = "mission-02";
    std::string lastEditedCampaign;
    std::string lastEditedScenario;
    std::string lastEditedFile;
    std::string lastDirectConnectIp;
    int actualEpisode = 1;
    std::string actualCampaign = "human";
};
