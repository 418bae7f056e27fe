// The page of the shipped sample in a real browser: headless chromium loads it without a
// console error, its DOM holds every section and plot, and a screenshot is kept in the
// build tree (test-artefacts/) for a person to look at.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "support/external_tools.h"

namespace {

// SKYTRAWL_CHROMIUM names the browser; else the first of the usual names on PATH.
std::string find_chromium() {
    if (const char* named = std::getenv("SKYTRAWL_CHROMIUM"); named != nullptr && named[0] != '\0')
        return named;
    for (const char* name : {"chromium", "chromium-browser", "google-chrome", "chrome"}) {
        if (tool_available(name)) return name;
    }
    return "";
}

std::string chromium_command(const std::string& chromium, const std::string& profile) {
    std::string command =
        ::quoted(chromium) +
        " --headless --disable-gpu --disable-quic --no-first-run --disable-background-networking"
        " --disable-component-update --disable-sync --user-data-dir=" +
        ::quoted(profile) + " --enable-logging=stderr --v=0";
    // The browser's sandbox refuses to start as root.
    if (geteuid() == 0) command += " --no-sandbox";
    return command;
}

TEST(ReportInBrowser, SamplePageLoadsWholeWithoutConsoleErrors) {
    const std::string chromium = find_chromium();
    if (chromium.empty()) {
        GTEST_SKIP()
            << "chromium is not installed (nor named in SKYTRAWL_CHROMIUM): the page was not loaded in a "
               "browser. As root, scripts/test installs Debian's chromium.";
    }
    const char* bin = std::getenv("SKYTRAWL_BIN");
    ASSERT_NE(bin, nullptr);
    // The artefacts stay in the build tree beside the program: <build>/test-artefacts.
    const std::filesystem::path artefacts =
        std::filesystem::path(bin).parent_path().parent_path().parent_path() / "test-artefacts";
    std::filesystem::create_directories(artefacts);
    const std::string page = (artefacts / "sample-report.html").string();
    const std::string shot = (artefacts / "sample-report.png").string();
    std::filesystem::remove(shot);
    TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    const char* source = std::getenv("SKYTRAWL_SOURCE");
    const std::string sample = std::string(source != nullptr ? source : ".") + "/samples/sample.sirf";
    ASSERT_EQ(run(::quoted(bin) + " -o report -f " + ::quoted(sample) + " -F " + ::quoted(page)), 0);

    const std::string url = "file://" + page;
    const std::string dom = dir / "dom.html", dom_log = dir / "dom.log";
    ASSERT_EQ(run(chromium_command(chromium, dir / "profile-dom") + " --dump-dom " + ::quoted(url) + " >" +
                  ::quoted(dom) + " 2>" + ::quoted(dom_log)),
              0)
        << read_file(dom_log);
    const std::string shot_log = dir / "shot.log";
    ASSERT_EQ(
        run(chromium_command(chromium, dir / "profile-shot") + " --hide-scrollbars --window-size=1100,6400" +
            " --screenshot=" + ::quoted(shot) + " " + ::quoted(url) + " >/dev/null 2>" + ::quoted(shot_log)),
        0)
        << read_file(shot_log);

    for (const std::string& log : {read_file(dom_log), read_file(shot_log)}) {
        EXPECT_EQ(log.find(":CONSOLE"), std::string::npos) << log;
    }
    const std::string loaded = read_file(dom);
    for (const char* section :
         {"receiver", "census", "fix", "sky", "raw", "navigation", "outputs", "verdict"}) {
        EXPECT_NE(loaded.find("id=\"" + std::string(section) + "\""), std::string::npos) << section;
    }
    for (const char* plot : {"track", "height", "fix-kinds", "skyplot", "cno", "satellites-per-epoch",
                             "clock-bias", "clock-drift"}) {
        EXPECT_NE(loaded.find("<svg id=\"" + std::string(plot) + "\""), std::string::npos) << plot;
    }
    EXPECT_NE(loaded.find("</html>"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(shot)) << "no screenshot at " << shot;
    EXPECT_GT(std::filesystem::file_size(shot), 10000u);
}

}  // namespace
