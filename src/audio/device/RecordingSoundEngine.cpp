/*
 * Appends one line of text to calls for each method overridden here, then passes the same
 * arguments on to NullSoundEngine and returns its result. The line is written first, so a request
 * is listed whatever the silent engine makes of it. Methods that are not overridden add no line of
 * their own.
 */
#include "audio/device/RecordingSoundEngine.h"

#include <sstream>

namespace {

// Gives "(1 0 -2.5)", with the stream's default of six significant digits, which expected lines
// have to match.
std::string text(const Ogre::Vector3& v)
{
    std::ostringstream out;
    out << "(" << v.x << " " << v.y << " " << v.z << ")";
    return out.str();
}

// Each word brings its own leading space, so looped with effects gives " looped effects" and no
// flags add nothing.
std::string flags(bool looped, bool paused, bool effects)
{
    return std::string(looped ? " looped" : "") + (paused ? " paused" : "") + (effects ? " effects" : "");
}

} // namespace

void RecordingSoundEngine::setRolloffFactor(float factor)
{
    std::ostringstream out;
    out << "setRolloffFactor " << factor;
    calls.push_back(out.str());
    NullSoundEngine::setRolloffFactor(factor);
}

void RecordingSoundEngine::setListenerPosition(const Ogre::Vector3& position, const Ogre::Vector3& lookDirection,
                                               const Ogre::Vector3& velocity, const Ogre::Vector3& up)
{
    calls.push_back("setListenerPosition " + text(position) + " " + text(lookDirection) + " " + text(velocity) +
                    " " + text(up));
    NullSoundEngine::setListenerPosition(position, lookDirection, velocity, up);
}

void RecordingSoundEngine::removeSoundSource(const std::string& path)
{
    calls.push_back("removeSoundSource " + path);
    NullSoundEngine::removeSoundSource(path);
}

void RecordingSoundEngine::removeAllSoundSources()
{
    calls.push_back("removeAllSoundSources");
    NullSoundEngine::removeAllSoundSources();
}

std::shared_ptr<ISound> RecordingSoundEngine::play2D(const std::string& path, bool looped, bool startPaused,
                                                     bool enableEffects)
{
    calls.push_back("play2D " + path + flags(looped, startPaused, enableEffects));
    return NullSoundEngine::play2D(path, looped, startPaused, enableEffects);
}

std::shared_ptr<ISound> RecordingSoundEngine::play3D(const std::string& path, const Ogre::Vector3& position,
                                                     bool looped, bool startPaused, bool enableEffects)
{
    // Reads for example "play3D a.ogg (1 0 -2.5) looped"; flags needs no separator before it.
    calls.push_back("play3D " + path + " " + text(position) + flags(looped, startPaused, enableEffects));
    return NullSoundEngine::play3D(path, position, looped, startPaused, enableEffects);
}
