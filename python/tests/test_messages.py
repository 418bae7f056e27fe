"""messages yields every frame the reader accepts, its fields the dump kind's values;
census is the report page's census."""

import re

import pytest

import skytrawl
from conftest import SAMPLE, run_program

# The lines the dump kind writes with a function of its own: their fields are the
# record's values as decoded, not scaled by a line (see the man page).
FUNCTION_LINES = {(10, None), (13, None), (18, None), (19, None), (45, None), (68, None), (67, 1), (172, 19),
                  (232, 18), (234, 1), (255, None)}
NUMBER = re.compile(r"(?<![0-9A-Za-z.])[-+]?[0-9A-Fa-f]+(?:\.\d+)?(?:[eE][-+]?\d+)?(?![0-9A-Za-z])")
RAW_BYTES = re.compile(r"^\d+(,[0-9A-F]{2})*$")


def flat(value):
    if isinstance(value, list):
        return [x for item in value for x in flat(item)]
    return [value]


def readings(token):
    """What a printed number may stand for: its decimal value within the printed
    precision, and for hex digits (%x, %08x) its hex value."""
    out = []
    try:
        digits = len(token.split(".")[1]) if "." in token and "e" not in token.lower() else 0
        out.append((float(token), 0.5 * 10 ** -digits * 1.0001))
    except ValueError:
        pass
    if re.fullmatch(r"[0-9A-Fa-f]+", token):
        out.append((int(token, 16), 0))
    return out


def each_number_is_one_field(tokens, values):
    """A perfect matching of the printed numbers onto the field values (augmenting paths)."""
    if len(tokens) != len(values):
        return False
    fits = [[j for j, v in enumerate(values) if any(abs(t - v) <= tol + 1e-9 * abs(v) for t, tol in readings(token))]
            for token in tokens]
    owner = [-1] * len(values)

    def place(i, seen):
        for j in fits[i]:
            if j not in seen:
                seen.add(j)
                if owner[j] < 0 or place(owner[j], seen):
                    owner[j] = i
                    return True
        return False

    return all(place(i, set()) for i in range(len(tokens)))


@pytest.mark.parametrize("generation", ["sirf3", "sirf5"])
def test_fields_are_the_dump_kinds_values(simulated, generation):
    log = simulated(generation, "--host-traffic", "--faults", "300")
    status, out, _ = run_program(["-o", "dump", log])
    assert status == 0
    lines = out.decode().split("\r\n")[:-1]
    messages = list(skytrawl.messages(log))
    decoded = [m for m in messages if m.status == 0]
    assert len(decoded) == len(lines) and len(messages) == skytrawl.census(log)["frames"]
    compared, passed_over = set(), set()
    for message, line in zip(decoded, lines):
        key = (message.mid, message.sid)
        if RAW_BYTES.match(line):  # the record's bytes in hex, after the MID
            assert line.split(",")[0] == str(message.mid)
            passed_over.add(key)
            continue
        if key in FUNCTION_LINES:
            passed_over.add(key)
            continue
        tokens = NUMBER.findall(line)
        head = [str(message.mid)] + ([str(message.sid)] if message.sid is not None else [])
        if tokens[:len(head)] == head:
            tokens = tokens[len(head):]
        values = [v for v in flat(list(message.fields.values())) if not isinstance(v, str)]
        assert each_number_is_one_field(tokens, values), (key, line, message.fields)
        compared.add(key)
    # Every key of the log (the host's messages among them) was compared, or is one the
    # dump writes as bytes or by a function of its own.
    assert compared | passed_over == set(skytrawl.census(log)["messages"])
    assert (232, 1) in compared and len(compared) >= 7


def test_a_message_reads_as_its_record():
    first = next(m for m in skytrawl.messages(SAMPLE) if m.mid == 41)
    assert first.name == "GeodeticNavigationRecord" and first.sid is None and first.status == 0
    assert first.extended_week == first.fields["extended_week"] == 2300
    assert "GeodeticNavigationRecord" in repr(first)
    with pytest.raises(AttributeError):
        first.no_such_field


def test_undecoded_frames_are_yielded_with_their_status_and_bytes():
    # A MID 2 frame too short for its fields, a MID without a layout, an empty frame.
    def frame(payload):
        checksum = sum(payload) & 0x7FFF
        return b"\xa0\xa2" + len(payload).to_bytes(2, "big") + payload + checksum.to_bytes(2, "big") + b"\xb0\xb3"

    log = frame(b"\x02\x00\x01") + frame(b"\x7b\x01\x02") + frame(b"")
    messages = list(skytrawl.messages(log))
    assert [(m.mid, m.status, m.payload) for m in messages] == [(2, 0x4101, b"\x02\x00\x01"),
                                                                 (0x7B, 0x4201, b"\x7b\x01\x02"),
                                                                 (0, 0x4101, b"")]
    assert messages[0].name == "MeasuredNavigationRecord" and messages[1].name is None
    census = skytrawl.census(log)
    assert (census["frames"], census["empty_frames"], census["undecoded"], census["no_layout"]) == (3, 1, 1, 1)


def test_census_is_the_report_pages():
    census = skytrawl.census(open(SAMPLE, "rb"))
    page = skytrawl.convert(SAMPLE, "report").decode()
    assert f'<dd id="frames">{census["frames"]}</dd>' in page
    assert f"<dt>Bytes skipped</dt><dd>{census['bytes_skipped']}</dd>" in page
    rejected = census["rejected"]
    for reason, count in [("checksum", rejected["checksum"]), ("length above the largest payload", rejected["length"]),
                          ("no end sequence (0xB0 0xB3)", rejected["end"]),
                          ("cut short by the end of input", rejected["cut_short"])]:
        assert f'<tr><td>{reason}</td><td class="n">{count}</td></tr>' in page
    rows = re.findall(r'<tr><td class="n">(\d+)</td><td class="n">(\d*)</td><td>[^<]*</td>'
                      r'<td class="n">(\d+)</td><td class="n">(\d+)</td></tr>', page)
    assert rows == [(str(mid), "" if sid is None else str(sid), str(c["frames"]), str(c["undecoded"] + c["no_layout"]))
                    for (mid, sid), c in census["messages"].items()]
    assert census["frames"] == 4032 and rejected["checksum"] == 2


def test_an_abandoned_iteration_stops_the_reading():
    with open(SAMPLE, "rb") as log:
        iterator = skytrawl.messages(log)
        assert next(iterator).mid == 166
        del iterator  # the thread that feeds the file object ends; nothing hangs
    data = open(SAMPLE, "rb").read()
    assert sum(1 for _ in skytrawl.messages(data)) == sum(1 for _ in skytrawl.messages(SAMPLE)) == 4032
