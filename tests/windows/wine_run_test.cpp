// The Windows executable (cross-compiled with MinGW-w64) run under Wine against this
// build: every command line of the fuzzer's table on the shipped sample and on a
// simulated log, byte for byte the same output, status and side files; files named by
// Windows paths; clashes refused with nothing truncated; the exit statuses; Ctrl-C.
// The build names the executable (SKYTRAWL_WINDOWS_BUILD; scripts/test makes it when
// the cross-compiler is there).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/binary.h"
#include "support/external_tools.h"
#include "support/program_run.h"
#include "support/run_variants.h"

namespace {

// "wine skytrawl.exe", or a reason to skip. Both builds run with the same fixed clock
// (the RINEX headers' creation time), Wine quiet and in its setup of the build folder.
std::vector<std::string> wine_program(std::string* missing) {
    const char* exe = WINDOWS_PROGRAM;
    setenv("WINEPREFIX", WINE_PREFIX, 1);
    setenv("WINEDEBUG", "-all", 1);
    setenv("SKYTRAWL_NOW", "1700000000", 1);
    if (*exe == '\0' || access(exe, R_OK) != 0) {
        *missing = "no Windows build (x86_64-w64-mingw32-g++-posix not installed; see scripts/test)";
        return {};
    }
    // Its path: the runner starts programs by path.
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "/usr/bin";
    for (size_t begin = 0; begin <= folders.size();) {
        size_t end = folders.find(':', begin);
        if (end == std::string::npos) end = folders.size();
        const std::string wine = folders.substr(begin, end - begin) + "/wine";
        if (access(wine.c_str(), X_OK) == 0) return {wine, exe};
        begin = end + 1;
    }
    *missing = "wine not installed";
    return {};
}

#define WINE_PROGRAM_OR_SKIP(name)                 \
    std::string missing_tool;                      \
    const auto name = wine_program(&missing_tool); \
    if (name.empty()) GTEST_SKIP() << missing_tool;

// The name Wine gives a file of this system: drive Z: is the root, with backslashes.
std::string windows_path(const std::string& path) {
    std::string name = "Z:" + path;
    for (char& c : name) {
        if (c == '/') c = '\\';
    }
    return name;
}

// Messages as the run on this system would give them: each of `paths` by its own name,
// never as Wine's.
std::string with_unix_names(std::string text, const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        std::string mark = "{";
        mark += std::to_string(&path - paths.data());
        mark += '}';
        for (const std::string& name : {windows_path(path), path}) {
            for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at))
                text.replace(at, name.size(), mark);
        }
    }
    return text;
}

std::string sample_log() {
    return source_path("samples/sample.sirf");
}

// A simulated log with damaged spots and the logging host's messages, made once.
const std::string& simulated_sample() {
    static TempDir dir;
    static const std::string log =
        simulated_log(dir, "--duration 90 --tow 388790 --host-traffic --faults 300");
    return log;
}

class EveryVariant : public testing::TestWithParam<size_t> {};

// Both programs convert the same log with the same command line; the side files each
// writes are compared too.
TEST_P(EveryVariant, EqualsTheLinuxBuildByteForByte) {
    WINE_PROGRAM_OR_SKIP(wine);
    const std::vector<std::string>& variant = kRunVariants[GetParam()];
    for (const std::string& log : {sample_log(), simulated_sample()}) {
        for (const bool swapped : {false, true}) {
            TempDir linux_dir, windows_dir;
            std::vector<std::string> linux_args =
                with_side_files(variant, linux_dir / "side.nav", linux_dir / "side.html");
            std::vector<std::string> windows_args = with_side_files(
                variant, windows_path(windows_dir / "side.nav"), windows_path(windows_dir / "side.html"));
            for (auto* args : {&linux_args, &windows_args}) {
                if (swapped) args->push_back("-2");
            }
            linux_args.insert(linux_args.end(), {"-f", log});
            windows_args.insert(windows_args.end(), {"-f", windows_path(log)});
            // Standard output a pipe: the header lines filled at the end are written in
            // place into -F files alone on Windows (a shell's >> cannot be told there).
            const ProgramRun linux_run = run_program(linux_args, {}, {Stdout::pipe});
            const ProgramRun windows_run = run_program_as(wine, windows_args, {}, {Stdout::pipe});
            SCOPED_TRACE(log + (swapped ? " -2" : ""));
            // The report page and the messages name the files as each system does.
            const std::vector<std::string> linux_names{log, linux_dir / "side.nav", linux_dir / "side.html"};
            const std::vector<std::string> windows_names{log, windows_dir / "side.nav",
                                                         windows_dir / "side.html"};
            EXPECT_EQ(windows_run.status, linux_run.status) << windows_run.err;
            EXPECT_TRUE(with_unix_names(windows_run.out, windows_names) ==
                        with_unix_names(linux_run.out, linux_names))
                << "standard output differs: " << windows_run.out.size() << " against "
                << linux_run.out.size() << " bytes";
            EXPECT_EQ(with_unix_names(windows_run.err, windows_names),
                      with_unix_names(linux_run.err, linux_names));
            for (const char* side : {"side.nav", "side.html"}) {
                EXPECT_TRUE(with_unix_names(read_file(windows_dir / side), windows_names) ==
                            with_unix_names(read_file(linux_dir / side), linux_names))
                    << side;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, EveryVariant, testing::Range<size_t>(0, kRunVariants.size()));

// -F, -n, --report and -r by backslash paths with a drive letter, a compressed output,
// the log from a pipe: the files hold what the Linux build writes.
TEST(WindowsPaths, OutputsNamedTheWindowsWayHoldTheLinuxBuildsBytes) {
    WINE_PROGRAM_OR_SKIP(wine);
    const std::string log = sample_log();
    TempDir linux_dir, windows_dir;
    std::filesystem::create_directory(linux_dir.path / "day");
    std::filesystem::create_directory(windows_dir.path / "day");
    auto files_in = [&](const TempDir& dir, bool windows) {
        auto name = [&](const std::string& file) {
            return windows ? windows_path(dir / ("day/" + file)) : dir / ("day/" + file);
        };
        return std::vector<std::string>{"-o", "rinex",         "-F",       name("day.obs"),
                                        "-n", name("day.nav"), "--report", name("day.html"),
                                        "-r", name("raw.sirf")};
    };
    const std::string log_text = read_file(log);
    const ProgramInput piped{Stdin::pipe, Bytes(log_text.begin(), log_text.end())};
    const ProgramRun linux_run = run_program(files_in(linux_dir, false), piped);
    const ProgramRun windows_run = run_program_as(wine, files_in(windows_dir, true), piped);
    ASSERT_EQ(linux_run.status, 0) << linux_run.err;
    EXPECT_EQ(windows_run.status, 0) << windows_run.err;
    for (const char* file : {"day.obs", "day.nav", "day.html"}) {
        const std::string linux_bytes = read_file(linux_dir / (std::string("day/") + file));
        EXPECT_FALSE(linux_bytes.empty()) << file;
        EXPECT_TRUE(
            with_unix_names(read_file(windows_dir / (std::string("day/") + file)), {windows_dir / "day"}) ==
            with_unix_names(linux_bytes, {linux_dir / "day"}))
            << file;
    }
    EXPECT_TRUE(read_file(windows_dir / "day/raw.sirf") == read_file(log));

    // Appended by the shell (>>): the old bytes stay and the conversion follows them
    // whole, as into a pipe (nothing written in place at the end).
    const std::string appended = windows_dir / "day/appended.obs";
    const std::string old_text = "old lines\n";
    ASSERT_EQ(run("printf 'old lines\\n' > " + quoted(appended)), 0);
    const ProgramRun appending =
        run_program_as(wine, {"-o", "rinex", "-f", windows_path(log)}, {}, {Stdout::append, appended});
    EXPECT_EQ(appending.status, 0) << appending.err;
    EXPECT_TRUE(read_file(appended) ==
                old_text + run_program({"-o", "rinex", "-f", log}, {}, {Stdout::pipe}).out);

    // Compressed through the Windows build's own stream of functions; zlib's bytes may
    // differ between builds of it, so the text inside is compared.
    const ProgramRun compressed = run_program_as(
        wine, {"-o", "nmea", "-f", windows_path(log), "-F", windows_path(windows_dir / "day/day.nmea.gz")});
    EXPECT_EQ(compressed.status, 0) << compressed.err;
    ASSERT_EQ(
        run("gzip -dc " + quoted(windows_dir / "day/day.nmea.gz") + " > " + quoted(windows_dir / "day/nmea")),
        0);
    EXPECT_TRUE(read_file(windows_dir / "day/nmea") == run_program({"-o", "nmea", "-f", log}).out);
}

// A compressed log is inflated on a thread of its own on Windows too: from a file and
// from a pipe, several members, the bytes of the plain log (whose conversion the tests
// above hold to the Linux build's).
TEST(WindowsInput, ACompressedLogFromAFileAndAPipeIsThePlainLogs) {
    WINE_PROGRAM_OR_SKIP(wine);
    TempDir dir;
    const std::string log = simulated_log(dir, "--duration 900 --faults 300");
    const std::string members = dir / "log.sirf.gz";
    ASSERT_EQ(run("(head -c 300001 " + quoted(log) + " | gzip; tail -c +300002 " + quoted(log) +
                  " | gzip) > " + quoted(members)),
              0);
    const std::string compressed = read_file(members);
    const ProgramInput piped{Stdin::pipe, Bytes(compressed.begin(), compressed.end())};
    for (const char* kind : {"dump", "rinex", "rtcm"}) {
        SCOPED_TRACE(kind);
        const std::string expected = run_program_as(wine, {"-o", kind, "-f", windows_path(log)}).out;
        ASSERT_FALSE(expected.empty());
        const ProgramRun from_file = run_program_as(wine, {"-o", kind, "-f", windows_path(members)});
        const ProgramRun from_pipe = run_program_as(wine, {"-o", kind}, piped);
        EXPECT_EQ(from_file.status, 0) << from_file.err;
        EXPECT_EQ(from_pipe.status, 0) << from_pipe.err;
        EXPECT_TRUE(from_file.out == expected);
        EXPECT_TRUE(from_pipe.out == expected);
    }
}

// Names from the data and several logs: the part file written meanwhile takes its name
// while still open (a rename Windows allows the run's own files), and -j converts the
// logs in turn on Windows, to the same files.
TEST(WindowsPaths, SeveralLogsAndNamesFromTheDataAreTheLinuxBuilds) {
    WINE_PROGRAM_OR_SKIP(wine);
    TempDir logs;
    const std::string sample = read_file(sample_log());
    const std::string first = logs.write("first.sirf", Bytes(sample.begin(), sample.end()));
    const std::string second = simulated_sample();
    const std::vector<std::vector<std::string>> command_lines = {
        {"-o", "rinex", "-F", "{dir}/%i.obs", "-j", "2", "{first}", "{second}"},
        {"-o", "rinex", "--name", "rinex2", "-d", "{dir}", "{first}"},
        // The raw copy cut where each piece begins (its end taken back from the file).
        {"-o", "rinex", "--split", "1m", "-d", "{dir}", "-F", "%H%M.obs", "-r", "raw-%H%M.sirf", "{first}"},
    };
    for (const std::vector<std::string>& args : command_lines) {
        TempDir linux_dir, windows_dir;
        auto filled = [&](const std::string& dir, bool windows) {
            std::vector<std::string> out;
            for (std::string arg : args) {
                if (arg.rfind("{dir}", 0) == 0) arg = dir + arg.substr(5);
                if (arg == "{first}") arg = first;
                if (arg == "{second}") arg = second;
                out.push_back(windows && arg.find('/') != std::string::npos ? windows_path(arg) : arg);
            }
            return out;
        };
        const ProgramRun linux_run = run_program(filled(linux_dir.path.string(), false));
        const ProgramRun windows_run = run_program_as(wine, filled(windows_dir.path.string(), true));
        SCOPED_TRACE(testing::PrintToString(args));
        ASSERT_EQ(linux_run.status, 0) << linux_run.err;
        EXPECT_EQ(windows_run.status, 0) << windows_run.err;
        // The same files by the same names, byte for byte.
        size_t files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(linux_dir.path)) {
            const std::string name = entry.path().filename().string();
            const std::string linux_bytes = read_file(entry.path().string());
            EXPECT_FALSE(linux_bytes.empty()) << name;
            EXPECT_TRUE(read_file(windows_dir / name) == linux_bytes) << name;
            ++files;
        }
        EXPECT_GE(files, 1u);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(windows_dir.path), {}),
                  static_cast<std::ptrdiff_t>(files));
    }
}

// A clash is found by the file's identity (volume serial number and file index):
// refused with exit 1, the input and every existing file as they were, none left made.
TEST(WindowsPaths, AClashIsRefusedWithNothingTruncated) {
    WINE_PROGRAM_OR_SKIP(wine);
    TempDir dir;
    const std::string original = read_file(sample_log());
    const std::string input = dir.write("in.sirf", Bytes(original.begin(), original.end()));
    const std::string keep = dir.write("keep.obs", Bytes{'k', 'e', 'e', 'p'});
    ASSERT_EQ(link(input.c_str(), (dir / "hard.sirf").c_str()), 0);
    struct Case {
        std::vector<std::string> args;
        bool stdout_appends_to_input;
        const char* message;
    };
    const std::string in = windows_path(input);
    const Case cases[] = {
        {{"-f", in, "-F", windows_path(dir / "hard.sirf")},
         false,
         "the output file is the input file; refusing to overwrite it"},
        {{"-f", in, "-F", windows_path(keep), "-r", windows_path(keep)},
         false,
         "the raw copy would overwrite the output; refusing"},
        {{"-f", in, "-o", "rinex", "-F", windows_path(dir / "new.obs"), "-n", windows_path(dir / "new.obs")},
         false,
         "the file is the run's output; refusing"},
        {{"-f", in, "-r", windows_path(dir / "made.sirf"), "--report", in},
         false,
         "the output file is the input file; refusing to overwrite it"},
        {{"-f", in}, true, "standard output: the output file is the input file; refusing to overwrite it"},
        {{}, true, "standard output: the output file is the input file; refusing to overwrite it"},
    };
    for (const Case& c : cases) {
        ProgramInput from_input;
        if (c.args.empty()) from_input = {Stdin::file, {}, input};
        const ProgramOutput to =
            c.stdout_appends_to_input ? ProgramOutput{Stdout::append, input} : ProgramOutput{};
        const ProgramRun run = run_program_as(wine, c.args, from_input, to);
        SCOPED_TRACE(testing::PrintToString(c.args));
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_TRUE(read_file(input) == original);
        EXPECT_EQ(read_file(keep), "keep");
        EXPECT_FALSE(std::filesystem::exists(dir / "new.obs"));
        EXPECT_FALSE(std::filesystem::exists(dir / "made.sirf"));
    }
}

// 0 converted, 1 a file that cannot be opened, 2 a usage error, 3 nothing written: as
// the Linux build ends, with the same messages (the option parser's own wording aside).
TEST(WindowsExit, StatusesAndMessagesAreTheLinuxBuilds) {
    WINE_PROGRAM_OR_SKIP(wine);
    TempDir dir;
    const std::string junk = dir.write("junk.sirf", Bytes(300, 0x5A));
    struct Case {
        std::vector<std::string> linux_args, windows_args;
        int status;
        bool same_message;
    };
    const Case cases[] = {
        {{"-f", sample_log()}, {"-f", windows_path(sample_log())}, 0, true},
        {{"-f", dir / "none.sirf"}, {"-f", windows_path(dir / "none.sirf")}, 1, false},
        {{"-o", "nmea", "-f", sample_log(), "-F", dir / "no/such.nmea"},
         {"-o", "nmea", "-f", windows_path(sample_log()), "-F", windows_path(dir / "no/such.nmea")},
         1,
         false},
        {{"-o", "bogus"}, {"-o", "bogus"}, 1, true},
        {{"-Z"}, {"-Z"}, 2, false},
        {{"-b", "1234", "-f", sample_log()}, {"-b", "1234", "-f", windows_path(sample_log())}, 2, true},
        {{"-o", "rinex", "-f", junk}, {"-o", "rinex", "-f", windows_path(junk)}, 3, false},
    };
    for (const Case& c : cases) {
        const ProgramRun linux_run = run_program(c.linux_args);
        const ProgramRun windows_run = run_program_as(wine, c.windows_args);
        SCOPED_TRACE(testing::PrintToString(c.windows_args));
        EXPECT_EQ(linux_run.status, c.status) << linux_run.err;
        EXPECT_EQ(windows_run.status, c.status) << windows_run.err;
        EXPECT_FALSE(windows_run.err.empty() && c.status != 0);
        if (c.same_message) { EXPECT_EQ(windows_run.err, linux_run.err); }
    }
}

// Ctrl-C reaches a console program as a control event (Wine makes one of SIGINT): the
// run that waits for more input ends as SIGINT ends it on Linux, 130 with the
// conversion whole. Events: the whole conversion of what was fed has come out (so the
// program waits in its read), then the event.
TEST(WindowsStop, CtrlCWhileWaitingEndsWith130AndTheOutputWhole) {
    WINE_PROGRAM_OR_SKIP(wine);
    TempDir dir;
    const std::string expected = run_program({"-o", "dump", "-f", sample_log()}).out;
    ASSERT_FALSE(expected.empty());
    int feed[2];
    ASSERT_EQ(pipe(feed), 0);
    const int out = open((dir / "out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open((dir / "err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> words = wine;
    words.insert(words.end(), {"-o", "dump"});
    const pid_t pid = start_child(words, {feed[0], out, err});
    struct EndedOnFailure {
        pid_t pid;
        ~EndedOnFailure() {
            if (pid > 0) kill(pid, SIGKILL), wait_child(pid);
        }
    } guard{pid};
    close(feed[0]);
    close(out);
    close(err);
    const std::string log = read_file(sample_log());
    ASSERT_EQ(write(feed[1], log.data(), log.size()), static_cast<ssize_t>(log.size()));
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::filesystem::file_size(dir / "out.txt") < expected.size() &&
           std::chrono::steady_clock::now() < limit) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_EQ(std::filesystem::file_size(dir / "out.txt"), expected.size())
        << "the conversion never came out";
    kill(pid, SIGINT);
    EXPECT_EQ(wait_child(pid), 130) << read_file(dir / "err.txt");
    guard.pid = -1;
    close(feed[1]);
    EXPECT_TRUE(read_file(dir / "out.txt") == expected);
    EXPECT_EQ(read_file(dir / "err.txt"), "");
}

}  // namespace
