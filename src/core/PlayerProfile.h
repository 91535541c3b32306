#pragma once
// The player's profile ("User.xml" in the profile folder): name, race, volumes, campaign progress, last used
// files and address. One instance, owned by the application object; filled by loadUserProfile during the
// loading steps and written back by saveUserProfile whenever a screen changes it.
#include <cstdint>
#include <string>

class TiXmlDocument;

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
    int race = 0; // humans until the defaults or the file say otherwise
    std::string lastSaveGameFilename = "mission-02";
    std::string lastEditedCampaign;
    std::string lastEditedScenario;
    std::string lastEditedFile;
    std::string lastDirectConnectIp;
    int actualEpisode = 1;
    std::string actualCampaign = "human";
};

// Reads "User.xml" (else the defaults), takes a running Steam's persona name, then saves the profile.
void loadUserProfile(PlayerProfile& profile);
// The "userProfile"/"standardValues" parameters; the name is USERNAME.
void applyProfileDefaults(PlayerProfile& profile);
// The first "playerdata" element of the document; nothing changes without one.
void parseUserProfile(const TiXmlDocument& document, PlayerProfile& profile);
void saveUserProfile(const PlayerProfile& profile);
// Creates the folders and writes "User.xml"; returns 0.
int writeUserProfile(const PlayerProfile& profile);
// Only moves forward through the three campaigns; a name outside them always takes over (and, stored, is
// passed by any of the three); an empty name changes nothing. With notify, sets the Steam campaign flags and
// stores the statistics.
void updateCampaignProgress(PlayerProfile& profile, const std::string& raceName, int episode, bool notify);
// 0 "human"/"humans", 1 "xor", 2 "arthrox", 3 anything else.
int campaignRaceIndex(const std::string& raceName);
// A port outside 1..65535 is no port: it reads 43210.
uint16_t serverPortOrDefault(long long port);
