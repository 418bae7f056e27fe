"""convert runs every kind as the program runs it: the same bytes, files and errors."""

import datetime
import os
import signal

import pytest

import skytrawl
from conftest import SAMPLE, run_program


def program_kinds():
    """The kinds the program names after a wrong -o value: every one it has."""
    _, _, err = run_program(["-o", "no-such-kind"])
    return err.split("Output types:")[1].strip().split(", ")


# Every kind alone, then with options the keywords must pass on exactly.
RUNS = [(kind, {}, []) for kind in program_kinds()] + [
    ("dump", {"gsw230": True}, ["-2"]),
    ("rinex", {"marker": "0759", "comment": ["first", "second"], "interval": 30},
     ["--marker", "0759", "--comment", "first", "--comment", "second", "--interval", "30"]),
    ("rinex3", {"marker_type": "GEODETIC", "align": True}, ["--marker-type", "GEODETIC", "--align"]),
    ("rtcm", {"rtcm": "1074,1005(10)", "station_id": 7}, ["--rtcm", "1074,1005(10)", "--station-id", "7"]),
    ("csv", {"start": datetime.datetime(2024, 2, 7, 23, 59, 0, 500000)}, ["--start", "2024-02-07 23:59:00.5"]),
    ("csv", {"fixes": True, "date": datetime.date(2024, 2, 7)}, ["--fixes", "--date", "2024-02-07"]),
]


@pytest.mark.parametrize("kind,keywords,words", RUNS, ids=[f"{k}-{i}" for i, (k, _, _) in enumerate(RUNS)])
def test_output_equals_the_program_for_path_bytes_and_file(kind, keywords, words):
    status, from_file, err = run_program(["-o", kind, *words, "-f", SAMPLE])
    assert status == 0 and err == ""
    assert skytrawl.convert(SAMPLE, kind, **keywords) == from_file
    # Bytes and file objects are the program's standard input (the page names it so).
    data = open(SAMPLE, "rb").read()
    status, from_pipe, _ = run_program(["-o", kind, *words], stdin=data)
    assert skytrawl.convert(data, kind, **keywords) == from_pipe
    assert skytrawl.convert(memoryview(data), kind, **keywords) == from_pipe
    with open(SAMPLE, "rb") as log:
        assert skytrawl.convert(log, kind, **keywords) == from_pipe


def test_output_file_is_written_as_the_program_writes_it(tmp_path):
    # A regular file gets the rinex header's TIME OF LAST OBS filled in place.
    ours, theirs = tmp_path / "ours.obs", tmp_path / "theirs.obs"
    assert skytrawl.convert(SAMPLE, "rinex", str(ours), nav=str(tmp_path / "ours.nav")) is None
    status, _, err = run_program(["-o", "rinex", "-F", str(theirs), "-n", str(tmp_path / "theirs.nav"), SAMPLE])
    assert status == 0, err
    assert ours.read_bytes() == theirs.read_bytes()
    assert (tmp_path / "ours.nav").read_bytes() == (tmp_path / "theirs.nav").read_bytes()


ERRORS = [
    # (log, kind, keywords, program's words, status)
    (SAMPLE, "rinex", {"start": "yesterday"}, ["--start", "yesterday"], 2),
    (SAMPLE, "nmea", {"marker": "X"}, ["--marker", "X"], 2),
    (SAMPLE, "gpx2", {}, [], 1),
    ("/nonexistent/log.sirf", "nmea", {}, [], 1),
    (b"", "nmea", {}, [], 0),
    (b"$GPGGA,not binary*00\r\n" * 40, "nmea", {}, [], 3),
    (SAMPLE, "rinex", {"start": "2030-01-01"}, ["--start", "2030-01-01"], 3),
]


@pytest.mark.parametrize("log,kind,keywords,words,status", ERRORS)
def test_errors_raise_with_the_programs_text_and_status(log, kind, keywords, words, status):
    if isinstance(log, bytes):
        want_status, out, err = run_program(["-o", kind, *words], stdin=log)
    else:
        want_status, out, err = run_program(["-o", kind, *words, log])
    assert want_status == status
    if status == 0:
        assert skytrawl.convert(log, kind, **keywords) == out
        return
    error = skytrawl.NothingWritten if status == 3 else skytrawl.Error
    with pytest.raises(error) as raised:
        skytrawl.convert(log, kind, **keywords)
    assert raised.value.status == status
    assert raised.value.message == err.rstrip("\n")
    assert str(raised.value) == err.rstrip("\n")
    if status != 3:
        assert not isinstance(raised.value, skytrawl.NothingWritten)


def test_keywords_the_module_refuses_before_any_run():
    with pytest.raises(TypeError, match="no option"):
        skytrawl.convert(SAMPLE, "nmea", no_such_option=1)
    with pytest.raises(TypeError, match="convert's own"):
        skytrawl.convert(SAMPLE, "nmea", outfile="x")
    with pytest.raises(ValueError, match="GPS time"):
        skytrawl.convert(SAMPLE, "rinex", start=datetime.datetime(2024, 2, 8, tzinfo=datetime.timezone.utc))
    with pytest.raises(TypeError, match="a log is"):
        skytrawl.convert(12, "nmea")


def test_a_failing_file_object_raises_its_own_error():
    class Broken:
        def read(self, size):
            raise OSError("the disk went away")

    with pytest.raises(OSError, match="the disk went away"):
        skytrawl.convert(Broken(), "nmea")


def test_runs_follow_each_other_in_one_process():
    # The command line's state (getopt's scan, held stop signals) does not carry over.
    with pytest.raises(skytrawl.Error):
        skytrawl.convert(SAMPLE, "nmea", start="bad")
    assert skytrawl.convert(SAMPLE, "nmea") == run_program(["-o", "nmea", SAMPLE])[1]


def test_ctrl_c_ends_the_run_and_raises_keyboard_interrupt():
    # The signal comes while the run reads: the run ends as the program ends on it, the
    # interpreter gets its handlers back and raises; the next run is whole.
    data = open(SAMPLE, "rb").read()

    class Interrupted:
        def __init__(self):
            self.pieces = [data[:60000], data[60000:]]

        def read(self, size):
            if len(self.pieces) == 1:
                os.kill(os.getpid(), signal.SIGINT)
            return self.pieces.pop(0) if self.pieces else b""

    with pytest.raises(KeyboardInterrupt):
        skytrawl.convert(Interrupted(), "nmea")
    assert signal.getsignal(signal.SIGINT) is signal.default_int_handler
    assert skytrawl.convert(data, "nmea") == run_program(["-o", "nmea"], stdin=data)[1]
