/*
 * Pins the exact JSON and text forms of recorded device calls and log entries, and how
 * command-line flags change a DeviceProfile. Both forms of a call come from one DeviceCall record,
 * so a table pairs each record with its two expected strings and a loop compares them. JSON is
 * compared as dumped text, which fixes the order of the keys as well as their values. The flag
 * test walks one argument list with a shared index, then tries bad values one by one.
 */
#include "platform/java/simulated_device_json.h"

#include <gtest/gtest.h>

#include "platform/java/device_flags.h"

namespace vornik::java {
namespace {

// Builds the record of a call that succeeded: kind, result and thrown keep their defaults. The
// class is the same even for members of other classes, such as getSystemService, which shows that
// neither output form prints it.
DeviceCall MethodCall(std::string member, std::string descriptor,
                      std::vector<CallValue> arguments) {
    DeviceCall call;
    call.className = "android.os.VibrationEffect";
    call.member = std::move(member);
    call.descriptor = std::move(descriptor);
    call.arguments = std::move(arguments);
    return call;
}

TEST(SimulatedDeviceJson, EveryCallHasOneJsonAndOneTextForm) {
    // A field read has to set its kind, carries its value in result and has no arguments.
    DeviceCall field;
    field.member = "SDK_INT";
    field.descriptor = "I";
    field.kind = MemberKind::StaticField;
    field.result = int32_t{26};
    DeviceCall thrown = MethodCall("createWaveform", "([JI)Landroid/os/VibrationEffect;",
                                   {std::vector<int64_t>{0, 0}, int32_t{-1}});
    // Class and message sit in one string, which goes unchanged under "error" in the JSON and
    // after "!!" in the text.
    thrown.thrown = "java.lang.IllegalArgumentException: at least one timing must be non-zero";
    const struct {
        DeviceCall call;
        const char* json;
        const char* text;
    } cases[] = {
        {MethodCall("createWaveform", "([J[II)Landroid/os/VibrationEffect;",
                    {std::vector<int64_t>{0, 5}, std::vector<int32_t>{1, 255}, int32_t{-1}}),
         R"({"call":"createWaveform","timings":[0,5],"amplitudes":[1,255],"repeat":-1})",
         "createWaveform([0,5],[1,255],-1)"},
        {MethodCall("createWaveform", "([JI)Landroid/os/VibrationEffect;",
                    {std::vector<int64_t>{0, 5, 5, 0}, int32_t{2}}),
         R"({"call":"createWaveform","timings":[0,5,5,0],"repeat":2})",
         "createWaveform([0,5,5,0],2)"},
        {MethodCall("vibrate", "(Landroid/os/VibrationEffect;)V",
                    {ObjectValue{"android.os.VibrationEffect"}}),
         R"({"call":"vibrate","effect":true})", "vibrate(effect)"},
        {MethodCall("hasAmplitudeControl", "()Z", {}), R"({"call":"hasAmplitudeControl"})",
         "hasAmplitudeControl()"},
        {MethodCall("getSystemService", "(Ljava/lang/String;)Ljava/lang/Object;",
                    {std::string("vibrator")}),
         R"({"call":"getSystemService","name":"vibrator"})", "getSystemService(\"vibrator\")"},
        {field, R"({"field":"SDK_INT","value":26})", "SDK_INT -> 26"},
        {thrown,
         R"({"call":"createWaveform","timings":[0,0],"repeat":-1,"error":"java.lang.IllegalArgumentException: at least one timing must be non-zero"})",
         "createWaveform([0,0],-1) !! java.lang.IllegalArgumentException: at least one timing "
         "must be non-zero"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DeviceCallJson(c.call).dump(), c.json);
        EXPECT_EQ(DeviceCallText(c.call), c.text);
    }
    // The last member, the context, is empty and adds nothing to either form.
    const log::Entry entry{log::Level::Warning, "VORNIK_LOG ||| Vibrate (): Effect called", ""};
    EXPECT_EQ(LogEntryJson(entry).dump(),
              R"({"log":"warning","text":"VORNIK_LOG ||| Vibrate (): Effect called"})");
    EXPECT_EQ(LogEntryText(entry), "[warning] VORNIK_LOG ||| Vibrate (): Effect called");
}

TEST(DeviceFlags, ApplyKnownFlagsAndNameTheBadOnes) {
    const std::vector<std::string> args = {
        "--api", "25", "--no-vibrator", "--timings", "--no-activity", "--no-amplitude-control"};
    DeviceProfile profile;
    size_t index = 0;
    // A flag with a value moves the index past both words, from 0 to 2; --no-vibrator then moves
    // it by one, to 3.
    EXPECT_TRUE(ParseDeviceFlag(args, index, profile));
    EXPECT_EQ(index, 2u);
    EXPECT_TRUE(ParseDeviceFlag(args, index, profile));
    // --timings is not a device flag, so the answer is false and the index stays on it for the
    // caller to deal with.
    EXPECT_FALSE(ParseDeviceFlag(args, index, profile));
    EXPECT_EQ(index, 3u);
    // Steps over --timings by hand, as a caller that handled the word itself would.
    index = 4;
    EXPECT_TRUE(ParseDeviceFlag(args, index, profile));
    EXPECT_TRUE(ParseDeviceFlag(args, index, profile));
    EXPECT_EQ(profile, (DeviceProfile{.apiLevel = 25,
                                      .activityPresent = false,
                                      .vibratorPresent = false,
                                      .amplitudeControl = false}));

    // In order: the value is missing, is no number, has text after its digits, is zero, and is too
    // large for a 32-bit int. Each must throw, and the message must name the flag.
    for (const std::vector<std::string>& bad : {std::vector<std::string>{"--api"},
                                                {"--api", "x"},
                                                {"--api", "26x"},
                                                {"--api", "0"},
                                                {"--api", "99999999999"}}) {
        index = 0;
        try {
            ParseDeviceFlag(bad, index, profile);
            ADD_FAILURE() << "accepted " << bad.back();
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find("--api"), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace vornik::java
