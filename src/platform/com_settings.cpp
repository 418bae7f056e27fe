#include "platform/com_settings.h"

#include <cstdio>

namespace skytrawl {

namespace {

constexpr uint8_t kNoParity = 0;
constexpr uint8_t kOneStopBit = 0;
constexpr uint8_t kControlEnable = 1;

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

ComSettings raw_com_settings(const ComSettings& found, uint32_t baud) {
    ComSettings raw = found;
    if (baud != 0) raw.baud = baud;
    raw.byte_size = 8;
    raw.parity = kNoParity;
    raw.stop_bits = kOneStopBit;
    raw.binary = true;
    raw.parity_check = false;
    raw.cts_flow = false;
    raw.dsr_flow = false;
    raw.dtr_control = kControlEnable;
    raw.dsr_sensitivity = false;
    raw.continue_on_xoff = true;
    raw.xon_xoff_out = false;
    raw.xon_xoff_in = false;
    raw.error_char = false;
    raw.discard_null = false;
    raw.rts_control = kControlEnable;
    raw.abort_on_error = false;
    return raw;
}

ComTimeouts com_read_timeouts(uint32_t wait_ms) {
    // MAXDWORD, MAXDWORD and a constant between 0 and MAXDWORD: the documented
    // combination for "what is there, else wait for one byte at most so long".
    const uint32_t wait = wait_ms == 0 ? 1 : (wait_ms == kComWaitForever ? kComWaitForever - 1 : wait_ms);
    return ComTimeouts{kComWaitForever, kComWaitForever, wait, 0, 0};
}

bool com_port_device_name(const char* path, char* name, size_t size) {
    if (path == nullptr) return false;
    const char* port = path;
    if (port[0] == '\\' && port[1] == '\\' && port[2] == '.' && port[3] == '\\') port += 4;
    if (upper(port[0]) != 'C' || upper(port[1]) != 'O' || upper(port[2]) != 'M') return false;
    const char* digits = port + 3;
    uint32_t number = 0;
    size_t count = 0;
    while (is_digit(digits[count])) {
        number = number * 10 + static_cast<uint32_t>(digits[count] - '0');
        if (++count > 3) return false;
    }
    if (count == 0 || number == 0) return false;
    const char* rest = digits + count;
    if (!(rest[0] == '\0' || (rest[0] == ':' && rest[1] == '\0' && port == path))) return false;
    const int written = std::snprintf(name, size, "\\\\.\\COM%u", number);
    return written > 0 && static_cast<size_t>(written) < size;
}

}  // namespace skytrawl
