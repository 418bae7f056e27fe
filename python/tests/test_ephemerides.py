"""ephemerides holds the rinex-nav kind's records, value for value."""

import datetime
import re

import pytest

import skytrawl
from conftest import SAMPLE, run_program

pd = pytest.importorskip("pandas", reason="python3-pandas is not installed")

VALUES = ["af0", "af1", "af2", "iode", "crs", "delta_n", "m0", "cuc", "e", "cus", "sqrt_a", "toe", "cic", "omega0",
          "cis", "i0", "crc", "omega", "omega_dot", "idot", "codes_l2", "week", "l2p_flag", "accuracy", "health",
          "tgd", "iodc", "transmission_time"]


def rinex2_records(text):
    """(prn, toc, the 28 values) of each record of a RINEX 2 navigation file."""
    lines = text.split("\n")
    body = lines[next(i for i, l in enumerate(lines) if "END OF HEADER" in l) + 1:]
    # On a pipe the ionosphere and UTC lines come where the subframe that holds them did.
    body = [l for l in body if not re.search("[A-DF-Z]", l[59:])]
    records = []
    for start in range(0, len(body) - 1, 8):
        head = body[start]
        year, month, day, hour, minute = (int(head[i:i + 3]) for i in range(2, 17, 3))
        toc = datetime.datetime(2000 + year, month, day, hour, minute) + datetime.timedelta(seconds=float(head[17:22]))
        numbers = [head[22 + 19 * i:41 + 19 * i] for i in range(3)]
        for line in body[start + 1:start + 8]:
            numbers += [line[3 + 19 * i:22 + 19 * i] for i in range(4) if line[3 + 19 * i:22 + 19 * i].strip()]
        records.append((int(head[:2]), toc, [float(n.replace("D", "E")) for n in numbers]))
    return records


@pytest.mark.parametrize("log_options", [[], ["--generation", "sirf5"]], ids=["sirf3", "sirf5"])
def test_records_equal_the_rinex_nav_kinds(simulated, log_options):
    log = SAMPLE if not log_options else simulated(*log_options[1:], "--duration", "900")
    status, out, _ = run_program(["-o", "rinex-nav", log])
    assert status == 0
    records = rinex2_records(out.decode())
    table = skytrawl.ephemerides(log)
    assert list(table.columns) == ["prn", "toc", *VALUES] and len(table) == len(records) > 0
    for (prn, toc, numbers), (_, row) in zip(records, table.iterrows()):
        assert (row.prn, row.toc.to_pydatetime()) == (prn, toc)
        for name, printed in zip(VALUES, numbers):
            # %19.12E: thirteen significant digits.
            assert row[name] == pytest.approx(printed, rel=5.1e-13, abs=1e-300), (prn, name)


def test_numpy_array_and_a_log_without_subframes():
    frame = skytrawl.ephemerides(open(SAMPLE, "rb"))
    array = skytrawl.ephemerides(SAMPLE, as_numpy=True)
    assert array.dtype.names == tuple(frame.columns)
    pd.testing.assert_frame_equal(pd.DataFrame(array), frame, check_exact=True)
    assert len(skytrawl.ephemerides(b"")) == 0
