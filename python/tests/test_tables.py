"""observations and fixes are the csv kind's tables, value for value."""

import datetime

import pytest

import skytrawl
from conftest import SAMPLE, csv_table

pd = pytest.importorskip("pandas", reason="python3-pandas is not installed")
np = pytest.importorskip("numpy", reason="python3-numpy is not installed")

GENERATIONS = [
    ("sirf3", []),
    ("sirf3", ["-2"]),
    ("sirf3", ["--faults", "50", "--measure-offset", "0.3"]),
    ("sirf2", []),
    ("sirf2-no41", []),
    ("sirf5", []),
]


def plain(frame):
    """The table with its text columns (Categoricals) as plain text, as read_csv gives them."""
    return frame.astype({name: object for name in frame.columns if frame[name].dtype == "category"})


def same_table(ours, theirs):
    ours, theirs = plain(ours), theirs.copy()
    for flag in ("phase_valid",):
        if flag in theirs:
            theirs[flag] = theirs[flag].astype(bool)
    assert list(ours.columns) == list(theirs.columns)
    if len(theirs) == 0:
        assert len(ours) == 0
        return
    pd.testing.assert_frame_equal(ours, theirs, check_dtype=False, check_exact=True)


@pytest.mark.parametrize("generation,options", GENERATIONS, ids=["-".join([g, *o]) for g, o in GENERATIONS])
def test_observations_and_fixes_equal_the_csv_kind(simulated, generation, options):
    log = simulated(generation, *options)
    gsw230 = "-2" in options
    words = ["-2"] if gsw230 else []
    same_table(skytrawl.observations(log, gsw230=gsw230), csv_table([*words, log], pd))
    same_table(skytrawl.fixes(log, gsw230=gsw230), csv_table(["--fixes", *words, log], pd))


def test_window_and_alignment_equal_the_csv_kinds():
    start = datetime.datetime(2024, 2, 7, 23, 58, 30)
    ours = skytrawl.observations(SAMPLE, start=start, end="2024-02-08 00:01:00", interval=5, align=True)
    theirs = csv_table(["--start", "2024-02-07 23:58:30", "--end", "2024-02-08 00:01:00", "--interval", "5",
                        "--align", SAMPLE], pd)
    assert 0 < len(ours) < len(skytrawl.observations(SAMPLE))
    same_table(ours, theirs)
    same_table(skytrawl.fixes(SAMPLE, start=start), csv_table(["--fixes", "--start", "2024-02-07 23:58:30",
                                                                SAMPLE], pd))


def test_numpy_arrays_hold_the_same_rows():
    frame = skytrawl.observations(SAMPLE)
    array = skytrawl.observations(open(SAMPLE, "rb"), as_numpy=True)
    assert isinstance(array, np.ndarray) and array.dtype.names == tuple(frame.columns)
    pd.testing.assert_frame_equal(pd.DataFrame(array), plain(frame), check_exact=True)
    fixes = skytrawl.fixes(open(SAMPLE, "rb").read(), as_numpy=True)
    pd.testing.assert_frame_equal(pd.DataFrame(fixes), plain(skytrawl.fixes(SAMPLE)), check_exact=True)


def test_a_log_without_measurements_gives_the_columns_alone():
    table = skytrawl.observations(b"\xa0\xa2 no frames here")
    assert len(table) == 0
    assert list(table.columns) == list(skytrawl.observations(SAMPLE).columns)


def test_refused_settings_raise_with_the_programs_text():
    with pytest.raises(skytrawl.Error) as raised:
        skytrawl.observations(SAMPLE, interval="often")
    assert raised.value.status == 2 and "--interval often" in raised.value.message


def test_ctrl_c_stops_a_long_reading():
    # A log of 200 samples read from a file object that sends SIGINT with its second
    # piece: the reading stops within a bounded stretch of it, not at its end.
    import os
    import signal

    data = open(SAMPLE, "rb").read()

    class Long:
        pieces = 0

        def read(self, size):
            self.pieces += 1
            if self.pieces == 2:
                os.kill(os.getpid(), signal.SIGINT)
            return data if self.pieces <= 200 else b""

    log = Long()
    with pytest.raises(KeyboardInterrupt):
        skytrawl.observations(log)
    assert log.pieces < 100
