// The COM port's settings as the Windows build gives them to the port (the device
// control block and read timeouts), and what a console event asks of the run: the
// translation is plain code, checked here; a real port cannot be tested here.
#include <gtest/gtest.h>

#include <string>

#include "platform/com_settings.h"
#include "platform/console_events.h"

namespace {

using skytrawl::ComSettings;

// A port as some other program left it: 7E2 at 4800 baud with every flow control,
// character translation and error replacement on.
constexpr ComSettings kLeftByAnother{4800, 7,     2,    2,    false, true, true, true, 2,
                                     true, false, true, true, true,  true, 2,    true};

TEST(ComPortSettings, RawEightNoneOneWithoutFlowControlOrTranslation) {
    for (const uint32_t baud : {0u, 9600u, 115200u}) {
        const ComSettings raw = skytrawl::raw_com_settings(kLeftByAnother, baud);
        SCOPED_TRACE(baud);
        EXPECT_EQ(raw.baud, baud == 0 ? 4800u : baud);  // 0: the speed the port has
        EXPECT_EQ(raw.byte_size, 8);
        EXPECT_EQ(raw.parity, 0);     // NOPARITY
        EXPECT_EQ(raw.stop_bits, 0);  // ONESTOPBIT
        EXPECT_TRUE(raw.binary);
        EXPECT_FALSE(raw.parity_check);
        EXPECT_FALSE(raw.cts_flow);
        EXPECT_FALSE(raw.dsr_flow);
        EXPECT_FALSE(raw.dsr_sensitivity);
        EXPECT_FALSE(raw.xon_xoff_out);
        EXPECT_FALSE(raw.xon_xoff_in);
        EXPECT_TRUE(raw.continue_on_xoff);
        EXPECT_FALSE(raw.error_char);
        EXPECT_FALSE(raw.discard_null);  // a 0x00 byte is data
        EXPECT_FALSE(raw.abort_on_error);
        EXPECT_EQ(raw.dtr_control, 1);  // DTR_CONTROL_ENABLE: some receivers are powered from it
        EXPECT_EQ(raw.rts_control, 1);  // RTS_CONTROL_ENABLE, no handshake
    }
}

// The documented combination for "what is there at once, else wait for the first byte
// at most so long": the read never waits for a full buffer.
TEST(ComPortSettings, ReadsReturnWhatIsThereOrWaitBrieflyForOneByte) {
    struct Case {
        uint32_t asked, constant;
    };
    for (const Case c : {Case{50, 50}, Case{1, 1}, Case{0, 1}, Case{0xFFFFFFFFu, 0xFFFFFFFEu}}) {
        const skytrawl::ComTimeouts t = skytrawl::com_read_timeouts(c.asked);
        EXPECT_EQ(t.read_interval, 0xFFFFFFFFu);
        EXPECT_EQ(t.read_total_multiplier, 0xFFFFFFFFu);
        EXPECT_EQ(t.read_total_constant, c.constant) << c.asked;  // never 0 (no wait) nor MAXDWORD
        EXPECT_EQ(t.write_total_multiplier, 0u);
        EXPECT_EQ(t.write_total_constant, 0u);
    }
}

TEST(ComPortSettings, PortNamesBecomeTheDeviceNamesCreateFileOpens) {
    struct Case {
        const char* path;
        const char* device;  // nullptr: not a COM port
    };
    const Case cases[] = {
        {"COM5", "\\\\.\\COM5"},
        {"com5", "\\\\.\\COM5"},
        {"COM5:", "\\\\.\\COM5"},
        {"\\\\.\\COM12", "\\\\.\\COM12"},
        {"\\\\.\\com256", "\\\\.\\COM256"},
        {"COM0", nullptr},
        {"COM", nullptr},
        {"COM1234", nullptr},
        {"COM5x", nullptr},
        {"\\\\.\\COM12:", nullptr},
        {"C:\\logs\\COM5", nullptr},
        {"COM5.sirf", nullptr},
        {"", nullptr},
        {"LPT1", nullptr},
    };
    for (const Case& c : cases) {
        char device[16] = "";
        const bool named = skytrawl::com_port_device_name(c.path, device, sizeof device);
        EXPECT_EQ(named, c.device != nullptr) << c.path;
        if (named && c.device != nullptr) { EXPECT_EQ(std::string(device), c.device) << c.path; }
    }
    char small[6];
    EXPECT_FALSE(skytrawl::com_port_device_name("COM12", small, sizeof small));
}

// Ctrl-C and Ctrl-Break stop the run as SIGINT does (130), the console's end as SIGHUP
// (129) after the run has finished its outputs; other events are left to Windows.
TEST(ConsoleEvents, StopTheRunAsTheSignalsDo) {
    EXPECT_EQ(skytrawl::stop_signal_of_console_event(skytrawl::kConsoleCtrlC), 2);
    EXPECT_EQ(skytrawl::stop_signal_of_console_event(skytrawl::kConsoleCtrlBreak), 2);
    for (const uint32_t ending :
         {skytrawl::kConsoleClose, skytrawl::kConsoleLogoff, skytrawl::kConsoleShutdown}) {
        EXPECT_EQ(skytrawl::stop_signal_of_console_event(ending), 1);
        EXPECT_TRUE(skytrawl::console_event_ends_process(ending));
    }
    EXPECT_FALSE(skytrawl::console_event_ends_process(skytrawl::kConsoleCtrlC));
    EXPECT_EQ(skytrawl::stop_signal_of_console_event(3), 0);
    EXPECT_EQ(skytrawl::stop_signal_of_console_event(7), 0);
}

}  // namespace
