/*
 * Checks how an event keeps and calls its subscribers: in the order they subscribed, removed by
 * token or by owner and member. Most tests let subscribers append to a shared trace and compare
 * the whole list, so order, omissions and repeats all show. The middle tests change or raise the
 * event from inside a subscriber, where a raise works on the list as it was at its start. The last
 * one covers the sink, through which others may subscribe but not raise.
 */
#include "platform/engine/event.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vornik::engine {
namespace {

using Trace = std::vector<std::string>;

// "a" + std::to_string(1) spelled so that GCC 12 at -O3 raises no false -Wrestrict.
std::string Named(std::string prefix, int value) {
    prefix += std::to_string(value);
    return prefix;
}

// Each member leaves a different mark, so the trace tells both owner and member: for value 1,
// owner "b" gives "b1" from OnValue, "bc1" from OnValueConst and "bother1" from Other.
struct Recorder {
    Trace* trace;
    std::string name;
    void OnValue(int value) { trace->push_back(name + std::to_string(value)); }
    void OnValueConst(int value) const { trace->push_back(name + Named("c", value)); }
    void Other(int value) { trace->push_back(name + Named("other", value)); }
};

TEST(EventTest, CallsSubscribersInSubscriptionOrderAndRemovesByTokenOrPair) {
    Trace trace;
    Event<int> event;
    event.Raise(0);  // no subscriber: nothing happens
    EXPECT_TRUE(event.Empty());

    Recorder a{&trace, "a"};
    Recorder b{&trace, "b"};
    const Subscription lambda = event.Subscribe([&](int v) { trace.push_back(Named("l", v)); });
    event.Subscribe(&a, &Recorder::OnValue);
    event.Subscribe(&b, &Recorder::OnValue);
    event.Subscribe(&a, &Recorder::Other);
    event.Subscribe(&b, &Recorder::OnValueConst);
    Recorder* missing = nullptr;
    // A null owner or an empty function is turned down with a subscription that tests false, and
    // it does not count: five remain of the seven attempts.
    EXPECT_FALSE(event.Subscribe(missing, &Recorder::OnValue));
    EXPECT_FALSE(event.Subscribe(std::function<void(int)>()));
    EXPECT_EQ(event.Count(), 5u);
    event.Raise(1);
    EXPECT_EQ(trace, Trace({"l1", "a1", "b1", "aother1", "bc1"}));

    // The same pair removes exactly that subscription: not another member of the same owner, nor
    // the same member of another owner.
    trace.clear();
    event.Unsubscribe(&a, &Recorder::OnValue);
    event.Unsubscribe(lambda);
    event.Unsubscribe(lambda);  // already removed: nothing
    event.Unsubscribe(&b, &Recorder::OnValueConst);
    event.Unsubscribe(&b, &Recorder::Other);  // never subscribed: nothing
    event.Raise(2);
    // Left over are OnValue of b and Other of a, still in their original order.
    EXPECT_EQ(trace, Trace({"b2", "aother2"}));
    EXPECT_EQ(event.Count(), 2u);
}

TEST(EventTest, SamePairSubscribedTwiceIsRemovedOneAtATimeLatestFirst) {
    Trace trace;
    Event<int> event;
    Recorder a{&trace, "a"};
    event.Subscribe(&a, &Recorder::OnValue);
    event.Subscribe([&](int) { trace.push_back("between"); });
    event.Subscribe(&a, &Recorder::OnValue);
    event.Unsubscribe(&a, &Recorder::OnValue);
    event.Raise(1);
    // Removing the earlier of the two would have given "between" before "a1".
    EXPECT_EQ(trace, Trace({"a1", "between"}));
}

TEST(EventTest, RaiseCallsTheSnapshotTakenAtItsStartMinusThoseRemovedBeforeTheirTurn) {
    Trace trace;
    Event<> event;
    // Declared ahead of the subscriptions because the second subscriber refers to all three, while
    // third gets its value only after that subscriber has been added.
    Subscription first;
    Subscription third;
    Subscription self;
    first = event.Subscribe([&] { trace.push_back("first"); });
    self = event.Subscribe([&] {
        trace.push_back("second");
        event.Unsubscribe(self);                             // itself: still finishes this call
        event.Unsubscribe(first);                            // already called in this raise
        event.Unsubscribe(third);                            // not yet called: skipped
        event.Subscribe([&] { trace.push_back("added"); });  // not called by this raise
        // Still uses what the lambda captured after its own removal, so the event has to keep a
        // callable alive until its running call returns.
        trace.push_back("second done");
    });
    third = event.Subscribe([&] { trace.push_back("third"); });
    event.Subscribe([&] { trace.push_back("fourth"); });

    event.Raise();
    EXPECT_EQ(trace, Trace({"first", "second", "second done", "fourth"}));
    // Of the four original subscribers only "fourth" is left, and "added" joins it.
    EXPECT_EQ(event.Count(), 2u);
    trace.clear();
    event.Raise();
    EXPECT_EQ(trace, Trace({"fourth", "added"}));
}

TEST(EventTest, RaiseInsideARaiseUsesItsOwnSnapshot) {
    Trace trace;
    Event<int> event;
    event.Subscribe([&](int depth) { trace.push_back(Named("a", depth)); });
    event.Subscribe([&](int depth) {
        trace.push_back(Named("b", depth));
        // Ends the recursion at depth 2. "late" is added at depth 0 only, so there is a single
        // copy of it for the nested raises to call.
        if (depth < 2) {
            if (depth == 0) {
                event.Subscribe([&](int d) { trace.push_back(Named("late", d)); });
            }
            event.Raise(depth + 1);
        }
    });
    event.Subscribe([&](int depth) { trace.push_back(Named("c", depth)); });
    event.Raise(0);
    // The nested raises began after "late" was added, so they call it; the outer one does not.
    EXPECT_EQ(trace,
              Trace({"a0", "b0", "a1", "b1", "a2", "b2", "c2", "late2", "c1", "late1", "c0"}));
}

TEST(EventTest, SubscriberThatThrowsLeavesTheEventUsable) {
    Trace trace;
    Event<> event;
    Subscription thrower;
    event.Subscribe([&] { trace.push_back("before"); });
    thrower = event.Subscribe([&] {
        // Removes itself before throwing, so that the second raise can run through; otherwise it
        // would throw again.
        event.Unsubscribe(thrower);
        throw std::runtime_error("boom");
    });
    event.Subscribe([&] { trace.push_back("after"); });
    // The exception reaches the caller of Raise, and the subscribers after the thrower are skipped
    // for that raise.
    EXPECT_THROW(event.Raise(), std::runtime_error);
    EXPECT_EQ(trace, Trace({"before"}));
    EXPECT_EQ(event.Count(), 2u);
    trace.clear();
    event.Raise();
    EXPECT_EQ(trace, Trace({"before", "after"}));
}

// An owner that raises its event and hands out only the subscribing half.
class Button {
  public:
    // The sink works on the button's own event, so it must not be used after the button is gone.
    EventSink<const std::string&> OnClick() { return _onClick.Sink(); }
    // The literal becomes a temporary string that lives until Raise returns. A subscriber that
    // wants to keep the text has to copy it, as Door::Open does.
    void Click() { _onClick.Raise("clicked"); }

  private:
    Event<const std::string&> _onClick;
};

// Holds only if a Raise call with a string compiles for T. Testing it as false below turns the
// missing Raise on the sink into a compile-time rule.
template <typename T>
concept CanRaise = requires(T sink) {
    sink.Raise(std::string());
};

struct Door {
    std::string heard;
    void Open(const std::string& text) { heard = text; }
};

TEST(EventTest, SinkSubscribesAndUnsubscribesWithoutRaising) {
    Button button;
    Door door;
    EventSink<const std::string&> sink = button.OnClick();
    sink.Subscribe(&door, &Door::Open);
    EXPECT_EQ(sink.Count(), 1u);
    button.Click();
    EXPECT_EQ(door.heard, "clicked");
    sink.Unsubscribe(&door, &Door::Open);
    EXPECT_TRUE(sink.Empty());
    static_assert(!CanRaise<EventSink<const std::string&>>);
}

}  // namespace
}  // namespace vornik::engine
