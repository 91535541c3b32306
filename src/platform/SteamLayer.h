#pragma once
// Stands in for the Steamworks calls the game makes (start, callbacks, shutdown, game language, persona).
// There is no Steam client here, so init() reports "not running" unless a local backend is configured:
// by a test, or by the player with the environment variable
//     VARDANE_STEAM_LOCAL=language:persona      e.g.  VARDANE_STEAM_LOCAL=german:Ilsa
// (language: 1-32 lower-case letters as Steam names them; persona: UTF-8, 1-64 characters kept).
// Process-wide state, main thread only; statistics come later.
#include <string>

class SteamLayer {
public:
    // Starts the layer; true when a local backend is configured and reports running. Safe to call again.
    static bool init();
    // Called every 2 s whether or not Steam runs; counts the calls.
    static void runCallbacks();
    static void shutdown();
    static bool isRunning();
    // The backend's game language ("english", "german", ...); empty while not running.
    static std::string getCurrentGameLanguage();
    // The local user's persona name; empty while not running.
    static std::wstring getPersonaName();
    static int getCallbackRunCount();

    // Tests: the backend init() uses from now on, in place of the environment variable.
    static void setLocalBackendForTest(bool running, const std::string& language, const std::wstring& persona);
    // Tests: back to the state of a fresh process (no test backend, not running, no calls counted).
    static void resetForTest();

private:
    struct Backend {
        bool configured = false;
        bool running = false;
        std::string language;
        std::wstring persona;
    };
    static Backend backendFromEnvironment();
    static Backend& testBackend();
    static Backend& active();
    static int& callbackRuns();
};
