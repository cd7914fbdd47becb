/*
 * Runs a journey from the parent process. It checks the options, record files and level content
 * first, then forks one child per launch and reads that child's result from a pipe. The end time
 * and the counters around a kill pass from one launch into the plan of the next, and the launches
 * share one data folder, so they have to run one after another. Each good launch becomes one line
 * that is appended to the record and, in a replay, compared with the line recorded before. The
 * first failing launch ends the loop.
 */
#include "Journey.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include "JourneyLaunch.h"
#include "JsonLine.h"
#include "Runner.h"
#include "engine/Ref.h"
#include "engine/Resets.h"

namespace playtest {

namespace {

// The journey's first morning: 2026-03-14 09:00 UTC.
constexpr time_t kFirstMorning = 1773478800;
// Length of a journey day in seconds, added to the first morning to get a later day's morning.
constexpr time_t kDay = 24 * 60 * 60;
// A player comes back this long after closing the game, the same day.
constexpr time_t kBetweenLaunches = 20 * 60;
// Random kills fall within these frames and store writes of a launch.
constexpr long kKillFrames[2] = {60, 60 * 300};
// A launch gets a number from both ranges, and whichever is reached first ends it. A launch that
// finishes before either one ends normally.
constexpr int kKillWrites[2] = {1, 80};

// What the parent learned of one launch. ok holds for a normal end and for a planned kill alike;
// before and after are filled for a kill, and failure is filled when ok is false.
struct LaunchEnd {
    bool ok = false;
    bool killed = false;
    time_t now = 0;
    std::string final;  // the counters as JSON
    std::string stats;
    std::optional<Counters> before, after;
    std::string failure;
};

// A process per launch lets SIGKILL end the game without ending the journey, and leaves the
// engine's state in the parent untouched for the next launch.
LaunchEnd playInChild(const LaunchPlan& plan) {
    LaunchEnd end;
    int fds[2];
    if (pipe(fds) != 0) {
        end.failure = "no pipe to a launch";
        return end;
    }
    // fork copies unwritten output buffers, and the child flushes its copy before it exits, so
    // text left here would come out twice.
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const int code = playLaunch(plan, fds[1]);
        close(fds[1]);
        std::fflush(nullptr);
        // _exit skips the exit handlers and static destructors inherited from the parent. It
        // doesn't flush either, hence the fflush before it.
        _exit(code);
    }
    // While the parent holds a write end open, the read loop below would never see the end of the
    // pipe.
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        end.failure = "could not start a launch";
        return end;
    }
    std::string text;
    char buffer[65536];
    // The pipe is drained before waitpid: a child blocked on a full pipe could not exit, and both
    // would wait forever.
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    std::string last;
    // Keeps the last line, with or without a newline at its end: "a\nb\n" leaves "b".
    for (size_t at = 0; at < text.size();) {
        const size_t eol = text.find('\n', at);
        last = text.substr(at, eol - at);
        at = eol == std::string::npos ? text.size() : eol + 1;
    }
    const std::string event = jsonString(last, "event").value_or("");
    end.now = time_t(jsonLong(last, "now").value_or(0));
    if (event == "broken") {
        // A kill counts when the report and the process status agree. A launch that died of
        // another signal falls through to the crash message.
        end.failure = jsonString(last, "what").value_or("broken");
    } else if (event == "kill" && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) {
        end.ok = end.killed = true;
        end.before = parseCountersJson(jsonMember(last, "before").value_or(""));
        end.after = parseCountersJson(jsonMember(last, "after").value_or(""));
        end.final = jsonMember(last, "after").value_or("{}");
        end.stats = jsonMember(last, "stats").value_or("{}");
    } else if (event == "end" && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        end.ok = true;
        end.final = jsonMember(last, "final").value_or("{}");
        end.stats = jsonMember(last, "stats").value_or("{}");
    } else {
        end.failure = WIFSIGNALED(status) ? "the launch crashed (signal " + std::to_string(WTERMSIG(status)) + ")"
                                          : "the launch ended without a result (exit status " +
                                                std::to_string(WEXITSTATUS(status)) + ")";
    }
    return end;
}

// The line is compared byte for byte in a replay. The counters are put in unquoted because they
// are already a JSON object, and launch and day count from 1 here but from 0 in the plan.
std::string launchLine(const LaunchPlan& plan, const LaunchEnd& end) {
    return "{\"launch\":" + std::to_string(plan.index + 1) + ",\"day\":" + std::to_string(plan.day + 1) +
           ",\"start\":" + std::to_string(long(plan.start)) + ",\"outcome\":\"" + (end.killed ? "kill" : "end") +
           "\",\"final\":" + end.final + "}";
}

}  // namespace

std::string journeyHeader(const Options& o) {
    return "{\"journey\":true,\"untilLevel\":" + std::to_string(o.untilLevel) + ",\"days\":" + std::to_string(o.days) +
           ",\"launches\":" + std::to_string(o.launches) + ",\"seed\":" + std::to_string(o.seed) +
           ",\"killAtRandom\":" + (o.killAtRandom ? "true" : "false") + "}";
}

// Leaves the options alone until all four numbers are found. On success the header's values
// replace those given on the command line, so a replay runs as it was recorded.
bool parseJourneyHeader(const std::string& line, Options& o) {
    if (!jsonBool(line, "journey").value_or(false)) return false;
    const auto until = jsonLong(line, "untilLevel"), days = jsonLong(line, "days"),
               launches = jsonLong(line, "launches"), seed = jsonLong(line, "seed");
    if (!until || !days || !launches || !seed) return false;
    o.untilLevel = int(*until);
    o.days = int(*days);
    o.launches = int(*launches);
    o.seed = *seed;
    o.killAtRandom = jsonBool(line, "killAtRandom").value_or(false);
    return true;
}

namespace {

int journey(Options o) {
    std::vector<std::string> expected;
    if (!o.replayFile.empty()) {
        std::ifstream in(o.replayFile);
        std::string header;
        if (!in || !std::getline(in, header) || !parseJourneyHeader(header, o)) {
            std::fprintf(stderr, "orchard-playtest: %s is not a journey's record\n", o.replayFile.c_str());
            return kExitBadArguments;
        }
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) expected.push_back(line);
    }
    // Prints all faults of the first broken level and stops there, before a file is emptied or a
    // child started.
    for (int level = 1; level <= o.untilLevel; ++level) {
        const auto faults = contentFaults(level);
        for (const std::string& fault : faults)
            std::fprintf(stderr, "orchard-playtest: broken level content: %s\n", fault.c_str());
        if (!faults.empty()) return kExitBrokenContent;
    }
    // Emptied once here, since the writes that follow append.
    for (const std::string& file : {o.traceFile, o.recordFile}) {
        if (file.empty()) continue;
        if (!std::ofstream(file, std::ios::trunc)) {
            std::fprintf(stderr, "orchard-playtest: cannot write %s\n", file.c_str());
            return kExitBadArguments;
        }
    }
    if (!o.recordFile.empty()) std::ofstream(o.recordFile, std::ios::app) << journeyHeader(o) << "\n";

    std::string dataDir = o.dataDir;
    std::string temporary;
    if (dataDir.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "orchard-journey-XXXXXX").string();
        // mkdtemp puts the folder's real name into pattern. temporary stays empty when the caller
        // named a folder, which keeps the removal at the end away from it.
        if (!mkdtemp(pattern.data())) {
            std::fprintf(stderr, "orchard-playtest: no temporary folder for the store\n");
            return kExitBadArguments;
        }
        dataDir = temporary = pattern;
    }

    // Drawn from in launch order, so the same seed gives the same kill moments with the same
    // standard library.
    std::mt19937_64 rng(uint64_t(o.seed) * 7919u + 17u);
    time_t clock = kFirstMorning;
    std::optional<Counters> killedBefore, killedAfter;
    int kills = 0, code = kExitDone;
    constexpr int kStats = 8;
    long totals[kStats] = {};
    const char* const statNames[kStats] = {"daily",       "paidSpins", "shop",    "bottles",
                                           "livesBought", "livesWaited", "givenUp", "wins"};
    for (int i = 0; i < o.launches && code == kExitDone; ++i) {
        LaunchPlan plan;
        plan.index = i;
        // Whole division spreads the launches over the days: 5 launches over 3 days fall on days
        // 0, 0, 1, 1, 2.
        plan.day = int(long(i) * o.days / o.launches);
        // The next day's morning, or a while after the last launch ended.
        const time_t morning = kFirstMorning + plan.day * kDay;
        // Taking the later moment keeps the game clock from running backwards when a launch lasts
        // past midnight. The first launch starts at 09:20, as clock begins at the first morning.
        plan.start = std::max(morning, clock + kBetweenLaunches);
        // Seed 3 gives its launches 3000, 3001 and so on, apart from seed 4's for up to 1000
        // launches.
        plan.seed = o.seed * 1000 + i;
        plan.untilLevel = o.untilLevel;
        plan.launchesAfter = o.launches - 1 - i;
        plan.traceFile = o.traceFile;
        plan.dataDir = dataDir;
        // Empty after a launch that ended normally, so the store check runs just after a kill.
        plan.killedBefore = killedBefore;
        plan.killedAfter = killedAfter;
        // The last launch is left out because no launch would follow to check the store.
        if (o.killAtRandom && i + 1 < o.launches) {
            plan.killFrame = std::uniform_int_distribution<long>(kKillFrames[0], kKillFrames[1])(rng);
            plan.killFlush = std::uniform_int_distribution<int>(kKillWrites[0], kKillWrites[1])(rng);
        }
        const LaunchEnd end = playInChild(plan);
        if (!end.ok) {
            // The child has printed a broken rule itself, as "screen: what". Failures found by the
            // parent are recognised by the word "launch" or by having no colon.
            if (end.failure.find("launch") != std::string::npos || end.failure.find(':') == std::string::npos)
                std::fprintf(stderr, "orchard-playtest: journey launch %d (day %d): %s\n", i + 1, plan.day + 1,
                             end.failure.c_str());
            code = kExitInvariant;
            break;
        }
        clock = end.now ? end.now : plan.start;
        killedBefore = end.before;
        killedAfter = end.after;
        kills += end.killed ? 1 : 0;
        // The names must match the keys that statsJson writes; a missing key adds 0.
        for (int s = 0; s < kStats; ++s) totals[s] += jsonLong(end.stats, statNames[s]).value_or(0);
        const std::string line = launchLine(plan, end);
        if (!o.recordFile.empty()) std::ofstream(o.recordFile, std::ios::app) << line << "\n";
        if (!o.replayFile.empty() && (size_t(i) >= expected.size() || expected[size_t(i)] != line)) {
            std::fprintf(stderr, "orchard-playtest: journey launch %d ends in another state than the record\n", i + 1);
            code = kExitInvariant;
        }
    }
    // Reached after a failure too, so a temporary store doesn't outlive the journey. The error
    // code form doesn't throw.
    if (!temporary.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(temporary, ec);
    }
    std::string summary;
    for (int s = 0; s < kStats; ++s) summary += std::string(s ? ", " : "") + statNames[s] + " " + std::to_string(totals[s]);
    std::printf("orchard-playtest: journey to level %d, %d launch(es) over %d day(s), %d killed: %s%s\n",
                o.untilLevel, o.launches, o.days, kills, summary.c_str(),
                o.replayFile.empty() ? "" : code == kExitDone ? ", replay identical" : ", replay failed");
    return code;
}

}  // namespace

int runJourney(const Options& options) {
    Runner runner;
    // The engine and content only: the journey reads its own record.
    Options engineOnly = options;
    engineOnly.replayFile.clear();
    // Set up before the first fork, so that contentFaults can run here and the children start from
    // a ready engine.
    int code = runner.setUp(engineOnly);
    if (code == kExitDone) code = journey(options);
    eng::resetAll();
    return code;
}

}  // namespace playtest
