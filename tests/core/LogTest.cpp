// The log: notes reach the terminal only when verbose, warnings always, and
// a sink hears both.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"

namespace {

struct Quiet : ::testing::Test {
    // Verbosity and sink are global, and a failed check skips the rest of a test body, so they are
    // put back here. The empty function stands for no sink.
    void TearDown() override {
        eng::setVerboseLog(false);
        eng::setLogSink({});
    }
};

TEST_F(Quiet, NotesNeedVerboseWarningsDoNot) {
    for (bool verbose : {false, true}) {
        SCOPED_TRACE(verbose);
        eng::setVerboseLog(verbose);
        ::testing::internal::CaptureStderr();
        eng::log("note %d", 1);
        eng::warn("warning %d", 2);
        const std::string err = ::testing::internal::GetCapturedStderr();
        // Lines come out bare, with no prefix and one newline each.
        EXPECT_EQ(err, verbose ? "note 1\nwarning 2\n" : "warning 2\n");
    }
}

TEST_F(Quiet, ASinkHearsEveryLineWhateverTheVerbosity) {
    std::vector<std::string> lines;
    eng::setLogSink([&lines](const std::string& line) { lines.push_back(line); });
    ::testing::internal::CaptureStderr();
    eng::log("note");
    eng::warn("warning");
    // While a sink is set the terminal gets nothing, not even the warning. The sink's lines carry
    // no newline.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(lines, (std::vector<std::string>{"note", "warning"}));
}

}  // namespace
