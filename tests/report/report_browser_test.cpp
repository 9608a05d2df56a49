// The tour's report as its reader sees it: opened in a real browser (Chromium, headless), which
// must render it with every row's picture drawn. The screenshot is kept with the test artifacts.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/host/gl/image.h"
#include "platform/log/log.h"
#include "report/tour_report.h"
#include "tests/report/played_trace.h"

namespace vornik::report {
namespace {

using testing::kPlayedTrace;  // three rows: a tap, a slider's pulses (one row), a long buzz

std::string Browser() {
    if (const char* named = std::getenv("VORNIK_CHROMIUM"); named != nullptr && *named) {
        return named;
    }
    for (const char* name : {"chromium", "chromium-browser", "google-chrome"}) {
        for (const char* folder : {"/usr/bin/", "/usr/local/bin/", "/snap/bin/"}) {
            const std::string path = std::string(folder) + name;
            if (access(path.c_str(), X_OK) == 0) {
                return path;
            }
        }
    }
    return {};
}

// Horizontal bands of the screenshot holding the waveforms' fill colour, at least `tall` rows
// high: one per row of the report whose pictures were drawn (a row's pictures sit side by side).
int FilledBands(const desktop::Image& image, int tall) {
    // A line drawn across a bar a few pixels wide (the felt envelope over a 5 ms pulse) may hide
    // it for a pixel row or two: such a gap does not end a band.
    constexpr int kGap = 3;
    int bands = 0, run = 0, gap = 0;
    for (int y = 0; y < image.height; ++y) {
        bool filled = false;
        for (int x = 0; x < image.width && !filled; ++x) {
            const auto p = image.Pixel(x, y);
            filled =
                std::abs(p[0] - 0x38) < 8 && std::abs(p[1] - 0xc8) < 8 && std::abs(p[2] - 0xb0) < 8;
        }
        if (filled) {
            ++run;
            gap = 0;
        } else if (run > 0 && ++gap > kGap) {
            run = 0;
            gap = 0;
        }
        if (filled && run == tall) {
            ++bands;
        }
    }
    return bands;
}

// Whether any pixel at or right of column `x` holds the waveforms' fill colour.
bool FilledFrom(const desktop::Image& image, int x) {
    for (int y = 0; y < image.height; ++y) {
        for (int col = x; col < image.width; ++col) {
            const auto p = image.Pixel(col, y);
            if (std::abs(p[0] - 0x38) < 8 && std::abs(p[1] - 0xc8) < 8 &&
                std::abs(p[2] - 0xb0) < 8) {
                return true;
            }
        }
    }
    return false;
}

// Renders the report of kPlayedTrace at a window size and reads the screenshot back; skips the
// test without a browser.
class TourReportInABrowser : public ::testing::Test {
  protected:
    desktop::Image Shot(const std::string& name, int width, int height) {
        const std::string browser = Browser();
        if (browser.empty()) {
            return {};
        }
        const log::Capture quiet;
        TourReport report;
        std::istringstream trace(kPlayedTrace);
        report.trace = ReadTrace(trace);
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() /
            ("vornik-report-" + std::to_string(getpid()) + "-" + name);
        std::filesystem::create_directories(folder);
        const std::filesystem::path page = folder / "report.html";
        {
            std::ofstream out(page);
            WriteTourReport(out, report);
        }
        shot = std::filesystem::path(VORNIK_ARTIFACTS_DIR) / (name + ".png");
        std::filesystem::create_directories(shot.parent_path());
        std::filesystem::remove(shot);
        // The flags keep a headless browser off the network; as root it needs --no-sandbox.
        const std::string command =
            "timeout 120 '" + browser +
            "' --headless --disable-gpu --disable-quic --no-first-run " +
            "--disable-background-networking --disable-component-update --disable-sync " +
            (geteuid() == 0 ? "--no-sandbox " : "") + "--user-data-dir='" +
            (folder / "profile").string() + "' --window-size=" + std::to_string(width) + "," +
            std::to_string(height) + " --screenshot='" + shot.string() + "' 'file://" +
            page.string() + "' >'" + (folder / "browser.log").string() + "' 2>&1";
        const int status = std::system(command.c_str());
        std::string error;
        desktop::Image image = desktop::LoadImage(shot, &error);
        std::filesystem::remove_all(folder);
        EXPECT_EQ(status, 0) << command;
        EXPECT_FALSE(image.Empty()) << error;
        return image;
    }

    void SetUp() override {
        if (Browser().empty()) {
            GTEST_SKIP() << "no Chromium here (set VORNIK_CHROMIUM to one)";
        }
    }

    std::filesystem::path shot;
};

TEST_F(TourReportInABrowser, RendersWithEveryRowsPictureDrawn) {
    const desktop::Image image = Shot("tour_report", 1300, 1600);
    ASSERT_FALSE(image.Empty());
    EXPECT_EQ(FilledBands(image, 14), 3) << "one band of drawn pictures per row; see " << shot;
}

// On a phone's screen the cells stack: every picture that plays is drawn in a band of its own
// (the tap and the long buzz in all five columns, the slider's pulses in three: the tour's phone,
// the phone without amplitude control as pulses, and the old phone's buzz), and none reaches past
// the screen's right edge.
TEST_F(TourReportInABrowser, StacksItsColumnsOnANarrowScreen) {
    const desktop::Image image = Shot("tour_report_390", 390, 4000);
    ASSERT_FALSE(image.Empty());
    EXPECT_EQ(FilledBands(image, 14), 5 + 3 + 5) << "see " << shot;
    EXPECT_FALSE(FilledFrom(image, 390 - 8)) << "a picture is cut at the edge; see " << shot;
}

}  // namespace
}  // namespace vornik::report
