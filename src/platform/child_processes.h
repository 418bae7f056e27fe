// Work done in processes of its own, several at once (several logs with -j N): forked
// children on POSIX. Windows has no fork: there the work is done in turn by the caller.
#pragma once
#include <cstddef>
#include <cstdint>

namespace skytrawl {

// True when run_in_children can start children (POSIX).
bool children_can_be_started();

struct ChildWork {
    uint32_t count;    // pieces of work, 0 to count - 1
    uint32_t at_once;  // the most children running at a time
    // A child's work: its exit status. Standard error is line-buffered in the child, so
    // that the children's messages never mix within a line.
    int (*run)(void* data, uint32_t index);
    // Each child's end, in the order they end: its exit status (128 + n when signal n
    // ended it). False: start no further piece.
    bool (*ended)(void* data, int status);
    // A child that could not be started (the error number): no further one is.
    void (*not_started)(void* data, int error);
    void* data;
};

// Starts the pieces in children, up to `at_once` at a time, until all that were
// started have ended. A stop signal is passed on to every child running, and no
// further piece is started. Returns the stop signal passed on, or 0.
int32_t run_in_children(const ChildWork& work);

// Memory of `size` bytes, zero-filled, shared with the children started afterwards;
// nullptr when there is none. Given back by release_shared_memory.
void* shared_zeroed_memory(size_t size);
void release_shared_memory(void* memory, size_t size);

// Gives the memory freed so far back to the system where the C library keeps it
// (glibc), so that work done in turn in one process keeps the footprint of one piece.
void give_free_memory_back();

// Lets another process or thread run (a wait for a slot another one is filling).
void yield_to_others();

}  // namespace skytrawl
