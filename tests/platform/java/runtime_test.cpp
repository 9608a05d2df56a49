/*
 * Checks how listeners for a change of the installed Java runtime are called: each one appends the
 * runtime it finds installed to its own vector, so the lengths count the calls and the contents
 * show that they came before the swap.
 */
#include "platform/java/runtime.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/java/simulated_device.h"

namespace vornik::java {
namespace {

// What each listener saw installed when it was told.
std::vector<Runtime*> toldA;
std::vector<Runtime*> toldB;
void ListenerA() {
    toldA.push_back(JavaRuntime());
}
void ListenerB() {
    toldB.push_back(JavaRuntime());
}

TEST(JavaRuntimeChanges, ListenersAreToldOnceWhileTheOldRuntimeIsStillInstalled) {
    // The vectors are globals and outlast the test body, so a repeated run in the same process
    // must start by emptying them.
    toldA.clear();
    toldB.clear();
    SimulatedDevice first;
    SimulatedDevice second;
    const ScopedJavaRuntime installed(&first);
    TellWhenJavaRuntimeChanges(&ListenerA);
    TellWhenJavaRuntimeChanges(&ListenerA);  // asking twice is asking once
    TellWhenJavaRuntimeChanges(&ListenerB);
    {
        const ScopedJavaRuntime swapped(&second);
        EXPECT_EQ(toldA, std::vector<Runtime*>{&first});
        EXPECT_EQ(toldB, std::vector<Runtime*>{&first});
    }
    EXPECT_EQ(toldA.size(), 1u) << "told once, then forgotten until asked again";

    // ListenerB is not registered again, so its count must stay at 1 through this announcement.
    TellWhenJavaRuntimeChanges(&ListenerA);
    AnnounceJavaRuntimeChange();
    EXPECT_EQ(toldA, (std::vector<Runtime*>{&first, &first}));
    EXPECT_EQ(JavaRuntime(), &first) << "an announcement leaves the runtime installed";
    EXPECT_EQ(toldB.size(), 1u);
}

}  // namespace
}  // namespace vornik::java
