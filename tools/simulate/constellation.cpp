/*
 * Selects ephemeris issues by their broadcast_from times. Both functions count on each satellite's
 * list being sorted by that time: one stops at the first later issue, the other looks only at the
 * front.
 */
#include "simulate/constellation.h"

#include <algorithm>

namespace sim {

const BroadcastEphemeris* broadcast_at(const Constellation& c, int prn, GpsTime t) {
    if (prn < 1 || prn > kMaxSatellites) return nullptr;
    const std::vector<BroadcastEphemeris>& list = c.issues[prn];
    if (list.empty()) return nullptr;
    const BroadcastEphemeris* chosen = &list.front();
    for (const BroadcastEphemeris& e : list) {
        if (seconds_between(t, e.broadcast_from) >= 0)
            chosen = &e;
        else
            break;
    }
    return chosen;
}

GpsTime earliest_broadcast(const Constellation& c) {
    bool found = false;
    GpsTime first;
    for (const auto& list : c.issues) {
        if (list.empty()) continue;
        if (!found || seconds_between(list.front().broadcast_from, first) < 0)
            first = list.front().broadcast_from;
        found = true;
    }
    // Rounds to the nearest second, so a start at 100.6 s becomes 101; with no issues at all the
    // result is week 0, second 0.
    return from_whole_seconds(whole_seconds(first));
}

}  // namespace sim
