// Without a Java host every call shows up in the log as the host would get it.
#include <gtest/gtest.h>

#include <functional>

#include "GameTest.h"
#include "host/HostBackend.h"
#include "host/MyJniHelper.h"

namespace {

// The calls of MyJniHelper are checked at two points: as the text they leave in the log and as the
// HostCall an observer receives. The text shows the method name and the order of the arguments,
// the HostCall also the JNI signature.
class HostBridge : public GameTest {};

TEST_F(HostBridge, EachCallIsOneLogLineWithItsArguments) {
    // EnterGameScene reaches the host under another name, ShowBanner. Several arguments in one
    // call differ from each other, as in (1, 4, 3), so a swapped pair would show.
    const std::pair<std::function<void()>, std::string> cases[] = {
        {[] { MyJniHelper::gameLevelStart(7); }, "host: gameLevelStart(7)"},
        {[] { MyJniHelper::gameLevelEnd(3, true); }, "host: gameLevelEnd(3, true)"},
        {[] { MyJniHelper::gamePause(); }, "host: gamePause()"},
        {[] { MyJniHelper::gameClose(); }, "host: gameClose()"},
        {[] { MyJniHelper::EnterGameScene(false); }, "host: ShowBanner(false)"},
        {[] { MyJniHelper::TriggerPointCallBack(11); }, "host: TriggerPointCallBack(11)"},
        {[] { MyJniHelper::Statistics_UseProp(2); }, "host: Statistics_UseProp(2)"},
        {[] { MyJniHelper::Statistics_GetFreeProp(1, 4, 3); }, "host: Statistics_GetFreeProp(1, 4, 3)"},
        {[] { MyJniHelper::Statistics_CostCoins(9, 50); }, "host: Statistics_CostCoins(9, 50)"},
    };
    for (const auto& [call, line] : cases) {
        clearLog();
        call();
        ASSERT_EQ(logLines().size(), 1u) << line;
        EXPECT_EQ(logLines()[0], line);
    }
}

TEST_F(HostBridge, SignaturesMatchTheHostClass) {
    std::vector<HostCall> seen;
    host::setCallObserver([&](const HostCall& c) { seen.push_back(c); });
    MyJniHelper::gameLevelEnd(1, false);
    MyJniHelper::EnterGameScene(true);
    MyJniHelper::Statistics_GetFreeProp(0, 0, 0);
    ASSERT_EQ(seen.size(), 3u);
    // int and boolean in, void out. JNI looks a method up by name and signature at run time, so a
    // mismatch would get past the compiler.
    EXPECT_EQ(seen[0].signature, "(IZ)V");
    EXPECT_EQ(seen[1].method, "ShowBanner");
    EXPECT_EQ(seen[1].signature, "(Z)V");
    EXPECT_EQ(seen[2].signature, "(III)V");
}

}  // namespace
