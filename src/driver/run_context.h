// The state of one run: options, input descriptor, read buffer, output stream
// and the selected output kind.
#pragma once
#include <cstdint>
#include <cstdio>

#include "codec/packet.h"
#include "driver/terminal_device.h"
#include "epoch/time_window.h"
#include "rinex/rinex_settings.h"
#include "rtcm/rtcm_settings.h"
#include "station/station_settings.h"

enum class OutputType : uint32_t {
    dump = 0,
    nmea = 1,
    rinex = 2,
    rinex_nav = 3,
    rtcm = 4,
    report = 5,
    rinex3 = 6,
    rinex3_nav = 7
};

// Whether the run first sets the receiver up (see receiver_setup_run.h).
enum class ReceiverSetup : uint32_t {
    none = 0,
    then_convert,  // --setup
    only,          // --setup-only
};

// How reads of the input behave (see live_input.h).
enum class InputKind : uint32_t {
    plain = 0,     // read as it comes: a context that no run has set up
    regular_file,  // reads never wait; the output stays fully buffered
    may_wait,      // pipe, FIFO, socket, terminal: outputs handed on before a read that would wait
    non_blocking,  // opened non-blocking by whoever gave it: a read that would wait fails
};

// Room for the largest frame the reader accepts: 8 bytes of framing around the payload.
constexpr uint32_t kReadBufferSize = 1024;

// How many of the input's first bytes are kept to recognise other formats.
constexpr uint32_t kInputHeadSize = 8;

struct RunContext {
    char* input_path;        // -f; nullptr means the standard input
    char* output_path;       // -F; nullptr means the standard output
    OutputType output_type;  // -o
    uint32_t gsw230;         // -2: alternate byte order of double fields
    bool date_given;         // --date: the day of the recording, for 10-bit GPS weeks
    int64_t recording_day;   // days since 1970-01-01
    int32_t input_fd;        // 0 for the standard input, -1 before opening
    uint8_t read_buffer[kReadBufferSize];
    uint32_t read_pos;   // first unread byte
    uint32_t read_end;   // number of valid bytes in read_buffer
    int32_t read_errno;  // error number of the last failed read
    FILE* output;        // opened output, or stdout
    PacketHandler handler;
    void* handler_context;               // the kind's context
    int32_t output_errno;                // error number of the first failed write; 0 while output is sound
    StationSettings station;             // --position, --antenna-delta, --antenna, --receiver
    RinexSettings rinex;                 // --marker, --observer, --agency, --comment, ...
    TimeWindow window;                   // --start, --end, --interval, --tolerance
    FrameSearchCounts frame_counts;      // what the frame search passed over
    uint64_t bytes_read;                 // input bytes read in the whole run
    uint64_t frames_delivered;           // frames handed to the handler
    uint8_t input_head[kInputHeadSize];  // the first bytes of the input, to say what it is
    RtcmSettings rtcm;                   // --rtcm, --station-id
    bool align;                          // --align, for rinex and rtcm
    // Live input: -b, -r, the kind of input and the terminal device it may be.
    uint32_t line_speed;           // -b; 0 keeps the device's speed
    char* raw_path;                // -r; nullptr for no raw copy
    FILE* raw_copy;                // opened raw_path
    int32_t raw_errno;             // error number of the first failed write of the raw copy
    InputKind input_kind;          // set when the run starts reading
    TerminalDevice terminal;       // the input when -f names a terminal device; fd -1 otherwise
    ReceiverSetup receiver_setup;  // --setup, --setup-only
};

// Returns a context with its initial values, or nullptr when memory is exhausted.
RunContext* run_context_create();
// Releases the paths, closes the input unless it is the standard input, closes the
// output unless it is the standard output, and frees the context.
void run_context_release(RunContext* context);
