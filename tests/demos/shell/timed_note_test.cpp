#include <gtest/gtest.h>

#include "demos/shell/timed_note.h"
#include "tests/fixtures/ui_fixture.h"

namespace vornik::demos {
namespace {

// A note of 0.5 s at 60 frames a second: shown for 30 frames, hidden at the first frame whose
// game time reaches the end.
class TimedNoteTest : public testing::UiFixture {
  protected:
    TimedNoteTest() {
        auto& page = AddRect("Page", {0, 0}, {1, 1}, {0, 0});
        shown = &engine.CreateObject("Note", &page.object());
        shown->SetActive(false);
        timed = &page.object().AddComponent<TimedNote>();
        timed->note = *shown;
        timed->seconds = 0.5f;
        Step();
    }

    engine::SceneObject* shown = nullptr;
    TimedNote* timed = nullptr;
};

TEST_F(TimedNoteTest, ShowsForItsSecondsOfGameTimeThenHides) {
    timed->Show();
    EXPECT_TRUE(shown->activeSelf());
    Step(28);
    EXPECT_TRUE(shown->activeSelf());
    Step(4);
    EXPECT_FALSE(shown->activeSelf());
    Step(60);
    EXPECT_FALSE(shown->activeSelf());  // hidden once, not shown again
}

TEST_F(TimedNoteTest, ALaterShowStartsTheWaitAgain) {
    timed->Show();
    Step(20);
    timed->Show();
    Step(20);  // 40 frames after the first show, 20 after the second
    EXPECT_TRUE(shown->activeSelf());
    Step(12);
    EXPECT_FALSE(shown->activeSelf());
}

}  // namespace
}  // namespace vornik::demos
