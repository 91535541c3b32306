#pragma once
// One unit order's or event's speech phrases (keys of the speech system) and the numbering of the speech
// commands as the speech command file names them. Owned by SpeechCommandTable.
#include <string>

// 32-bit signed speech command ids 0..55 in file vocabulary order.
const int SPEECH_COMMAND_COUNT = 56;

struct SpeechCommand {
    std::string request;
    std::string reply;
    std::string info;
};

// The id of a command name ("attack_subsystem" 0 ... "report_research_completed" 55); any other name -1.
int speechCommandFromString(const std::string& name);
