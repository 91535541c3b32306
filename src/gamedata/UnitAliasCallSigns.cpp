// The call-sign and speech operations of UnitAliasRegistry, kept apart from its loading and ownership.
#include <cctype>
#include <cstdint>
#include <vector>

#include "core/Logging.h"
#include "core/RaceTypes.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/LocalFaction.h"
#include "gamedata/UnitAliasRegistry.h"

namespace {

void logCallSigns(const std::string& message) { writeLog("UnitAliasRegistry: " + message, "log.txt"); }

// Puts the space before the word and only when text is already there, so a result never starts
// with a separator.
void appendWord(std::string& result, const std::string& word)
{
    if (!result.empty())
        result += ' ';
    result += word;
}

// Splits at every occurrence of the separator, dropping empty pieces.
std::vector<std::string> splitDropEmpty(const std::string& text, const std::string& separator)
{
    std::vector<std::string> pieces;
    std::string::size_type start = 0;
    // The separator must not be empty, or start would never advance. After a separator at the very
    // end start equals text.size(), which is still a valid place to search from and yields no
    // piece.
    while (start <= text.size()) {
        const std::string::size_type found = text.find(separator, start);
        const std::string::size_type end = found == std::string::npos ? text.size() : found;
        if (end > start)
            pieces.push_back(text.substr(start, end - start));
        if (found == std::string::npos)
            break;
        start = found + separator.size();
    }
    return pieces;
}

// Splits each part again and keeps the order, so several separators can be applied one after the
// other.
std::vector<std::string> splitAll(const std::vector<std::string>& parts, const std::string& separator)
{
    std::vector<std::string> result;
    for (const std::string& part : parts) {
        for (std::string& piece : splitDropEmpty(part, separator))
            result.push_back(std::move(piece));
    }
    return result;
}

// A single digit does not count as a run: it needs no splitting and can be looked up as it is.
bool isDigitRun(const std::string& part)
{
    if (part.size() < 2)
        return false;
    for (char c : part) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

std::string lowerTrimmed(const std::string& part)
{
    const std::string::size_type first = part.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    const std::string::size_type last = part.find_last_not_of(' ');
    std::string result = part.substr(first, last - first + 1);
    // tolower is defined only for unsigned char values and EOF, hence the cast for a negative
    // char.
    for (char& c : result)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

// Keeps races without a name from putting "unknown:" phrase ids into speech texts.
bool hasRaceName(int race) { return race >= 0 && raceTypeToString(race) != "unknown"; }

} // namespace

std::string UnitAliasRegistry::makeCallSign(int kind, int index, int race) const
{
    // The kind is checked because it indexes the patterns array below.
    if (index == -1 || race < 0 || kind < 0 || kind >= RaceCallSigns::PATTERN_COUNT)
        return std::string();
    auto found = races.find(race);
    if (found == races.end() || !found->second)
        return std::string();
    std::string result;
    for (const std::string& word : found->second->patterns[kind]) {
        // A word with a colon is a finished phrase id and is copied. Any other word is the name of
        // an alphabet, and the index spelled in that alphabet takes its place.
        if (word.find(':') != std::string::npos) {
            appendWord(result, word);
            continue;
        }
        if (!result.empty())
            result += ' ';
        result += indexToWords(index, word);
    }
    return result;
}

std::string UnitAliasRegistry::indexToWords(int index, const std::string& alphabetName) const
{
    // An index of -1 means there is nothing to name and passes silently; other negative values are
    // logged.
    if (index == -1)
        return std::string();
    if (index < 0) {
        logCallSigns("negative index " + std::to_string(index) + " for alphabet '" + alphabetName + "'");
        return std::string();
    }
    // Wide enough that the numbers alphabet's shift cannot overflow.
    int64_t value = index;
    if (alphabetName == "numbers")
        ++value;
    auto found = alphabets.find(alphabetName);
    if (found == alphabets.end())
        return std::string();
    const std::vector<std::string>& characters = found->second;
    // The alphabet's size is the number base, and a character's place in the list is its digit
    // value.
    const int64_t base = static_cast<int64_t>(characters.size());
    if (base < 2) {
        // One character cannot write a number in any base.
        logCallSigns("alphabet '" + alphabetName + "' has " + std::to_string(base) +
                     " characters; at least 2 are needed");
        return std::string();
    }
    // Remainders come out lowest digit first, so they are collected and then read backwards. With
    // 26 characters, index 27 gives 27 % 26 = 1 and then 1, so the second character is written
    // twice. For "numbers" with ten characters 0 to 9, index 11 becomes 12 and reads "1", "2". The
    // do loop lets index 0 still produce one character.
    std::vector<int64_t> digits;
    do {
        digits.push_back(value % base);
        value /= base;
    } while (value > 0);
    std::string result;
    for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit)
        appendWord(result, characters[static_cast<size_t>(*digit)]);
    return result;
}

// Breaks the text into parts and looks each one up: "Red-12" becomes "Red" and "12", then "red",
// "1" and "2".
std::string UnitAliasRegistry::toSpeechPhrases(const std::string& text) const
{
    const std::vector<std::string> pieces =
        splitAll(splitAll(splitDropEmpty(text, " "), " - "), "-");
    std::vector<std::string> parts;
    for (const std::string& piece : pieces) {
        if (isDigitRun(piece)) {
            // Longer numbers are spoken digit by digit, so only the single digits need phrases.
            for (char digit : piece)
                parts.push_back(std::string(1, digit));
        } else {
            parts.push_back(piece);
        }
    }
    std::string result;
    for (const std::string& part : parts) {
        // The lookup is in lower case, so an entry in phrases is found only if its key is lower
        // case as well.
        auto found = phrases.find(lowerTrimmed(part));
        if (found == phrases.end())
            return std::string();
        appendWord(result, found->second);
    }
    return result;
}

int UnitAliasRegistry::localRace(const GameData& data)
{
    const int32_t id = LocalFaction::getId();
    if (id == -1)
        return -1;
    const Faction* faction = data.getFaction(id);
    // A local id that this match has no faction for ends as -1 too, which makeCallSign and the
    // speech builders answer with an empty text.
    return faction ? faction->race : -1;
}

// The call sign comes first and the leader phrase last: for kind 0 the result is the
// communicationID, then "race:fleet", then "race:leader", with the race's name for "race". Kinds
// other than 0 and 1 leave the communicationID out.
std::string buildLeaderSpeech(const std::string& communicationID, int kind, int race)
{
    if (!hasRaceName(race))
        return std::string();
    const std::string r = raceTypeToString(race);
    if (kind == 0)
        return communicationID + " " + r + ":fleet " + r + ":leader";
    if (kind == 1)
        return communicationID + " " + r + ":group " + r + ":leader";
    return " " + r + ":leader";
}

// Here the fleet or group phrase comes before the call sign, the reverse of buildLeaderSpeech, and
// other kinds give no text at all.
std::string buildUnitSpeech(const std::string& communicationID, int kind, int race)
{
    if (!hasRaceName(race))
        return std::string();
    const std::string r = raceTypeToString(race);
    if (kind == 0)
        return r + ":fleet " + communicationID;
    if (kind == 1)
        return r + ":group " + communicationID;
    return std::string();
}
