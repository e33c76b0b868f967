// Every way a run can end before its time keeps the rows made before it and says why,
// with an exit status that is not 0: a block that calls exit() or lets an exception out,
// a signal that would end the process, a stop that a block in its call or a reader of
// standard output does not answer, and a stop that comes in the middle of a step. The
// blocks of the model tests make each happen at a known step; CSVOUT (the user blocks')
// holds the rows.
#include "run_probe.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <sstream>
#include <thread>

using namespace run_test;
using vireo_test::ModelRunOptions;
using vireo_test::runModel;

namespace {

// The user blocks beside the test blocks, for CSVOUT.
ModelRunOptions withUserBlocks() {
    static const std::string blocks = [] {
        const std::string dir = vireo_test::scratchDirectory("end-blocks");
        std::filesystem::create_symlink(vireo_test::buildDir() + "/lib/libVireoUB.so", dir + "/libVireoUB.so");
        return dir;
    }();
    ModelRunOptions o;
    o.env = {{"VIREO_USER_BLOCKS", blocks}};
    return o;
}

// The rows CSVOUT wrote of the clock's steps: how many, when every one is whole and in
// order ("in1", then 1, 2, ...); -1 otherwise.
int wholeRowsOf(const std::string& text) {
    std::istringstream lines(text);
    std::string row;
    if (!std::getline(lines, row) || row != "in1") return -1;
    int count = 0;
    while (std::getline(lines, row)) {
        if (row != std::to_string(count + 1) || lines.eof()) return -1;  // a last row without its line end is cut
        ++count;
    }
    return count;
}

int wholeRows(const std::string& path) { return wholeRowsOf(vireo_test::readFile(path)); }

// Waits (15 s at most) until the process sleeps in a write into the pipe whose read end is
// `reader`: what the pipe holds does not grow, and the process is asleep, four looks in a
// row.
void waitUntilStuck(int pid, int reader) {
    const std::string stat = "/proc/" + std::to_string(pid) + "/stat";
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    int before = -1, still = 0;
    while (still < 4 && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        int queued = 0;
        ioctl(reader, FIONREAD, &queued);
        const std::string s = vireo_test::readFile(stat);
        const std::size_t close = s.rfind(')');
        const bool asleep = close != std::string::npos && close + 2 < s.size() && s[close + 2] == 'S';
        still = queued > 0 && queued == before && asleep ? still + 1 : 0;
        before = queued;
    }
}

// What the pipe gives from here until its writer closes it.
std::string drain(int reader) {
    fcntl(reader, F_SETFL, fcntl(reader, F_GETFL) & ~O_NONBLOCK);
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(reader, buffer, sizeof buffer);
        if (n > 0) text.append(buffer, static_cast<std::size_t>(n));
        else if (n == 0 || errno != EINTR) return text;
    }
}

// Whether the probe log holds the text yet.
bool logged(const std::string& dir, const std::string& text) {
    return vireo_test::readFile(dir + "/probe.log").find(text) != std::string::npos;
}

}  // namespace

TEST(RunEnd, ABlockThatCallsExitKeepsTheRowsAndIsNamed) {
    // At its 50th step, after CSVOUT has made that step's row. Status 0 from the block
    // still is no whole run: 1 then, as for quick_exit(), whose status no handler learns.
    struct Case {
        const char* parameters;
        const char* call;
        int status;
    };
    for (const Case& c : {Case{"50 0", "exit(0)", 1}, Case{"50 3", "exit(3)", 3}, Case{"50 5 1", "quick_exit()", 1}}) {
        SCOPED_TRACE(c.call);
        const auto run = runModel("b 1 clock\np 1 100\nb 2 CSVOUT 1.1\np 2 'rows.csv'\nb 3 EXIT 1\np 3 " +
                                      std::string(c.parameters) + "\n",
                                  {}, {}, "m.vireo", withUserBlocks());
        EXPECT_EQ(run.result.exitStatus, c.status);
        EXPECT_EQ(wholeRows(run.dir + "/rows.csv"), 50);
        const auto named = run.first(404690);
        EXPECT_EQ(named["s0"], "EXIT");
        EXPECT_EQ(named["i1"], "3");
        EXPECT_EQ(named["i2"], std::to_string(c.status));
        EXPECT_EQ(named["s1"], "m.vireo, line 5");
        EXPECT_EQ(named["s2"], "a step");
        EXPECT_EQ(named["s3"], "CLOCK 1 gives 50");
        EXPECT_EQ(named["s5"], c.call);
    }
}

TEST(RunEnd, AnExceptionOutOfABlockKeepsTheRowsAndIsNamed) {
    const auto run = runModel("b 1 clock\np 1 100\nb 2 CSVOUT 1.1\np 2 'rows.csv'\nb 3 THROW 1\np 3 50\n", {}, {},
                              "m.vireo", withUserBlocks());
    EXPECT_EQ(run.result.exitStatus, 1);
    EXPECT_EQ(wholeRows(run.dir + "/rows.csv"), 50);
    const auto named = run.first(404691);
    EXPECT_EQ(named["s0"], "THROW");
    EXPECT_EQ(named["i1"], "3");
    EXPECT_EQ(named["s2"], "a step");
    EXPECT_EQ(named["s5"], "a test block's own failure");
    EXPECT_EQ(run.first(404901).code(), 0);  // not the engine's own failure
}

TEST(RunEnd, AnExceptionOutOfALastCallGivesNoBlockASecondOne) {
    // Blocks 1 and 2 have had their last calls when block 3 lets an exception out of its
    // own: only block 4 still gets one, and the file holds every row.
    const auto run = runModel("b 1 clock\np 1 5\nb 2 ADD 1.1\nb 3 CSVOUT 1.1\np 3 'rows.csv'\nb 4 THROW 1\np 4 0\n"
                              "b 5 ADD 1.1\n",
                              {}, {}, "m.vireo", withUserBlocks());
    EXPECT_EQ(run.result.exitStatus, 1);
    EXPECT_EQ(wholeRows(run.dir + "/rows.csv"), 5);
    EXPECT_EQ(run.first(404691)["s2"], "its last call");
    const std::string& log = run.probeLog;
    EXPECT_EQ(log.substr(log.find("\n2 1\n") + 1), lastCalls({1, 2, 4, 5}));
}

TEST(RunEnd, EverySignalThatWouldEndTheRunKeepsTheRowsAndNamesIt) {
    // The signals that no fault raises and the host does not take, from a timer, a limit,
    // another program or the process itself, raised at block 3's 50th step: what the
    // faults do (the faults are RunLoop's). The real-time signals include the one the
    // engine's own clock ticks with, which must not pass for a tick.
    for (const int signal : {SIGALRM, SIGVTALRM, SIGPROF, SIGSTKFLT, SIGIO, SIGPWR, SIGTRAP, SIGSYS,
                             static_cast<int>(SIGRTMIN), static_cast<int>(SIGRTMAX)}) {
        SCOPED_TRACE(signal);
        const auto run = runModel("b 1 clock\np 1 100\nb 2 CSVOUT 1.1\np 2 'rows.csv'\nb 3 crash 1\np 3 50 " +
                                      std::to_string(signal) + "\n",
                                  {}, {}, "m.vireo", withUserBlocks());
        EXPECT_EQ(run.result.exitStatus, 128 + signal);
        EXPECT_EQ(wholeRows(run.dir + "/rows.csv"), 50);
        const auto named = run.first(404903);
        EXPECT_EQ(named["s0"], "CRASH");
        EXPECT_EQ(named["i2"], std::to_string(signal));
        EXPECT_EQ(named["s3"], "CLOCK 1 gives 50");
    }
}

TEST(RunEnd, AStopThatABlockInItsCallDoesNotAnswerEndsTheRunWithinSeconds) {
    // Block 3 hangs at its 50th step and takes no signal as a reason to come back. Each
    // stop signal of the host, and the editor's stop (the test host's flag; no signal of
    // its own, so the run ends as SIGTERM ends it; also with the real-time signals held
    // back in the host's thread), must end the process within about a second of no
    // answer, with the rows held written and the block named.
    struct Case {
        int signal;
        std::string program;
        int status;
        bool holdsRealTime = false;
    };
    for (const Case& c : {Case{SIGINT, "", 128 + SIGINT}, Case{SIGTERM, "", 128 + SIGTERM},
                          Case{SIGHUP, "", 128 + SIGHUP}, Case{SIGQUIT, "", 128 + SIGQUIT},
                          Case{SIGXCPU, "", 128 + SIGXCPU}, Case{SIGINT, FLAG_HOST, 128 + SIGTERM},
                          Case{SIGINT, FLAG_HOST, 128 + SIGTERM, true}}) {
        SCOPED_TRACE(c.signal);
        ModelRunOptions o = withUserBlocks();
        o.program = c.program;
        if (c.holdsRealTime) o.env.push_back({"VIREO_TEST_HELD", "-1"});
        o.timeoutSeconds = 20;
        std::string dir;
        std::thread stopper;
        std::chrono::steady_clock::time_point sent;
        o.started = [&](int pid) {
            stopper = std::thread([&, pid] {
                const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(15);
                while (!logged(dir, "hangs") && std::chrono::steady_clock::now() < giveUp)
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                sent = std::chrono::steady_clock::now();
                kill(pid, c.signal);
            });
        };
        // The model's directory is known once the run is written: the probe log lies there.
        const std::string model = "b 1 clock\np 1 100\nb 2 CSVOUT 1.1\np 2 'rows.csv'\nb 3 HANG 1\np 3 50\n";
        dir = vireo_test::scratchDirectory("hang");
        o.env.push_back({"VIREO_PROBE_LOG", dir + "/probe.log"});
        const auto run = runModel(model, {}, {}, "m.vireo", o);
        stopper.join();
        const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count();
        EXPECT_EQ(run.result.exitStatus, c.status);
        EXPECT_LT(waited, 5.0);
        EXPECT_EQ(wholeRows(run.dir + "/rows.csv"), 50);
        const auto named = run.first(404903);
        EXPECT_EQ(named["s0"], "HANG");
        EXPECT_EQ(named["s2"], "a step");
        EXPECT_EQ(named["s3"], "CLOCK 1 gives 50");
        EXPECT_NE(named["s5"].find("a stop that the run did not answer"), std::string::npos) << named["s5"];
    }
}

TEST(RunEnd, AStopWhileNobodyReadsStandardOutputEndsTheRunWithItsFilesWhole) {
    // Standard output is a pipe that is open but never read (a pager left open, an editor
    // that hangs): the run waits in a write of its many lines (-d) until Ctrl-C. The stop
    // must not wait on that reader: the step ends, the blocks get their last calls, every
    // row made is in the file, and the status says it was stopped.
    const std::string fifo = vireo_test::scratchDirectory("stuck-output") + "/out.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    ModelRunOptions o = withUserBlocks();
    o.standardOutput = fifo;
    o.timeoutSeconds = 20;
    std::thread stopper;
    std::chrono::steady_clock::time_point sent;
    o.started = [&](int pid) {
        stopper = std::thread([&, pid] {
            waitUntilStuck(pid, reader);
            sent = std::chrono::steady_clock::now();
            kill(pid, SIGINT);
        });
    };
    const auto run = runModel("b 1 clock\np 1 1000000\nb 2 CSVOUT 1.1\np 2 'rows.csv'\n", {"-d"}, {}, "m.vireo", o);
    stopper.join();
    ::close(reader);
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count();
    EXPECT_EQ(run.result.exitStatus, 128 + SIGINT);
    EXPECT_LT(waited, 5.0);
    ASSERT_GE(run.probeLog.size(), 4u);
    EXPECT_EQ(run.probeLog.substr(run.probeLog.size() - 4), "2 1\n");  // the clock's last call was made
    const int rows = wholeRows(run.dir + "/rows.csv");
    EXPECT_GT(rows, 0);
    // Every step the clock began was made to its end: a row for each (the probe log holds
    // the clock's calls: its initialisation, a line a step and its last call).
    const long calls = std::count(run.probeLog.begin(), run.probeLog.end(), '\n');
    EXPECT_EQ(rows, static_cast<int>(calls - 2));
}

TEST(RunEnd, AStopEndsEveryFileOfTheRunAtTheSameStep) {
    // Block 3, between the two CSVOUTs of one run, brings the stop in the middle of the
    // 50th step: the Ctrl-C, the SIGTERM of the real host, the editor's stop of the test
    // host. The step is made to its end, so both files end at step 50.
    struct Case {
        int signal;
        std::string program;
    };
    for (const Case& c : {Case{SIGINT, ""}, Case{SIGTERM, ""}, Case{SIGINT, FLAG_HOST}}) {
        SCOPED_TRACE(c.signal);
        ModelRunOptions o = withUserBlocks();
        o.program = c.program;
        const auto run = runModel("b 1 clock\np 1 100\nb 2 CSVOUT 1.1\np 2 'a.csv'\nb 3 signal 1\np 3 50 -" +
                                      std::to_string(c.signal) + "\nb 4 CSVOUT 1.1\np 4 'b.csv'\n",
                                  {}, {}, "m.vireo", o);
        EXPECT_EQ(wholeRows(run.dir + "/a.csv"), 50);
        EXPECT_EQ(wholeRows(run.dir + "/b.csv"), 50);
        EXPECT_EQ(withoutProgress(run), cleanRun(4005));
        if (c.program.empty()) {
            EXPECT_EQ(run.result.exitStatus, 128 + c.signal);
        }
    }
}

TEST(RunEnd, ASignalThatAThreadOfABlockTakesLeavesEveryRowWrittenOnce) {
    // HELPER's library runs a thread of its own, and CSVOUT writes into a pipe that nobody
    // reads yet, so the run's thread waits in a write-out, the signals held back: a signal
    // sent to the process then goes to the other thread. Neither SIGALRM (which ends the
    // run) nor the ticks that watch the stop SIGTERM asks for (the write-out answers only
    // after 1.5 s) may have the held rows written beside that write-out: the pipe gets
    // every row once, whole and in order.
    for (const int signal : {SIGALRM, SIGTERM}) {
        SCOPED_TRACE(signal);
        const std::string fifo = vireo_test::scratchDirectory("helper-thread") + "/rows.fifo";
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(reader, 0);
        ModelRunOptions o = withUserBlocks();
        o.timeoutSeconds = 30;
        std::string rows;
        std::thread stopper;
        o.started = [&](int pid) {
            stopper = std::thread([&, pid] {
                waitUntilStuck(pid, reader);
                kill(pid, signal);
                std::this_thread::sleep_for(std::chrono::milliseconds(1500));
                rows = drain(reader);
            });
        };
        const auto run =
            runModel("b 1 clock\np 1 100000000\nb 2 CSVOUT 1.1\np 2 '" + fifo + "'\nb 3 HELPER 1\n", {}, {}, "m.vireo", o);
        stopper.join();
        ::close(reader);
        EXPECT_EQ(run.result.exitStatus, 128 + signal);
        EXPECT_GT(wholeRowsOf(rows), 0);
    }
}

TEST(RunEnd, ASignalTheHostHoldsBackInTheEnginesThreadStillEndsTheRun) {
    // The test host runs the engine on a thread of its own that holds SIGPROF back, so its
    // first thread takes the SIGPROF sent at block 3's 50th step: that thread ends the
    // run, as no other would.
    ModelRunOptions o = withUserBlocks();
    o.program = FLAG_HOST;
    o.env.push_back({"VIREO_TEST_HELD", std::to_string(SIGPROF)});
    o.env.push_back({"VIREO_TEST_ENGINE_THREAD", "1"});
    o.timeoutSeconds = 20;
    std::string dir = vireo_test::scratchDirectory("held-signal");
    o.env.push_back({"VIREO_PROBE_LOG", dir + "/probe.log"});
    std::thread sender;
    o.started = [&](int pid) {
        sender = std::thread([&, pid] {
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(15);
            while (!logged(dir, "hangs") && std::chrono::steady_clock::now() < giveUp)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            kill(pid, SIGPROF);
        });
    };
    const auto run = runModel("b 1 clock\np 1 100\nb 2 CSVOUT 1.1\np 2 'rows.csv'\nb 3 HANG 1\np 3 50\n", {}, {},
                              "m.vireo", o);
    sender.join();
    EXPECT_EQ(run.result.exitStatus, 128 + SIGPROF);
    EXPECT_EQ(wholeRows(run.dir + "/rows.csv"), 50);
    EXPECT_EQ(run.first(404903)["s0"], "HANG");
}

TEST(RunEnd, ASignalFromOutsideWhileACrashWritesTheRowsOutCutsNothingShort) {
    // Block 4 raises SIGALRM at its 2000th step. The first CSVOUT's rows go into a pipe of
    // one page that nobody reads yet, so the crash's write-out waits there; another
    // program's SIGPROF meanwhile must not end the process before the second CSVOUT's rows
    // are written too.
    const std::string fifo = vireo_test::scratchDirectory("crash-write-out") + "/rows.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    ASSERT_GT(fcntl(reader, F_SETPIPE_SZ, 4096), 0);
    ModelRunOptions o = withUserBlocks();
    o.timeoutSeconds = 30;
    std::string rows;
    std::thread sender;
    o.started = [&](int pid) {
        sender = std::thread([&, pid] {
            waitUntilStuck(pid, reader);
            kill(pid, SIGPROF);
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            rows = drain(reader);
        });
    };
    const auto run = runModel("b 1 clock\np 1 100000\nb 2 CSVOUT 1.1\np 2 '" + fifo +
                                  "'\nb 3 CSVOUT 1.1\np 3 'b.csv'\nb 4 crash 1\np 4 2000 " + std::to_string(SIGALRM) +
                                  "\n",
                              {}, {}, "m.vireo", o);
    sender.join();
    ::close(reader);
    EXPECT_EQ(run.result.exitStatus, 128 + SIGALRM);
    EXPECT_EQ(wholeRowsOf(rows), 2000);
    EXPECT_EQ(wholeRows(run.dir + "/b.csv"), 2000);
    EXPECT_EQ(run.first(404903)["s0"], "CRASH");
}

TEST(RunEnd, ACpuTimeLimitStopsTheRunBeforeItEndsTheProcess) {
    // `ulimit -t 3` sets the soft and the hard limit alike, and at the hard one the system
    // sends SIGKILL, which nothing can catch, with no SIGXCPU before it. The run must still
    // be stopped by a SIGXCPU first, its file whole.
    ModelRunOptions o = withUserBlocks();
    o.cpuTimeLimit = 3;
    const auto run = runModel("b 1 clock\np 1 1000000000\nb 2 CSVOUT 1.1\np 2 'rows.csv'\n", {}, {}, "m.vireo", o);
    EXPECT_EQ(run.result.exitStatus, 128 + SIGXCPU);
    EXPECT_EQ(withoutProgress(run), cleanRun(4005));
    // Too many rows to check each (from 100000 on they read 1e+05): rows, and a last one whole.
    const std::string rows = vireo_test::readFile(run.dir + "/rows.csv");
    EXPECT_GT(rows.size(), 4u);
    EXPECT_TRUE(rows.ends_with('\n'));
}

TEST(RunEnd, AHostThatUnloadsTheEngineAfterItsRunEndsAsTheRunDid) {
    // The engine watches for exit() during a run with handlers that the process keeps
    // until it ends: their code must still be there when it does.
    ModelRunOptions o;
    o.program = UNLOAD_HOST;
    const auto run = runModel("b 1 clock\np 1 3\n", {}, {}, "m.vireo", o);
    EXPECT_EQ(run.result.exitStatus, 0) << run.result.err;
    EXPECT_EQ(withoutProgress(run), cleanRun());
}
