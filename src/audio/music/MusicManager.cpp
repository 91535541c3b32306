/*
 * Turns music requests into calls on the music core while keeping its own record of intensity,
 * mode and remembered themes. The constructor loads the configuration; after that, update() drains
 * the queued requests at most once per interval, wears the intensity down and triggers the current
 * mode's theme again. Requests write the same fields that update() reads, so a theme they record
 * is kept alive by later ticks. Theme names are resolved through the race set with setRaceTheme(),
 * and do nothing when that race is not in the table.
 */
#include "audio/music/MusicManager.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "audio/AudioManagers.h"
#include "audio/music/MusicCore.h"
#include "audio/music/MusicEventKind.h"
#include "audio/music/OggMusicCore.h"
#include "core/Logging.h"
#include "core/Utilities.h"
#include "core/XmlDocumentLoader.h"

namespace {

// Bounds on what the file may hold.
const int kMaxRaces = 64;
const int kMaxThemesPerRace = 256;
// The cap counts points read, not distinct x values.
const int kMaxCurvePoints = 256;

// triggerEvent() keeps these names out of the remembered base theme.
const char* const kEventThemes[] = {"dramaticEvent", "highlightEvent", "shockEvent"};

// A null parent gives null, so lookups can be nested and a missing section simply reads as absent.
const TiXmlElement* child(const TiXmlNode* parent, const char* name)
{
    return parent ? parent->FirstChildElement(name) : nullptr;
}

std::string textOf(const TiXmlElement* element)
{
    const char* text = element ? element->GetText() : nullptr;
    return text ? text : "";
}

// The number of the first child of that name: 0 when it is missing or no number, the key's default (with a
// line) when it is not finite.
float readFloat(const TiXmlNode* parent, const char* name, float fallback)
{
    const std::string text = textOf(child(parent, name));
    if (text.empty())
        return 0.0f;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // Only a text without a leading number ends up here; trailing text is ignored, so "20m" reads
    // as 20.
    if (end == text.c_str())
        return 0.0f;
    // The bound lies below the largest float, about 3.4e38, so the cast cannot overflow.
    if (!std::isfinite(value) || std::fabs(value) > 3.0e38) {
        logAudio(std::string("MUSIC: ") + name + " is not a finite number, using its default");
        return fallback;
    }
    return static_cast<float>(value);
}

bool isEventThemeName(const std::string& name)
{
    for (const char* theme : kEventThemes)
        if (name == theme)
            return true;
    return false;
}

} // namespace

const char* const MusicManager::kConfigPath = "media/audio/music/music_config.xml";

// The listener position is held by reference, so it must outlive the manager, and each distance
// check sees its present value.
MusicManager::MusicManager(MusicCore* core, const Ogre::Vector3& listenerPosition, float updateIntervalMs,
                           const std::string& configPath)
    : receiver(*this), core(core), listenerPosition(listenerPosition), updateIntervalMs(updateIntervalMs)
{
    publishMusicManagerReceiver(&receiver);
    loadConfig(configPath);
    lossClock.start();
    updateClock.start();
}

MusicManager::~MusicManager()
{
    // Withdraws the receiver only if it is still the published one, so that destroying this
    // manager does not unpublish a successor's.
    if (getMusicManagerReceiver() == &receiver)
        publishMusicManagerReceiver(nullptr);
}

std::string MusicManager::readPsaiPath(const std::string& configPath)
{
    TiXmlDocument document;
    if (!loadXmlDocument(document, configPath)) {
        logAudio("MUSIC: Could not load file " + configPath);
        return std::string();
    }
    const std::string path = textOf(child(document.FirstChildElement("musicConfig"), "psaiPath"));
    // An empty path is tested first because isSafeFileName() rejects it too, and a missing key
    // should not be logged as a refusal.
    if (!path.empty() && !OggMusicCore::isSafeFileName(path)) {
        logAudio("MUSIC: refused the sound-track path " + path);
        return std::string();
    }
    return path;
}

void MusicManager::loadConfig(const std::string& path)
{
    TiXmlDocument document;
    // On failure the fields keep the values they had. A file that loads but lacks a key sets that
    // number to 0 instead.
    if (!loadXmlDocument(document, path)) {
        logAudio("MUSIC: Could not load file " + path);
        return;
    }
    const TiXmlElement* root = document.FirstChildElement("musicConfig");
    const float minRange = readFloat(root, "spatialMinRange", 20.0f);
    const float maxRange = readFloat(root, "spatialMaxRange", 150.0f);
    // Ranges are kept squared to compare directly with squaredDistance(): 20 becomes 400 and 150
    // becomes 22500.
    spatialMinRange = minRange * minRange;
    spatialMaxRange = maxRange * maxRange;
    // The file gives the loss per second; update() multiplies by milliseconds, so 0.5 is stored as
    // 0.0005.
    intensityLossRate = readFloat(root, "intensityLossRate", 0.5f) / 1000.0f;

    curve.clear();
    int points = 0;
    for (const TiXmlElement* point = child(child(root, "intensityModifier"), "point"); point;
         point = point->NextSiblingElement("point")) {
        if (++points > kMaxCurvePoints) {
            logAudio("MUSIC: intensityModifier has too many points; the rest are left out");
            break;
        }
        // The map sorts the points by x, so their order in the file does not matter, and a
        // repeated x keeps the later y.
        curve[readFloat(point, "x", 0.0f)] = readFloat(point, "y", 0.0f);
    }
    // Gives the curve a starting point, which also guarantees that rbegin() below has an element
    // to refer to.
    if (!curve.count(0.0f))
        curve[0.0f] = 1.0f;
    const auto last = curve.rbegin();
    // Closes a curve that does not end at zero: a last point (1, 0.4) gains a follower (2, 0).
    if (last->second != 0.0f)
        curve[last->first + 1.0f] = 0.0f;

    threshold = readFloat(root, "psai_threshold", 0.0f);
    mainMenuTheme = stringToInt(textOf(child(root, "mainMenuTheme")));

    int races = 0;
    for (const TiXmlElement* entry = child(child(root, "raceThemes"), "race"); entry;
         entry = entry->NextSiblingElement("race")) {
        if (++races > kMaxRaces) {
            logAudio("MUSIC: raceThemes has too many races; the rest are left out");
            break;
        }
        std::map<std::string, int32_t> themes;
        int count = 0;
        const TiXmlElement* ids = child(entry, "themeIDs");
        for (const TiXmlElement* theme = ids ? ids->FirstChildElement() : nullptr; theme;
             theme = theme->NextSiblingElement()) {
            if (++count > kMaxThemesPerRace) {
                logAudio("MUSIC: a race has too many themes; the rest are left out");
                break;
            }
            // A name given twice keeps the later id.
            themes[theme->Value()] = stringToInt(textOf(theme));
        }
        // Assignment replaces the whole table, so a race listed twice keeps the later entry's
        // themes and does not merge them.
        raceThemes[textOf(child(entry, "raceName"))] = themes;
    }

    eventIntensities.clear();
    const TiXmlElement* events = child(root, "events");
    // Kinds 0 to 9 each get an entry, 0 when the key is missing; the loop bounds must stay in step
    // with the enum's order.
    for (int32_t kind = MUSIC_EVENT_STANDARD; kind <= MUSIC_EVENT_GUI_HOVER_HEAVY; ++kind)
        eventIntensities[kind] = readFloat(events, musicEventKindName(kind), 0.0f);
}

int32_t MusicManager::themeOf(const std::string& raceName, const std::string& theme) const
{
    auto themes = raceThemes.find(raceName);
    if (themes == raceThemes.end())
        return -1;
    auto found = themes->second.find(theme);
    return found == themes->second.end() ? -1 : found->second;
}

float MusicManager::eventIntensity(int32_t kind) const
{
    auto found = eventIntensities.find(kind);
    return found == eventIntensities.end() ? 0.0f : found->second;
}

bool MusicManager::trigger(int32_t themeId, float value)
{
    return !core || core->triggerMusicTheme(themeId, value) == MusicCore::OK;
}

// Without a core every theme has type THEME_NONE, so triggers never switch to EVENT_MODE and are
// remembered as base themes.
int MusicManager::themeType(int32_t themeId) { return core ? core->getTypeOfTheme(themeId) : MusicCore::THEME_NONE; }

void MusicManager::clearRememberedThemes()
{
    eventThemeName.clear();
    baseThemeName.clear();
    raceThemeName.clear();
    eventThemeId = baseThemeId = raceThemeId = -1;
}

void MusicManager::update()
{
    if (updateClock.getElapsedMilliseconds() < updateIntervalMs)
        return;
    updateClock.start();
    // Requests run before the cut-scene test, so one that ends or begins a cut scene already
    // decides how the rest of this tick goes.
    receiver.processMessages();
    if (cutScene)
        return;
    const double elapsed = std::floor(lossClock.getElapsedMilliseconds());
    // Linear decay over whole milliseconds: 200 ms at 0.0005 takes away 0.1.
    intensity -= static_cast<float>(elapsed) * intensityLossRate;
    // The floor stays above zero, so with a threshold below 0.01 the theme is triggered again on
    // every tick that gets this far.
    if (intensity <= 0.01f)
        intensity = 0.01f;
    if (intensity >= 1.0f)
        intensity = 1.0f;
    lossClock.start();
    // A pending trigger forces one pass even when the intensity is at or below the threshold.
    if (intensity > threshold || triggerPending) {
        if (mode == BASE_MODE)
            trigger(baseThemeId, intensity);
        else if (mode == EVENT_MODE)
            trigger(eventThemeId, intensity);
    }
    triggerPending = false;
}

// Finds the curve segment around the current intensity, interpolates linearly and squares the
// result. With points (0, 1) and (1, 0), an intensity of 0.5 gives 0.5 and so a factor of 0.25;
// pushes count for less as the music gets more intense.
float MusicManager::intensityModifier() const
{
    // Written as a negated comparison so that NaN also takes this exit.
    if (!(intensity > 0.0f))
        return 1.0f;
    float previousX = 0.0f;
    float previousY = 0.0f;
    for (const auto& point : curve) {
        if (point.first > intensity) {
            if (point.second == previousY)
                return point.second;
            // The divisor is positive: previousX is at most the intensity, and this point lies
            // beyond it.
            const float t = (intensity - previousX) / (point.first - previousX);
            const float e = previousY + t * (point.second - previousY);
            return e * e;
        }
        previousX = point.first;
        previousY = point.second;
    }
    // At or past the last point, or with an empty curve, nothing more can be added.
    return 0.0f;
}

void MusicManager::addIntensity(int32_t kind, bool positional, const Ogre::Vector3& position)
{
    if (cutScene || kind == MUSIC_EVENT_NONE)
        return;
    // While an event theme holds the mode, the six GUI kinds, 4 to 9, do not raise the intensity.
    if (mode == EVENT_MODE && kind >= MUSIC_EVENT_GUI_LIGHT && kind <= MUSIC_EVENT_GUI_HOVER_HEAVY)
        return;
    float added = eventIntensity(kind);
    if (positional) {
        // Only x changes sign: an event at (5, 0, 2) is measured from the listener as (-5, 0, 2).
        const Ogre::Vector3 mirrored(-position.x, position.y, position.z);
        const float d = listenerPosition.squaredDistance(mirrored);
        float factor = 0.0f;
        // The factor falls linearly in squared distance. With ranges 20 and 150, an event 100 away
        // has d = 10000 and gets 1 - 9600 / 22100, about 0.57; beyond the outer range it stays 0.
        // Requiring max above min rules out a division by zero.
        if (d < spatialMinRange)
            factor = 1.0f;
        else if (d <= spatialMaxRange && spatialMaxRange > spatialMinRange)
            factor = 1.0f - (d - spatialMinRange) / (spatialMaxRange - spatialMinRange);
        added *= factor;
    }
    intensity += intensityModifier() * added;
    // Only the upper limit is applied here; the lower one waits for update().
    if (intensity > 1.0f)
        intensity = 1.0f;
}

void MusicManager::enterCutScene(int32_t themeId, float value, bool immediately)
{
    cutScene = true;
    lossClock.stop();
    // An id of -2 enters the mode without touching the music, and -1 below stops the music instead
    // of starting a theme.
    if (themeId == -2 || !core)
        return;
    if (themeId == -1)
        core->stopMusic(immediately);
    else
        core->cutSceneEnter(themeId, value);
}

void MusicManager::leaveCutScene(bool immediately)
{
    if (core) {
        // The second argument keeps the core from restoring its earlier intensity. Releasing the
        // hold afterwards lets the manager's next trigger bring its own value.
        core->cutSceneLeave(immediately, false);
        core->holdCurrentIntensity(false);
    }
    cutScene = false;
}

// Resolves the name in the current race, triggers it and then files it by the type the core
// reports. An unknown race or name changes nothing at all.
void MusicManager::triggerEvent(const std::string& name, float value)
{
    auto themes = raceThemes.find(race);
    if (themes == raceThemes.end())
        return;
    auto found = themes->second.find(name);
    if (found == themes->second.end())
        return;
    const int32_t themeId = found->second;
    // Zero or a negative value means "keep the present intensity".
    if (value > 0.0f)
        intensity = value;
    // Set before the core is asked, so it stays set after a refusal and the next update triggers
    // the remembered theme.
    triggerPending = true;
    if (!trigger(themeId, intensity))
        return;
    const int type = themeType(themeId);
    // The base and race fields are left alone here, so there is still a theme to go back to after
    // the event.
    if (type == MusicCore::THEME_HIGHLIGHT || type == MusicCore::THEME_SHOCK) {
        mode = EVENT_MODE;
        eventThemeName = name;
        eventThemeId = themeId;
        return;
    }
    if (!isEventThemeName(name)) {
        baseThemeName = name;
        baseThemeId = themeId;
    }
    // This id is what returnToRaceTheme() later goes back to.
    if (type == MusicCore::THEME_BASE) {
        raceThemeId = themeId;
        raceThemeName = name;
    }
}

// Unlike triggerEvent(), this neither changes the mode nor remembers the theme, so update() does
// not repeat it.
void MusicManager::triggerByChance(const char* themeName, float probability)
{
    auto themes = raceThemes.find(race);
    if (themes == raceThemes.end())
        return;
    auto found = themes->second.find(themeName);
    if (found == themes->second.end())
        return;
    const float r = randomFloat(0.0f, 1.0f);
    // With a probability of 0.3, a draw of 0.2 triggers the theme and one of 0.5 does not.
    if (!(r > probability))
        trigger(found->second, intensity);
}

void MusicManager::triggerShockEvent(float probability) { triggerByChance("shockEvent", probability); }
void MusicManager::triggerDramaticEvent(float probability) { triggerByChance("dramaticEvent", probability); }
void MusicManager::triggerHighlightEvent(float probability) { triggerByChance("highlightEvent", probability); }

void MusicManager::returnToRaceTheme(bool toBaseMode)
{
    trigger(raceThemeId, intensity);
    // The race theme also becomes the base theme, because update() repeats the base theme and
    // would otherwise bring the former one back.
    baseThemeId = raceThemeId;
    baseThemeName = raceThemeName;
    if (toBaseMode) {
        mode = BASE_MODE;
        if (core)
            core->returnToBaseTheme(false);
    } else if (!cutScene && mode == BASE_MODE && core) {
        // In event mode without toBaseMode the mode stays, and update() goes on with the event
        // theme.
        core->returnToBaseTheme(false);
    }
}

// Carries the current mode's theme over to the new race by name: if "calm" has id 10 for the old
// race and 20 for the new, 20 is triggered and remembered.
void MusicManager::setRaceTheme(const std::string& name)
{
    if (raceThemes.find(name) == raceThemes.end())
        return;
    race = name;
    std::string carried;
    if (mode == EVENT_MODE) {
        carried = eventThemeName;
        // The other mode's theme is forgotten, since its id was resolved for the previous race.
        baseThemeName.clear();
        baseThemeId = -1;
    } else {
        carried = baseThemeName;
        eventThemeName.clear();
        eventThemeId = -1;
    }
    const auto& themes = raceThemes.at(race);
    auto found = themes.find(carried);
    // The new race stands even without a matching theme; the remembered id is then unchanged.
    if (found == themes.end())
        return;
    if (!trigger(found->second, intensity))
        return;
    // The id is stored only once the core has accepted it; the name stays the same.
    if (mode == EVENT_MODE)
        eventThemeId = found->second;
    else
        baseThemeId = found->second;
}

void MusicManager::triggerTheme(int32_t themeId, float value, bool hold)
{
    triggerPending = true;
    // An id of -3 leaves the theme as it is and changes only intensity and hold; a value of -1
    // keeps the intensity.
    if (themeId != -3) {
        if (value != -1.0f)
            intensity = value;
        if (!trigger(themeId, intensity))
            return;
        const int type = themeType(themeId);
        if (type == MusicCore::THEME_HIGHLIGHT || type == MusicCore::THEME_SHOCK) {
            mode = EVENT_MODE;
            eventThemeId = themeId;
            // A theme triggered by id has no name to carry over; setRaceTheme() finds no match
            // unless a race lists "unknown" itself.
            eventThemeName = "unknown";
        } else {
            if (type == MusicCore::THEME_BASE) {
                raceThemeId = themeId;
                raceThemeName = "unknown";
            }
            baseThemeId = themeId;
            baseThemeName = "unknown";
        }
    } else if (value != -1.0f) {
        intensity = value;
        // With nothing playing the id is -1; if the core refuses it, the hold is left unchanged.
        if (core && !trigger(core->getCurrentSnippetId(), intensity))
            return;
    }
    // Applied after the trigger, because a core on hold ignores the intensity that a trigger
    // brings.
    if (core)
        core->holdCurrentIntensity(hold);
}

void MusicManager::setMenuMode(bool enter, const std::string& themeName)
{
    if (!enter) {
        if (core) {
            // Leaving can restart the theme saved on entry, so the stop has to follow it to end in
            // silence.
            core->menuModeLeave();
            core->stopMusic(false);
        }
        return;
    }
    auto themes = raceThemes.find(race);
    if (themes == raceThemes.end())
        return;
    auto found = themes->second.find(themeName);
    if (found == themes->second.end())
        return;
    mode = BASE_MODE;
    if (core) {
        // The hold goes first so that the menu's intensity of 1 is accepted. The cut scene is left
        // before the stop, since leaving it can start a theme again, and the stop in turn comes
        // before the menu entry, which saves whatever is playing.
        core->holdCurrentIntensity(false);
        if (core->cutSceneIsActive())
            core->cutSceneLeave(false, true);
        core->stopMusic(true);
        core->menuModeEnter(found->second, 1.0f);
    }
    // With the ids back at -1, later updates have no race theme to ask the core for.
    clearRememberedThemes();
}
