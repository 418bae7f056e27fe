// What a kind tells the driver once the input has ended.
#pragma once
#include <cstdint>

#include "epoch/time_window.h"

namespace skytrawl {

struct KindOutcome {
    uint64_t records_written;  // data records: epoch blocks, navigation records, sentences, frames, lines
    bool byte_order_suspect;   // its MID 28 times look read in the wrong byte order
    EpochsKept epochs{};       // what the time window and --align left of its epochs (none counted: 0)
};

}  // namespace skytrawl
