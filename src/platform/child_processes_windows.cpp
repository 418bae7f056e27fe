#include <windows.h>

#include <malloc.h>

#include <cerrno>

#include "platform/child_processes.h"

namespace skytrawl {

bool children_can_be_started() {
    return false;
}

int32_t run_in_children(const ChildWork& work) {
    work.not_started(work.data, ENOSYS);
    return 0;
}

void* shared_zeroed_memory(size_t size) {
    // No children to share it with: memory of this process, zero-filled, touched as used.
    return VirtualAlloc(nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
}

void release_shared_memory(void* memory, size_t) {
    if (memory != nullptr) VirtualFree(memory, 0, MEM_RELEASE);
}

void give_free_memory_back() {
    _heapmin();
}

void yield_to_others() {
    SwitchToThread();
}

}  // namespace skytrawl
