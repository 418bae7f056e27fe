#include "platform/console_events.h"

#include "platform/stop_signals.h"

namespace skytrawl {

int32_t stop_signal_of_console_event(uint32_t event) {
    switch (event) {
    case kConsoleCtrlC:
    case kConsoleCtrlBreak: return kInterruptSignal;
    case kConsoleClose:
    case kConsoleLogoff:
    case kConsoleShutdown: return kHangUpSignal;
    default: return 0;
    }
}

bool console_event_ends_process(uint32_t event) {
    return event == kConsoleClose || event == kConsoleLogoff || event == kConsoleShutdown;
}

}  // namespace skytrawl
