/*
 * Checks the sentence built from a HeadingOverThePlot result, where an empty lead means that the
 * other part is the whole sentence and needs no space before it.
 */
#include "platform/host/desktop/vibration_monitor.h"

#include <gtest/gtest.h>

#include <string>

namespace vornik::desktop {
namespace {

TEST(HeadingOverThePlot, SaysPlainlyWhenNothingHasPlayed) {
    struct Case {
        bool shown;
        const char* label;
        std::string heading;
        bool named;
    };
    // A label alone is enough for "Playing", even with shown false. With no label, shown decides
    // between the two fallback sentences, and named stays false for both.
    const Case cases[] = {
        {false, "", "Nothing has played yet", false},
        {true, "", "Playing (what asked for it is not known)", false},
        {true, "tap (haptics/tap.json)", "Playing tap (haptics/tap.json)", true},
        {false, "ramp.ahap", "Playing ramp.ahap", true},
    };
    for (const Case& c : cases) {
        const PlayingHeading heading = HeadingOverThePlot(c.shown, c.label);
        const std::string text = heading.lead.empty()
                                     ? std::string(heading.what)
                                     : std::string(heading.lead) + " " + std::string(heading.what);
        EXPECT_EQ(text, c.heading) << c.label;
        EXPECT_EQ(heading.named, c.named) << c.label;
    }
}

}  // namespace
}  // namespace vornik::desktop
