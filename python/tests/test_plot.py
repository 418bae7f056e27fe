"""What a user does first: the observations into a DataFrame and C/N0 over time in a
plot, kept as an artefact of the test run (python/artefacts/ in the build folder)."""

import os

import pytest

import skytrawl

pd = pytest.importorskip("pandas", reason="python3-pandas is not installed")
matplotlib = pytest.importorskip("matplotlib", reason="python3-matplotlib is not installed")
matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402


def test_cn0_over_time_plot(simulated, tmp_path):
    log = simulated("sirf3", "--measure-offset", "0.3")
    table = skytrawl.observations(log)
    figure, axes = plt.subplots(figsize=(9, 4))
    for prn, rows in table.groupby("prn"):
        axes.plot(rows.utc, rows.cn0_dbhz, ".", ms=2, label=f"G{prn:02d}")
    axes.set_ylabel("C/N0 dB-Hz")
    axes.legend(fontsize=6, ncol=6)
    folder = os.environ.get("SKYTRAWL_ARTEFACTS", str(tmp_path))
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, "cn0_over_time.png")
    figure.savefig(path, dpi=80)
    plt.close(figure)
    with open(path, "rb") as image:
        assert image.read(8) == b"\x89PNG\r\n\x1a\n"
    # Each satellite's points are its rows, in time order.
    lines = {line.get_label(): line for line in axes.get_lines()}
    assert len(lines) == table.prn.nunique() > 5
    for prn, rows in table.groupby("prn"):
        assert list(lines[f"G{prn:02d}"].get_ydata()) == list(rows.cn0_dbhz)
        assert rows.utc.is_monotonic_increasing
