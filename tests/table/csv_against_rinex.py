"""Reads a csv kind table with pandas, with the documented column types, and checks
it against the rinex3 kind's file of the same log: the same epochs and satellites, and
pseudoranges, phases and Doppler equal within the RINEX printing (0.001).

usage: csv_against_rinex.py TABLE.csv OBSERVATIONS.rnx"""
import datetime
import sys

import pandas as pd

COLUMNS = ["gps_week", "tow", "utc", "prn", "system", "pseudorange_m", "carrier_phase_cycles",
           "doppler_hz", "cn0_dbhz", "lli", "lock_time_s", "phase_valid", "elevation_deg",
           "azimuth_deg", "channel"]
TYPES = {"gps_week": "int64", "tow": "float64", "prn": "int64", "system": "string",
         "pseudorange_m": "float64", "carrier_phase_cycles": "float64", "doppler_hz": "float64",
         "cn0_dbhz": "float64", "lli": "Int64", "lock_time_s": "float64", "phase_valid": "int64",
         "elevation_deg": "float64", "azimuth_deg": "float64", "channel": "int64"}
GPS_EPOCH = datetime.datetime(1980, 1, 6)


def rinex3_observations(path):
    """{(epoch text, satellite): (C1C, L1C, D1C)} with None for a blank or 0.000 field."""
    found = {}
    epoch = None
    with open(path) as f:
        for line in f:
            if line.startswith("END OF HEADER", 60):
                break
        for line in f:
            if line.startswith(">"):
                epoch = line[2:29]
                continue
            fields = []
            for i in range(3):
                text = line[3 + 16 * i:3 + 16 * i + 14].strip()
                fields.append(None if text in ("", "0.000") else float(text))
            found[(epoch, line[:3])] = tuple(fields)
    return found


def main(table_path, rinex_path):
    table = pd.read_csv(table_path, dtype=TYPES, parse_dates=["utc"])
    assert list(table.columns) == COLUMNS, list(table.columns)
    assert str(table["utc"].dtype).startswith("datetime64"), table["utc"].dtype
    rinex = rinex3_observations(rinex_path)
    assert len(table) == len(rinex), (len(table), len(rinex))
    worst = 0.0
    for row in table.itertuples(index=False):
        # The epoch as RINEX writes it, to the 100 ns (finer than a datetime holds).
        units = round(float(row.tow) * 1e7)
        t = GPS_EPOCH + datetime.timedelta(weeks=int(row.gps_week), seconds=units // 10**7)
        epoch = "%04d %02d %02d %02d %02d %2d.%07d" % (t.year, t.month, t.day, t.hour, t.minute, t.second,
                                                     units % 10**7)
        name = "%s%02d" % (row.system, row.prn % 100)
        expected = rinex[(epoch, name)]
        # UTC is 18 leap seconds behind GPS time in the simulated logs' year, to the 100 ns.
        utc = (pd.Timestamp(GPS_EPOCH, tz="UTC") + pd.Timedelta(weeks=int(row.gps_week))
               + pd.Timedelta(units * 100, unit="ns") - pd.Timedelta(seconds=18))
        assert row.utc == utc, (row.utc, utc)
        for value, printed in zip((row.pseudorange_m, row.carrier_phase_cycles, row.doppler_hz), expected):
            if printed is None:
                assert pd.isna(value) or abs(value) < 0.0005, (epoch, name, value)
                continue
            worst = max(worst, abs(value - printed))
            assert abs(value - printed) <= 0.001, (epoch, name, value, printed)
    print("rows %d, worst difference %.6f" % (len(table), worst))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
