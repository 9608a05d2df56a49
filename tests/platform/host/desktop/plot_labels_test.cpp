// The monitor's playhead value: beside the playhead, never over the strip's fixed labels.

#include <gtest/gtest.h>

#include "platform/host/desktop/plot_labels.h"

namespace vornik::desktop {
namespace {

TEST(FollowingLabel, SitsRightOfTheMarkUnlessAFixedLabelIsInTheWay) {
    // A 400-pixel strip: "255" ends at 30, the length label starts at 340; the value is 24 wide.
    struct Case {
        float mark;
        float x;
    };
    for (const Case& c : {Case{200, 204},   // room on the right
                          Case{10, 34},     // at the start: pushed clear of "255"
                          Case{320, 292},   // near the end: to the left of the mark
                          Case{28, 34}}) {  // just past "255": still clear of it
        SCOPED_TRACE(c.mark);
        EXPECT_FLOAT_EQ(FollowingLabelX(c.mark, 24, 30, 340), c.x);
    }
}

}  // namespace
}  // namespace vornik::desktop
