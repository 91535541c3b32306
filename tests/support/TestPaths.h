#pragma once
// Where the tests find their fixtures, the game's content and the build folder. Every test program gets this
// header first (a forced include), so the folders are compiled into one small library of the build folder and
// not into each test's objects: a checkout in another folder then reuses the compiler cache's objects.
// Content and fixtures are the build folder's mirrors (real folders, files linked to the checkout's), so
// whatever a test writes there (binary caches, logs) stays in the build folder.

const char* vrTestFixturesDir();
const char* vrTestContentDir();
const char* vrTestBinaryDir();
const char* vrTestPlayerProgram();
const char* vrTestSourceToolsDir();
const char* vrTestGameExecutable();

#define VR_FIXTURES_DIR vrTestFixturesDir()
#define VR_CONTENT_DIR vrTestContentDir()
#define VR_BINARY_DIR vrTestBinaryDir()
#define VR_E2E_CONTENT_DIR vrTestContentDir()
#define VR_E2E_PLAYER_PROGRAM vrTestPlayerProgram()
#define VR_SOURCE_TOOLS_DIR vrTestSourceToolsDir()
#define VR_GAME_EXECUTABLE vrTestGameExecutable()
