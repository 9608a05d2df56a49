/*
 * Feeds log entries to a LogView and checks which lines it shows, how it folds equal neighbours
 * and how many it counts per source. Entries go in through Add, the source and level switches
 * choose what is visible, and Shown turns the result of Visible into plain strings to compare. The
 * tests flip the switches on one filled view, so the expected lists also prove that hidden entries
 * are kept and that folding follows the current filter.
 */
#include "platform/host/desktop/log_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vornik::desktop {
namespace {

log::Entry Line(std::string text, log::Level level = log::Level::Info) {
    return {level, std::move(text), ""};
}

const log::Entry kCall =
    Line("VORNIK_LOG ||| Vibrate (): Effect with amplitudes called", log::Level::Warning);
// The first line is a name and the second its numbers; SourceOf needs both, as the "not numbers"
// case below shows.
const log::Entry kSamples = Line("wood\n12 40 80 40 ");
const log::Entry kReload = Line("reloaded tap.json in 2 players");

// "text ×N" for each line shown.
std::vector<std::string> Shown(LogView& view) {
    std::vector<std::string> shown;
    for (const LogView::Shown& line : view.Visible()) {
        shown.push_back(line.line->entry.text +
                        (line.count > 1 ? " x" + std::to_string(line.count) : ""));
    }
    return shown;
}

TEST(LogView, KnowsEachLinesSource) {
    struct Case {
        log::Entry entry;
        LogSource source;
    };
    // A bridge line is a per-call line only when its text tells of a played effect; a missing
    // vibrator or a cancel stays under Bridge, which is not hidden by default.
    const Case cases[] = {
        {kCall, LogSource::BridgeCalls},
        {Line("VORNIK_LOG ||| Vibrate (): Legacy called"), LogSource::BridgeCalls},
        {Line("VORNIK_LOG ||| Vibrate (): Device doesn't have Vibrator"), LogSource::Bridge},
        {Line("VORNIK_LOG ||| Cancel (): Called"), LogSource::Bridge},
        {kSamples, LogSource::TextureSamples},
        {Line("wood\nnot numbers"), LogSource::Program},
        {kReload, LogSource::Program},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SourceOf(c.entry), c.source) << c.entry.text;
    }
}

// A few minutes of use: a vibration's bridge line after every press, a texture's samples, a
// reload. By default the per-call lines and the samples are hidden, and one switch shows them,
// folded into one line with a count.
TEST(LogView, HidesThePerCallLinesAndFoldsRepeats) {
    LogView view;
    for (int i = 0; i < 223; ++i) {
        view.Add(kCall);
        // True for i = 0, 50, 100, 150 and 200, so five sample lists split the 223 calls into runs
        // of 1, 50, 50, 50, 50 and 22.
        if (i % 50 == 0) {
            view.Add(kSamples);
        }
    }
    view.Add(kReload);
    view.Add(kReload);
    EXPECT_EQ(Shown(view), (std::vector<std::string>{"reloaded tap.json in 2 players x2"}));
    // Counts cover hidden lines too: neither source is visible yet.
    EXPECT_EQ(view.CountOf(LogSource::BridgeCalls), 223u);
    EXPECT_EQ(view.CountOf(LogSource::TextureSamples), 5u);

    view.ShowSource(LogSource::BridgeCalls, true);
    EXPECT_EQ(Shown(view), (std::vector<std::string>{std::string(kCall.text) + " x223",
                                                     "reloaded tap.json in 2 players x2"}))
        << "the hidden samples between them do not break the run";
    view.ShowSource(LogSource::TextureSamples, true);
    EXPECT_EQ(Shown(view).size(), 6u + 5u + 1u) << "six runs of calls between five sample lists";

    // The samples and the reload are Info and the calls are Warning, so only calls stay and their
    // six runs join into one again.
    view.ShowLevel(log::Level::Info, false);
    EXPECT_EQ(Shown(view), (std::vector<std::string>{std::string(kCall.text) + " x223"}));
}

TEST(LogView, KeepsTheLatestLinesAndTheirCounts) {
    LogView view;
    for (size_t i = 0; i < LogView::kKeptLines + 10; ++i) {
        view.Add(Line("line " + std::to_string(i)));
    }
    const auto& shown = view.Visible();
    ASSERT_EQ(shown.size(), LogView::kKeptLines);
    EXPECT_EQ(shown.front().line->entry.text, "line 10");
    EXPECT_EQ(view.CountOf(LogSource::Program), LogView::kKeptLines);
    // Like lines with different contexts or levels are different lines.
    view.Add({log::Level::Warning, "same", "a"});
    // The three new entries push out three old ones. Had two of them folded together, one line
    // fewer than kKeptLines would be visible.
    view.Add({log::Level::Warning, "same", "b"});
    view.Add({log::Level::Error, "same", "b"});
    EXPECT_EQ(view.Visible().size(), LogView::kKeptLines);
    EXPECT_EQ(view.Visible().back().line->entry.level, log::Level::Error);
}

}  // namespace
}  // namespace vornik::desktop
