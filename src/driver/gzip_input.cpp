#include "driver/gzip_input.h"

#include <cstdio>
#include <new>

#include "driver/diagnostics.h"
#include "driver/gzip_aside.h"
#include "driver/gzip_members.h"
#include "driver/live_input.h"
#include "driver/run_context.h"
#include "platform/file_access.h"
#include "platform/stop_signals.h"

namespace skytrawl {

// The head is read into the reader's buffer before the form is known, at most all of it.
static_assert(kGzipChunk >= kReadBufferSize, "the input's head must fit the compressed bytes' buffer");

struct GzipInput {
    GzipMembers members;
    GzipAside* aside;  // the inflating thread; nullptr when inflating in line
    bool damage_said;
};

namespace {

// Reads compressed bytes with read_input as the inflating needs them: the count, 0
// at the end of the inflated data, -1 when a read failed.
int64_t inflate_in_line(RunContext* context, GzipMembers* gzip, uint8_t* into, size_t room) {
    size_t count = 0;
    while (count == 0 && !gzip->finished) {
        if (needs_compressed(gzip)) {
            const int64_t got = read_input(context, gzip->compressed, kGzipChunk);
            if (got < 0) return -1;
            take_compressed(gzip, static_cast<size_t>(got), stop_signal() != 0);
            continue;
        }
        count = inflate_members(gzip, into, room);
    }
    return static_cast<int64_t>(count);
}

// The inflating thread suits a regular file and a pipe: inputs whose reads the
// thread can make alone, with nothing written beside them (a raw copy). A context no
// run set up (the Python module's) reads as it comes, with nothing to look after: a
// regular file alone, since a read of anything else might never return and keep the
// thread from its end.
bool inflates_aside(const RunContext* context) {
    const int32_t fd = context->input.fd;
    const bool pipe = context->input.kind == InputKind::MayWait && context->input.terminal.fd < 0 &&
                      !is_interactive_terminal(fd);
    InputWaits waits;
    const bool plain_file =
        context->input.kind == InputKind::Plain && input_waits(fd, &waits) && waits == InputWaits::Never;
    return (context->input.kind == InputKind::RegularFile || pipe || plain_file) &&
           context->outputs.raw_copy == nullptr;
}

}  // namespace

bool starts_gzip_magic(const uint8_t* bytes, size_t count) {
    return count >= 2 && bytes[0] == 0x1F && bytes[1] == 0x8B;
}

GzipInput* gzip_input_create(const RunContext* context, const uint8_t* head, size_t count) {
    GzipInput* gzip = new (std::nothrow) GzipInput{};
    if (gzip == nullptr) return nullptr;
    if (!start_members(&gzip->members, head, count)) {
        delete gzip;
        return nullptr;
    }
    // Without a thread (none could be started) the inflating is done in line.
    if (inflates_aside(context)) gzip->aside = start_aside(&gzip->members, context);
    return gzip;
}

int64_t gzip_input_read(RunContext* context, GzipInput* gzip, uint8_t* into, size_t room) {
    const int64_t count = gzip->aside != nullptr ? read_aside(context, gzip->aside, into, room)
                                                 : inflate_in_line(context, &gzip->members, into, room);
    // The damage is said once the bytes inflated before it are all taken.
    if (count == 0 && gzip->members.damage[0] != '\0' && !gzip->damage_said) {
        std::fprintf(stderr, "%s: %s: %s\n", kProgramName, input_name(context), gzip->members.damage);
        gzip->damage_said = true;
    }
    return count;
}

void gzip_input_release(GzipInput* gzip) {
    if (gzip == nullptr) return;
    end_aside(gzip->aside);
    end_members(&gzip->members);
    delete gzip;
}

}  // namespace skytrawl
