// haptics vibrate: one Vibrate on a simulated phone, printing what the bridge logged and what it
// asked of Android, in the order it happened.

#include <charconv>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "apps/haptics/command.h"
#include "apps/haptics/phone_session.h"
#include "platform/java/simulated_device.h"
#include "platform/log/log.h"
#include "playback/android/generic_android_haptic_abstraction.h"

namespace vornik::tools {
namespace {

using Vornik::HapticProviders::GenericAndroidDevice::GenericAndroidHapticAbstraction;

// Makes a single call to the vibration bridge with values taken from the command line. Run gathers
// the phone options and the call's arguments, with ParseList turning comma-separated text into
// numbers, and reports any mistake before a phone is set up. The PhoneSession then has to exist
// before Vibrate is called, since it is what prints the log lines and the phone's calls. Run
// itself prints only usage errors.
const std::string kUsage =
    std::string(
        "usage: haptics vibrate --timings T,T,... [--amplitudes A,A,...] "
        "[--repeat N] [--cancel]\n"
        "                       [device flags] [--log-level LEVEL] [--on-off RULE] "
        "[--json]\n\n"
        "Calls the vibration bridge's Vibrate once on a simulated Android "
        "phone and prints\nthe bridge's log lines and the phone's calls, "
        "one per line, in order.\n\n"
        "  --timings T,...     step durations in milliseconds (required)\n"
        "  --amplitudes A,...  step amplitudes, 0..255 (clamped to 1..255 "
        "by the bridge)\n"
        "  --repeat N          index to loop back to, -1 (default) for "
        "none\n"
        "  --cancel            cancel the current vibration first\n"
        "  --log-level LEVEL   disabled, info or warning (default)\n" +
        std::string(kOnOffUsage) +
        "  --json              JSON lines: {\"call\":...} for the phone, "
        "{\"log\":...} for log lines\n") +
    std::string(kPhoneFlagUsage) + std::string(java::kDeviceFlagsUsage) +
    "\nexample: haptics vibrate --timings 0,5,0,5 --amplitudes "
    "200,200,100,100 --api 26 --no-amplitude-control\n";

template <class T>
std::vector<T> ParseList(const std::string& flag, const std::string& text) {
    std::vector<T> values;
    size_t start = 0;
    while (true) {
        // Without a further comma, find gives npos and the smaller value is the text's size, which
        // marks the last item. "0,5" yields the items at 0..1 and 2..3 and then returns {0, 5}.
        const size_t end = std::min(text.find(',', start), text.size());
        const std::string_view item(text.data() + start, end - start);
        T value{};
        const auto [stop, error] = std::from_chars(item.data(), item.data() + item.size(), value);
        // An item must be a number from end to end and fit T: "5x", " 5", "+5" and 3000000000 for
        // a 32-bit list are all refused, while "-1" passes. A trailing comma leaves an empty last
        // item and is refused too, so a returned list has at least one value.
        if (item.empty() || error != std::errc() || stop != item.data() + item.size()) {
            throw UsageError(flag + ": '" + std::string(item) +
                             "' is not a whole number in a comma-separated list");
        }
        values.push_back(value);
        if (end == text.size()) {
            return values;
        }
        start = end + 1;
    }
}

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::optional<std::vector<int64_t>> timings;
    std::optional<std::vector<int32_t>> amplitudes;
    int32_t repeat = -1;
    bool cancel = false;
    PhoneOptions phone;
    try {
        StartPhoneOptions(args, phone);
        for (size_t i = 0; i < args.size();) {
            const std::string& flag = args[i];
            if (ParsePhoneFlag(args, i, phone)) {
                continue;
            }
            if (flag == "--timings") {
                timings = ParseList<int64_t>(flag, ValueOf(args, i));
            } else if (flag == "--amplitudes") {
                amplitudes = ParseList<int32_t>(flag, ValueOf(args, i));
            } else if (flag == "--repeat") {
                const std::string& text = ValueOf(args, i);
                // Goes through the list parser to get the same strict reading, so "1,2" parses but
                // is then turned down for its two values.
                const std::vector<int32_t> value = ParseList<int32_t>(flag, text);
                if (value.size() != 1) {
                    throw UsageError("--repeat: '" + text + "' is not one whole number");
                }
                repeat = value[0];
            } else if (flag == "--cancel") {
                cancel = true;
                ++i;
            } else {
                throw UsageError("unknown argument '" + flag + "'");
            }
        }
        if (!timings) {
            throw UsageError("--timings is required");
        }
    } catch (const std::invalid_argument& error) {
        err << "haptics vibrate: " << error.what() << "\n(see haptics vibrate --help)\n";
        return 2;
    }

    PhoneSession session(phone, out);
    // Left-out amplitudes are passed as nullopt, not as an empty list, so the bridge can tell that
    // none were given. The lengths of the two lists and the range of `repeat` are not compared
    // here; the values go on as typed.
    if (amplitudes) {
        GenericAndroidHapticAbstraction::Vibrate(*timings, *amplitudes, repeat, cancel);
    } else {
        GenericAndroidHapticAbstraction::Vibrate(*timings, std::nullopt, repeat, cancel);
    }
    return 0;
}

const RegisterCommand registered({"vibrate", "call Vibrate on a simulated Android phone", kUsage,
                                  Run});

}  // namespace
}  // namespace vornik::tools
