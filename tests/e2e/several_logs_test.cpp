// Several logs in one run: each converted on its own with its own outputs, byte for
// byte as a run of that log alone, one at a time or with -j at once; the worst status
// over the logs; outputs that are not templates refused; names two logs would share
// refused; a stop signal ends the logs in hand and starts no further one.
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <set>
#include <string>

#include "rinex/obs_payloads.h"
#include "support/live_run.h"
#include "support/output_files.h"
#include "support/program_run.h"

namespace {

std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::string made_folder(const TempDir& dir, const std::string& name) {
    std::filesystem::create_directory(dir / name);
    return dir / name;
}

std::multiset<std::string> lines_of(const std::string& text) {
    std::multiset<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.insert(text.substr(start, end - start));
    if (start < text.size()) lines.insert(text.substr(start));
    return lines;
}

// Whether a process has the FIFO open for reading: a writer that does not wait fails
// with ENXIO when none has.
bool fifo_opened(const std::string& path) {
    const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) close(fd);
    return fd >= 0;
}

// Until the program has read every byte written into the FIFO behind `fd`.
bool wait_until_drained(int fd) {
    for (int i = 0; i < 20000; ++i) {
        int unread = -1;
        if (ioctl(fd, FIONREAD, &unread) != 0) return false;
        if (unread == 0) return true;
        usleep(1000);
    }
    return false;
}

}  // namespace

// Three logs of different hours, a damaged one and a missing one: each good log's
// observations, navigation file and report page equal that log's own run, with and
// without -j; the damaged log says it held nothing, the missing one that it is missing,
// and the worst status wins.
TEST(SeveralLogs, EachLogAsItsOwnRunWithTheWorstStatus) {
    const TempDir dir;
    const FixedNow now;
    const std::vector<std::string> logs = {
        simulated_log(dir, "--tow 388800 --duration 600", "a.sirf"),
        simulated_log(dir, "--tow 392400 --duration 600", "b.sirf"),
        simulated_log(dir, "--tow 396000 --duration 300 --seed 7", "c.sirf")};
    const std::string damaged = dir.write("damaged.sirf", Bytes(5000, 0x5A));
    const std::string missing = dir / "missing.sirf";
    const std::vector<std::string> kind = {"-o", "rinex3", "--marker", "ROOF"};
    const std::vector<std::string> named = {"-F", "%i.rnx", "-n", "%i.nav", "--report", "%i.html"};

    std::set<std::string> files;
    const std::string alone = made_folder(dir, "alone");
    for (const std::string& log : logs) {
        const std::string base = std::filesystem::path(log).stem();
        const ProgramRun run =
            run_program(joined(kind, {"-F", alone + "/" + base + ".rnx", "-n", alone + "/" + base + ".nav",
                                      "--report", alone + "/" + base + ".html", log}));
        ASSERT_EQ(run.status, 0) << run.err;
        for (const char* extension : {".rnx", ".nav", ".html"}) files.insert(base + extension);
    }
    const struct {
        std::vector<std::string> logs;
        std::vector<std::string> jobs;
        int status;
        std::string err;
    } cases[] = {
        {logs, {}, 0, ""},
        {logs, {"-j", "4"}, 0, ""},
        {{logs[0], damaged, logs[1], logs[2]},
         {},
         3,
         "skytrawl: " + damaged + ": no SiRF binary frame found\n"},
        {{logs[0], missing, logs[1], damaged, logs[2]},
         {"-j", "2"},
         1,
         "skytrawl: " + missing + ": No such file or directory\nskytrawl: " + damaged +
             ": no SiRF binary frame found\n"},
    };
    int number = 0;
    for (const auto& c : cases) {
        const std::string out = made_folder(dir, "run" + std::to_string(number++));
        const ProgramRun run =
            run_program(joined(joined(joined(kind, c.jobs), joined({"-d", out}, named)), c.logs));
        EXPECT_EQ(run.status, c.status) << run.err;
        if (c.jobs.empty()) {
            EXPECT_EQ(run.err, c.err);
        } else {  // the lines of logs converted at once in the order they came
            EXPECT_EQ(lines_of(run.err), lines_of(c.err)) << run.err;
        }
        for (const std::string& file : files) {
            EXPECT_TRUE(read_file(out + "/" + file) == read_file(alone + "/" + file))
                << file << " " << c.status;
        }
    }
}

// Outputs that every log would write into one file, and -j values that are no count,
// are refused before any log is read or any file made.
// A kind's messages name the log they are about when several logs are converted (in
// turn and at once), and stay as they are for one log alone.
TEST(SeveralLogs, KindMessagesNameTheirLog) {
    const TempDir dir;
    // Ten "Found mid28 ..." lines and one "2 more" line.
    const Bytes frames = epochs_with_stray_measurements(100, 12);
    std::vector<std::string> logs;
    for (const char* name : {"a.sirf", "b.sirf"}) logs.push_back(dir.write(name, frames));
    const ProgramRun alone = run_program({"-o", "rinex", "-F", dir / "alone.obs", logs[0]});
    ASSERT_EQ(alone.status, 0) << alone.err;
    ASSERT_NE(alone.err.find("\nFound mid28 from different epoch. Current: 101.00000 mid28: 101.50000\n"),
              std::string::npos)
        << alone.err;
    ASSERT_NE(alone.err.find("\nskytrawl: 2 more \"Found mid28"), std::string::npos) << alone.err;
    // Each log's lines as alone, its name put first ("skytrawl: " staying in front).
    std::string expected;
    for (const std::string& log : logs) {
        size_t start = 0;
        for (size_t end; (end = alone.err.find('\n', start)) != std::string::npos; start = end + 1) {
            const std::string line = alone.err.substr(start, end - start);
            expected += line.rfind("skytrawl: ", 0) == 0 ? "skytrawl: " + log + ": " + line.substr(10)
                                                         : log + ": " + line;
            expected += "\n";
        }
    }
    const std::vector<std::string> several = {"-o", "rinex", "-F", dir / "%i.obs", logs[0], logs[1]};
    const ProgramRun in_turn = run_program(several);
    EXPECT_EQ(in_turn.status, 0);
    EXPECT_EQ(in_turn.err, expected);
    const ProgramRun at_once = run_program(joined({"-j", "2"}, several));
    EXPECT_EQ(at_once.status, 0);
    EXPECT_EQ(lines_of(at_once.err), lines_of(expected));
}

TEST(SeveralLogs, OutputsThatAreNoTemplatesAreRefused) {
    const TempDir dir;
    const Bytes frames = sirf_frames({PayloadBuilder(190).raw({0x01, 0xAB})});
    const std::string a = dir.write("a.sirf", frames), b = dir.write("b.sirf", frames);
    const std::string out = made_folder(dir, "out");
    const std::string fixed =
        "a fixed name for several logs; give each log's file a name of its own by a template "
        "(%i, %r or the time keywords)\n";
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"-o", "dump", a, b},
         "skytrawl: several logs to the standard output; name each log's output by a template (-F %i.obs) or "
         "by "
         "--name\n"},
        {{"-o", "dump", "-F", out + "/all.txt", a, b}, "skytrawl: " + out + "/all.txt: " + fixed},
        {{"-o", "rinex", "-d", out, "-F", "%i.obs", "-n", "all.nav", a, b}, "skytrawl: all.nav: " + fixed},
        {{"-o", "dump", "-d", out, "-F", "%i.txt", "-r", "raw.sirf", a, b}, "skytrawl: raw.sirf: " + fixed},
        {{"-o", "dump", "-d", out, "-F", "%i.txt", "--report", "page.html", a, b},
         "skytrawl: page.html: " + fixed},
        {{"-o", "dump", "-d", out, "-F", "%i.txt", "--split", "1h", "-j", "2", a, b},
         "skytrawl: --split: %i.txt needs a name with a time keyword (%Y%n%h, ...) or --name\n"},
        {{"-o", "dump", "-d", out, "-F", "%i.txt", "-j", "0", a, b},
         "skytrawl: -j 0: the logs converted at once are 1 to 256\n"},
        {{"-o", "dump", "-d", out, "-F", "%i.txt", "-j", "257", a, b},
         "skytrawl: -j 257: the logs converted at once are 1 to 256\n"},
        {{"-o", "dump", "-d", out, "-F", "%i.txt", "--jobs=2x", a, b},
         "skytrawl: -j 2x: the logs converted at once are 1 to 256\n"},
        {{"-o", "dump", "-d", out, "-F", "%i.txt", "-f", a, b},
         "skytrawl: " + b + ": the input is named by -f " + a + " already\n"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = run_program(c.args);
        EXPECT_EQ(run.status, 2) << c.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.err);
        EXPECT_TRUE(files_in(out).empty()) << c.err;
    }
}

// Two logs of one day, named by the day alone: the first keeps the name, the second is
// refused when its name becomes known and keeps what it wrote in its part file; a
// third log of another day is converted as usual.
TEST(SeveralLogs, ANameTwoLogsWouldShareIsTheFirstOnes) {
    const TempDir dir;
    const FixedNow now;
    const std::string a = simulated_log(dir, "--tow 388800 --duration 120", "a.sirf");
    const std::string b = simulated_log(dir, "--tow 392400 --duration 120", "b.sirf");
    const std::string c = simulated_log(dir, "--tow 475200 --duration 120", "c.sirf");
    const std::string alone = made_folder(dir, "alone");
    for (const std::string& log : {a, b, c}) {
        const std::string base = std::filesystem::path(log).stem();
        ASSERT_EQ(run_program({"-o", "rinex", "-F", alone + "/" + base + ".obs", log}).status, 0);
    }
    for (const char* jobs : {"1", "3"}) {
        const std::string out = made_folder(dir, std::string("j") + jobs);
        const ProgramRun run =
            run_program({"-o", "rinex", "-j", jobs, "-d", out, "-F", "%Y%m%d.obs", a, b, c});
        EXPECT_EQ(run.status, 1) << run.err;
        const std::set<std::string> files = files_in(out);
        ASSERT_EQ(files.size(), 3u) << run.err;
        EXPECT_TRUE(read_file(out + "/20240209.obs") == read_file(alone + "/c.obs"));
        std::string part;
        for (const std::string& name : files) {
            if (name.rfind("skytrawl-", 0) == 0) part = name;
        }
        ASSERT_FALSE(part.empty());
        // Which of a and b named the file first is sure one at a time alone.
        const bool a_first = read_file(out + "/20240208.obs") == read_file(alone + "/a.obs");
        if (std::string(jobs) == "1") { EXPECT_TRUE(a_first); }
        EXPECT_TRUE(read_file(out + "/20240208.obs") == read_file(alone + (a_first ? "/a.obs" : "/b.obs")));
        EXPECT_TRUE(read_file(out + "/" + part) == read_file(alone + (a_first ? "/b.obs" : "/a.obs")));
        EXPECT_EQ(run.err, "skytrawl: " + out + "/20240208.obs: the name of an output of " +
                               (a_first ? a : b) + " as well; refusing; what was written is in " + out + "/" +
                               part + "\n");
    }
}

// A stop while the logs are converted, by events: the logs fed through FIFOs, the stop
// sent once the program has read what was written. Each log in hand is ended as a stop
// ends a run (all it read is written), and no further log is opened.
TEST(SeveralLogs, AStopEndsTheLogsInHandAndStartsNoOther) {
    const Bytes frames =
        sirf_frames({PayloadBuilder(190).raw({0x01, 0xAB}), PayloadBuilder(228).raw({0xFF})});
    for (const int jobs : {1, 2}) {
        const TempDir dir;
        std::vector<std::string> fifos;
        for (const char* name : {"f1", "f2", "f3"}) {
            fifos.push_back(dir / name);
            ASSERT_EQ(mkfifo(fifos.back().c_str(), 0600), 0);
        }
        const std::string out = made_folder(dir, "out");
        LiveRun run(LiveInput::args,
                    joined({"-o", "dump", "-j", std::to_string(jobs), "-d", out, "-F", "%i.txt"}, fifos), {},
                    false);
        std::vector<int> writers;
        for (int i = 0; i < jobs; ++i) {
            writers.push_back(open(fifos[i].c_str(), O_WRONLY));  // once the log is opened
            ASSERT_GE(writers.back(), 0);
            ASSERT_EQ(write(writers.back(), frames.data(), frames.size()),
                      static_cast<ssize_t>(frames.size()));
        }
        for (int fd : writers) ASSERT_TRUE(wait_until_drained(fd)) << "the log was never read";
        run.send_signal(SIGTERM);
        EXPECT_EQ(run.wait_for_exit(), 128 + SIGTERM) << run.errors();
        EXPECT_EQ(run.errors(), "");
        for (int i = 0; i < jobs; ++i)
            EXPECT_EQ(read_file(out + "/f" + std::to_string(i + 1) + ".txt"), "190,01,AB\r\n228,FF\r\n");
        EXPECT_FALSE(fifo_opened(fifos[jobs])) << "a log after the stop was opened";
        EXPECT_EQ(files_in(out).size(), static_cast<size_t>(jobs));
        for (int fd : writers) close(fd);
    }
}

// A log with no epoch gives the navigation file of -n + no name: the message about it
// says which log's file it is.
TEST(SeveralLogs, AnUnnamedNavigationFileSaysWhoseItIs) {
    const TempDir dir;
    const std::string folder = made_folder(dir, "out");
    const Bytes no_epoch = sirf_frame(PayloadBuilder(190).raw({0x01, 0xAB}));
    const std::string a = dir.write("a.sirf", no_epoch), b = dir.write("b.sirf", no_epoch);
    const ProgramRun run = run_program({"-o", "rinex3", "--name", "rinex3", "-n", "+", "-d", folder, a, b});
    EXPECT_EQ(run.status, 3);
    for (const std::string& log : {a, b}) {
        EXPECT_NE(run.err.find("skytrawl: " + folder + "/(the file --name names for " + log +
                               "): rinex3-nav wrote nothing"),
                  std::string::npos)
            << run.err;
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}
