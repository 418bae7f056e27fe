#include "driver/input_forms.h"

#include <cerrno>

#include "driver/gzip_input.h"
#include "driver/hex_text_input.h"
#include "driver/hex_text_line.h"
#include "driver/live_input.h"

namespace skytrawl {

namespace {

// The input's bytes, inflated when compressed.
int64_t read_uncompressed(RunContext* context, uint8_t* into, size_t room) {
    if (context->input.gzip != nullptr) return gzip_input_read(context, context->input.gzip, into, room);
    return read_input(context, into, room);
}

// Reads the head of the input into `into` until its form is settled, switching to the
// inflating or the spelling reader as it finds them. Returns as read_log_bytes does.
int64_t recognise_form(RunContext* context, uint8_t* into, size_t room) {
    size_t count = 0;
    bool magic_checked = false;
    bool ended = false;
    for (;;) {
        if (count < room && !ended) {
            const int64_t got = read_uncompressed(context, into + count, room - count);
            if (got < 0 && count == 0) return -1;
            if (got > 0) count += static_cast<size_t>(got);
            ended = got <= 0;  // a failed read is said at the next one
        }
        const bool settled_by_room = count == room;
        if (!magic_checked) {
            if (count < 2 && !ended && !settled_by_room) continue;
            magic_checked = true;
            if (starts_gzip_magic(into, count)) {
                context->input.gzip = gzip_input_create(context, into, count);
                if (context->input.gzip == nullptr) {
                    context->reader.read_errno = ENOMEM;
                    return -1;
                }
                count = 0;
                ended = false;
                continue;
            }
        }
        const size_t looked_at = count < kRecognisedHeadSize ? count : kRecognisedHeadSize;
        if (!is_text(into, looked_at)) break;
        const bool whole = ended && looked_at == count;
        if (looked_at < kRecognisedHeadSize && !ended && !settled_by_room) continue;
        if (!reads_as_hex_text(into, looked_at, whole)) break;
        context->input.form = InputForm::HexText;
        context->reader.frame_counts.hex_text = true;
        context->input.hex_text = hex_text_input_create(into, count);
        if (context->input.hex_text == nullptr) {
            context->reader.read_errno = ENOMEM;
            return -1;
        }
        return read_log_bytes(context, into, room);
    }
    context->input.form = InputForm::Binary;
    return static_cast<int64_t>(count);
}

}  // namespace

int64_t read_log_bytes(RunContext* context, uint8_t* into, size_t room) {
    switch (context->input.form) {
    case InputForm::Binary:
        if (context->input.gzip == nullptr) return read_input(context, into, room);
        return gzip_input_read(context, context->input.gzip, into, room);
    case InputForm::HexText:
        return hex_text_input_read(context, context->input.hex_text, read_uncompressed, into, room);
    case InputForm::Unknown: break;
    }
    return recognise_form(context, into, room);
}

void release_input_forms(RunContext* context) {
    gzip_input_release(context->input.gzip);
    context->input.gzip = nullptr;
    hex_text_input_release(context->input.hex_text);
    context->input.hex_text = nullptr;
}

}  // namespace skytrawl
