/*
 * Checks that a message box comes out as one line, caption first, then a colon and the text, on
 * standard error and through the log hook, with a line break in the text turned into a space. A
 * sink set for a test receives text and caption instead, and neither output is used. Hook and sink
 * stay set between calls, so each test passes nullptr when it is done.
 */
#include "platform/MessageBox.h"

#include <gtest/gtest.h>
#include <vector>

TEST(MessageBox, OneLineToStandardErrorAndTheLog)
{
    std::vector<std::string> logged;
    setMessageBoxLogHook([&logged](const std::string& line) { logged.push_back(line); });
    testing::internal::CaptureStderr();
    showMessageBox("Resolution not supported.", "An exception has occurred!");
    showMessageBox("line one\nline two", "An exception has occurred!");
    const std::string err = testing::internal::GetCapturedStderr();
    // The hook refers to the local vector, so it must be gone before the test returns.
    setMessageBoxLogHook(nullptr);

    EXPECT_EQ(err, "An exception has occurred!: Resolution not supported.\n"
                   "An exception has occurred!: line one line two\n");
    EXPECT_EQ(logged, (std::vector<std::string>{"An exception has occurred!: Resolution not supported.",
                                                "An exception has occurred!: line one line two"}));
}

TEST(MessageBox, TestSinkCapturesInsteadOfWriting)
{
    std::vector<std::pair<std::string, std::string>> boxes;
    bool logged = false;
    setMessageBoxLogHook([&logged](const std::string&) { logged = true; });
    setMessageBoxSinkForTest([&boxes](const std::string& text, const std::string& caption) {
        boxes.emplace_back(text, caption);
    });
    testing::internal::CaptureStderr();
    showMessageBox("text", "caption");
    const std::string err = testing::internal::GetCapturedStderr();
    setMessageBoxSinkForTest(nullptr);
    setMessageBoxLogHook(nullptr);

    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].first, "text");
    EXPECT_EQ(boxes[0].second, "caption");
    EXPECT_EQ(err, "");
    EXPECT_FALSE(logged);
}
