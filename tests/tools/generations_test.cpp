// The receiver generations the simulator plays: SiRF-II (MID 41 without fix or UTC, or no
// MID 41 at all) and SiRFstarV (18-slot MID 2 and 4, MID 67 with GLONASS); the nmea kind
// finds the same fixes in each as in the SiRFstarIII log of the same sky.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "codec/records_gnss.h"
#include "codec/records_navigation.h"
#include "nmea/nmea.h"
#include "nmea/nmea_context.h"
#include "simulated_log.h"
#include "support/capture.h"

using namespace skytrawl;

namespace {

sim::Scenario scenario_of(sim::Generation g) {
    sim::Scenario s = short_scenario();
    s.duration = 40;
    s.generation = g;
    return s;
}

struct ContextRelease {
    void operator()(NmeaContext* c) const { nmea_context_release(c); }
};

// The nmea kind over the log, as a run with --date 2024-02-07 (the scenario's day).
std::string nmea_of(const Bytes& log) {
    NmeaSettings settings;
    EXPECT_TRUE(day_of_date(2024, 2, 7, &settings.recording_day));
    std::unique_ptr<NmeaContext, ContextRelease> context(nmea_context_create(settings));
    CapturedOutput out;
    for (const Frame& f : split_frames(log))
        feed(nmea_handle_message, context.get(), out.stream(), f.payload);
    nmea_write_held(context.get(), out.stream());
    return out.text();
}

struct Fix {
    double latitude, longitude;
};

// GGA sentences with a fix, by their time of day.
std::map<std::string, Fix> fixes_of(const std::string& nmea) {
    std::map<std::string, Fix> fixes;
    for (size_t at = nmea.find("GGA,"); at != std::string::npos; at = nmea.find("GGA,", at + 1)) {
        char time[16], ns, ew;
        double lat, lon;
        int quality;
        if (std::sscanf(nmea.c_str() + at, "GGA,%10[0-9.],%lf,%c,%lf,%c,%d", time, &lat, &ns, &lon, &ew,
                        &quality) != 6 ||
            quality == 0)
            continue;
        auto degrees = [](double v) { return std::floor(v / 100) + std::fmod(v, 100) / 60; };
        fixes[time] = {degrees(lat) * (ns == 'S' ? -1 : 1), degrees(lon) * (ew == 'W' ? -1 : 1)};
    }
    return fixes;
}

std::map<MessageKey, std::map<size_t, int>> census(const Bytes& log) {
    std::map<MessageKey, std::map<size_t, int>> lengths;
    for (const Frame& f : split_frames(log)) ++lengths[decode(f.payload).key][f.payload.size()];
    return lengths;
}

}  // namespace

TEST(Generations, MessagesOfEachGeneration) {
    const auto sirf2 = census(simulate_log(scenario_of(sim::Generation::Sirf2)));
    EXPECT_EQ(sirf2.count(message_key(28)) + sirf2.count(message_key(7)), 0u);
    EXPECT_EQ(sirf2.at(message_key(41)).at(91), 40);
    for (const Frame& f : split_frames(simulate_log(scenario_of(sim::Generation::Sirf2)))) {
        const Decoded d = decode(f.payload);
        if (d.key != message_key(41)) continue;
        const auto r = record_as<GeodeticNavigationRecord>(d.record);
        EXPECT_EQ(r.nav_type, 0);
        EXPECT_EQ(r.utc_year, 0);
        EXPECT_LT(r.extended_week, 1024);
    }
    const auto no41 = census(simulate_log(scenario_of(sim::Generation::Sirf2No41)));
    EXPECT_EQ(no41.count(message_key(41)), 0u);
    EXPECT_EQ(no41.at(message_key(2)).at(41), 40);

    const auto sirf5 = census(simulate_log(scenario_of(sim::Generation::Sirf5)));
    EXPECT_EQ(sirf5.at(message_key(2)).at(47), 40);
    EXPECT_EQ(sirf5.at(message_key(4)).at(278), 40);
    EXPECT_EQ(sirf5.at(message_key(67, 16)).at(198), 80);  // two messages a set
    EXPECT_EQ(sirf5.at(message_key(67, 1)).at(126), 40);
}

// Every epoch's fix, at the same UTC time and within a metre of the SiRFstarIII log's,
// from MID 2 (SiRF-II, with or without MID 41) and from MID 67 SID 1 (SiRFstarV).
TEST(Generations, TheNmeaKindFindsEveryFix) {
    const std::map<std::string, Fix> reference =
        fixes_of(nmea_of(simulate_log(scenario_of(sim::Generation::Sirf3))));
    ASSERT_EQ(reference.size(), 40u);
    for (sim::Generation g : {sim::Generation::Sirf2, sim::Generation::Sirf2No41, sim::Generation::Sirf5}) {
        SCOPED_TRACE(static_cast<int>(g));
        const std::string nmea = nmea_of(simulate_log(scenario_of(g)));
        const std::map<std::string, Fix> fixes = fixes_of(nmea);
        ASSERT_EQ(fixes.size(), reference.size());
        for (const auto& [time, fix] : reference) {
            ASSERT_TRUE(fixes.count(time)) << time;
            const Fix& other = fixes.at(time);
            const double north = (other.latitude - fix.latitude) * 111320.0;
            const double east =
                (other.longitude - fix.longitude) * 111320.0 * std::cos(fix.latitude * M_PI / 180);
            EXPECT_LT(std::hypot(north, east), 1.0) << time;
        }
        if (g == sim::Generation::Sirf5) {
            EXPECT_NE(nmea.find("$GNGGA,"), std::string::npos);
            EXPECT_NE(nmea.find("$GLGSV,1,1,04,65,"), std::string::npos);
            EXPECT_NE(nmea.find("$GNGSA,A,3,65,66,"), std::string::npos);
            EXPECT_EQ(nmea.find("$GPGGA,"), std::string::npos);
        } else {
            EXPECT_EQ(nmea.find("$GN"), std::string::npos);
        }
    }
}
