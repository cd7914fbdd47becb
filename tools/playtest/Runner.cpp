/*
 * Loads the engine, art and fonts once in the parent, works out the list of runs, then forks a
 * child for each run and reads its result back through a pipe. One line format serves the pipe,
 * the record file and the replay file, so resultLine and parseResultLine must change together.
 * setUp has to come before play, because the children inherit what it loaded through the fork.
 * Both build their run list with runsToPlay, and playRuns gathers the results in m_results, from
 * which the report and the summary are made.
 */
#include "Runner.h"

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string_view>
#include <thread>

#include "JsonLine.h"
#include "LevelValidator.h"
#include "Report.h"
#include "app/AppDelegate.h"
#include "app/GameScreens.h"
#include "engine/BMFont.h"
#include "engine/FileUtils.h"
#include "engine/Ref.h"
#include "engine/Resets.h"
#include "engine/SkeletonAnimation.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TMXReader.h"
#include "engine/TextureCache.h"
#include "engine/TrueTypeFaces.h"
#include "engine/UserDefault.h"
#include "level/Level.h"
#include "level/LevelContent.h"
#include "level/OpenLevel.h"

namespace playtest {

namespace {

// The runs' throw-away stores: in memory where the machine offers it, since
// every store write is flushed to disk with an fsync.
std::filesystem::path temporaryRoot() {
    std::error_code ec;
    const std::filesystem::path shm = "/dev/shm";
    // The folder must be one this process can both write to and enter. With the error_code
    // overload, a failed lookup counts as "not a folder" instead of throwing.
    if (std::filesystem::is_directory(shm, ec) && access(shm.c_str(), W_OK | X_OK) == 0) return shm;
    return std::filesystem::temp_directory_path();
}

// A child's lines after its result: "face\t<pixel size>\t<file>".
constexpr std::string_view kFaceLine = "face\t";

// Takes a child's whole output and skips lines without the prefix, such as the JSON result. In
// "face\t24\ta.ttf" atoi reads 24 and stops at the tab, and everything after that tab is the file
// name.
void openReportedFaces(const std::string& output) {
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(kFaceLine, 0) != 0) continue;
        const size_t tab = line.find('\t', kFaceLine.size());
        if (tab != std::string::npos) eng::ttf::openFace(line.substr(tab + 1), std::atoi(line.c_str() + kFaceLine.size()));
    }
}

// These words are the ones parseResultLine compares against, so a change here needs the same
// change there. Broken shares the final return with any value outside the enum.
const char* outcomeName(Outcome o) {
    switch (o) {
        case Outcome::Ended: return "end";
        case Outcome::Stopped: return "stopped";
        case Outcome::Stuck: return "stuck";
        case Outcome::Broken: break;
    }
    return "broken";
}

// Falls back to the bare name when the lookup finds nothing, so a message still names a file.
std::string where(const std::string& file) {
    const std::string path = eng::FileUtils::getInstance().fullPathForFilename(file);
    return path.empty() ? file : path;
}

// The first member two trace objects disagree on.
std::string firstDifference(const std::string& a, const std::string& b) {
    // The keys are the members traceObject writes, in its order, so the answer is the earliest one
    // that differs. The caller has already found the strings unequal; if all of these agree, the
    // difference lies outside them and "(layout)" is answered.
    for (const char* key : {"event", "level", "moves", "score", "stars", "win", "targets", "candy", "obstacle", "syrup",
                            "jam", "marker", "number", "bomb"})
        if (jsonMember(a, key) != jsonMember(b, key)) return key;
    return "(layout)";
}

}  // namespace

// Checks in three stages: the level's record, the content the scene needs, then the map. A stage
// that finds faults ends the check, since the next one builds on it. Levels count from 1 and
// entries from 0, so level 7 is entry 6; the level must lie within the table, as it is used
// directly as an index.
std::vector<std::string> contentFaults(int level) {
    std::vector<std::string> faults;
    const Level* record = Level::getLevels()[size_t(level - 1)];
    if (!record || !record->isPlayable()) {
        // The loader's lines name the entry ("levels.plist: level6: ...").
        const std::string key = "level" + std::to_string(level - 1) + ":";
        for (const std::string& line : Level::loadErrors())
            if (line.find(key) != std::string::npos || line.find("level") == line.rfind("levels.plist"))
                faults.push_back(where(Level::kFileName) + ": " + line);
        // An empty list means playable to the caller, so a broken record must yield at least one
        // line even when the loader said nothing about it.
        if (faults.empty()) faults.push_back(where(Level::kFileName) + ": level " + std::to_string(level) + " is broken");
        return faults;
    }
    // What the game scene itself would refuse, then the level check's map rules.
    for (const std::string& fault : levelContentFaults(level, record->show, record->show_num)) {
        // Named by its full path, unless the fault names it so already or it was not found.
        const std::string file = fault.substr(0, fault.find(':')), at = where(file);
        faults.push_back(at == file ? fault : at + ": " + fault);
    }
    // The map is opened only once the scene's own check has found nothing.
    if (!faults.empty()) return faults;
    const std::string mapFile = "level" + std::to_string(level) + ".tmx";
    std::string error;
    eng::TMXMapInfo* map = eng::TMXMapInfo::create(mapFile, &error);
    // The loader's own message is preferred; the general wording stands in when it left the text
    // empty.
    if (!map) return {where(mapFile) + ": " + (error.empty() ? "missing or unreadable" : error)};
    levelcheck::Record expected;
    expected.move = record->move;
    expected.pos = record->pos;
    // The game keeps these as arrays with separate counts; they are copied into the checker's own
    // record, with show_num and target_num as the lengths.
    for (int i = 0; i < record->show_num; ++i) expected.show.push_back({record->show[i].type, record->show[i].weight});
    for (int i = 0; i < record->target_num; ++i)
        expected.targets.push_back({record->targets[i].type, record->targets[i].count});
    for (const std::string& fault : levelcheck::checkMap(level, *map, expected))
        faults.push_back(where(mapFile) + ": " + fault);
    return faults;
}

// The result must stay on one line, because the parent cuts the child's output at the first
// newline and a replay file is read line by line. Of the text values, only the failure message is
// free text, so it goes through jsonEscape.
std::string resultLine(const RunResult& r) {
    std::string out = "{\"level\":" + std::to_string(r.run.level) + ",\"seed\":" + std::to_string(r.run.seed);
    out += ",\"bot\":\"" + std::string(botName(r.run.bot)) + "\"";
    out += ",\"buyMoves\":" + std::to_string(r.run.buyMoves);
    out += std::string(",\"skipTutorials\":") + (r.run.skipTutorials ? "true" : "false");
    // Written only when set; parseResultLine reads a missing member as false.
    if (r.run.launch) out += ",\"launch\":true";
    out += ",\"outcome\":\"" + std::string(outcomeName(r.outcome)) + "\"";
    out += std::string(",\"won\":") + (r.won ? "true" : "false");
    out += ",\"stars\":" + std::to_string(r.stars) + ",\"movesLeft\":" + std::to_string(r.movesLeft);
    out += ",\"score\":" + std::to_string(r.score) + ",\"turns\":" + std::to_string(r.turns);
    out += ",\"offersBought\":" + std::to_string(r.offersBought);
    // The fraction is cut off, so 12.9 seconds are recorded as 12 and come back as 12.0.
    out += ",\"gameSeconds\":" + std::to_string(long(r.gameSeconds));
    out += ",\"tipOks\":" + std::to_string(r.tipOks);
    out += ",\"failure\":\"" + jsonEscape(r.failure) + "\"";
    out += ",\"moves\":\"" + formatMoves(r.applied) + "\"";
    // The trace is already a JSON object and goes in unquoted. An empty trace becomes "{}" to keep
    // the line valid, and parseResultLine turns that back into an empty string.
    out += ",\"final\":" + (r.finalTrace.empty() ? std::string("{}") : r.finalTrace) + "}";
    return out;
}

// Level, seed, moves and final are required, and the moves must parse; otherwise there is no
// result. The other members fall back to defaults when absent. The script is not part of the line,
// so the caller has to fill it in.
std::optional<RunResult> parseResultLine(const std::string& line) {
    RunResult r;
    const auto level = jsonLong(line, "level");
    const auto seed = jsonLong(line, "seed");
    const auto moves = jsonString(line, "moves");
    const auto final = jsonMember(line, "final");
    // The range is tested while the level is still a long, before it is narrowed to int and later
    // used to index the level table.
    if (!level || *level < 1 || *level > 150 || !seed || !moves || !final) return std::nullopt;
    std::string why;
    auto applied = parseMoves(*moves, why);
    if (!applied) return std::nullopt;
    r.run.level = int(*level);
    r.run.seed = *seed;
    const std::string bot = jsonString(line, "bot").value_or("none");
    r.run.bot = bot == "greedy" ? BotKind::Greedy : bot == "random" ? BotKind::Random : BotKind::None;
    r.run.buyMoves = int(jsonLong(line, "buyMoves").value_or(0));
    r.run.skipTutorials = jsonBool(line, "skipTutorials").value_or(false);
    r.run.launch = jsonBool(line, "launch").value_or(false);
    const std::string outcome = jsonString(line, "outcome").value_or("broken");
    // A missing or unknown word reads as Broken, so it cannot pass for a finished play.
    r.outcome = outcome == "end"       ? Outcome::Ended
                : outcome == "stopped" ? Outcome::Stopped
                : outcome == "stuck"   ? Outcome::Stuck
                                       : Outcome::Broken;
    r.won = jsonBool(line, "won").value_or(false);
    r.stars = int(jsonLong(line, "stars").value_or(0));
    r.movesLeft = int(jsonLong(line, "movesLeft").value_or(0));
    r.score = int(jsonLong(line, "score").value_or(0));
    r.turns = int(jsonLong(line, "turns").value_or(0));
    r.offersBought = int(jsonLong(line, "offersBought").value_or(0));
    r.gameSeconds = double(jsonLong(line, "gameSeconds").value_or(0));
    r.tipOks = int(jsonLong(line, "tipOks").value_or(0));
    r.failure = jsonString(line, "failure").value_or("");
    r.applied = std::move(*applied);
    r.finalTrace = *final == "{}" ? std::string() : *final;
    return r;
}

int Runner::setUp(const Options& options) {
    std::vector<std::string> folders;
    if (!options.resourcesDir.empty()) {
        std::error_code ec;
        if (!std::filesystem::is_directory(options.resourcesDir, ec)) {
            std::fprintf(stderr, "orchard-playtest: --resources %s is not a folder\n", options.resourcesDir.c_str());
            return kExitBadArguments;
        }
        // Folder names are passed on with a closing slash: "/res" becomes "/res/", while "/res/"
        // stays as it is.
        folders.push_back(options.resourcesDir + (options.resourcesDir.back() == '/' ? "" : "/"));
    }
    // The shipped folders follow the one from the options, which keeps that one first in the list.
    for (const std::string& shipped : AppDelegate::shippedResourceFolders()) folders.push_back(shipped);
    AppDelegate::setUpEngine(folders);
    installGameScreens();
    // Nothing is drawn here, so pictures are checked as the game checks them
    // but only their sizes are kept: decoding ~680 of them cost most of a
    // second before the first play.
    eng::TextureCache::getInstance().setSizesOnly(true);
    // Every picture of the folders first, checked on a few cores, since a
    // check inflates the whole picture.
    std::vector<std::string> pictures;
    for (const std::string& folder : folders) {
        std::error_code ec;
        // A folder that cannot be opened yields an iterator already at its end, so the loop is
        // skipped without an exception.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ec)) {
            if (!entry.is_regular_file(ec)) continue;
            const std::string ext = entry.path().extension().string();
            if (ext == ".png" || ext == ".jpg") pictures.push_back(entry.path().string());
            // Found once here, so no run searches the folders for it again.
            eng::FileUtils::getInstance().findFullPath(entry.path().filename().string());
        }
    }
    // hardware_concurrency may answer 0 when the count is unknown; the clamp makes that 1 and
    // limits larger machines to 4. This has to run before preloadLevelArt, which expects to find
    // the pictures cached.
    eng::TextureCache::getInstance().addImages(pictures, std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    // What the loading screen would have loaded before any level, once for
    // all the runs to share: the sheets (their pictures are cached now) and
    // the fonts.
    preloadLevelArt();
    for (const char* font : {"font_1.fnt", "font_2.fnt"}) eng::BMFont::get(font);
    // The economy's file is also the sheet of its pictures.
    eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile("default.plist", "default.png");
    // The character every level shows: its sheet and its parsed skeleton.
    eng::SkeletonAnimation::create("sweetchefgirl");
    // Pictures made in memory meanwhile have pixels: free them too, so each
    // run's fork copies a small process.
    eng::TextureCache::getInstance().dropPixels();
    // Freed memory can stay in the allocator's heap; this hands it back to the system, so it has
    // to follow dropPixels.
    malloc_trim(0);

    std::vector<std::string> expected;
    // Built here to learn which levels will be played and to refuse an unreadable replay file
    // early. play builds the list again, so expected goes unused in this method.
    auto runs = runsToPlay(options, expected);
    if (!runs) return kExitBadArguments;
    // A set, so that 100 runs of one level check its content once.
    std::set<int> levels;
    for (const RunSpec& r : *runs) levels.insert(r.level);
    int broken = 0;
    for (int level : levels) {
        // The loop goes on after a fault, so one start lists the faults of all the levels to be
        // played.
        for (const std::string& fault : contentFaults(level)) {
            std::fprintf(stderr, "orchard-playtest: broken level content: %s\n", fault.c_str());
            ++broken;
        }
    }
    // Objects that only the autorelease pool still holds after loading and checking are let go
    // here, before any run is forked.
    eng::AutoreleasePool::getInstance().clear();
    return broken ? kExitBrokenContent : kExitDone;
}

// Builds the runs from a replay file if one is named, otherwise from levels and seeds. For a
// replay, expected gets one final state per run at the same index, which playRuns relies on;
// otherwise it stays empty and nothing is compared. Nothing is answered when the file cannot be
// read or a line does not parse.
std::optional<std::vector<RunSpec>> Runner::runsToPlay(const Options& options, std::vector<std::string>& expected) {
    std::vector<RunSpec> runs;
    if (!options.replayFile.empty()) {
        std::ifstream in(options.replayFile);
        if (!in) {
            std::fprintf(stderr, "orchard-playtest: cannot read --replay %s\n", options.replayFile.c_str());
            return std::nullopt;
        }
        int lineNumber = 0;
        for (std::string line; std::getline(in, line);) {
            ++lineNumber;
            // Blank lines are skipped but already counted, so the number in an error message
            // matches the file.
            if (line.empty()) continue;
            auto recorded = parseResultLine(line);
            if (!recorded) {
                std::fprintf(stderr, "orchard-playtest: %s:%d is not a record line\n", options.replayFile.c_str(),
                             lineNumber);
                return std::nullopt;
            }
            RunSpec run = recorded->run;
            // A replay injects exactly what was injected, bot or not.
            run.bot = BotKind::None;
            run.script = recorded->applied;
            runs.push_back(run);
            expected.push_back(recorded->finalTrace);
        }
        return runs;
    }
    for (int level : options.levels()) {
        for (int k = 0; k < options.runs; ++k) {
            RunSpec run;
            run.level = level;
            // Seeds start afresh for each level: seed 10 with 3 runs plays 10, 11 and 12 on every
            // level, so the levels are compared on the same seeds.
            run.seed = options.seed + k;
            run.bot = options.bot;
            if (options.moves) run.script = *options.moves;
            run.buyMoves = options.buyMoves;
            run.skipTutorials = options.skipTutorials;
            run.launch = options.launch;
            runs.push_back(run);
        }
    }
    return runs;
}

// Forks, plays the run in the child and answers its result in the parent. The child never returns
// from here: it writes its lines to the pipe and leaves through _exit. When no result arrives, the
// answer is a RunResult with the run and a failure text. The index names the run's own store
// folder.
RunResult Runner::playInChild(const RunSpec& run, const Options& options, size_t index) {
    RunResult failed;
    failed.run = run;
    int fds[2];
    if (pipe(fds) != 0) {
        failed.failure = "no pipe to a run";
        return failed;
    }
    // Text still buffered at the fork would exist in both processes and could be printed twice.
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        std::string store = options.dataDir;
        // A data folder from the options is used by all the runs in turn. Without one, the run
        // with index 3 gets its own "run3" under the temporary root.
        if (store.empty()) {
            store = m_tempRoot + "/run" + std::to_string(index);
            std::filesystem::create_directories(store);
        }
        eng::UserDefault::setDataDirectory(store);
        AppDelegate::startGameServices();
        // Opened for appending, because playRuns has already emptied the file and earlier children
        // have added their lines to it.
        TraceWriter trace(options.traceFile, true);
        const RunResult result = Playthrough(run, trace).run();
        std::string line = resultLine(result) + "\n";
        // The faces this run opened, for the runner to open before the next
        // fork: later runs then find every font open.
        for (const eng::ttf::Face& face : eng::ttf::openFaces())
            line += std::string(kFaceLine) + std::to_string(face.pixelSize) + "\t" + face.file + "\n";
        // write may accept only part of a long text, so the loop carries on from what was taken.
        // On an error it gives up, and the parent works with whatever arrived.
        for (size_t done = 0; done < line.size();) {
            const ssize_t n = write(fds[1], line.data() + done, line.size() - done);
            if (n <= 0) break;
            done += size_t(n);
        }
        close(fds[1]);
        std::fflush(stderr);
        // _exit skips the exit handlers, static destructors and stdio flushing of the state copied
        // from the parent. That is why stderr is flushed by hand just before, and why TraceWriter
        // flushes after each line.
        _exit(result.outcome == Outcome::Broken || result.outcome == Outcome::Stuck ? kExitInvariant : kExitDone);
    }
    // While the parent held this end open, its read loop would never see the end of the data and
    // would wait forever. A failed fork passes here too, so the branch below has just the read end
    // left to close.
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        failed.failure = "could not start a run";
        return failed;
    }
    std::string line;
    char buffer[65536];
    // Reading comes before waitpid: a child with more output than the pipe holds blocks in write
    // until someone reads, and waiting for it first would hang both.
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) line.append(buffer, size_t(n));
    close(fds[0]);
    int status = 0;
    // Also removes the ended child from the process table, so long series leave no zombies behind.
    waitpid(pid, &status, 0);
    openReportedFaces(line);
    // Only the first line is the result; font lines may follow. Without a newline, find answers
    // npos and the whole text is tried.
    if (auto result = parseResultLine(line.substr(0, line.find('\n')))) {
        // The parsed spec lacks the script, so the complete one from the caller is put back.
        result->run = run;
        return *result;
    }
    // The exit status has meaning only for a normal end, so a signal is tested first. Signal 11
    // gives "the run crashed (signal 11)".
    failed.failure = WIFSIGNALED(status) ? "the run crashed (signal " + std::to_string(WTERMSIG(status)) + ")"
                                         : "the run ended without a result (exit status " +
                                               std::to_string(WEXITSTATUS(status)) + ")";
    std::fprintf(stderr, "orchard-playtest: level %d, seed %ld: %s\n", run.level, run.seed, failed.failure.c_str());
    return failed;
}

int Runner::play(const Options& options) {
    std::vector<std::string> expected;
    auto runs = runsToPlay(options, expected);
    if (!runs) return kExitBadArguments;
    return playRuns(*runs, expected, options);
}

// Plays the runs one after another and stops at the first broken one or the first replay that ends
// differently. A result is recorded and stored before it is judged, so the run that ended the
// series is in the record and in the summary too.
int Runner::playRuns(const std::vector<RunSpec>& runs, const std::vector<std::string>& expected,
                     const Options& options) {
    m_results.clear();
    // mkdtemp replaces the X's in this very string, so afterwards pattern holds the name of the
    // folder it made.
    std::string pattern = (temporaryRoot() / "orchard-playtest-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::fprintf(stderr, "orchard-playtest: no temporary folder for the store\n");
        return kExitBadArguments;
    }
    m_tempRoot = pattern;
    // Start the trace and the record afresh.
    for (const std::string& file : {options.traceFile, options.recordFile}) {
        if (file.empty()) continue;
        // Opening with trunc empties the file and at the same time tests that it can be written,
        // before time is spent on playing.
        if (!std::ofstream(file, std::ios::trunc)) {
            std::fprintf(stderr, "orchard-playtest: cannot write %s\n", file.c_str());
            return kExitBadArguments;
        }
    }

    int exitCode = kExitDone;
    bool broken = false;
    for (size_t i = 0; i < runs.size() && !broken; ++i) {
        RunResult result = playInChild(runs[i], options, i);
        // The stream is a temporary that closes at the end of the statement. The line is therefore
        // out before the next fork, and no child inherits unwritten record text.
        if (!options.recordFile.empty()) std::ofstream(options.recordFile, std::ios::app) << resultLine(result) << "\n";
        m_results.push_back(result);
        if (result.outcome == Outcome::Broken) {
            broken = true;
            exitCode = kExitInvariant;
            break;
        }
        // A stuck play fails the whole, but the other runs are still played
        // and reported, so the report counts every stuck one.
        if (result.outcome == Outcome::Stuck) exitCode = kExitInvariant;
        // The states are compared as exact text, so a change in how traceObject writes them makes
        // older records differ. For runs without a replay expected is empty and the test is
        // skipped.
        if (i < expected.size() && result.finalTrace != expected[i]) {
            std::fprintf(stderr,
                         "orchard-playtest: level %d, seed %ld: the replay ends in another state than the record "
                         "(first difference: %s)\n",
                         result.run.level, result.run.seed, firstDifference(result.finalTrace, expected[i]).c_str());
            broken = true;
            exitCode = kExitInvariant;
            break;
        }
    }
    std::error_code ec;
    // Removes the stores of all the runs at once; with the error_code, a failure to delete does
    // not change the outcome.
    std::filesystem::remove_all(m_tempRoot, ec);

    // A series cut short gets no report, as its means would cover only part of the runs. Stuck
    // plays do not prevent one.
    if (!broken && !options.reportFile.empty()) {
        // The last seed is inclusive: seed 10 with 5 runs reads "10 to 14".
        std::string how = "Played by the " + std::string(botName(options.bot)) + " bot, " +
                          std::to_string(options.runs) + " run(s) per level on seeds " + std::to_string(options.seed) +
                          " to " + std::to_string(options.seed + options.runs - 1) + ", tutorials " +
                          (options.skipTutorials ? "skipped" : "played") + ", " +
                          (options.buyMoves ? "up to " + std::to_string(options.buyMoves) + " out-of-moves offer(s) bought."
                                            : "out-of-moves offers declined.");
        std::ofstream out(options.reportFile, std::ios::trunc);
        out << reportMarkdown(summarise(m_results), how);
        if (!out) {
            std::fprintf(stderr, "orchard-playtest: cannot write %s\n", options.reportFile.c_str());
            return kExitBadArguments;
        }
    }
    return exitCode;
}

std::string Runner::summary() const {
    size_t won = 0, moves = 0, stuck = 0;
    // Counts distinct levels: 20 runs on each of 3 levels give "60 runs on 3 levels".
    std::set<int> levels;
    for (const RunResult& r : m_results) {
        won += r.won ? 1 : 0;
        moves += r.applied.size();
        stuck += r.outcome == Outcome::Stuck ? 1 : 0;
        levels.insert(r.run.level);
    }
    return std::to_string(m_results.size()) + " runs on " + std::to_string(levels.size()) + " levels, " +
           std::to_string(won) + " won, " + std::to_string(moves) + " moves played" +
           (stuck ? ", " + std::to_string(stuck) + " stuck" : "");
}

// The engine is reset on both ways out. The summary is printed even when play fails, and a replay
// counts as identical only when the exit code is kExitDone.
int runPlaytest(const Options& options) {
    Runner runner;
    if (const int code = runner.setUp(options); code != kExitDone) {
        eng::resetAll();
        return code;
    }
    const int code = runner.play(options);
    const bool replay = !options.replayFile.empty();
    std::printf("orchard-playtest: %s%s\n", runner.summary().c_str(),
                !replay ? "" : code == kExitDone ? ", replay identical" : ", replay failed");
    eng::resetAll();
    return code;
}

}  // namespace playtest
