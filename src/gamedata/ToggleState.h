#pragma once
// The three-state toggle of the galaxy editor's selections (0, 1, 2) and the state a group of them moves to
// together. Free functions with no owner.
#include <map>

// 0 -> 1, 1 -> 2, any other value -> 0.
int nextToggleState(int state);
// nextToggleState of the first state below 3 in key order; 0 when there is none.
int firstToggleState(const std::map<int, int>& states);
