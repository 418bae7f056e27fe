"""The module as a user meets it: its help, and the log's other forms read alike."""

import gzip
import inspect

import pytest

import skytrawl
from conftest import SAMPLE


def test_every_function_and_class_says_what_it_does():
    public = [getattr(skytrawl, name) for name in dir(skytrawl) if not name.startswith("_")]
    assert {"convert", "messages", "census", "observations", "fixes", "ephemerides", "Error",
            "NothingWritten", "Message"} <= set(dir(skytrawl))
    for thing in public:
        if callable(thing):
            assert thing.__doc__ and len(thing.__doc__) > 40, thing
    for function in (skytrawl.convert, skytrawl.observations, skytrawl.fixes, skytrawl.ephemerides):
        assert function.__doc__.startswith(function.__name__ + "(source")
    assert inspect.isclass(skytrawl.NothingWritten) and issubclass(skytrawl.NothingWritten, skytrawl.Error)


def test_a_compressed_file_is_inflated_ahead_and_left_cleanly(tmp_path):
    pd = pytest.importorskip("pandas", reason="python3-pandas is not installed")
    data = open(SAMPLE, "rb").read()
    path = tmp_path / "sample.sirf.gz"
    path.write_bytes(gzip.compress(data))
    pd.testing.assert_frame_equal(skytrawl.observations(str(path)), skytrawl.observations(SAMPLE), check_exact=True)
    assert [m.fields for m in skytrawl.messages(str(path))] == [m.fields for m in skytrawl.messages(SAMPLE)]
    # Left after a few messages while the inflating is still ahead of them: it ends with the iterator.
    many = tmp_path / "many.sirf.gz"
    many.write_bytes(gzip.compress(data * 8))
    messages = skytrawl.messages(str(many))
    assert len([m for _, m in zip(range(5), messages)]) == 5
    del messages


def test_gzip_and_hex_text_logs_read_as_the_log_they_hold():
    pd = pytest.importorskip("pandas", reason="python3-pandas is not installed")
    data = open(SAMPLE, "rb").read()
    # A hex-text capture: one frame per line, as the maker's tools log them.
    frames, i = [], 0
    while (i := data.find(b"\xa0\xa2", i)) >= 0 and i + 4 <= len(data):
        length = int.from_bytes(data[i + 2:i + 4], "big")
        frame = data[i:i + length + 8]
        if len(frame) == length + 8 and frame.endswith(b"\xb0\xb3") and length < 1024:
            frames.append(" ".join(f"{b:02X}" for b in frame))
            i += length + 8
        else:
            i += 1
    hex_text = ("\n".join(frames) + "\n").encode()
    whole = skytrawl.observations(SAMPLE)
    for form in (gzip.compress(data), hex_text, gzip.compress(hex_text)):
        pd.testing.assert_frame_equal(skytrawl.observations(form), whole, check_exact=True)
    assert skytrawl.convert(gzip.compress(data), "nmea") == skytrawl.convert(data, "nmea")
    assert skytrawl.census(hex_text)["text_lines_skipped"] == 0
