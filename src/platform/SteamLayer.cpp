#include "platform/SteamLayer.h"

#include <cstdio>
#include <cstdlib>

namespace {
const size_t maxLanguageLength = 32;
const size_t maxPersonaLength = 64;
const char* const environmentName = "VARDANE_STEAM_LOCAL";

size_t sequenceLength(unsigned char lead, char32_t& value)
{
    if (lead < 0x80) { value = lead; return 1; }
    if (lead >= 0xC2 && lead <= 0xDF) { value = lead & 0x1F; return 2; }
    if (lead >= 0xE0 && lead <= 0xEF) { value = lead & 0x0F; return 3; }
    if (lead >= 0xF0 && lead <= 0xF4) { value = lead & 0x07; return 4; }
    return 0;
}

// One code point from text at pos (advanced past it); U+FFFD for a byte that starts no valid sequence.
char32_t decodeOne(const std::string& text, size_t& pos)
{
    char32_t value = 0;
    const size_t length = sequenceLength(static_cast<unsigned char>(text[pos]), value);
    if (length == 0 || pos + length > text.size()) {
        ++pos;
        return 0xFFFD;
    }
    for (size_t i = 1; i < length; ++i) {
        const unsigned char next = static_cast<unsigned char>(text[pos + i]);
        if ((next & 0xC0) != 0x80) {
            ++pos;
            return 0xFFFD;
        }
        value = (value << 6) | (next & 0x3F);
    }
    const bool overlong = (length == 3 && value < 0x800) || (length == 4 && value < 0x10000);
    if (overlong || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        ++pos;
        return 0xFFFD;
    }
    pos += length;
    return value;
}

std::wstring decodePersona(const std::string& text)
{
    std::wstring out;
    size_t pos = 0;
    while (pos < text.size() && out.size() < maxPersonaLength)
        out.push_back(static_cast<wchar_t>(decodeOne(text, pos)));
    return out;
}

bool isLanguageName(const std::string& language)
{
    if (language.empty() || language.size() > maxLanguageLength)
        return false;
    for (char c : language) {
        if (c < 'a' || c > 'z')
            return false;
    }
    return true;
}

void reportIgnoredSetting()
{
    std::fprintf(stderr, "%s is not language:persona (e.g. german:Ilsa); Steam stays not running\n",
                 environmentName);
}
}

SteamLayer::Backend SteamLayer::backendFromEnvironment()
{
    Backend backend;
    const char* value = std::getenv(environmentName);
    if (value == nullptr || value[0] == '\0')
        return backend;
    const std::string setting = value;
    const size_t colon = setting.find(':');
    const std::string language = colon == std::string::npos ? std::string() : setting.substr(0, colon);
    const std::string persona = colon == std::string::npos ? std::string() : setting.substr(colon + 1);
    if (!isLanguageName(language) || persona.empty()) {
        reportIgnoredSetting();
        return backend;
    }
    backend.configured = true;
    backend.running = true;
    backend.language = language;
    backend.persona = decodePersona(persona);
    return backend;
}

SteamLayer::Backend& SteamLayer::testBackend()
{
    static Backend backend;
    return backend;
}

SteamLayer::Backend& SteamLayer::active()
{
    static Backend backend;
    return backend;
}

int& SteamLayer::callbackRuns()
{
    static int runs = 0;
    return runs;
}

bool SteamLayer::init()
{
    Backend backend = testBackend().configured ? testBackend() : backendFromEnvironment();
    if (!backend.running)
        backend = Backend();
    active() = backend;
    return active().running;
}

void SteamLayer::runCallbacks()
{
    ++callbackRuns();
}

void SteamLayer::shutdown()
{
    active() = Backend();
}

bool SteamLayer::isRunning()
{
    return active().running;
}

std::string SteamLayer::getCurrentGameLanguage()
{
    return active().language;
}

std::wstring SteamLayer::getPersonaName()
{
    return active().persona;
}

int SteamLayer::getCallbackRunCount()
{
    return callbackRuns();
}

void SteamLayer::setLocalBackendForTest(bool running, const std::string& language, const std::wstring& persona)
{
    Backend& backend = testBackend();
    backend.configured = true;
    backend.running = running;
    backend.language = language;
    backend.persona = persona;
}

void SteamLayer::resetForTest()
{
    testBackend() = Backend();
    active() = Backend();
    callbackRuns() = 0;
}
