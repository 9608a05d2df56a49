#include "apps/showcase/showcase_app.h"

#include "apps/showcase/headless_mode.h"
#include "apps/showcase/showcase_options.h"
#include "apps/showcase/tour_mode.h"
#include "apps/showcase/window_mode.h"
#include "platform/host/desktop/desktop_host.h"
#include "platform/vibration/phone.h"
#include "playback/android/generic_android_haptic_abstraction.h"

namespace vornik::showcase {
namespace {

using Bridge = Vornik::HapticProviders::GenericAndroidDevice::GenericAndroidHapticAbstraction;

// The bridge's on/off rendering and the phone's motor for one run, put back as a fresh process
// has them when it ends: the bridge's settings are the process's, and a test may run many.
class BridgeSettings {
  public:
    explicit BridgeSettings(const Options& options) {
        Bridge::OnOffRendering = options.onOff;
        Bridge::PulseMotor = vibration::MotorOf(options.device);
    }
    ~BridgeSettings() {
        Bridge::OnOffRendering = Bridge::onOffRendering::Threshold;
        Bridge::PulseMotor = {};
    }
    BridgeSettings(const BridgeSettings&) = delete;
    BridgeSettings& operator=(const BridgeSettings&) = delete;
};

}  // namespace

bool DisplayAvailable() {
    // Whether SDL can use it is found out by opening the window: one attempt, and its failure
    // says why in one line.
    return desktop::Window::DisplayNamed();
}

int RunShowcase(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                const Environment& environment) {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        out << kUsage;
        return 0;
    }
    Options options;
    try {
        options = ParseOptions(args);
    } catch (const std::invalid_argument& error) {
        err << "showcase: " << error.what() << "\n(see showcase --help)\n";
        return 2;
    }
    const BridgeSettings bridge(options);
    switch (options.mode) {
        case Mode::Default: {
            const bool display =
                environment.displayAvailable ? environment.displayAvailable() : DisplayAvailable();
            if (!display) {
                return RunTour(options, out, err);
            }
            try {
                return RunWindow(options, out, err, true);
            } catch (const NoWindow& none) {
                err << "showcase: " << none.reason << "; running the headless tour instead\n";
                return RunTour(options, out, err);
            }
        }
        case Mode::Tour:
            return RunTour(options, out, err);
        case Mode::Window:
        case Mode::Screenshot:
            return RunWindow(options, out, err, false);
        case Mode::Headless:
            break;
    }
    return RunHeadless(options, out, err);
}

}  // namespace vornik::showcase
