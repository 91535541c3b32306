#pragma once
// Test helpers for the input tests: a listener that records what it receives, and a scoped profile with
// its own working folder (so "data\default\..." resolves to files the test writes).
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/KeyMessage.h"
#include "core/MessageReceiver.h"
#include "core/MouseMessage.h"
#include "core/xml/TempProfile.h"

// Records "channel:code" for key messages and "channel:button" for mouse messages.
class RecordingInputListener : public MessageReceiver {
public:
    explicit RecordingInputListener(std::string name = "", bool consume = false, std::vector<std::string>* shared = nullptr)
        : name(std::move(name)), consume(consume), log(shared ? shared : &own)
    {
    }
    bool handleMessage(GameMessage& message) override
    {
        int32_t value = message.typeId == MSG_KEY ? static_cast<KeyMessage&>(message).keyCode
                                                  : static_cast<MouseMessage&>(message).button;
        log->push_back(name + std::to_string(message.channel) + ":" + std::to_string(value));
        if (onMessage)
            onMessage();
        return consume;
    }
    const std::vector<std::string>& seen() const { return *log; }

    std::string name;
    bool consume;
    std::function<void()> onMessage;

private:
    std::vector<std::string> own;
    std::vector<std::string>* log;
};

// USERPROFILE and USERNAME in a temporary folder that is also the working folder while it lives.
class ProfileFolder {
public:
    ProfileFolder() : profile(true)
    {
        const char* user = std::getenv("USERNAME");
        hadUser = user != nullptr;
        if (user)
            oldUser = user;
        setenv("USERNAME", "tester", 1);
        oldFolder = std::filesystem::current_path();
        std::filesystem::current_path(profile.path());
    }
    ~ProfileFolder()
    {
        std::filesystem::current_path(oldFolder);
        if (hadUser)
            setenv("USERNAME", oldUser.c_str(), 1);
        else
            unsetenv("USERNAME");
    }
    void write(const std::string& relative, const std::string& content) const
    {
        std::filesystem::create_directories(std::filesystem::path(profile.path() + "/" + relative).parent_path());
        profile.writeFile(relative, content);
    }
    std::string userFile(const std::string& name) const
    {
        return profile.path() + "/Documents/My Games/Halcyrex Studios/Vardane Reach/profiles/tester/" + name;
    }

    TempProfile profile;

private:
    std::filesystem::path oldFolder;
    std::string oldUser;
    bool hadUser = false;
};
