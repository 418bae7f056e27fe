#include "driver/gzip_aside.h"

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#include "driver/gzip_members.h"
#include "driver/live_input.h"
#include "driver/run_context.h"
#include "platform/file_access.h"
#include "platform/stop_signals.h"

namespace skytrawl {

namespace {

// Two buffers of the reader's size: one being converted while the other is inflated
// (a third was no faster and cost 64 KiB of memory more).
constexpr uint32_t kSlots = 2;
constexpr uint32_t kSlotSize = kReadBufferSize;

struct InflatedSlot {
    uint32_t count;
    uint8_t bytes[kSlotSize];
};

// How the thread's reading ended.
enum class AsideEnd : uint32_t {
    None = 0,
    Inflated,    // the data's end, or damage (in the members)
    ReadFailed,  // with read_errno
    Stopped,     // a read cut by a stop request (Windows)
};

}  // namespace

struct GzipAside {
    GzipMembers* members;  // the thread's alone while it runs
    int32_t fd;
    bool may_wait;  // a pipe: read only when it has bytes at once
    std::mutex lock;
    std::condition_variable changed;
    // Under the lock:
    uint64_t filled;    // slots the thread has handed over
    uint64_t taken;     // slots the reader has emptied
    bool input_wanted;  // the thread waits for the reader to wait for the input
    bool quit;          // the reader wants no more
    AsideEnd end;       // the thread has handed over its last slot: how its reading ended
    int32_t read_errno;
    // The thread's alone: how its reading ended, handed over with the last slot.
    AsideEnd ending;
    int32_t failed_errno;
    // The reader's alone:
    bool holding;     // slots[taken % kSlots] is being copied out
    uint32_t offset;  // how much of it
    bool joined;
    std::thread thread;
    InflatedSlot slots[kSlots];
};

namespace {

// Fills `slot` from the input; false when the reader wants no more. The slot is handed
// over part full before the thread asks the reader to wait for the input.
bool fill_slot(GzipAside* aside, InflatedSlot* slot) {
    GzipMembers* gzip = aside->members;
    slot->count = 0;
    while (slot->count < kSlotSize && !gzip->finished) {
        if (!needs_compressed(gzip)) {
            slot->count += static_cast<uint32_t>(
                inflate_members(gzip, slot->bytes + slot->count, kSlotSize - slot->count));
            continue;
        }
        if (aside->may_wait && !input_ready_now(aside->fd)) {
            if (slot->count > 0) return true;
            std::unique_lock<std::mutex> hold(aside->lock);
            aside->input_wanted = true;
            aside->changed.notify_all();
            aside->changed.wait(hold, [aside] { return !aside->input_wanted || aside->quit; });
            if (aside->quit) return false;
        }
        int64_t got;
        do {
            got = read_bytes(aside->fd, gzip->compressed, kGzipChunk);
        } while (got < 0 && errno == EINTR && stop_signal() == 0);
        if (got < 0) {
            aside->failed_errno = errno;
            aside->ending = errno == EINTR ? AsideEnd::Stopped : AsideEnd::ReadFailed;
            gzip->finished = true;
            return true;
        }
        take_compressed(gzip, static_cast<size_t>(got), false);
    }
    return true;
}

void inflate_ahead(GzipAside* aside) {
    for (;;) {
        InflatedSlot* slot;
        {
            std::unique_lock<std::mutex> hold(aside->lock);
            aside->changed.wait(hold,
                                [aside] { return aside->filled - aside->taken < kSlots || aside->quit; });
            if (aside->quit) return;
            slot = &aside->slots[aside->filled % kSlots];
        }
        if (!fill_slot(aside, slot)) return;
        const bool finished = aside->members->finished;
        {
            const std::lock_guard<std::mutex> hold(aside->lock);
            if (slot->count > 0) ++aside->filled;
            if (finished) {
                aside->end = aside->ending != AsideEnd::None ? aside->ending : AsideEnd::Inflated;
                aside->read_errno = aside->failed_errno;
            }
        }
        aside->changed.notify_all();
        if (finished) return;
    }
}

void join(GzipAside* aside) {
    if (aside->joined) return;
    {
        const std::lock_guard<std::mutex> hold(aside->lock);
        aside->quit = true;
    }
    aside->changed.notify_all();
    aside->thread.join();
    aside->joined = true;
}

// Waits until a slot is filled or the thread has ended. Returns 1 for a slot, 0 for
// the end (or a stop), -1 for a failed read or wait (read_errno set).
int32_t wait_for_slot(RunContext* context, GzipAside* aside) {
    std::unique_lock<std::mutex> hold(aside->lock);
    for (;;) {
        if (aside->filled > aside->taken) return 1;
        if (aside->end != AsideEnd::None) {
            const AsideEnd end = aside->end;
            const int32_t read_errno = aside->read_errno;
            hold.unlock();
            join(aside);
            if (end != AsideEnd::ReadFailed) return 0;
            context->reader.read_errno = read_errno;
            return -1;
        }
        if (aside->input_wanted) {
            // Everything inflated is converted: the wait read_input would make.
            hold.unlock();
            const int32_t ready = hand_on_and_wait(context);
            if (ready <= 0) {
                join(aside);
                return ready;
            }
            hold.lock();
            aside->input_wanted = false;
            aside->changed.notify_all();
            continue;
        }
        aside->changed.wait(hold);
    }
}

}  // namespace

GzipAside* start_aside(GzipMembers* members, const RunContext* context) {
    GzipAside* aside = new (std::nothrow) GzipAside{};
    if (aside == nullptr) return nullptr;
    aside->members = members;
    aside->fd = context->input.fd;
    aside->may_wait = context->input.kind == InputKind::MayWait;
    try {
        aside->thread = std::thread(inflate_ahead, aside);
    } catch (const std::system_error&) {
        delete aside;
        return nullptr;
    }
    return aside;
}

int64_t read_aside(RunContext* context, GzipAside* aside, uint8_t* into, size_t room) {
    if (aside->joined) return 0;
    if (!aside->holding) {
        if (context->input.kind != InputKind::Plain && input_stop_due(context, kSlotSize)) {
            join(aside);
            return 0;
        }
        const int32_t ready = wait_for_slot(context, aside);
        if (ready <= 0) return ready;
        aside->holding = true;
        aside->offset = 0;
    }
    const InflatedSlot& slot = aside->slots[aside->taken % kSlots];
    const uint32_t left = slot.count - aside->offset;
    const uint32_t count = room < left ? static_cast<uint32_t>(room) : left;
    std::memcpy(into, slot.bytes + aside->offset, count);
    aside->offset += count;
    if (aside->offset == slot.count) {
        aside->holding = false;
        {
            const std::lock_guard<std::mutex> hold(aside->lock);
            ++aside->taken;
        }
        aside->changed.notify_all();
    }
    return count;
}

void end_aside(GzipAside* aside) {
    if (aside == nullptr) return;
    join(aside);
    delete aside;
}

}  // namespace skytrawl
