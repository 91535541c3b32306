/*
 * Stands in for a real music core in tests: commands other than the volume are appended to calls
 * as text, and the answers come from the public maps and counters a test fills in. A trigger looks
 * in refusals first, then in types, and only an accepted one changes the current snippet.
 */
#include "audio/music/RecordingMusicCore.h"

#include <sstream>

namespace {

// Flags and ids arrive as doubles and print without a fraction, so a true flag gives "stop 1".
std::string line(const char* name, double a) 
{
    std::ostringstream out;
    out << name << " " << a;
    return out.str();
}

std::string line(const char* name, double a, double b)
{
    std::ostringstream out;
    out << name << " " << a << " " << b;
    return out.str();
}

} // namespace

bool RecordingMusicCore::isReadyToPlay()
{
    // Counts down one per question: with readyAfter 2 the first two answers are false, the third
    // and later ones true.
    if (readyAfter < 0)
        return false;
    if (readyAfter == 0)
        return true;
    --readyAfter;
    return false;
}

int RecordingMusicCore::setVolume(float value)
{
    volume = value;
    return OK;
}

int RecordingMusicCore::triggerMusicTheme(int themeId, float intensity)
{
    // Written down before the checks, so that refused and unknown triggers are recorded too.
    calls.push_back(line("trigger", themeId, intensity));
    auto refused = refusals.find(themeId);
    if (refused != refusals.end())
        return refused->second;
    if (!types.count(themeId))
        return UNKNOWN_THEME;
    snippet = themeId;
    return OK;
}

int RecordingMusicCore::getTypeOfTheme(int themeId)
{
    auto found = types.find(themeId);
    return found == types.end() ? THEME_NONE : found->second;
}

int RecordingMusicCore::stopMusic(bool immediately)
{
    calls.push_back(line("stop", immediately));
    return OK;
}

int RecordingMusicCore::returnToBaseTheme(bool immediately)
{
    calls.push_back(line("returnToBase", immediately));
    return OK;
}

int RecordingMusicCore::holdCurrentIntensity(bool hold)
{
    calls.push_back(line("hold", hold));
    return OK;
}

int RecordingMusicCore::cutSceneEnter(int themeId, float intensity)
{
    calls.push_back(line("cutSceneEnter", themeId, intensity));
    cutScene = true;
    return OK;
}

int RecordingMusicCore::cutSceneLeave(bool immediately, bool resetIntensity)
{
    calls.push_back(line("cutSceneLeave", immediately, resetIntensity));
    cutScene = false;
    return OK;
}

bool RecordingMusicCore::cutSceneIsActive() { return cutScene; }

int RecordingMusicCore::menuModeEnter(int themeId, float intensity)
{
    calls.push_back(line("menuEnter", themeId, intensity));
    return OK;
}

int RecordingMusicCore::menuModeLeave()
{
    calls.push_back("menuLeave");
    return OK;
}

int RecordingMusicCore::getCurrentSnippetId() { return snippet; }
