/*
 * Checks that the haptics proxy does nothing in a build without an iOS engine: support reads
 * false, and neither playback, malformed JSON nor a path leading out of the folder logs anything.
 */
#include "platform/core_haptics/core_haptics_proxy.h"

#include <gtest/gtest.h>

#include "platform/log/log.h"

namespace vornik::core_haptics {
namespace {

TEST(CoreHapticsProxyTest, IsInertWithoutAnIosEngine) {
    log::Capture capture;
    EXPECT_FALSE(CoreHapticsProxy::SupportsCoreHaptics());
    CoreHapticsProxy::CreateEngine();
    CoreHapticsProxy::PlayTransientHaptics(1.0F, 0.5F);
    CoreHapticsProxy::PlayContinuousHaptics(1.0F, 0.5F, 2.0F);
    CoreHapticsProxy::PlayHapticsFromJSON("not even JSON");
    CoreHapticsProxy::PlayHapticsFromFile("../../outside.ahap");
    EXPECT_TRUE(capture.Entries().empty());
}

}  // namespace
}  // namespace vornik::core_haptics
