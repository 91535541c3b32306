/*
 * Plays each theme as a voice of up to two sounds, a low and a high layer, and cross-fades from
 * one voice to the next. Volume scales both layers, intensity only the high one. The voice with a
 * positive target is the current one; the others fade until update() removes them, so update() has
 * to run regularly for fades and for the return from event themes. Cut scenes and the menu share
 * one saved theme and intensity, from which earlier music is resumed.
 */
#include "audio/music/OggMusicCore.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "audio/device/ISoundEngine.h"
#include "core/Logging.h"
#include "core/XmlDocumentLoader.h"

namespace {

const int kMaxThemes = 256;
const int kMaxThemeId = 1000000;
// A cross-fade takes this long.
const float kFadeMs = 1000.0f;

// Keeps the slash, so "music/a.xml" gives "music/" and a file name can be appended directly.
std::string folderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool readable(const std::string& path) { return std::ifstream(path, std::ios::binary).good(); }

} // namespace

// Accepts relative names such as "loops/a.ogg". Two dots are refused anywhere, so "a..ogg" fails
// as well as "../a.ogg".
bool OggMusicCore::isSafeFileName(const std::string& name)
{
    return !name.empty() && name[0] != '/' && name[0] != '\\' && name.find(':') == std::string::npos &&
           name.find("..") == std::string::npos;
}

std::unique_ptr<OggMusicCore> OggMusicCore::create(const std::shared_ptr<ISoundEngine>& engine,
                                                   const std::string& descriptionPath)
{
    if (!engine)
        return nullptr;
    std::unique_ptr<OggMusicCore> core(new OggMusicCore(engine));
    if (!core->load(descriptionPath))
        return nullptr;
    return core;
}

// Stops the sounds at once, since the engine is shared and may outlive this core.
OggMusicCore::~OggMusicCore() { fadeOutAll(true); }

// Fails only when the document or its root is missing. Bad entries are logged and skipped, so a
// successful load may still leave no themes.
bool OggMusicCore::load(const std::string& path)
{
    TiXmlDocument document;
    const TiXmlElement* root = nullptr;
    if (!loadXmlDocument(document, path) || !(root = document.FirstChildElement("soundtrack")))
        return false;
    const std::string folder = folderOf(path);
    int count = 0;
    for (const TiXmlElement* entry = root->FirstChildElement("theme"); entry;
         entry = entry->NextSiblingElement("theme")) {
        if (++count > kMaxThemes) {
            logAudio("MUSIC: " + path + " has too many themes; the rest are left out");
            break;
        }
        int id = -1;
        int type = 0;
        // Negative ids are refused because -1 stands for "no theme" throughout this class.
        if (entry->QueryIntAttribute("id", &id) != TIXML_SUCCESS || id < 0 || id > kMaxThemeId ||
            entry->QueryIntAttribute("type", &type) != TIXML_SUCCESS ||
            (type != THEME_BASE && type != THEME_HIGHLIGHT && type != THEME_SHOCK)) {
            logAudio("MUSIC: " + path + ": a theme without a valid id and type is left out");
            continue;
        }
        Theme theme;
        theme.type = type;
        for (const char* layer : {"low", "high"}) {
            const char* file = entry->Attribute(layer);
            if (!file || !*file)
                continue;
            std::string& slot = std::string(layer) == "low" ? theme.low : theme.high;
            if (!isSafeFileName(file)) {
                logAudio(std::string("MUSIC: theme ") + std::to_string(id) + ": refused the file name " + file);
                continue;
            }
            // The theme is kept without this layer: its path stays empty and start() creates no
            // sound for it.
            if (!readable(folder + file)) {
                logAudio(std::string("MUSIC: theme ") + std::to_string(id) + ": missing loop " + folder + file +
                         ", the layer stays silent");
                continue;
            }
            slot = folder + file;
        }
        // A theme id given twice keeps the later entry.
        themes[id] = theme;
    }
    return true;
}

int OggMusicCore::setVolume(float value)
{
    // A value that is not finite leaves the old volume in place; negative values become 0, and
    // there is no upper limit.
    if (!std::isfinite(value))
        return NOT_ACTIVE;
    volume = std::max(0.0f, value);
    for (Voice& voice : voices)
        applyGains(voice);
    return OK;
}

void OggMusicCore::setIntensity(float value)
{
    // Stores a value limited to 0 to 1, or drops it during a hold. Sounds follow at the next
    // applyGains().
    if (!held && std::isfinite(value))
        intensity = std::max(0.0f, std::min(1.0f, value));
}

// start() sets all other targets to zero before it adds a voice, so at most one voice counts as
// current.
OggMusicCore::Voice* OggMusicCore::current()
{
    for (Voice& voice : voices)
        if (voice.target > 0.0f)
            return &voice;
    return nullptr;
}

void OggMusicCore::applyGains(Voice& voice)
{
    // With volume 0.8, fade 0.5 and intensity 0.25, the low layer plays at 0.4 and the high one at
    // 0.1.
    const float level = volume * voice.fade;
    if (voice.low)
        voice.low->setVolume(level);
    if (voice.high)
        voice.high->setVolume(level * intensity);
}

// A gradual fade only sets the targets and leaves the rest to update(). An immediate one stops the
// sounds and empties the list, which invalidates pointers from current().
void OggMusicCore::fadeOutAll(bool immediately)
{
    for (Voice& voice : voices) {
        voice.target = 0.0f;
        if (immediately)
            voice.fade = 0.0f;
    }
    if (immediately) {
        for (Voice& voice : voices) {
            if (voice.low)
                voice.low->stop();
            if (voice.high)
                voice.high->stop();
        }
        voices.clear();
    }
}

void OggMusicCore::start(int themeId, bool immediately)
{
    auto found = themes.find(themeId);
    if (found == themes.end())
        return;
    // Must come before the new voice is added, or it would be faded out with the others.
    fadeOutAll(immediately);
    const Theme& theme = found->second;
    Voice voice;
    voice.themeId = themeId;
    voice.once = theme.type != THEME_BASE;
    voice.fade = immediately ? 1.0f : 0.0f;
    if (!theme.low.empty())
        voice.low = engine->play2D(theme.low, !voice.once, true);
    if (!theme.high.empty())
        voice.high = engine->play2D(theme.high, !voice.once, true);
    // Both layers are created and given their gain before either is released, so they begin
    // together and a faded start is not heard at full level.
    applyGains(voice);
    for (const auto& sound : {voice.low, voice.high})
        if (sound)
            sound->setIsPaused(false);
    // Event themes do not overwrite this, so it still names the theme to return to when they end.
    if (theme.type == THEME_BASE)
        baseTheme = themeId;
    // Adding may move the voices in memory; do not use an earlier Voice pointer after start().
    voices.push_back(voice);
}

int OggMusicCore::triggerMusicTheme(int themeId, float value)
{
    if (!themes.count(themeId))
        return UNKNOWN_THEME;
    setIntensity(value);
    // The mode's own theme goes on; leaving the mode starts the one asked for last.
    if (cutScene || menuMode) {
        // Remembered for the return from the mode.
        savedTheme = themeId;
        return OK;
    }
    Voice* playing = current();
    // A repeated trigger only adjusts the gains, so the manager's regular calls do not restart the
    // loop.
    if (playing && playing->themeId == themeId) {
        applyGains(*playing);
        return OK;
    }
    start(themeId, false);
    return OK;
}

int OggMusicCore::getTypeOfTheme(int themeId)
{
    auto found = themes.find(themeId);
    return found == themes.end() ? THEME_NONE : found->second.type;
}

int OggMusicCore::stopMusic(bool immediately)
{
    fadeOutAll(immediately);
    return OK;
}

int OggMusicCore::returnToBaseTheme(bool immediately)
{
    if (baseTheme == -1)
        return UNKNOWN_THEME;
    Voice* playing = current();
    // A base theme that is already current goes on without a restart.
    if (!playing || playing->themeId != baseTheme)
        start(baseTheme, immediately);
    return OK;
}

int OggMusicCore::holdCurrentIntensity(bool hold)
{
    held = hold;
    return OK;
}

int OggMusicCore::cutSceneEnter(int themeId, float value)
{
    if (!themes.count(themeId))
        return UNKNOWN_THEME;
    // A second entry while the mode is active must not replace the saved state with the cut
    // scene's own theme.
    if (!cutScene) {
        Voice* playing = current();
        savedTheme = playing ? playing->themeId : -1;
        savedIntensity = intensity;
    }
    cutScene = true;
    setIntensity(value);
    start(themeId, false);
    return OK;
}

int OggMusicCore::cutSceneLeave(bool immediately, bool resetIntensity)
{
    if (!cutScene)
        return NOT_ACTIVE;
    cutScene = false;
    if (resetIntensity)
        intensity = savedIntensity;
    // With the menu active the saved theme stays stored, and menuModeLeave() starts it.
    if (savedTheme != -1 && !menuMode)
        start(savedTheme, immediately);
    else
        fadeOutAll(immediately);
    return OK;
}

int OggMusicCore::menuModeEnter(int themeId, float value)
{
    if (!themes.count(themeId))
        return UNKNOWN_THEME;
    // Follows the same rule as cutSceneEnter(), so switching menu themes keeps what was saved on
    // first entry.
    if (!menuMode) {
        Voice* playing = current();
        savedTheme = playing ? playing->themeId : -1;
        savedIntensity = intensity;
    }
    menuMode = true;
    setIntensity(value);
    start(themeId, false);
    return OK;
}

int OggMusicCore::menuModeLeave()
{
    if (!menuMode)
        return NOT_ACTIVE;
    menuMode = false;
    // Assigned directly, so it is restored even during a hold.
    intensity = savedIntensity;
    if (savedTheme != -1)
        start(savedTheme, false);
    else
        fadeOutAll(false);
    return OK;
}

int OggMusicCore::getCurrentSnippetId()
{
    Voice* playing = current();
    return playing ? playing->themeId : -1;
}

void OggMusicCore::update()
{
    const float elapsed = static_cast<float>(clock.getElapsedMilliseconds());
    clock.start();
    // The share of a full fade in this tick: 250 ms gives 0.25, so four such ticks complete it.
    const float step = std::max(0.0f, elapsed) / kFadeMs;
    for (Voice& voice : voices) {
        // The limits stop a long tick from carrying the fade past its target.
        voice.fade = voice.target > voice.fade ? std::min(voice.target, voice.fade + step)
                                               : std::max(voice.target, voice.fade - step);
        applyGains(voice);
    }
    // Faded-out voices end.
    voices.erase(std::remove_if(voices.begin(), voices.end(),
                                [](Voice& voice) {
                                    // A new voice can also have a fade of zero, so the target must
                                    // be tested as well.
                                    if (voice.target > 0.0f || voice.fade > 0.0f)
                                        return false;
                                    for (const auto& sound : {voice.low, voice.high})
                                        if (sound)
                                            sound->stop();
                                    return true;
                                }),
                 voices.end());
    // An event theme that has played to its end gives way to the last base theme.
    Voice* playing = current();
    // A layer without a sound counts as finished. The pointer is fetched after the erase, which
    // can move voices.
    if (playing && playing->once && (!playing->low || playing->low->isFinished()) &&
        (!playing->high || playing->high->isFinished())) {
        if (baseTheme != -1 && baseTheme != playing->themeId)
            start(baseTheme, false);
        else
            fadeOutAll(false);
    }
}
