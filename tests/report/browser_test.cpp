// The page of the shipped sample in a real browser: headless chromium loads it without a
// console error, its DOM holds every section and plot, and a screenshot is kept in the
// build tree (test-artefacts/) for a person to look at.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "support/binary.h"
#include "support/external_tools.h"
#include "support/frame_builder.h"
#include "support/program_run.h"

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
    // The artefacts stay in the build tree beside the program: <build>/test-artefacts.
    const std::filesystem::path artefacts =
        std::filesystem::path(skytrawl_binary()).parent_path().parent_path().parent_path() / "test-artefacts";
    std::filesystem::create_directories(artefacts);
    const std::string page = (artefacts / "sample-report.html").string();
    const std::string shot = (artefacts / "sample-report.png").string();
    std::filesystem::remove(shot);
    TempDir dir;
    ASSERT_EQ(run_program({"-o", "report", "-f", source_path("samples/sample.sirf"), "-F", page}).status, 0);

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
         {"receiver", "census", "fix", "sky", "raw", "quality", "navigation", "outputs", "verdict"}) {
        EXPECT_NE(loaded.find("id=\"" + std::string(section) + "\""), std::string::npos) << section;
    }
    for (const char* plot :
         {"track", "height", "fix-kinds", "skyplot", "cno", "satellites-per-epoch", "clock-bias",
          "clock-drift", "completeness", "cno-elevation", "multipath-elevation"}) {
        EXPECT_NE(loaded.find("<svg id=\"" + std::string(plot) + "\""), std::string::npos) << plot;
    }
    EXPECT_NE(loaded.find("</html>"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(shot)) << "no screenshot at " << shot;
    EXPECT_GT(std::filesystem::file_size(shot), 10000u);
}

// Marks the page's <body> with every box around the message table that cuts it off
// (a box with overflow other than visible whose content is taller than the box), or
// "none": a test copy of the page gets this script, the page itself has none.
constexpr const char* kClipCheck =
    "<script>const clipped = [];"
    "for (let e = document.getElementById('messages').parentElement; e; e = e.parentElement) {"
    "  const s = getComputedStyle(e);"
    "  if (s.overflowY !== 'visible' && e !== document.documentElement && e !== document.body &&"
    "      e.scrollHeight > e.clientHeight + 1) clipped.push(e.tagName + '.' + e.className);"
    "}"
    "document.body.setAttribute('data-clipped', clipped.length ? clipped.join(' ') : 'none');</script>";

TEST(ReportInBrowser, MessageTableIsWholeOnScreenAndInPrint) {
    const std::string chromium = find_chromium();
    if (chromium.empty()) {
        GTEST_SKIP()
            << "chromium is not installed (nor named in SKYTRAWL_CHROMIUM): the message table was not "
               "laid out in a browser.";
    }
    TempDir dir;
    // 100 kinds of message: a row each, taller than any screen.
    std::vector<Bytes> payloads;
    for (uint32_t mid = 1; mid <= 100; ++mid) payloads.push_back({static_cast<uint8_t>(mid), 0});
    const std::string log_path = dir.write("many.sirf", sirf_frames(payloads)), page_path = dir / "page.html";
    ASSERT_EQ(run_program({"-o", "report", "-f", log_path, "-F", page_path}).status, 0);
    const std::string page = read_file(page_path);
    const size_t body_end = page.rfind("</body>");
    ASSERT_NE(body_end, std::string::npos);

    // On screen as it is; in print with the print rules made the screen's.
    std::string print = page;
    for (size_t at; (at = print.find("@media print")) != std::string::npos;)
        print.replace(at, 12, "@media all");
    for (const auto& [name, html] : {std::pair{"screen", page}, std::pair{"print", print}}) {
        const std::string copy = dir / (std::string(name) + ".html"),
                          dom = dir / (std::string(name) + ".dom");
        FILE* out = std::fopen(copy.c_str(), "wb");
        ASSERT_NE(out, nullptr);
        const std::string checked = html.substr(0, html.rfind("</body>")) + kClipCheck + "</body>\n</html>\n";
        std::fwrite(checked.data(), 1, checked.size(), out);
        std::fclose(out);
        ASSERT_EQ(run(chromium_command(chromium, dir / (std::string("profile-") + name)) +
                      " --window-size=1100,900 --dump-dom " + ::quoted("file://" + copy) + " >" +
                      ::quoted(dom) + " 2>/dev/null"),
                  0);
        const std::string loaded = read_file(dom);
        EXPECT_NE(loaded.find("data-clipped=\"none\""), std::string::npos)
            << name << ": " << loaded.substr(0, loaded.find('>', loaded.find("<body")) + 1);
        EXPECT_NE(loaded.find("<td class=\"n\">100</td>"), std::string::npos) << name;
    }
}

}  // namespace
