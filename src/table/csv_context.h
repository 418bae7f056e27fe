// The csv kind's run state.
#pragma once
#include <cstdint>

#include "epoch/epoch_alignment.h"
#include "epoch/observation_epoch.h"
#include "epoch/time_window.h"
#include "fix/fix_source.h"
#include "table/csv.h"
#include "table/satellite_directions.h"

namespace skytrawl {

struct CsvContext {
    TimeWindow window;  // --start, --end, --interval, --tolerance
    bool align;         // --align: epochs moved to the nearest whole second
    EpochAlignment alignment;
    ObservationEpoch epoch;
    EpochsKept epochs;  // what the window and --align left of the epochs
    SatelliteDirections directions;
    bool fixes;  // --fixes: a row per fix second from the fix source
    FixSource fix_source;
    TableRowSink row_sink;  // epoch nullptr: the rows are written as text
    bool header_written;
    uint64_t rows_written;
};

}  // namespace skytrawl
