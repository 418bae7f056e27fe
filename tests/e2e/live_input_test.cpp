// The binary on live input: a pseudo-terminal pair standing in for a serial port, and
// pipes; output that keeps pace with the frames; a clean stop on a signal; the raw copy.
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "support/binary.h"
#include "support/live_run.h"
#include "support/pipeline_run.h"
#include "support/program_run.h"

namespace {

constexpr size_t kFirstMinute = 1000;  // frames: about the first 60 epochs of the sample

// The track kinds close their document when the input ends: what they wrote before is a
// prefix of the whole conversion, what they write then is not.
bool closes_document(const char* kind) {
    const std::string k = kind;
    return k == "gpx" || k == "kml" || k == "geojson";
}

// The sample as a receiver would send it: pieces of uneven small sizes, with a pause
// now and then so that the program meets the input in every kind of read.
std::vector<Bytes> uneven_pieces(const Bytes& log) {
    static constexpr size_t kSizes[] = {1, 7, 61, 3, 256, 19, 2, 113, 40, 5};
    std::vector<Bytes> pieces;
    size_t at = 0;
    for (size_t i = 0; at < log.size(); ++i) {
        const size_t size = std::min(kSizes[i % std::size(kSizes)], log.size() - at);
        pieces.emplace_back(log.begin() + static_cast<long>(at), log.begin() + static_cast<long>(at + size));
        at += size;
    }
    return pieces;
}

bool feed_with_pauses(LiveRun& run, const std::vector<Bytes>& pieces) {
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (!run.write(pieces[i])) return false;
        if (i % 32 == 31) usleep(100);
    }
    return true;
}

termios settings_of(int fd) {
    termios now{};
    EXPECT_EQ(tcgetattr(fd, &now), 0);
    return now;
}

std::string file_conversion(const char* kind, const std::string& log) {
    setenv("SKYTRAWL_NOW", kLiveTestNow, 1);
    const ProgramRun run = run_program({"-o", kind, "-f", log});
    EXPECT_EQ(run.status, 0) << kind;
    return run.out;
}

// The sample written into the master side in small pieces with pauses: the program,
// reading the slave side as its device, writes exactly the file conversion, and the
// device has its own settings back once the run ends.
TEST(LiveDevice, SampleFedInSmallPiecesConvertsExactlyLikeTheFile) {
    const Bytes log = sample_log();
    const std::vector<Bytes> pieces = uneven_pieces(log);
    for (const char* kind : kAllKinds) {
        SCOPED_TRACE(kind);
        TempDir dir;
        const std::string expected = file_conversion(kind, source_path("samples/sample.sirf"));
        ASSERT_FALSE(expected.empty());
        LiveRun run(LiveInput::pty, {"-o", kind, "-F", dir / "out"});
        const termios before = run.initial_settings();
        ASSERT_TRUE(feed_with_pauses(run, pieces));
        ASSERT_TRUE(run.wait_until_input_taken());
        run.send_signal(SIGTERM);
        EXPECT_EQ(run.wait_for_exit(), 128 + SIGTERM);
        EXPECT_EQ(run.errors(), "");
        EXPECT_TRUE(read_file(dir / "out") == expected) << "live output differs from the file conversion";
        const termios after = settings_of(run.terminal());
        EXPECT_TRUE(same_settings(before, after)) << describe_settings(before) << "\n"
                                                  << describe_settings(after);
    }
}

// Every byte value passes the device unchanged, the terminal's own control characters
// (interrupt, end of file, line end, carriage return, start, stop, suspend, erase)
// among them; and a device whose other side goes away ends the run like a read error:
// what was converted is kept, the message names the device, exit status 1.
TEST(LiveDevice, ControlBytesPassUnchangedAndAHangUpEndsLikeAReadError) {
    Bytes every_value;
    for (int value = 0; value < 256; ++value) every_value.push_back(static_cast<uint8_t>(value));
    const Bytes control{0x03, 0x04, 0x0A, 0x0D, 0x11, 0x13, 0x1A, 0x7F, 0x0D, 0x0A, 0x1C, 0x15, 0x17, 0x16};
    std::string expected_every = "190";
    for (int value = 0; value < 256; ++value) {
        char hex[8];
        std::snprintf(hex, sizeof hex, ",%02X", value);
        expected_every += hex;
    }
    const std::string expected =
        "228,03,04,0A,0D,11,13,1A,7F,0D,0A,1C,15,17,16\r\n" + expected_every + "\r\n" + "228,0D,0A\r\n";

    LiveRun run(LiveInput::pty, {"-o", "dump"});
    ASSERT_TRUE(run.write(sirf_frame(PayloadBuilder(228).raw(control))));
    ASSERT_TRUE(run.write(sirf_frame(PayloadBuilder(190).raw(every_value))));
    ASSERT_TRUE(run.write(sirf_frame(PayloadBuilder(228).raw({0x0D, 0x0A}))));
    ASSERT_TRUE(run.wait_for_output(expected.size())) << run.output();
    EXPECT_EQ(run.output(), expected);
    run.close_input();
    EXPECT_EQ(run.wait_for_exit(), 1);
    EXPECT_EQ(run.output(), expected);
    EXPECT_EQ(run.errors(),
              "skytrawl: " + run.device() + ": the device hung up (unplugged, or its other side closed)\n");
}

// The device is raw 8-bit for the run (and at -b's speed), and has its own settings
// back however the run ends: a stop signal, a failed output.
TEST(LiveDevice, RawForTheRunAndItsOwnSettingsAfterwards) {
    const struct {
        std::vector<std::string> args;
        int signal;  // 0: the run ends by itself
        int status;
        speed_t speed;  // during the run; 0: the device's own
    } cases[] = {
        {{"-o", "dump"}, SIGINT, 130, 0},
        {{"-o", "nmea", "-b", "57600"}, SIGINT, 130, B57600},
        {{"--baud", "4800", "-o", "rtcm"}, SIGHUP, 129, B4800},
        {{"-o", "rinex", "-b", "921600"}, SIGTERM, 143, B921600},
        {{"-o", "dump", "-F", "/dev/full"}, 0, 1, 0},
    };
    const Bytes frame = sirf_frame(PayloadBuilder(190).raw({0x01, 0xAB}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back());
        LiveRun run(LiveInput::pty, c.args);
        const termios before = run.initial_settings();
        const termios during = settings_of(run.terminal());
        EXPECT_EQ(during.c_lflag & (ECHO | ECHONL | ICANON | ISIG | IEXTEN), 0u);
        EXPECT_EQ(during.c_iflag & (ICRNL | INLCR | IGNCR | IXON | IXOFF | ISTRIP | BRKINT | PARMRK), 0u);
        EXPECT_EQ(during.c_oflag & OPOST, 0u);
        EXPECT_EQ(during.c_cflag & (CSIZE | PARENB | CLOCAL | CREAD),
                  static_cast<tcflag_t>(CS8 | CLOCAL | CREAD));
        EXPECT_EQ(during.c_cc[VMIN], 1);
        EXPECT_EQ(during.c_cc[VTIME], 0);
        const speed_t speed = c.speed != 0 ? c.speed : cfgetospeed(&before);
        EXPECT_EQ(cfgetospeed(&during), speed);
        EXPECT_EQ(cfgetispeed(&during), speed);

        ASSERT_TRUE(run.write(frame));
        if (c.signal != 0) {
            ASSERT_TRUE(run.wait_until_input_taken());
            run.send_signal(c.signal);
        }
        EXPECT_EQ(run.wait_for_exit(), c.status);
        const termios after = settings_of(run.terminal());
        EXPECT_TRUE(same_settings(before, after)) << describe_settings(before) << "\n"
                                                  << describe_settings(after);
    }
}

// O_NOCTTY: a program without a terminal of its own (a service, a new session) that
// opens the device does not make it its controlling terminal.
TEST(LiveDevice, TheDeviceNeverBecomesTheControllingTerminal) {
    LiveRun run(LiveInput::pty, {"-o", "dump"}, {true});
    std::ifstream stat_file("/proc/" + std::to_string(run.pid()) + "/stat");
    std::string stat_line;
    std::getline(stat_file, stat_line);
    // pid (comm) state ppid pgrp session tty_nr ...
    std::istringstream fields(stat_line.substr(stat_line.rfind(')') + 2));
    std::string state, ppid, pgrp, session, tty_nr;
    fields >> state >> ppid >> pgrp >> session >> tty_nr;
    EXPECT_EQ(session, std::to_string(run.pid())) << "the program leads a session of its own";
    EXPECT_EQ(tty_nr, "0") << "the device became the controlling terminal";
    run.send_signal(SIGINT);
    EXPECT_EQ(run.wait_for_exit(), 130);
}

// Frame by frame, on a pipe and on a pseudo-terminal: each frame's output can be read
// before the next frame is written. A missing flush makes a wait run into its limit.
TEST(LiveStreaming, EachFrameOutputArrivesBeforeTheNextFrameIsWritten) {
    const Bytes log = sample_log();
    for (const char* kind : kAllKinds) {
        const FramedFeed feed = frame_by_frame(log, kind);
        ASSERT_GT(feed.pieces.size(), kFirstMinute);
        ASSERT_GT(feed.output_after[kFirstMinute - 1], 0u) << kind;
        for (LiveInput input : {LiveInput::pipe, LiveInput::pty}) {
            SCOPED_TRACE(std::string(kind) + (input == LiveInput::pty ? " on a pty" : " on a pipe"));
            LiveRun run(input, {"-o", kind});
            size_t written_out = 0;
            for (size_t i = 0; i < kFirstMinute; ++i) {
                ASSERT_TRUE(run.write(feed.pieces[i]));
                if (feed.output_after[i] == written_out) continue;
                ASSERT_TRUE(run.wait_for_output(feed.output_after[i])) << "no output for frame " << i;
                written_out = feed.output_after[i];
            }
            EXPECT_TRUE(run.output() == feed.output.substr(0, written_out));
            run.close_input();
            EXPECT_EQ(run.wait_for_exit(), input == LiveInput::pty ? 1 : 0);
            if (closes_document(kind))
                EXPECT_TRUE(run.output().compare(0, written_out, feed.output, 0, written_out) == 0);
            else
                EXPECT_TRUE(run.output() == feed.output.substr(0, written_out));
        }
    }
}

// SIGINT in the middle of a live feed: the frames read are converted and the output is
// a whole prefix of the full conversion (for rinex-nav, its header complete); 130. (The
// track kinds' whole documents are the next test's.)
TEST(LiveSignals, SigintInTheMiddleLeavesAWholePrefixOfTheConversion) {
    const Bytes log = sample_log();
    for (const char* kind : kAllKinds) {
        if (closes_document(kind)) continue;
        SCOPED_TRACE(kind);
        const FramedFeed feed = frame_by_frame(log, kind);
        const size_t middle = feed.pieces.size() / 2;
        for (LiveInput input : {LiveInput::pipe, LiveInput::pty}) {
            SCOPED_TRACE(input == LiveInput::pty ? "on a pty" : "on a pipe");
            LiveRun run(input, {"-o", kind});
            for (size_t i = 0; i < middle; ++i) ASSERT_TRUE(run.write(feed.pieces[i]));
            ASSERT_TRUE(run.wait_until_input_taken());
            run.send_signal(SIGINT);
            EXPECT_EQ(run.wait_for_exit(), 130);
            EXPECT_EQ(run.errors(), "");
            const std::string out = run.output();
            EXPECT_EQ(out.size(), feed.output_after[middle - 1]);
            EXPECT_TRUE(out == feed.output.substr(0, feed.output_after[middle - 1]));
            if (std::string(kind) == "rinex-nav") { EXPECT_NE(out.find("END OF HEADER"), std::string::npos); }
        }
    }
}

// A kind that writes when the input ends (the report page, the closing of a track
// document) writes the same way when a stop signal ends the reading.
TEST(LiveSignals, AStopFinishesTheKindsAsTheEndOfInputDoes) {
    const Bytes log = sample_log();
    const Bytes half(log.begin(), log.begin() + static_cast<long>(log.size() / 2));
    TempDir dir;
    const std::string half_file = dir.write("half.sirf", half);
    for (const char* kind : {"report", "rinex-nav", "gpx", "kml", "geojson"}) {
        SCOPED_TRACE(kind);
        LiveRun run(LiveInput::pty, {"-o", kind, "-F", dir / "out"});
        // The page names its input (path and file name): the device here, the file there.
        std::string expected = file_conversion(kind, half_file);
        ASSERT_FALSE(expected.empty());
        const std::string device_name = run.device().substr(run.device().rfind('/') + 1);
        const std::pair<std::string, std::string> names[] = {{half_file, run.device()},
                                                             {"half.sirf", device_name}};
        for (const auto& [from, to] : names) {
            for (size_t at = expected.find(from); at != std::string::npos;
                 at = expected.find(from, at + to.size())) {
                expected.replace(at, from.size(), to);
            }
        }
        ASSERT_TRUE(run.write(half));
        ASSERT_TRUE(run.wait_until_input_taken());
        run.send_signal(SIGINT);
        EXPECT_EQ(run.wait_for_exit(), 130);
        const std::string out = read_file(dir / "out");
        EXPECT_EQ(out.size(), expected.size());
        EXPECT_TRUE(out == expected)
            << "the stopped run's output differs from the conversion of what it read";
    }
}

// A file conversion stopped by SIGINT: what was read is converted and the output is a
// whole prefix of the full conversion (every line complete), status 130.
TEST(LiveSignals, SigintDuringAFileConversionLeavesAWholePrefix) {
    const Bytes sample = sample_log();
    Bytes log;
    for (int i = 0; i < 40; ++i) log.insert(log.end(), sample.begin(), sample.end());  // 11 MB
    TempDir dir;
    const std::string path = dir.write("long.sirf", log);
    const std::string full = file_conversion("dump", path);
    LiveRun run(LiveInput::args, {"-o", "dump", "-f", path});
    ASSERT_TRUE(run.wait_for_output(1));
    run.send_signal(SIGINT);
    const int status = run.wait_for_exit();
    const std::string out = run.output();
    if (status == 0) {
        EXPECT_TRUE(out == full) << "the run ended before the signal, so it converted everything";
    } else {
        EXPECT_EQ(status, 130);
        EXPECT_LT(out.size(), full.size());
        EXPECT_TRUE(full.compare(0, out.size(), out) == 0) << "not a prefix of the full conversion";
        EXPECT_EQ(out.back(), '\n') << "a line was cut";
    }
    EXPECT_EQ(run.errors(), "");
}

// The consumer went away (| head): the run ends quietly with 141 once the output cannot
// be handed on, and the device has its settings back.
TEST(LiveSignals, AConsumerGoneEndsQuietlyWith141AndTheDeviceRestored) {
    LiveOptions options;
    options.consumer_gone = true;
    LiveRun run(LiveInput::pty, {"-o", "dump"}, options);
    ASSERT_TRUE(run.write(sirf_frame(PayloadBuilder(190).raw({0x01, 0xAB}))));
    EXPECT_EQ(run.wait_for_exit(), 141);
    EXPECT_EQ(run.errors(), "");
    const termios after = settings_of(run.terminal());
    EXPECT_TRUE(same_settings(run.initial_settings(), after))
        << describe_settings(run.initial_settings()) << "\n"
        << describe_settings(after);
}

// A receiver still speaking NMEA, stopped with Ctrl-C: the run says why nothing was
// converted, and the status is the signal's.
TEST(LiveSignals, AStopBeforeAnyOutputSaysWhyNothingWasWritten) {
    LiveRun run(LiveInput::pty, {"-o", "nmea"});
    const std::string sentence = "$GPGGA,235849.000,4959.9997,N,00959.9997,E,1,11,0.8,300.0,M,0.0,M,,*6B\r\n";
    ASSERT_TRUE(run.write(Bytes(sentence.begin(), sentence.end())));
    ASSERT_TRUE(run.wait_until_input_taken());
    run.send_signal(SIGINT);
    EXPECT_EQ(run.wait_for_exit(), 130);
    EXPECT_EQ(run.output(), "");
    EXPECT_EQ(run.errors(), "skytrawl: " + run.device() +
                                ": no SiRF binary frame found (this is NMEA text, not SiRF binary)\n");
}

// -r keeps every byte read, as it was fed; converting that copy again gives what the
// live run gave.
TEST(LiveRawCopy, TheCopyIsTheInputByteForByteAndConvertsLikeTheLiveRun) {
    const Bytes log = sample_log();
    const std::vector<Bytes> pieces = uneven_pieces(Bytes(log.begin(), log.begin() + 60000));
    Bytes fed;
    for (const Bytes& piece : pieces) fed.insert(fed.end(), piece.begin(), piece.end());
    for (LiveInput input : {LiveInput::pipe, LiveInput::pty}) {
        SCOPED_TRACE(input == LiveInput::pty ? "on a pty" : "on a pipe");
        TempDir dir;
        LiveRun run(input, {"-o", "nmea", "-r", dir / "raw.sirf"});
        ASSERT_TRUE(feed_with_pauses(run, pieces));
        ASSERT_TRUE(run.wait_until_input_taken());
        run.send_signal(SIGTERM);
        EXPECT_EQ(run.wait_for_exit(), 143);
        const std::string raw = read_file(dir / "raw.sirf");
        EXPECT_TRUE(raw == std::string(fed.begin(), fed.end())) << raw.size() << " bytes of " << fed.size();
        EXPECT_FALSE(run.output().empty());
        EXPECT_TRUE(file_conversion("nmea", dir / "raw.sirf") == run.output());
    }
}

// The copy may not overwrite the input or the output (refused before anything is
// truncated), and a copy that cannot be written ends the run like a failed output.
TEST(LiveRawCopy, RefusesTheInputAndTheOutputAndReportsWriteErrors) {
    TempDir dir;
    const Bytes frame = sirf_frame(PayloadBuilder(190).raw({0x01, 0xAB}));
    const std::string log = dir.write("log.sirf", frame);
    ASSERT_EQ(symlink(log.c_str(), (dir / "link.sirf").c_str()), 0);
    const std::string out = dir.write("out.txt", {'k', 'e', 'e', 'p'});
    const struct {
        std::vector<std::string> args;
        std::string err;
    } refused[] = {
        {{"-o", "dump", "-f", log, "-r", dir / "link.sirf"},
         "skytrawl: " + dir / "link.sirf" + ": the raw copy would overwrite the input; refusing\n"},
        {{"-o", "dump", "-f", log, "-F", out, "--raw", out},
         "skytrawl: " + out + ": the raw copy would overwrite the output; refusing\n"},
    };
    for (const auto& c : refused) {
        const ProgramRun run = run_program(c.args);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(read_file(log) == std::string(frame.begin(), frame.end()));
    }
    // The output file opened before the check is empty now; the standard output as the
    // copy's target is refused the same way.
    ProgramRun run = run_program({"-o", "dump", "-f", log, "-r", out}, {}, {Stdout::file, out});
    EXPECT_EQ(run.err, "skytrawl: " + out + ": the raw copy would overwrite the output; refusing\n");
    EXPECT_EQ(run.status, 1);

    run = run_program({"-o", "dump", "-r", "/dev/full"}, {Stdin::pipe, frame, ""});
    EXPECT_EQ(run.out, "190,01,AB\r\n");
    EXPECT_EQ(run.err, "skytrawl: /dev/full: No space left on device\n");
    EXPECT_EQ(run.status, 1);
    run = run_program({"-o", "dump", "-r", dir / "no/such/dir"}, {Stdin::pipe, frame, ""});
    EXPECT_EQ(run.err, "skytrawl: " + dir / "no/such/dir" + ": No such file or directory\n");
    EXPECT_EQ(run.status, 1);
}

}  // namespace
