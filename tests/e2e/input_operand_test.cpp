// The input named as the operand, as -f names it; the refused forms; and the line said
// when nothing is named and standard input is a terminal.
#include <gtest/gtest.h>

#include "support/live_run.h"
#include "support/program_run.h"

namespace {

TEST(InputOperand, NamesTheInputAsMinusFDoesAndIsRefusedBesideAnother) {
    TempDir dir;
    const Bytes frames =
        sirf_frames({PayloadBuilder(190).raw({0x01, 0xAB}), PayloadBuilder(228).raw({0xFF})});
    const std::string a = dir.write("a.sirf", frames), b = dir.write("b.sirf", frames);
    const ProgramRun named = run_program({"-o", "dump", "-f", a});
    ASSERT_EQ(named.status, 0);
    ASSERT_EQ(named.out, "190,01,AB\r\n228,FF\r\n");
    const std::string several_to_stdout =
        "skytrawl: several logs to the standard output; name each log's output by a template (-F %i.obs) or "
        "by --name\n";
    const struct {
        std::vector<std::string> args;
        int status;
        std::string out, err;
    } cases[] = {
        {{"-o", "dump", a}, 0, named.out, ""},
        {{a, "-o", "dump"}, 0, named.out, ""},
        {{"-o", "dump", "--", a}, 0, named.out, ""},
        {{"-f", a, b}, 2, "", "skytrawl: " + b + ": the input is named by -f " + a + " already\n"},
        {{b, "-o", "dump", "--infile=-"}, 2, "", "skytrawl: " + b + ": the input is named by -f - already\n"},
        {{a, b}, 2, "", several_to_stdout},
        {{"-o", "dump", a, "--", b}, 2, "", several_to_stdout},
        {{(dir / "none.sirf")}, 1, "", "skytrawl: " + (dir / "none.sirf") + ": No such file or directory\n"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = run_program(c.args, {Stdin::pipe, {0xA0, 0xA2}, ""});
        EXPECT_EQ(run.status, c.status) << c.args[0] << " " << c.args[1];
        EXPECT_EQ(run.out, c.out) << c.args[0] << " " << c.args[1];
        EXPECT_EQ(run.err, c.err) << c.args[0] << " " << c.args[1];
    }
}

// Someone who types the program's name alone at the shell is told, once, what it
// waits for; the terminal then reads as any other input (Ctrl-D is its end). One who
// names standard input (-f -, or - as the operand) is not.
TEST(InputOperand, ReadingTheTerminalUnnamedIsSaidOnce) {
    const std::string notice =
        "skytrawl: reading SiRF binary from the terminal (Ctrl-D ends it); name a log to convert it "
        "(skytrawl LOG) or a receiver's device (-f /dev/ttyUSB0)\n";
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"-o", "dump"}, notice},
        {{"-o", "dump", "-f", "-"}, ""},
        {{"-o", "dump", "-"}, ""},
    };
    for (const auto& c : cases) {
        LiveRun run(LiveInput::terminal_stdin, c.args, {}, false);
        ASSERT_TRUE(run.write({0x04}));
        EXPECT_EQ(run.wait_for_exit(), 0) << c.args.size();
        EXPECT_EQ(run.output(), "") << c.args.size();
        EXPECT_EQ(run.errors(), c.err) << c.args.size();
    }
}

}  // namespace
