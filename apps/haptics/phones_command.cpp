// haptics phones: the phones the other commands' --phone takes, each with its vibrator and motor,
// the same list the preview window and the tour's report use.

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "apps/haptics/command.h"
#include "platform/actuator/actuator_profile.h"
#include "platform/vibration/phone.h"

namespace vornik::tools {
namespace {

const std::string kUsage =
    "usage: haptics phones\n\n"
    "Lists the phones that --phone NAME takes (play, lint, plot, ahap, vibrate, texture), one a\n"
    "line: the name, what its vibrator can do and its motor (docs/actuator-model.md). The first\n"
    "is the default.\n";

// Goes through the phone list twice: the first pass finds the longest id and name, the second pads
// each row to those widths so the columns line up.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (!args.empty()) {
        err << "haptics phones: takes no arguments (see haptics phones --help)\n";
        return 2;
    }
    size_t idWidth = 0, nameWidth = 0;
    for (const vibration::Phone& phone : vibration::Phones()) {
        idWidth = std::max(idWidth, phone.id.size());
        nameWidth = std::max(nameWidth, phone.name.size());
    }
    // The loop variable has to stay a reference, because the default phone is recognised by its
    // address and a copy would never match.
    for (const vibration::Phone& phone : vibration::Phones()) {
        const java::DeviceProfile& device = phone.device;
        // The padding is computed unsigned and cannot wrap, since each width is the maximum over
        // this same list. With a longest id of 8 characters, an id of 5 gets 5 spaces and the
        // longest itself gets 2.
        out << phone.id << std::string(idWidth + 2 - phone.id.size(), ' ') << phone.name
            << std::string(nameWidth + 2 - phone.name.size(), ' ') << "API " << device.apiLevel
            << (device.amplitudeControl ? ", amplitude control" : ", no amplitude control") << "; "
            << actuator::MotorText(phone.motor)
            << (&phone == &vibration::DefaultPhone() ? " (default)" : "") << "\n";
    }
    return 0;
}

// Must stay below kUsage: objects at namespace scope in one file are initialized in order of
// definition, and this one is handed the text.
const RegisterCommand registered({"phones", "list the phones that --phone takes", kUsage, Run});

}  // namespace
}  // namespace vornik::tools
