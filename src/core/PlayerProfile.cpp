/*
 * Fills a player profile from User.xml or, when that can't be loaded, from the parameter tree, and
 * writes it back as XML. Loading ends with a save, so the file also exists after a first start.
 * Campaign progress from either source and from play goes through updateCampaignProgress, which
 * compares campaigns by rank and only reports to the statistics record when asked. Missing
 * elements are not treated alike: some fields keep what the profile held, others take a fixed
 * value.
 */
#include "core/PlayerProfile.h"

#include <cstdio>
#include <cstdlib>

#include <tinyxml.h>

#include "core/Globals.h"
#include "core/Logging.h"
#include "core/LocalStatisticsRecord.h"
#include "core/UserFolder.h"
#include "core/Utilities.h"
#include "core/XmlDocumentLoader.h"
#include "core/XmlExchange.h"
#include "platform/Environment.h"
#include "platform/Paths.h"
#include "platform/SteamLayer.h"

namespace {

const char* const kUserFile = "User.xml";
// The same number as the initial value of serverPort in PlayerProfile; change both together.
const uint16_t kDefaultServerPort = 43210;

// Race names of the parameter tree ("human" accepted) and of User.xml (only the written names).
bool raceFromProfileName(const std::string& name, bool acceptSingular, int& race)
{
    // An unknown name leaves race as it was. Both callers ignore the result and rely on that, so
    // the earlier race survives a bad entry.
    if (name == "humans" || (acceptSingular && name == "human"))
        race = 0;
    else if (name == "xor")
        race = 1;
    else if (name == "arthrox")
        race = 2;
    else if (name == "tellur")
        race = 9;
    else
        return false;
    return true;
}

// Gives the names raceFromProfileName reads back. Any other race, such as 4, is written as
// "unknown", which the reader rejects, so the next load keeps the race the profile started with.
const char* raceProfileName(int race)
{
    switch (race) {
    case 0:
        return "humans";
    case 1:
        return "xor";
    case 2:
        return "arthrox";
    case 9:
        return "tellur";
    default:
        return "unknown";
    }
}

// UTF-8 text to wide; text that is not UTF-8 gives the empty text and a line naming file and element.
std::wstring wideOrLogged(const std::string& text, const std::string& file, const std::string& key)
{
    std::wstring wide = utf8ToWide(text);
    // Empty input is a valid empty text and is not logged; only text that became empty in the
    // conversion is.
    if (wide.empty() && !text.empty())
        logLoca("Invalid UTF-8 in " + file + ", key '" + key + "'");
    return wide;
}

// --- defaults from the parameter tree

std::string standardString(const std::string& key)
{
    return Globals::getSingleton()->lookupString("userProfile", "standardValues", key);
}

float standardNumber(const std::string& key)
{
    return Globals::getSingleton()->getNumberOrZero("userProfile", "standardValues", key);
}

bool standardFlag(const std::string& key)
{
    // The fraction is cut off before the test: 0.5 counts as false, 1 and -1 as true.
    return static_cast<long long>(standardNumber(key)) != 0;
}

// --- reading User.xml

const TiXmlElement* child(const TiXmlElement& parent, const char* name)
{
    return parent.FirstChildElement(name);
}

// Leaves value alone when the element is missing, unlike readFlag and readFloat, which always give
// a result to store.
void readStringIfPresent(const TiXmlElement& parent, const char* name, std::string& value)
{
    if (const TiXmlElement* e = child(parent, name))
        value = getElementText(e);
}

bool readFlag(const TiXmlElement& parent, const char* name)
{
    // Only the exact text "true" counts, which is what boolText writes; "True" or "1" reads as
    // false.
    return getElementText(child(parent, name)) == "true";
}

// The missing value stands in for an absent element only; an element that is present goes through
// parseFloat whatever its text.
float readFloat(const TiXmlElement& parent, const char* name, float missing)
{
    const TiXmlElement* e = child(parent, name);
    return e ? parseFloat(getElementText(e)) : missing;
}

void readName(const TiXmlElement& data, PlayerProfile& profile)
{
    if (const TiXmlElement* e = child(data, "name"))
        profile.name = wideOrLogged(getElementText(e), profileFilePath(kUserFile), "name");
}

// Campaign and episode count only as a pair; if one is missing, the other is ignored and "human"
// episode 1 is offered instead. As progress only moves forward, that leaves a profile already at
// "xor" unchanged. Notify is false because reading a file is no new achievement.
void readCampaign(const TiXmlElement& data, PlayerProfile& profile)
{
    const TiXmlElement* campaign = child(data, "actualCampaign");
    const TiXmlElement* episode = child(data, "actualEpisode");
    if (campaign && episode)
        updateCampaignProgress(profile, getElementText(campaign), getXmlElementInt(episode), false);
    else
        updateCampaignProgress(profile, "human", 1, false);
}

void readServerPort(const TiXmlElement& data, PlayerProfile& profile)
{
    // Text without leading digits reads as 0 and a huge number is capped by strtoll; both fall
    // outside the port range and end as the default port.
    if (const TiXmlElement* e = child(data, "serverPort"))
        profile.serverPort = serverPortOrDefault(std::strtoll(getElementText(e).c_str(), nullptr, 10));
}

// --- writing User.xml

void addText(TiXmlElement& parent, const char* name, const std::string& text)
{
    // LinkEndChild hands each node to its parent, which deletes it, so nothing here is freed by
    // hand.
    TiXmlElement* e = new TiXmlElement(name);
    e->LinkEndChild(new TiXmlText(text));
    parent.LinkEndChild(e);
}

// The buffer holds any finite float the callers pass: the largest one in "%.1f" takes 41
// characters. "%.6g" drops the float's rounding noise, so a volume of 0.35f is written as 0.35.
std::string formatted(const char* format, double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), format, value);
    return buffer;
}

const char* boolText(bool value)
{
    return value ? "true" : "false";
}

// --- Steam campaign flags

void notifyCampaignProgress(const PlayerProfile& profile)
{
    LocalStatisticsRecord* record = LocalStatisticsRecord::getRegistered();
    if (!record)
        return;
    // Reaching the first episode of the next campaign proves the one before it complete. The
    // episode must match exactly: "xor" episode 2 raises no flag.
    if (profile.actualCampaign == "xor" && profile.actualEpisode == 1) {
        record->completedHumanCampaign = true;
    } else if (profile.actualCampaign == "arthrox" && profile.actualEpisode == 1) {
        record->completedXorCampaign = true;
    } else if (profile.actualCampaign == "arthrox" && profile.actualEpisode == 5) {
        record->completedArthroxCampaign = true;
    }
    // Submitted even when no flag was raised, so the other statistics in the record go out too.
    record->submit();
}

} // namespace

uint16_t serverPortOrDefault(long long port)
{
    // The wide parameter lets the check see the number before it is narrowed; 65536 cast to 16
    // bits first would become 0.
    if (port < 1 || port > 65535) {
        if (port != kDefaultServerPort)
            writeLog("serverPort " + std::to_string(port) + " is no port, using " +
                         std::to_string(kDefaultServerPort),
                     "log.txt");
        return kDefaultServerPort;
    }
    return static_cast<uint16_t>(port);
}

// The results 0 to 2 double as the order of the campaigns, which updateCampaignProgress compares.
// 3 is no rank but the mark of a campaign outside that order; "tellur" gets it too.
int campaignRaceIndex(const std::string& raceName)
{
    if (raceName == "human" || raceName == "humans")
        return 0;
    if (raceName == "xor")
        return 1;
    if (raceName == "arthrox")
        return 2;
    return 3;
}

// Progress is ordered by campaign first and episode second. With "xor" episode 3 stored, "human"
// episode 7 changes nothing, "xor" episode 4 raises the episode, and "arthrox" episode 1 replaces
// both.
void updateCampaignProgress(PlayerProfile& profile, const std::string& raceName, int episode, bool notify)
{
    // A missing name (globals or file without one) is no campaign at all.
    if (raceName.empty()) {
        writeLog("campaign progress without a campaign name ignored", "log.txt");
        return;
    }
    const int reached = campaignRaceIndex(raceName);
    // A campaign outside the three races (a custom one) always takes over, and is reported to nobody.
    if (reached == 3) {
        // No comparison is made, so even a lower episode of the same custom campaign is stored.
        profile.actualCampaign = raceName;
        profile.actualEpisode = episode;
        return;
    }
    // Stored, such a campaign is below every race's: playing the races again records progress again.
    const int stored = campaignRaceIndex(profile.actualCampaign) == 3 ? -1 : campaignRaceIndex(profile.actualCampaign);
    // A later campaign brings its own episode number, even a lower one: "xor" 6 gives way to
    // "arthrox" 1. With a custom campaign stored, stored is -1, so "human" with index 0 already
    // wins.
    if (reached > stored) {
        profile.actualCampaign = raceName;
        profile.actualEpisode = episode;
    } else if (reached == stored && episode > profile.actualEpisode) {
        // The stored name stays, so "humans" reported over "human" raises the episode without
        // changing the spelling.
        profile.actualEpisode = episode;
    }
    // Reached even if nothing moved forward, so a repeated episode still submits the record.
    if (notify)
        notifyCampaignProgress(profile);
}

// Overwrites the fields in place, except that an unknown race name and a campaign that is no step
// forward leave the profile's own values. loadedFromFile is not touched.
void applyProfileDefaults(PlayerProfile& profile)
{
    profile.name = wideOrLogged(getUserName(), "the environment", "USERNAME");
    raceFromProfileName(standardString("race"), true, profile.race);
    profile.tooltipDelay = standardNumber("tooltipDelay");
    profile.lastSaveGameFilename = standardString("lastSaveGameFilename");
    profile.showSubtitles = standardFlag("showSubTitles");
    profile.masterVolume = standardNumber("mastervolume");
    profile.musicVolume = standardNumber("musicVolume");
    profile.soundVolume = standardNumber("soundVolume");
    profile.speechVolume = standardNumber("speechVolume");
    profile.masterVolumeOff = standardFlag("masterVolumeOff");
    profile.musicVolumeOff = standardFlag("musicVolumeOff");
    profile.soundFxOff = standardFlag("soundFxOff");
    profile.speechVolumeOff = standardFlag("speechVolumeOff");
    // Compared with the progress the profile already holds, so defaults can't set a more advanced
    // profile back to an earlier one of the three campaigns.
    updateCampaignProgress(profile, standardString("actualCampaign"),
                           static_cast<int>(standardNumber("actualEpisode")), false);
    profile.lastEditedCampaign = standardString("lastEditedCampaign");
    profile.lastEditedScenario = standardString("lastEditedScenario");
    profile.lastEditedFile = standardString("lastEditedFile");
    profile.lastDirectConnectIp = standardString("lastDirectConnectIp");
    // A float holds whole numbers exactly up to 16777216, so every valid port survives the way
    // through standardNumber.
    profile.serverPort = serverPortOrDefault(static_cast<long long>(standardNumber("serverPort")));
}

// Best called on a fresh profile: the name, race, port, last edited files and address keep their
// present values when their element is missing, while flags and numbers read through readFlag and
// readFloat are always overwritten.
void parseUserProfile(const TiXmlDocument& document, PlayerProfile& profile)
{
    const TiXmlElement* data = document.FirstChildElement("playerdata");
    if (!data)
        return;
    readName(*data, profile);
    raceFromProfileName(getElementText(child(*data, "race")), false, profile.race);
    profile.lastSaveGameFilename = getElementText(child(*data, "lastSaveGameFilename"));
    // A missing delay reads as 0, not as the 0.6 a new profile starts with; missing volumes read
    // as full volume.
    profile.tooltipDelay = readFloat(*data, "tooltipDelay", 0.0f);
    profile.showSubtitles = readFlag(*data, "showSubtitles");
    profile.masterVolume = readFloat(*data, "masterVolume", 1.0f);
    profile.musicVolume = readFloat(*data, "musicVolume", 1.0f);
    profile.soundVolume = readFloat(*data, "soundVolume", 1.0f);
    profile.speechVolume = readFloat(*data, "speechVolume", 1.0f);
    profile.masterVolumeOff = readFlag(*data, "masterVolumeOff");
    profile.musicVolumeOff = readFlag(*data, "musicVolumeOff");
    profile.soundFxOff = readFlag(*data, "soundFxOff");
    profile.speechVolumeOff = readFlag(*data, "speechVolumeOff");
    // Merged with the profile's progress rather than assigned, so a file that is behind the
    // profile does not lower it.
    readCampaign(*data, profile);
    readStringIfPresent(*data, "lastEditedCampaign", profile.lastEditedCampaign);
    readStringIfPresent(*data, "lastEditedScenario", profile.lastEditedScenario);
    readStringIfPresent(*data, "lastEditedFile", profile.lastEditedFile);
    readStringIfPresent(*data, "lastDirectConnectIp", profile.lastDirectConnectIp);
    readServerPort(*data, profile);
}

void loadUserProfile(PlayerProfile& profile)
{
    TiXmlDocument document;
    if (loadXmlDocument(document, profileFilePath(kUserFile))) {
        parseUserProfile(document, profile);
        // Says that the document loaded, not that it held any data: it is also set when
        // "playerdata" is missing and the profile kept its initial values.
        profile.loadedFromFile = true;
    } else {
        applyProfileDefaults(profile);
    }
    // The persona name replaces a name but never fills an empty one, and an empty persona leaves
    // the name alone.
    if (SteamLayer::isRunning() && !profile.name.empty()) {
        const std::wstring persona = SteamLayer::getPersonaName();
        if (!persona.empty())
            profile.name = persona;
    }
    // Comes last so that the file receives the persona name and, after a failed load, the
    // defaults.
    saveUserProfile(profile);
}

void saveUserProfile(const PlayerProfile& profile)
{
    writeUserProfile(profile);
}

int writeUserProfile(const PlayerProfile& profile)
{
    const std::string path = profileFilePath(kUserFile);
    // Must precede SaveFile, which opens the file but creates no folders.
    createFoldersOnPath(path);

    TiXmlDocument document;
    // Nodes are written in the order they are linked, and the XML declaration has to come first.
    document.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", ""));
    TiXmlElement* data = new TiXmlElement("playerdata");
    // The document owns the element from here on; data stays usable for adding children until the
    // document goes out of scope.
    document.LinkEndChild(data);
    addText(*data, "name", wideToUtf8(profile.name));
    addText(*data, "race", raceProfileName(profile.race));
    addText(*data, "lastSaveGameFilename", profile.lastSaveGameFilename);
    // One decimal is kept: a delay of 0.64 comes back as 0.6 after the next load.
    addText(*data, "tooltipDelay", formatted("%.1f", profile.tooltipDelay));
    addText(*data, "showSubtitles", boolText(profile.showSubtitles));
    addText(*data, "masterVolume", formatted("%.6g", profile.masterVolume));
    addText(*data, "musicVolume", formatted("%.6g", profile.musicVolume));
    addText(*data, "soundVolume", formatted("%.6g", profile.soundVolume));
    addText(*data, "speechVolume", formatted("%.6g", profile.speechVolume));
    addText(*data, "masterVolumeOff", boolText(profile.masterVolumeOff));
    addText(*data, "musicVolumeOff", boolText(profile.musicVolumeOff));
    addText(*data, "soundFxOff", boolText(profile.soundFxOff));
    addText(*data, "speechVolumeOff", boolText(profile.speechVolumeOff));
    addText(*data, "actualCampaign", profile.actualCampaign);
    addText(*data, "actualEpisode", std::to_string(profile.actualEpisode));
    addText(*data, "lastEditedCampaign", profile.lastEditedCampaign);
    addText(*data, "lastEditedScenario", profile.lastEditedScenario);
    addText(*data, "lastEditedFile", profile.lastEditedFile);
    addText(*data, "lastDirectConnectIp", profile.lastDirectConnectIp);
    addText(*data, "serverPort", std::to_string(profile.serverPort));
    document.SaveFile(toPosixPath(path).c_str());
    return 0;
}
