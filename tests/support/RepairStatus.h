#pragma once
// Which of the open repairs have landed, and the one way a long road marks a step that waits for one: the
// step's check is written and run, a failure of a step whose repair has not landed yet is reported in the
// test's output ("WAITING for 105: ...") and the road goes on; once the repair's number is in the table, the
// same failure fails the test. A repair that lands adds its number here, so no step is left waiting silently.
#include <gtest/gtest.h>

#include <initializer_list>
#include <iostream>
#include <string>

namespace repair_status {

// The repairs (by their issue number) whose steps must pass.
inline constexpr std::initializer_list<int> LANDED = {103, 104, 105, 107};

inline bool landed(int repair)
{
    for (int number : LANDED)
        if (number == repair)
            return true;
    return false;
}

// True when the step may go on as passed: `held` itself, or a failure reported as waiting for the repair.
// Once the repair has landed a failure is a test failure (the caller decides whether to stop the road).
inline bool step(bool held, int repair, const std::string& what)
{
    if (held)
        return true;
    if (landed(repair)) {
        ADD_FAILURE() << what << " (repair " << repair << " has landed)";
        return false;
    }
    std::cout << "WAITING for " << repair << ": " << what << std::endl;
    ::testing::Test::RecordProperty("waiting_" + std::to_string(repair), what);
    return false;
}

}  // namespace repair_status
