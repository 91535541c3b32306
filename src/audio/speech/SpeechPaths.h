#pragma once
// The speech data's base folder and the check of names read from speech files and messages before they
// become parts of a path.
#include <string>

extern const char* const kSpeechBaseFolder;

// Relative, without "..", a drive or another colon; empty names are refused too.
bool isSafeSpeechName(const std::string& name);
