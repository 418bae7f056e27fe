// The command lines the fuzzer runs every input with, and the regression test every
// input it once found a fault with: each output kind alone and with its settings.
// Each variant runs in both byte orders (without and with -2); -f and -F are added, and
// the side files' names take the places of kNavFile and kPageFile.
// The times lie in the simulator's default log (GPS week 2300, from 2024-02-08 00:00:00).
#pragma once
#include <string>
#include <vector>

inline constexpr const char* kNavFile = "{nav}";
inline constexpr const char* kPageFile = "{page}";

inline const std::vector<std::vector<std::string>> kRunVariants = {
    {"-o", "dump"},
    {"-o", "nmea"},
    {"-o", "nmea", "--date", "2005-06-30", "--start", "2024-02-08 00:00:05", "--end", "2024-02-08 00:00:50",
     "--interval", "2"},
    {"-o", "rinex"},
    {"-o",
     "rinex",
     "--marker",
     "FUZZ",
     "--marker-number",
     "10001M001",
     "--observer",
     "someone",
     "--agency",
     "somewhere",
     "--receiver",
     "1,SIRF STAR III,2.3.2",
     "--antenna",
     "2,TRM55971.00,TZGD",
     "--antenna-delta",
     "1.5,0.1,-0.2",
     "--position",
     "4100000.1,700000.2,4800000.3",
     "--comment",
     "first",
     "--comment",
     "second",
     "--align",
     "--interval",
     "5",
     "--start",
     "2024-02-08 00:00:03",
     "--end",
     "2024-02-08 00:00:47"},
    {"-o", "rinex", "--interval", "3", "--tolerance", "0.001"},
    {"-o", "rinex", "-n", kNavFile, "--report", kPageFile},
    {"-o", "rinex3"},
    {"-o", "rinex3", "-n", kNavFile, "--align", "--interval", "2"},
    {"-o", "rinex3", "--marker", "FUZZ", "--marker-type", "GEODETIC", "--receiver", "1,GSD4E,4.1.2",
     "--antenna", "2,ANT", "--position", "4100000,700000,4800000", "--align", "--interval", "1"},
    {"-o", "rinex-nav"},
    {"-o", "rinex3-nav"},
    {"-o", "rtcm"},
    {"-o", "rtcm", "--rtcm", "1074,1005,1006,1008,1033,1019(60)", "--align", "--station-id", "4095"},
    {"-o", "rtcm", "--rtcm", "1002(2),1077,1005(10),1006,1008(5),1033,1019", "--position",
     "4100000.1,700000.2,4800000.3", "--antenna-delta", "6.5535,0,0", "--antenna", "2,TRM55971.00,TZGD",
     "--receiver", "1,SIRF,2.3", "--station-id", "7", "--interval", "2", "--start", "2024-02-08 00:00:02"},
    {"-o", "rtcm", "--rtcm", "1002,1005(1),1008(1),1033(1),1074,1077,1019(2)", "--station-id", "4095",
     "--align", "--antenna-delta", "1.5,0,0"},
    {"-o", "report"},
    {"-o", "gpx"},
    {"-o", "kml", "--interval", "2"},
    {"-o", "geojson", "--points", "--date", "2005-06-30", "--start", "2024-02-08 00:00:05", "--end",
     "2024-02-08 00:00:50"},
    {"-o", "qc"},
    {"-o", "qc", "--mask", "0"},
    {"-o", "dump", "--report", kPageFile},
    {"-o", "csv"},
    {"-o", "csv", "--align", "--interval", "2", "--start", "2024-02-08 00:00:03"},
    {"-o", "csv", "--fixes", "--date", "2005-06-30", "--interval", "2"},
};

// The variant with the side files' names put in.
inline std::vector<std::string> with_side_files(std::vector<std::string> variant, const std::string& nav,
                                                const std::string& page) {
    for (std::string& arg : variant) {
        if (arg == kNavFile) arg = nav;
        if (arg == kPageFile) arg = page;
    }
    return variant;
}
