#include "epoch/message_log.h"

#include <cstdio>

namespace skytrawl {

namespace {

// One per process: several logs run in turn name each in turn, or one per child.
char g_prefix[4096 + 3];

}  // namespace

void name_log_in_messages(const char* log) {
    if (log == nullptr) {
        g_prefix[0] = '\0';
        return;
    }
    std::snprintf(g_prefix, sizeof g_prefix, "%s: ", log);
}

const char* message_log_prefix() {
    return g_prefix;
}

}  // namespace skytrawl
