// The engine root the ship data tests share, registered before gtest_main runs the tests.
#include "ShipTestSupport.h"

namespace {
const bool environmentRegistered = [] {
    ::testing::AddGlobalTestEnvironment(new HeadlessOgreEnvironment());
    return true;
}();
} // namespace
