/*
 * Checks that captures keep log lines in order, that a nested capture gives way to the outer one
 * when it ends, and that a sink which throws does not keep a line from the others.
 */
#include "platform/log/log.h"

#include <gtest/gtest.h>

namespace vornik::log {
namespace {

TEST(Log, CaptureSeesLinesInOrderAndRestoresThePreviousLogger) {
    Capture outer;
    {
        Capture inner;
        Warning("first", "ctx");
        Info("second");
        ASSERT_EQ(inner.Entries().size(), 2u);
        EXPECT_EQ(inner.Entries()[0].level, Level::Warning);
        EXPECT_EQ(inner.Entries()[0].context, "ctx");
        EXPECT_EQ(inner.Texts(), (std::vector<std::string>{"first", "second"}));
    }
    Error("third");
    // Just the one line: what inner caught was not passed on to outer.
    EXPECT_EQ(outer.Texts(), std::vector<std::string>{"third"});
    EXPECT_TRUE(outer.Contains(Level::Error, "third"));
}

TEST(Log, ThrowingSinkDoesNotStopTheOthers) {
    struct Throwing : Sink {
        void Write(const Entry&) override { throw std::runtime_error("broken sink"); }
    } throwing;
    Logger logger;
    logger.AddSink(&throwing);
    Capture capture(logger);
    // Info writes to the current logger, so the local one has to be put in its place for this
    // scope.
    ScopedLogger scope(logger);
    Info("still delivered");
    EXPECT_EQ(capture.Texts(), std::vector<std::string>{"still delivered"});
}

}  // namespace
}  // namespace vornik::log
