// The rect clip: what a mask leaves of the graphics under it, on screen and for presses.

#include <gtest/gtest.h>

#include <optional>

#include "platform/ui/rect_mask_2d.h"
#include "tests/fixtures/ui_fixture.h"

namespace vornik::ui {
namespace {

using testing::UiFixture;

class RectMask2DTest : public UiFixture {
  protected:
    // A 400-pixel mask at the screen's centre (540, 960), with a 600-pixel image under it, over
    // an image that fills the screen.
    RectMask2DTest()
        : under(AddImageRect("Under", {1080, 1920})),
          mask(AddRect("Mask", {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 400})),
          image(AddImageRect("Image", {600, 600}, {0, 0}, &mask.object())),
          clip(mask.object().AddComponent<RectMask2D>()) {}

    std::optional<Rect> ClipOfImage() const {
        return image.object().GetComponent<Image>()->clipRect();
    }

    RectTransform& under;
    RectTransform& mask;
    RectTransform& image;
    RectMask2D& clip;
};

TEST_F(RectMask2DTest, AGraphicUnderMasksShowsInWhatTheyAllLeaveAndNothingElseIsClipped) {
    EXPECT_EQ(ClipOfImage(), (Rect{340, 760, 400, 400}));
    EXPECT_EQ(mask.object().AddComponent<Image>().clipRect(), (Rect{340, 760, 400, 400}))
        << "the mask's own graphic too";
    EXPECT_EQ(under.object().GetComponent<Image>()->clipRect(), std::nullopt);

    // A second mask inside, off to one side: the two overlap in a 100 × 400 strip.
    auto& inner = AddRect("Inner", {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 600}, {300, 0});
    inner.object().AddComponent<RectMask2D>();
    image.object().SetParent(&inner.object(), false);
    Step();
    EXPECT_EQ(ClipOfImage(), (Rect{640, 660, 400, 600})) << "its own mask alone, when not nested";
    inner.object().SetParent(&mask.object(), true);
    Step();
    EXPECT_EQ(ClipOfImage(), (Rect{640, 760, 100, 400}));

    // Masks that do not meet leave nothing; a disabled one clips nothing.
    inner.SetAnchoredPosition({600, 0});
    EXPECT_EQ(ClipOfImage()->width, 0);
    inner.object().GetComponent<RectMask2D>()->SetEnabled(false);
    clip.SetEnabled(false);
    Step();
    EXPECT_EQ(ClipOfImage(), std::nullopt);
}

TEST_F(RectMask2DTest, PressesReachAClippedGraphicOnlyWhereItShows) {
    // The image reaches 100 pixels past the mask on every side.
    Step();
    EXPECT_EQ(EventSystem::RaycastTopmost(engine, {540 + 180, 960}), &image.object());
    EXPECT_EQ(EventSystem::RaycastTopmost(engine, {540 + 250, 960}), &under.object());
    EXPECT_EQ(EventSystem::RaycastAll(engine, {540, 960 - 250}).size(), 1u);
}

}  // namespace
}  // namespace vornik::ui
