#include "navmsg/ephemeris_validity.h"

#include <cmath>

namespace skytrawl {

namespace {

constexpr double kSecondsPerWeek = 604800.0;
constexpr double kSecondsPerHour = 3600.0;
constexpr double kWeekEra = 1024.0 * kSecondsPerWeek;

// Table 20-XII: the fit intervals of IODC ranges when the fit flag is set.
struct FitByIodc {
    uint16_t first;
    uint16_t last;
    double hours;
};
constexpr FitByIodc kLongFits[] = {
    {240, 247, 8},  {248, 255, 14}, {496, 496, 14}, {497, 503, 26}, {1021, 1023, 26},
    {504, 510, 50}, {511, 511, 74}, {752, 756, 74}, {757, 763, 98},
};
constexpr double kFlaggedFitHours = 6.0;
constexpr double kShortFitHours = 4.0;

}  // namespace

double ephemeris_fit_seconds(const SatelliteEphemeris& entry) {
    if (entry.subframe2.sf2.fit_interval_flag == 0) return kShortFitHours * kSecondsPerHour;
    const uint16_t iodc = entry.subframe1.sf1.iodc;
    for (const FitByIodc& fit : kLongFits) {
        if (iodc >= fit.first && iodc <= fit.last) return fit.hours * kSecondsPerHour;
    }
    return kFlaggedFitHours * kSecondsPerHour;
}

bool ephemeris_current_at(const SatelliteEphemeris& entry, double time) {
    if (!ephemeris_is_complete(&entry)) return false;
    // The transmission time of subframe 1, in the era of `time`.
    const double sent_in_era = static_cast<double>(entry.subframe1.sf1.week) * kSecondsPerWeek +
                               static_cast<double>(entry.subframe1.tow);
    double sent = time - std::fmod(time, kWeekEra) + sent_in_era;
    if (sent - time > kWeekEra / 2) sent -= kWeekEra;
    if (time - sent > kWeekEra / 2) sent += kWeekEra;
    // toe in the transmission's week, or the next or the one before across the turn.
    double toe =
        sent - static_cast<double>(entry.subframe1.tow) + static_cast<double>(entry.subframe2.sf2.toe);
    if (toe - sent > kSecondsPerWeek / 2) toe -= kSecondsPerWeek;
    if (sent - toe > kSecondsPerWeek / 2) toe += kSecondsPerWeek;
    return std::fabs(time - toe) <= ephemeris_fit_seconds(entry) / 2;
}

void keep_current_ephemerides(EphemerisStore* store, double time) {
    for (SatelliteEphemeris& entry : store->satellites) {
        if (ephemeris_is_complete(&entry) && !ephemeris_current_at(entry, time)) entry = SatelliteEphemeris{};
    }
}

}  // namespace skytrawl
