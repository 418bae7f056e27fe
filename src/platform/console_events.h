// What a Windows console control event asks of the run, as the signal POSIX would send.
#pragma once
#include <cstdint>

namespace skytrawl {

// The console's event codes (wincon.h).
constexpr uint32_t kConsoleCtrlC = 0;
constexpr uint32_t kConsoleCtrlBreak = 1;
constexpr uint32_t kConsoleClose = 2;
constexpr uint32_t kConsoleLogoff = 5;
constexpr uint32_t kConsoleShutdown = 6;

// Ctrl-C and Ctrl-Break stop the run as SIGINT does; the console's window closed,
// the user logged off or the system shut down, as SIGHUP does. 0 for any other event
// (left to the next handler).
int32_t stop_signal_of_console_event(uint32_t event);

// True for the events after which Windows ends the process once the handler returns:
// the handler holds on so that the run can finish its outputs first.
bool console_event_ends_process(uint32_t event);

}  // namespace skytrawl
