"""Shared helpers of the module's tests: the program and the simulator of the same
build (SKYTRAWL_BIN, SKYTRAWL_SIMULATE), the shipped sample, simulated logs."""

import io
import os
import subprocess

import pytest

import skytrawl

SOURCE = os.environ.get("SKYTRAWL_SOURCE", os.path.join(os.path.dirname(__file__), "..", ".."))
SAMPLE = os.path.join(SOURCE, "samples", "sample.sirf")
PROGRAM = os.environ.get("SKYTRAWL_BIN", os.path.join(SOURCE, "build", "skytrawl"))
SIMULATE = os.environ.get("SKYTRAWL_SIMULATE", os.path.join(SOURCE, "build", "tools", "simulate"))
# The creation time the RINEX headers and the page show, 2024-03-01 12:00:00 UTC, in the
# whole seconds since 1970 that SKYTRAWL_NOW takes (any other text is the clock).
FIXED_NOW = "1709294400"


@pytest.fixture(autouse=True)
def fixed_clock(monkeypatch):
    monkeypatch.setenv("SKYTRAWL_NOW", FIXED_NOW)


def run_program(arguments, stdin=None):
    """The program's (status, standard output, standard error), its input a pipe when
    `stdin` holds bytes."""
    done = subprocess.run([PROGRAM, *arguments], input=stdin, capture_output=True,
                          env={**os.environ, "SKYTRAWL_NOW": FIXED_NOW})
    return done.returncode, done.stdout, done.stderr.decode()


def simulate(path, *arguments):
    subprocess.run([SIMULATE, "-o", str(path), *arguments], check=True)
    return str(path)


@pytest.fixture(scope="session")
def simulated(tmp_path_factory):
    """simulated(generation, *options): a simulated log, written once per session."""
    made = {}

    def make(generation="sirf3", *options):
        key = (generation, *options)
        if key not in made:
            path = tmp_path_factory.mktemp("logs") / ("-".join(key).replace("-", "_") + ".sirf")
            made[key] = simulate(path, "--generation", generation, "--duration", "120", *options)
        return made[key]

    return make


def csv_table(arguments, pd):
    """The csv kind's table as pandas reads it back (doubles exactly as written)."""
    status, out, err = run_program(["-o", "csv", *arguments])
    assert status == 0 or (status == 3 and out.count(b"\n") == 1), err  # no rows: the header alone
    table = pd.read_csv(io.BytesIO(out), float_precision="round_trip", keep_default_na=False,
                        na_values=[""])
    table["utc"] = pd.to_datetime(table["utc"]).dt.tz_localize(None)
    return table
