#pragma once
// What the mission tests share: a log folder in a temporary profile, a goal whose answer the test sets, an
// instruction that records when it runs, and a receiver that keeps every finish message it hears.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "core/Logging.h"
#include "core/MessageReceiver.h"
#include "core/PointerMessage.h"
#include "missions/Instruction.h"
#include "missions/ScopedGoal.h"
#include "support/TestFiles.h"

// Logging into a temporary profile folder while it lives (USERPROFILE restored after).
class MissionLogSandbox {
public:
    MissionLogSandbox()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vr-mission-test-XXXXXX").string();
        root = mkdtemp(&pattern[0]) ? pattern : std::string();
        if (const char* old = std::getenv("USERPROFILE")) {
            hadProfile = true;
            oldProfile = old;
        }
        setenv("USERPROFILE", root.c_str(), 1);
        resetLoggingForTest();
        setupLogFolder("Halcyrex Studios\\Vardane Reach");
        clearLogFiles();
    }
    ~MissionLogSandbox()
    {
        resetLoggingForTest();
        if (hadProfile)
            setenv("USERPROFILE", oldProfile.c_str(), 1);
        else
            unsetenv("USERPROFILE");
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    MissionLogSandbox(const MissionLogSandbox&) = delete;
    MissionLogSandbox& operator=(const MissionLogSandbox&) = delete;

    std::vector<std::string> lines() const { return logFileLines("logMission.txt"); }
    void clear() const { clearLogFile("logMission.txt"); }

private:
    std::string root;
    std::string oldProfile;
    bool hadProfile = false;
};

// A goal that answers what the test sets and counts how it is driven.
class FlagGoal : public ScopedGoal {
public:
    explicit FlagGoal(const std::string& id, bool answer = false) : ScopedGoal(id), answer(answer) {}
    bool check() override
    {
        ++checks;
        return answer;
    }
    void activate() override { ++activations; }
    void stop() override { ++stops; }
    bool validate(GameData* gameData) override
    {
        ++validations;
        return ScopedGoal::validate(gameData) && valid;
    }

    bool answer;
    bool valid = true;
    int checks = 0;
    int activations = 0;
    int stops = 0;
    int validations = 0;
};

// Appends its name to a shared journal each time it runs.
class RecordingInstruction : public Instruction {
public:
    RecordingInstruction(std::vector<std::string>& journal, const std::string& name, bool valid = true)
        : journal(journal), name(name), valid(valid)
    {
    }
    void execute() override { journal.push_back(name); }
    bool validate(GameData*) override
    {
        journal.push_back("validate " + name);
        return valid;
    }

private:
    std::vector<std::string>& journal;
    std::string name;
    bool valid;
};

// Keeps a copy of each finish message (type 203) delivered to it.
class FinishRecorder : public MessageReceiver {
public:
    struct Heard {
        int32_t channel;
        void* mission;
        void* fragment;
        void* goal;
        int32_t firstId;
        int32_t secondId;
    };
    bool handleMessage(GameMessage& message) override
    {
        if (message.typeId == MSG_GOAL_FINISHED) {
            auto& pointer = static_cast<PointerMessage&>(message);
            heard.push_back({message.channel, pointer.first, pointer.second, pointer.third, message.firstId,
                             message.secondId});
        }
        return false;
    }
    std::vector<Heard> heard;
};
