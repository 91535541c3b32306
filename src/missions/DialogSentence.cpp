/*
 * Turns one "sentence" element into a DialogSentence. fromElement sets the defaults first,
 * overwrites those whose attribute is present and passes the results to the constructor. The two
 * number helpers decide what unusable text becomes, so a bad number still yields a sentence.
 */
#include "missions/DialogSentence.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

#include <tinyxml.h>

#include "core/Utilities.h"

namespace {

const int32_t kDefaultWait = 50;
const int32_t kNoSpaceship = -1;

// A decimal integer: text without leading digits is 0, a value outside 32 bits is the fallback.
int32_t readInteger(const char* text, int32_t fallback)
{
    // strtoll sets errno on overflow but does not clear it, so an older ERANGE would be taken for
    // this text's.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 10);
    if (end == text)
        return 0;
    // For "wait", "3000000000" exceeds 2147483647 and yields 50; "12abc" yields 12, since trailing
    // characters are ignored.
    if (errno == ERANGE || value > std::numeric_limits<int32_t>::max() ||
        value < std::numeric_limits<int32_t>::min())
        return fallback;
    return static_cast<int32_t>(value);
}

// A float as the game reads one; a text that is no finite number is 0.
float readPanning(const char* text)
{
    // The range is tested in double first: "1e60" is finite here but above the largest float, so
    // it gives 0, as "nan" does.
    const double exact = std::strtod(text, nullptr);
    if (!std::isfinite(exact) || std::fabs(exact) > std::numeric_limits<float>::max())
        return 0.0f;
    return stringToFloat(text);
}

} // namespace

DialogSentence::DialogSentence(const std::string& speaker, const std::string& sentenceId, const std::string& signal,
                               const std::string& kind, float pan, int32_t ship, int32_t waitTime)
    : speakerId(speaker), id(sentenceId), signalID(signal), signalType(kind), spaceshipID(ship), wait(waitTime),
      panning(pan)
{
}

DialogSentence DialogSentence::fromElement(const TiXmlElement& sentence)
{
    std::string speaker;
    std::string signal;
    std::string kind = "single";
    int32_t ship = kNoSpaceship;
    int32_t waitTime = 0;
    float pan = 0.0f;
    if (const char* text = sentence.Attribute("wait"))
        waitTime = readInteger(text, kDefaultWait);
    if (const char* text = sentence.Attribute("spaceshipID"))
        ship = readInteger(text, kNoSpaceship);
    if (const char* text = sentence.Attribute("speakerId"))
        speaker = text;
    if (const char* text = sentence.Attribute("signalID"))
        signal = text;
    if (const char* text = sentence.Attribute("signalType"))
        kind = text;
    if (const char* text = sentence.Attribute("panning"))
        pan = readPanning(text);
    const char* idText = sentence.Attribute("id");
    // Zero covers three cases, no "wait", "0" and text without digits, and all become 50. A
    // negative wait passes unchanged.
    return DialogSentence(speaker, idText ? idText : "", signal, kind, pan, ship, waitTime == 0 ? kDefaultWait : waitTime);
}
