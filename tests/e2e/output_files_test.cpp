// The outputs of a run (-F or the standard output, -r, --report, -n) are opened all or
// none: a clash with the input or another output, by the same name, a symbolic or a
// hard link, or a file that cannot be opened, leaves every file as it was, and a stop
// that comes while they are opened truncates nothing.
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>
#include <map>

#include <gtest/gtest.h>

#include "support/binary.h"
#include "support/live_run.h"
#include "support/program_run.h"

namespace {

// In the order the run opens them; the input is open before all.
enum class Role { Input, Output, Stdout, Raw, Report, Nav };

struct RoleText {
    Role role;
    const char* name;
};
constexpr RoleText kRoles[] = {{Role::Input, "input"}, {Role::Output, "-F"},     {Role::Stdout, "stdout"},
                               {Role::Raw, "-r"},      {Role::Report, "report"}, {Role::Nav, "-n"}};

const char* role_name(Role role) {
    for (const RoleText& text : kRoles) {
        if (text.role == role) return text.name;
    }
    return "?";
}

// What the later of two outputs reaching one file is told.
std::string clash_message(Role earlier, Role later) {
    if (later == Role::Raw)
        return earlier == Role::Input ? "the raw copy would overwrite the input; refusing"
                                      : "the raw copy would overwrite the output; refusing";
    switch (earlier) {
    case Role::Input: return "the output file is the input file; refusing to overwrite it";
    case Role::Output:
    case Role::Stdout: return "the file is the run's output; refusing";
    case Role::Raw: return "the file is the run's raw copy; refusing";
    default: return "the file is another output of the run; refusing";
    }
}

std::string file_or_none(const std::string& path) {
    struct stat path_stat;
    return lstat(path.c_str(), &path_stat) == 0 ? read_file(path) : "(none)";
}

// One run of -o rinex with every output named: `paths` holds each role's path (the
// standard output is appended to when it has one, else -F names the main output).
ProgramRun run_with(const std::map<Role, std::string>& paths) {
    std::vector<std::string> args = {"-o", "rinex", "-f", paths.at(Role::Input)};
    if (!paths.count(Role::Stdout)) args.insert(args.end(), {"-F", paths.at(Role::Output)});
    args.insert(args.end(),
                {"-r", paths.at(Role::Raw), "--report", paths.at(Role::Report), "-n", paths.at(Role::Nav)});
    const std::string stdout_path = paths.count(Role::Stdout) ? paths.at(Role::Stdout) : "";
    if (stdout_path.empty()) return run_program(args);
    return run_program(args, {}, {Stdout::append, stdout_path});
}

TEST(OutputFiles, EveryClashLeavesEveryFileAsItWas) {
    const std::string sample = read_file(source_path("samples/sample.sirf"));
    const Role outputs[] = {Role::Output, Role::Stdout, Role::Raw, Role::Report, Role::Nav};
    for (const Role earlier : {Role::Input, Role::Output, Role::Stdout, Role::Raw, Role::Report}) {
        for (const Role later : outputs) {
            if (later <= earlier || (earlier == Role::Output && later == Role::Stdout)) continue;
            for (const char* form : {"name", "symbolic link", "hard link"}) {
                SCOPED_TRACE(std::string(role_name(earlier)) + " then " + role_name(later) + " by " + form);
                TempDir dir;
                std::map<Role, std::string> paths;
                paths[Role::Input] = dir.write("in.sirf", Bytes(sample.begin(), sample.end()));
                // The outputs outside the pair are new files: the run must not leave them.
                for (const Role role : {Role::Output, Role::Raw, Role::Report, Role::Nav})
                    paths[role] = dir / (std::string("new") + role_name(role));
                const std::string kept = "kept by " + std::string(role_name(earlier)) + "\n";
                if (earlier != Role::Input)
                    paths[earlier] = dir.write("earlier", Bytes(kept.begin(), kept.end()));
                const std::string target = paths[earlier];
                const std::string other_name = dir / "other-name";
                if (std::string(form) == "symbolic link") {
                    ASSERT_EQ(symlink(target.c_str(), other_name.c_str()), 0);
                }
                if (std::string(form) == "hard link") {
                    ASSERT_EQ(link(target.c_str(), other_name.c_str()), 0);
                }
                paths[later] = std::string(form) == "name" ? target : other_name;

                const ProgramRun run = run_with(paths);
                EXPECT_EQ(run.status, 1);
                const std::string named = later == Role::Stdout ? "standard output" : paths[later];
                EXPECT_EQ(run.err, "skytrawl: " + named + ": " + clash_message(earlier, later) + "\n");
                EXPECT_TRUE(read_file(paths[Role::Input]) == sample) << "the input changed";
                if (earlier != Role::Input) { EXPECT_EQ(read_file(target), kept); }
                for (const Role role : {Role::Output, Role::Raw, Role::Report, Role::Nav}) {
                    if (role == earlier || role == later) continue;
                    EXPECT_EQ(file_or_none(paths[role]), "(none)") << role_name(role) << " was left behind";
                }
            }
        }
    }
}

// The user's own redirection: skytrawl < in >> in.
TEST(OutputFiles, StandardOutputAppendedToTheStandardInputIsRefused) {
    const std::string sample = read_file(source_path("samples/sample.sirf"));
    TempDir dir;
    const std::string log = dir.write("in.sirf", Bytes(sample.begin(), sample.end()));
    const ProgramRun run = run_program({"-o", "dump"}, {Stdin::file, {}, log}, {Stdout::append, log});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "skytrawl: standard output: the output file is the input file; refusing to overwrite it\n");
    EXPECT_TRUE(read_file(log) == sample);
}

// An output that cannot be opened (its directory is missing) is said with its name; the
// files the run found are as they were, and those it created for the run are gone.
TEST(OutputFiles, AFailedOpenLeavesEveryFileAsItWas) {
    const std::string sample = read_file(source_path("samples/sample.sirf"));
    for (const Role failing : {Role::Output, Role::Raw, Role::Report, Role::Nav}) {
        for (const bool others_exist : {true, false}) {
            SCOPED_TRACE(std::string(role_name(failing)) +
                         (others_exist ? " beside kept files" : " beside new files"));
            TempDir dir;
            std::map<Role, std::string> paths;
            paths[Role::Input] = dir.write("in.sirf", Bytes(sample.begin(), sample.end()));
            for (const Role role : {Role::Output, Role::Raw, Role::Report, Role::Nav}) {
                const std::string text = std::string("kept ") + role_name(role) + "\n";
                paths[role] = others_exist ? dir.write(role_name(role), Bytes(text.begin(), text.end()))
                                           : dir / role_name(role);
            }
            paths[failing] = dir / "no/such/dir/file";
            const ProgramRun run = run_with(paths);
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.err, "skytrawl: " + paths[failing] + ": No such file or directory\n");
            EXPECT_TRUE(read_file(paths[Role::Input]) == sample);
            for (const Role role : {Role::Output, Role::Raw, Role::Report, Role::Nav}) {
                if (role == failing) continue;
                EXPECT_EQ(file_or_none(paths[role]),
                          others_exist ? std::string("kept ") + role_name(role) + "\n" : "(none)")
                    << role_name(role);
            }
        }
    }
}

// Files the run writes are truncated once all are open: an existing output holds the
// conversion alone. A character device keeps nothing to overwrite, so several outputs
// may share /dev/null, as may the standard input and output.
TEST(OutputFiles, SoundOutputsAreTruncatedAndDevicesMayBeShared) {
    TempDir dir;
    const std::string log = source_path("samples/sample.sirf");
    const std::string old_text(300000, 'x');
    const std::string obs = dir.write("out.obs", Bytes(old_text.begin(), old_text.end()));
    const std::string nav = dir.write("out.nav", Bytes(old_text.begin(), old_text.end()));
    setenv("SKYTRAWL_NOW", kLiveTestNow, 1);
    ProgramRun run = run_program({"-o", "rinex", "-f", log, "-F", obs, "-n", nav});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(read_file(obs), run_program({"-o", "rinex", "-f", log}).out);
    EXPECT_EQ(read_file(nav), run_program({"-o", "rinex-nav", "-f", log}).out);
    unsetenv("SKYTRAWL_NOW");

    run = run_program({"-o", "rinex", "-f", log, "-F", "/dev/null", "-n", "/dev/null", "--report",
                       "/dev/null", "-r", "/dev/null"});
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
    run = run_program({"-o", "dump"}, {}, {Stdout::file, "/dev/null"});
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
}

// A FIFO waits for its other side: as an output (-n, the files before it held open) or
// as the input. A stop signal then ends the run with 128 + n, no file held open by
// then is truncated or left behind, and nothing is said.
TEST(OutputFiles, AStopWhileAFifoWaitsForItsOtherSideTruncatesNothing) {
    for (const bool fifo_is_input : {false, true}) {
        SCOPED_TRACE(fifo_is_input ? "the input" : "an output");
        TempDir dir;
        const std::string obs = dir.write("out.obs", {'k', 'e', 'p', 't'});
        const std::string fifo = dir / "the.fifo";
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        const std::string input = fifo_is_input ? fifo : source_path("samples/sample.sirf");
        const std::string nav = fifo_is_input ? dir / "new.nav" : fifo;
        LiveRun run(LiveInput::args,
                    {"-o", "rinex", "-f", input, "-F", obs, "-r", dir / "new.raw", "-n", nav});
        ASSERT_TRUE(run.wait_until_blocked_in(SYS_openat))
            << "the program never waited in the open of the FIFO";
        const int signal = fifo_is_input ? SIGINT : SIGTERM;
        run.send_signal(signal);
        EXPECT_EQ(run.wait_for_exit(), 128 + signal);
        EXPECT_EQ(run.errors(), "");
        EXPECT_EQ(read_file(obs), "kept");
        EXPECT_EQ(file_or_none(dir / "new.raw"), "(none)");
        EXPECT_EQ(file_or_none(dir / "new.nav"), "(none)");
    }
}

}  // namespace
