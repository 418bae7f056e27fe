#include "driver/raw_copy.h"

#include <cerrno>
#include <cstdio>

#include "platform/function_stream.h"

namespace skytrawl {

namespace {

void record_error(RunContext* context) {
    if (context->outputs.raw_errno == 0) context->outputs.raw_errno = errno != 0 ? errno : EIO;
}

}  // namespace

bool write_raw_copy(RunContext* context, const uint8_t* bytes, size_t count) {
    if (context->outputs.raw_copy == nullptr) return true;
    errno = 0;
    if (std::fwrite(bytes, 1, count, context->outputs.raw_copy) == count) return true;
    record_error(context);
    return false;
}

bool flush_raw_copy(RunContext* context) {
    if (context->outputs.raw_copy == nullptr) return true;
    errno = 0;
    if (std::fflush(context->outputs.raw_copy) == 0) return true;
    record_error(context);
    return false;
}

int32_t close_raw_copy(RunContext* context) {
    FILE* copy = context->outputs.raw_copy;
    if (copy == nullptr) return context->outputs.raw_errno;
    context->outputs.raw_copy = nullptr;
    errno = 0;
    if ((std::fflush(copy) != 0 || std::ferror(copy)) && context->outputs.raw_errno == 0)
        record_error(context);
    errno = 0;
    if (close_stream_file(copy) != 0 && context->outputs.raw_errno == 0) record_error(context);
    return context->outputs.raw_errno;
}

}  // namespace skytrawl
