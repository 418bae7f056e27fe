#include "epoch/run_clock.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>

namespace skytrawl {

namespace {

bool parse_fixed_now(const char* text, int64_t* seconds) {
    if (text == nullptr) return false;
    const char* digits = (*text == '-') ? text + 1 : text;
    if (*digits < '0' || *digits > '9') return false;
    char* end = nullptr;
    errno = 0;
    long long value = std::strtoll(text, &end, 10);
    if (errno != 0 || *end != '\0') return false;
    *seconds = static_cast<int64_t>(value);
    return true;
}

}  // namespace

int64_t run_clock_now() {
    int64_t fixed = 0;
    if (parse_fixed_now(std::getenv(kRunClockVariable), &fixed)) return fixed;
    return static_cast<int64_t>(std::time(nullptr));
}

}  // namespace skytrawl
