// The log the kinds' messages on standard error are about: named at their start while a
// run converts several logs, so that each line says which one; a run of one log names
// none, and its messages stay as they are.
#pragma once

namespace skytrawl {

// The log whose messages come next (as the command line gives it), or nullptr for none.
void name_log_in_messages(const char* log);

// "LOG: " while a log is named, else "": what a kind's message puts first (after
// "skytrawl: " when it has that).
const char* message_log_prefix();

}  // namespace skytrawl
