#include "driver/claimed_names.h"

#include <atomic>
#include <climits>
#include <cstring>

#include "platform/child_processes.h"
#include "platform/file_access.h"
#include "platform/path_names.h"

namespace skytrawl {

namespace {

// Room for this many names (logs times outputs times --split pieces); beyond it a
// name goes unrecorded and unchecked. 16 bytes each, in pages touched only as used.
constexpr uint32_t kSlots = 1u << 17;

struct Slot {
    std::atomic<uint64_t> key;   // 0: free
    std::atomic<int32_t> owner;  // the log's index + 1; 0 while its claimer writes it
};
static_assert(std::atomic<uint64_t>::is_always_lock_free, "shared between processes");

Slot* slots = nullptr;
int32_t current_log = -1;

uint64_t mix(uint64_t hash, const void* bytes, size_t length) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < length; ++i) hash = (hash ^ p[i]) * 1099511628211ull;  // FNV-1a
    return hash;
}

// The folder's device and inode and the last component; the path itself when the
// folder cannot be looked at (the rename will fail and say why).
uint64_t name_key(const char* path) {
    const char* slash = last_path_separator(path);
    char folder[PATH_MAX];
    if (slash == nullptr) {
        std::strcpy(folder, ".");
    } else {
        const size_t length = slash == path ? 1 : static_cast<size_t>(slash - path);
        if (length >= sizeof folder) return mix(14695981039346656037ull, path, std::strlen(path)) | 1;
        std::memcpy(folder, path, length);
        folder[length] = '\0';
    }
    const char* last = slash == nullptr ? path : slash + 1;
    uint64_t hash = 14695981039346656037ull;
    const FileIdentity folder_identity = identify_path(folder);
    if (folder_identity.known) {
        const uint64_t device = folder_identity.device;
        const uint64_t inode = folder_identity.inode;
        hash = mix(mix(hash, &device, sizeof device), &inode, sizeof inode);
    } else {
        hash = mix(hash, folder, std::strlen(folder));
    }
    return mix(hash, last, std::strlen(last)) | 1;  // never 0, a free slot's key
}

}  // namespace

bool start_claimed_names() {
    release_shared_memory(slots, kSlots * sizeof(Slot));
    slots = static_cast<Slot*>(shared_zeroed_memory(kSlots * sizeof(Slot)));  // zero-filled: every slot free
    current_log = -1;
    return slots != nullptr;
}

void claim_names_for_log(int32_t log) {
    current_log = log;
}

bool claim_output_name(const char* path, int32_t* other) {
    if (slots == nullptr || current_log < 0) return true;
    const uint64_t key = name_key(path);
    for (uint32_t probe = 0; probe < kSlots; ++probe) {
        Slot& slot = slots[(key + probe) & (kSlots - 1)];
        uint64_t seen = 0;
        if (slot.key.compare_exchange_strong(seen, key)) {
            slot.owner.store(current_log + 1);
            return true;
        }
        if (seen != key) continue;
        int32_t owner = slot.owner.load();
        for (uint32_t wait = 0; owner == 0 && wait < 1000000; ++wait) {  // its claimer writes it next
            yield_to_others();
            owner = slot.owner.load();
        }
        if (owner == 0) return true;  // a claimer that ended between its two writes
        if (owner == current_log + 1) return true;
        *other = owner - 1;
        return false;
    }
    return true;
}

}  // namespace skytrawl
