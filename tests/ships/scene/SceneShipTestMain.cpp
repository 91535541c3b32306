// The engine root the model and content tests share, registered before gtest_main runs the tests.
#include "SceneShipTestSupport.h"

namespace {
const bool environmentRegistered = [] {
    ::testing::AddGlobalTestEnvironment(new HeadlessModelEnvironment());
    return true;
}();
} // namespace
