#pragma once
// The phrase keys the speech system plays for each unit order or event, read once at start from
// "media//audio//speech//commands.xml", and the rule that picks request, reply, info or failure phrase.
// One process-wide instance (getSingleton); it owns its SpeechCommand records.
#include <string>
#include <unordered_map>

#include "core/LazySingleton.h"
#include "core/SingletonBase.h"
#include "gamedata/SpeechCommand.h"

class TiXmlElement;

class SpeechCommandTable : public SingletonBase, public LazySingleton<SpeechCommandTable> {
public:
    SpeechCommandTable() = default;
    virtual ~SpeechCommandTable();
    SpeechCommandTable(const SpeechCommandTable&) = delete;
    SpeechCommandTable& operator=(const SpeechCommandTable&) = delete;

    void load(const std::string& path);
    // part 0 request, 1 reply, 2 info. The result is owned by the table (or a shared empty string).
    const std::string& find(int commandId, int part, bool confirmed, bool failed) const;

    std::unordered_map<int, SpeechCommand*> commands;
    std::unordered_map<int, std::string> failPhrases;
    std::unordered_map<int, std::string> successPhrases;

private:
    void readCommands(const TiXmlElement* complexCommands);
    void storeCommand(int id, SpeechCommand* command);
    void readFails(const TiXmlElement* fails);
    void readSuccess(const TiXmlElement* success);
    const std::string& findReply(const SpeechCommand& command, bool confirmed, bool failed) const;
    const std::string& genericFailureOr(const std::string& fallback) const;
};
