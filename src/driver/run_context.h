// The state of one run, in four parts: the reader (read buffer, positions, frame counts,
// where each frame goes), the outputs (main output, the kinds that write the outputs,
// raw copy, naming, split), the input (descriptor, kind, form and the readers it takes)
// and the options (what the command line said).
#pragma once
#include <cstdint>
#include <cstdio>

#include "codec/packet.h"
#include "driver/output_kinds.h"
#include "kind/kind_setup.h"
#include "platform/terminal_device.h"

namespace skytrawl {

// Whether the run first sets the receiver up (see receiver_setup_run.h).
enum class ReceiverSetup : uint32_t {
    None = 0,
    ThenConvert,  // --setup
    Only,         // --setup-only
    BackToNmea,   // --setup-nmea: the receiver back to NMEA, then exit
};

// The option that asked for it, for messages.
inline const char* receiver_setup_option(ReceiverSetup setup) {
    switch (setup) {
    case ReceiverSetup::Only: return "--setup-only";
    case ReceiverSetup::BackToNmea: return "--setup-nmea";
    default: return "--setup";
    }
}

// How reads of the input behave (see live_input.h).
enum class InputKind : uint32_t {
    Plain = 0,    // read as it comes: a context that no run has set up
    RegularFile,  // reads never wait; the output stays fully buffered
    MayWait,      // pipe, FIFO, socket, terminal: outputs handed on before a read that would wait
    NonBlocking,  // opened non-blocking by whoever gave it: a read that would wait fails
};

// What the input turned out to be (see input_forms.h).
enum class InputForm : uint32_t {
    Unknown = 0,  // its first bytes are not read yet
    Binary,       // SiRF binary, as the receiver sent it (or compressed)
    HexText,      // a hex-text capture (or compressed), read as the bytes it spells
};

struct GzipInput;
struct HexTextInput;
struct OutputNaming;

// --name: the archives' standard names for the kind's file and -n + (output_names.h).
enum class StandardNames : uint32_t {
    None = 0,
    Rinex2,  // ssssdddh.yyO / .yyN
    Rinex3,  // the IGS long names
};

// --split (split_outputs.h).
struct SplitState {
    double span;  // s; 0: no split
    bool piece_known;
    int64_t piece;  // the piece in hand: its start over the span
    bool clock_known;
    double clock;           // the last clock's time, s since the GPS epoch
    bool measurement_seen;  // a measurement after that clock has been looked at
};

// The largest frame the reader accepts: 8 bytes of framing around the payload.
constexpr uint32_t kLargestFrame = 1024;
// The read buffer holds many frames, so that a file is read in few system calls (a
// read of a pipe or a device returns what has come, whatever the room).
constexpr uint32_t kReadBufferSize = 64 * kLargestFrame;

// How many of the input's first bytes are kept to recognise other formats.
constexpr uint32_t kInputHeadSize = 8;

// The chosen kind on the main output and the side outputs beside it.
constexpr uint32_t kMaxConsumers = 8;

// Room for the rows of the option table (driver/option_rows.h).
constexpr uint32_t kMaxOptionRows = 96;

// One kind writing one output stream. The first consumer of a run is the chosen kind
// on the main output (-F); each further one is a side output with its own file.
struct Consumer {
    const OutputKind* kind;
    void* state;           // from kind->create; nullptr for a kind without state
    FILE* output;          // nullptr until the run starts
    char* path;            // a side output's file (owned); nullptr for the main output
    int32_t output_errno;  // a side output's first failed write; the main one's is the outputs' main_errno
    bool finished;         // kind->finish has run
    bool counted_only;     // run beside a report for its count alone: writes into /dev/null
    uint64_t earlier_records;  // what the pieces before this one wrote (--split)
};

struct RunContext;
// Where the reader hands each frame: the run's consumers (deliver_packet), or a test's
// recorder. Returns false when an output failed and the run must stop.
using PacketSink = bool (*)(RunContext* context, const Packet& packet);

// The reader's part: the read buffer and its positions, what the frame search passed
// over and where each frame goes. First in the context, beside the outputs' consumers:
// the two the loop over the frames uses.
struct ReaderPart {
    uint8_t read_buffer[kReadBufferSize];
    uint32_t read_pos;   // first unread byte
    uint32_t read_end;   // number of valid bytes in read_buffer
    int32_t read_errno;  // error number of the last failed read
    PacketSink packet_sink;
    void* sink_state;                    // for a test's PacketSink
    FrameSearchCounts frame_counts;      // what the frame search passed over
    uint64_t bytes_read;                 // input bytes read in the whole run
    uint64_t frames_delivered;           // frames handed to the consumers
    uint8_t input_head[kInputHeadSize];  // the first bytes of the input, to say what it is
};

// The outputs' part: the main output, the kinds that write the outputs, the raw copy,
// and the names and pieces of the outputs.
struct OutputsPart {
    FILE* main;          // opened output, or stdout
    int32_t main_errno;  // error number of the first failed write; 0 while the output is sound
    Consumer consumers[kMaxConsumers];
    uint32_t consumer_count;  // 1 (the main output) and the side outputs
    uint32_t frame_counters;  // bit i set when consumers[i] counts every frame
    bool clear_records;       // a consumer reads whole record images
    // For each MID, bit i set when consumers[i] uses a key of it. Of a MID with sub-IDs,
    // a consumer that lists its keys (bit i of listing_consumers) uses the listed ones.
    uint8_t mid_users[256];
    uint8_t listing_consumers;
    CountedKinds counted_kinds;  // what the kinds run for their counts wrote
    FILE* raw_copy;              // opened -r path
    int32_t raw_errno;           // error number of the first failed write of the raw copy
    OutputNaming* naming;        // nullptr unless a name waits for the data (output_names.h)
    SplitState split;            // --split
};

// The input's part: its descriptor, how reads of it behave, and what it turned out to be
// with the readers that form takes (inflating compressed input, spelling hex text).
struct InputPart {
    int32_t fd;                // standard_input for the standard input, -1 before opening
    int32_t standard_input;    // what the run reads as its standard input: 0, or a caller's descriptor
    InputKind kind;            // set when the run starts reading
    uint32_t unchecked_reads;  // reads since the last look for a pending stop signal
    uint64_t unchecked_bytes;  // bytes read since then
    TerminalDevice terminal;   // the input when -f names a terminal device; fd -1 otherwise
    InputForm form;
    GzipInput* gzip;         // nullptr unless the input is gzip-compressed
    HexTextInput* hex_text;  // nullptr unless the input is hex text
};

// The options' part: what the command line said.
struct OptionsPart {
    char* input_path;              // -f; nullptr means the standard input
    char* output_path;             // -F; nullptr means the standard output
    const OutputKind* kind;        // -o
    KindSetup setup;               // -2 and the settings every kind is given
    uint32_t line_speed;           // -b; 0 keeps the device's speed
    char* raw_path;                // -r; nullptr for no raw copy
    char* nav_path;                // -n; nullptr for no navigation file beside the observations
    ReceiverSetup receiver_setup;  // --setup, --setup-only
    // Which option rows it gave (by row index).
    bool given[kMaxOptionRows];
    // A name of the outputs takes --marker (a template's %r, or the standard names): it
    // applies then whatever the kind. Set by the taker that reads the name, while the
    // options are read: the refusal of options that do nothing looks at it after the last one.
    bool marker_in_names;
    char** arguments;        // argv as read, with the program's own name first (the array is owned)
    char** operands;         // the arguments that are not options, inside `arguments`
    uint32_t operand_count;  // one, the input; or several logs, each converted on its own
    // Several logs: the operand this run converts, or -1 for the run as the command line
    // names it (which, with several, converts none and hands each to a run of its own).
    int32_t chosen_operand;
    uint32_t jobs;  // -j: logs converted at once; 0 when not given (one at a time)
    // Output names from the data (output_names.h).
    char* output_folder;  // -d; nullptr for none
    StandardNames standard_names;
    bool standard_names_compressed;  // --name rinex2.gz, rinex3.gz
};

// The reader's part first: its read buffer starts the context's page (run_context.cpp).
struct RunContext {
    ReaderPart reader;
    OutputsPart outputs;
    InputPart input;
    OptionsPart options;
};

}  // namespace skytrawl
