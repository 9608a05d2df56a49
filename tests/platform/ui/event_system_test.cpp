/*
 * Sends touches and mouse input through the UI fixture and checks which objects receive pointer
 * callbacks, and in what order. Spies attached to rects append to one shared list, so a single
 * comparison covers both the receivers and their sequence. Tests place overlapping or nested
 * rects, press at computed screen points, then empty the list and compare it with the expected
 * lines. The later tests put real buttons and sliders in place of spies, or beside them, and check
 * their click counts, values, selection states and tints.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "tests/fixtures/ui_fixture.h"

namespace vornik::ui {
namespace {

using testing::UiFixture;

// Records the pointer callbacks it is given as "<object> <event>".
class PointerSpy : public engine::Component {
  public:
    PointerSpy(std::vector<std::string>& calls, unsigned mask) : _calls(calls), _mask(mask) {}
    // The mask decides which events stop at this object; events left out of it pass on to an
    // ancestor, although the class overrides all four handlers.
    unsigned PointerEventMask() const override { return _mask; }
    void OnPointerDown(const engine::PointerEventData&) override { Record("down"); }
    void OnPointerUp(const engine::PointerEventData&) override { Record("up"); }
    void OnPointerClick(const engine::PointerEventData&) override { Record("click"); }
    void OnDrag(const engine::PointerEventData& data) override {
        // Only the horizontal delta is kept, cut to a whole number, so a move from x 240 to x 840
        // is recorded as "drag 600" and vertical movement leaves no trace.
        Record("drag " + std::to_string(static_cast<int>(data.delta.x)));
    }

  private:
    void Record(const std::string& what) { _calls.push_back(object().name + " " + what); }
    // A reference rather than a copy: all spies of a test write to the same vector, which keeps
    // the order of events across objects.
    std::vector<std::string>& _calls;
    unsigned _mask;
};

constexpr unsigned kAll =
    engine::kPointerDown | engine::kPointerUp | engine::kPointerClick | engine::kPointerDrag;

class EventSystemTest : public UiFixture {
  protected:
    PointerSpy& Spy(RectTransform& rect, unsigned mask = kAll) {
        return rect.object().AddComponent<PointerSpy>(calls, mask);
    }
    // Hands over the recorded calls and leaves the list empty, so each expectation sees only what
    // happened since the previous Take.
    std::vector<std::string> Take() { return std::exchange(calls, {}); }
    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

TEST_F(EventSystemTest, PressGoesToWhatIsDrawnOnTop) {
    // Later siblings over earlier ones, children over their parents.
    auto& back = AddImageRect("Back", {400, 400});
    auto& front = AddImageRect("Front", {200, 200});
    // All three rects share a centre. Child is drawn over Back but still under Front, because
    // Front is a later sibling of Child's parent.
    auto& child = AddImageRect("Child", {50, 50}, {0, 0}, &back.object());
    Spy(back);
    Spy(front);
    Spy(child);
    Tap(CenterOf(front));
    EXPECT_EQ(Take(), (Calls{"Front down", "Front up", "Front click"}));
    // 150 right of the centre is past Front's half width of 100 but within Back's 200, so only
    // Back is under the finger.
    Tap(CenterOf(back) + glm::vec2(150, 0));
    EXPECT_EQ(Take(), (Calls{"Back down", "Back up", "Back click"}));

    // A canvas with a higher sorting order is above, whatever the hierarchy says.
    auto& overlay = engine.CreateObject("Overlay");
    overlay.AddComponent<Canvas>().sortingOrder = 5;
    overlay.AddComponent<RectTransform>();
    auto& top = AddImageRect("Top", {100, 100}, {0, 0}, &overlay);
    Spy(top);
    // Both canvases cover the centre: 10 against the overlay's 5 puts Front on top, and 0 against
    // 5 below hands the press to Top.
    canvas->sortingOrder = 10;
    Tap(CenterOf(top));
    EXPECT_EQ(Take(), (Calls{"Front down", "Front up", "Front click"}));
    canvas->sortingOrder = 0;
    Tap(CenterOf(top));
    EXPECT_EQ(Take(), (Calls{"Top down", "Top up", "Top click"}));
}

TEST_F(EventSystemTest, SkipsWhatCannotBeHit) {
    auto& back = AddImageRect("Back", {400, 400});
    auto& ignored = AddImageRect("Ignored", {200, 200});
    auto& hidden = AddImageRect("Hidden", {200, 200});
    auto& off = AddImageRect("Off", {200, 200});
    Spy(back);
    Spy(ignored);
    Spy(hidden);
    Spy(off);
    // Three separate ways to drop out of hit testing. Each of these rects is a later sibling
    // covering Back's centre, so if one were still hit, Back would not get the tap.
    ignored.object().GetComponent<Image>()->raycastTarget = false;
    hidden.object().SetActive(false);
    off.object().GetComponent<Image>()->SetEnabled(false);
    Tap(CenterOf(back));
    EXPECT_EQ(Take(), (Calls{"Back down", "Back up", "Back click"}));
    Tap({5, 5});  // over nothing
    EXPECT_TRUE(Take().empty());
}

TEST_F(EventSystemTest, PressBubblesToTheNearestAncestorThatHandlesIt) {
    auto& button = AddImageRect("Button", {300, 100});
    // Anchors from 0 to 1 with no size delta stretch Middle over the whole button, which puts it
    // between the icon and the button on the way up.
    auto& middle = AddRect("Middle", {0, 0}, {1, 1}, {0, 0}, {0, 0}, &button.object());
    auto& icon = AddImageRect("Icon", {50, 50}, {0, 0}, &middle.object());
    auto& label = AddRect("Label", {0, 0}, {1, 1}, {0, 0}, {0, 0}, &middle.object());
    label.object().AddComponent<Text>().raycastTarget = true;
    Spy(button);
    // Only drags: presses pass it by, drags stop at it.
    Spy(middle, engine::kPointerDrag);
    // Icon and Label both lie under Middle and have no spy, so whichever is hit, the press climbs
    // past Middle to Button.
    Tap(CenterOf(icon));
    EXPECT_EQ(Take(), (Calls{"Button down", "Button up", "Button click"}));

    Press(CenterOf(icon));
    Move(CenterOf(icon) + glm::vec2(7, 0));
    Release();
    // Press and drag find their handlers separately. The drag ending at Middle does not cost
    // Button its click, since 7 pixels off centre is still inside its 300 width.
    EXPECT_EQ(Take(), (Calls{"Button down", "Middle drag 7", "Button up", "Button click"}));

    // A disabled handler does not count; the press goes on up.
    auto& outer = AddImageRect("Outer", {600, 600});
    // Outer is created after Button and would cover it as a sibling; as its parent it is drawn
    // beneath and becomes the next ancestor to ask.
    button.object().SetParent(&outer.object(), false);
    Spy(outer);
    button.object().GetComponent<PointerSpy>()->SetEnabled(false);
    Tap(CenterOf(icon));
    EXPECT_EQ(Take(), (Calls{"Outer down", "Outer up", "Outer click"}));
}

TEST_F(EventSystemTest, ReleaseGoesToThePressedObjectAndClicksOnlyOverIt) {
    auto& a = AddImageRect("A", {200, 200}, {-300, 0});
    auto& b = AddImageRect("B", {200, 200}, {300, 0});
    Spy(a);
    Spy(b);
    Press(CenterOf(a));
    Move(CenterOf(b));
    Release();
    // The centres are 600 apart, hence the drag value. B records nothing although the finger is
    // lifted over it: drag and release stay with the object that was pressed.
    EXPECT_EQ(Take(), (Calls{"A down", "A drag 600", "A up"}));

    // Off and back on before the release still clicks.
    Press(CenterOf(a));
    Move(CenterOf(b));
    Move(CenterOf(a));
    Release();
    EXPECT_EQ(Take(), (Calls{"A down", "A drag 600", "A drag -600", "A up", "A click"}));

    // A canceled touch releases without a click.
    Press(CenterOf(a));
    engine.input().CancelTouch(0);
    // The cancellation reaches the event system only when a frame runs.
    Step();
    EXPECT_EQ(Take(), (Calls{"A down", "A up"}));
}

TEST_F(EventSystemTest, DisabledEventSystemDeliversNothing) {
    auto& a = AddImageRect("A", {200, 200});
    Spy(a);
    eventSystem->SetEnabled(false);
    Tap(CenterOf(a));
    EXPECT_TRUE(Take().empty());

    // A press held across a disable is forgotten: its release reaches nothing.
    eventSystem->SetEnabled(true);
    Press(CenterOf(a));
    eventSystem->SetEnabled(false);
    Release();
    eventSystem->SetEnabled(true);
    // Runs a frame with the system enabled again, which would expose a late "A up" if the old
    // press were still remembered.
    Step();
    EXPECT_EQ(Take(), (Calls{"A down"}));
    // A fresh tap gives the full sequence, so the forgotten press leaves nothing behind that
    // blocks the next one.
    Tap(CenterOf(a));
    EXPECT_EQ(Take(), (Calls{"A down", "A up", "A click"}));
}

TEST_F(EventSystemTest, TwoFingersArePressedApart) {
    auto& a = AddImageRect("A", {200, 200}, {-300, 0});
    auto& b = AddImageRect("B", {200, 200}, {300, 0});
    Spy(a);
    Spy(b);
    Press(CenterOf(a), 0);
    Press(CenterOf(b), 1);
    Release(0);
    Release(1);
    // Each finger keeps its own pressed object: the second press does not release A, and each
    // release yields its own up and click pair.
    EXPECT_EQ(Take(), (Calls{"A down", "B down", "A up", "A click", "B up", "B click"}));
}

TEST_F(EventSystemTest, MouseIsRoutedWhenNoFingerIsDown) {
    auto& a = AddImageRect("A", {200, 200});
    Spy(a);
    engine.input().SetMousePosition(CenterOf(a));
    engine.input().PressMouse();
    // Gives the press a frame of its own before the button is released.
    Step();
    engine.input().ReleaseMouse();
    Step();
    EXPECT_EQ(Take(), (Calls{"A down", "A up", "A click"}));
}

TEST_F(EventSystemTest, ButtonClicksOnlyWhileInteractableAndShowsItsState) {
    auto& rect = AddImageRect("Button", {200, 100});
    auto& button = rect.object().AddComponent<Button>();
    int clicks = 0;
    button.onClick.Subscribe([&] { ++clicks; });
    Image& image = *rect.object().GetComponent<Image>();

    Press(CenterOf(rect));
    EXPECT_EQ(button.currentSelectionState(), SelectionState::Pressed);
    // The tint must match right after the press, with no extra frames for a fade.
    EXPECT_EQ(image.tint(), button.colors.pressedColor);
    Release();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(image.tint(), button.colors.normalColor);  // the finger left with its release

    button.SetInteractable(false);
    EXPECT_EQ(image.tint(), button.colors.disabledColor);
    Tap(CenterOf(rect));
    EXPECT_EQ(clicks, 1);
    // The press still reaches it (derived controls may want it) but changes nothing visible.
    EXPECT_EQ(button.currentSelectionState(), SelectionState::Disabled);

    // Made interactable again first, so the disabled component is the only thing left that can
    // stop the click.
    button.SetInteractable(true);
    button.SetEnabled(false);
    Tap(CenterOf(rect));
    EXPECT_EQ(clicks, 1);
    // Its own colour is kept under the tint.
    image.color = {1, 0, 0, 1};
    // Compared against the current tint rather than a fixed colour, so the check holds whatever
    // tint the disabled button leaves on the image.
    EXPECT_EQ(image.displayColor(), Color(1, 0, 0, 1) * image.tint());
}

// A control switched to non-interactable still takes the press, so what lies behind it (a
// page, a pager) never reacts to a press on a greyed-out control; a disabled component does not
// handle presses at all, and the press goes on to its ancestors.
TEST_F(EventSystemTest, NonInteractableControlsKeepThePressDisabledOnesPassItOn) {
    auto& panel = AddImageRect("Panel", {800, 800});
    Spy(panel);
    auto& buttonRect = AddImageRect("Button", {200, 100}, {0, 200}, &panel.object());
    auto& button = buttonRect.object().AddComponent<Button>();
    auto& sliderRect = AddImageRect("Slider", {400, 40}, {0, -200}, &panel.object());
    auto& slider = sliderRect.object().AddComponent<Slider>();
    int clicks = 0;
    button.onClick.Subscribe([&] { ++clicks; });
    std::vector<float> values;
    slider.onValueChanged.Subscribe([&](float value) { values.push_back(value); });

    button.SetInteractable(false);
    slider.SetInteractable(false);
    Tap(CenterOf(buttonRect));
    Press(CenterOf(sliderRect));
    // A 100 pixel drag stays on the 400 wide slider, the kind of movement that would otherwise
    // change its value.
    Move(CenterOf(sliderRect) + glm::vec2(100, 0));
    Release();
    // An empty list means Panel, the parent of both controls, saw neither the tap nor the drag.
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(values.empty());

    // Only the control components are switched off. Their images can still be hit, so each tap
    // lands there and climbs to Panel, giving two full sequences.
    button.SetEnabled(false);
    slider.SetEnabled(false);
    Tap(CenterOf(buttonRect));
    Tap(CenterOf(sliderRect));
    EXPECT_EQ(Take(), (Calls{"Panel down", "Panel up", "Panel click", "Panel down", "Panel up",
                             "Panel click"}));
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(values.empty());
}

TEST_F(EventSystemTest, MouseHoverHighlights) {
    auto& rect = AddImageRect("Button", {200, 100});
    auto& button = rect.object().AddComponent<Button>();
    engine.input().SetMousePosition(CenterOf(rect));
    // No button is pressed here; the pointer position alone, seen in one frame, is enough to
    // highlight.
    Step();
    EXPECT_EQ(button.currentSelectionState(), SelectionState::Highlighted);
    engine.input().SetMousePosition({1, 1});
    Step();
    EXPECT_EQ(button.currentSelectionState(), SelectionState::Normal);
}

TEST_F(EventSystemTest, HandlerThatDestroysOrDisablesDoesNotBreakRouting) {
    auto& rect = AddImageRect("Button", {200, 100});
    auto& button = rect.object().AddComponent<Button>();
    // The handler runs while the click is still being delivered, and removes both the receiver and
    // the system delivering it.
    button.onClick.Subscribe([&] {
        eventSystem->SetEnabled(false);
        engine.Destroy(&rect.object());
    });
    Tap(CenterOf(rect));
    // Needed for the second tap to be routed at all; a system left disabled would make the check
    // below pass without testing anything.
    eventSystem->SetEnabled(true);
    // The screen centre, where the button was, written as numbers because the rect has been handed
    // to Destroy and must not be read again.
    Tap({540, 960});
    EXPECT_TRUE(capture.Texts(log::Level::Error).empty());
}

}  // namespace
}  // namespace vornik::ui
