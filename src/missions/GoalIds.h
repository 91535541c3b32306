#pragma once
// Automatic ids for goals that a mission file leaves unnamed: the word followed by a process-wide counter.
// The mission manager resets the counter before each mission load, so ids repeat from one load to the next.
#include <string>

// The word followed by the next counter value in decimal; the first after a reset is word + "0".
std::string makeGoalId(const std::string& word);
void resetGoalIdCounter();
