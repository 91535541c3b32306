/*
 * Turns the four computer-opponent settings into names for XML and into 32-bit integers for the
 * network. Each setting's value is an index into its name table, so one table serves both
 * directions. exchange goes through the names and writes a fallback name for a value outside the
 * table, while write and read carry the integers unchanged. The stream holds no field tags, so
 * write and read must keep the same field order.
 */
#include "gamedata/AISettings.h"

#include <vector>

#include "core/XmlExchange.h"
#include "transport/BitStream.h"

namespace {

// The position of a name is the setting's value. Reordering a table would change what the integers
// in the stream and the defaults in the class mean, such as play style 1 for "balanced".
const std::vector<std::string> PLAY_STYLE_NAMES = {"expansive", "balanced", "defensive"};
const std::vector<std::string> STRENGTH_NAMES = {"weak", "easy", "normal", "strong", "invincible"};
const std::vector<std::string> BEHAVIOUR_NAMES = {"peaceful", "balanced", "aggressive", "homicidal"};
const std::vector<std::string> SUGGESTIBILITY_NAMES = {"fairly", "normal", "much"};

std::string nameOf(const std::vector<std::string>& names, int value, const std::string& fallback)
{
    // The negative test comes before the cast, which would turn -1 into a huge index. For
    // strength, 3 gives "strong" and 5 gives the fallback.
    if (value < 0 || value >= static_cast<int>(names.size()))
        return fallback;
    return names[static_cast<size_t>(value)];
}

int valueOf(const std::vector<std::string>& names, const std::string& name)
{
    for (size_t index = 0; index < names.size(); ++index) {
        if (names[index] == name)
            return static_cast<int>(index);
    }
    // A miss gives the table's size, an index that nameOf answers with its fallback: an unknown
    // strength reads 5 and is written back as "normal".
    return static_cast<int>(names.size());
}

// One field as a text child holding its name.
template <typename ToString, typename FromString>
void exchangeNamed(TiXmlNode* element, const char* key, int& value, bool write, ToString toString,
                   FromString fromString)
{
    std::string text = write ? toString(value) : std::string();
    xmlExchangeString(element, key, text, write, "");
    // Only a read assigns. Doing so on a write would alter the live setting: strength 7 is written
    // as "normal" and would come back as 2.
    if (!write)
        value = fromString(text);
}

}  // namespace

std::string AISettings::playStyleToString(int value) { return nameOf(PLAY_STYLE_NAMES, value, "balanced"); }
std::string AISettings::strengthToString(int value) { return nameOf(STRENGTH_NAMES, value, "normal"); }
std::string AISettings::behaviourToString(int value) { return nameOf(BEHAVIOUR_NAMES, value, "balanced"); }
std::string AISettings::suggestibilityToString(int value) { return nameOf(SUGGESTIBILITY_NAMES, value, "normal"); }

int AISettings::playStyleFromString(const std::string& name) { return valueOf(PLAY_STYLE_NAMES, name); }
int AISettings::strengthFromString(const std::string& name) { return valueOf(STRENGTH_NAMES, name); }
int AISettings::behaviourFromString(const std::string& name) { return valueOf(BEHAVIOUR_NAMES, name); }
int AISettings::suggestibilityFromString(const std::string& name) { return valueOf(SUGGESTIBILITY_NAMES, name); }

void AISettings::exchange(TiXmlNode* element, bool write)
{
    exchangeNamed(element, "AIPlayStyle", playStyle, write, playStyleToString, playStyleFromString);
    exchangeNamed(element, "AIStrength", strength, write, strengthToString, strengthFromString);
    exchangeNamed(element, "AIBehaviour", behaviour, write, behaviourToString, behaviourFromString);
    exchangeNamed(element, "AISuggestibility", suggestibility, write, suggestibilityToString,
                  suggestibilityFromString);
}

void AISettings::write(BitStream& stream) const
{
    stream.writeInt32(playStyle);
    stream.writeInt32(strength);
    stream.writeInt32(behaviour);
    stream.writeInt32(suggestibility);
}

bool AISettings::read(BitStream& stream)
{
    // Same order as in write. Each value passes through a local, so the field whose read fails
    // keeps its old value.
    int* const fields[] = {&playStyle, &strength, &behaviour, &suggestibility};
    for (int* field : fields) {
        int32_t value = 0;
        if (!stream.readInt32(value))
            return false;
        *field = value;
    }
    return true;
}
