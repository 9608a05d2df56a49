// The showcase in a browser page: the WebAssembly build's main. The page (index.html) passes its
// URL's parameters as arguments:
//
//   --frame phone|desktop   the page is the phone's screen, or shows the phone's frame
//   --analytics             record analytics (off in the browser unless asked)
//   --script FILE --frames N --seed S
//                           play an input script from the assets folder as --headless does, at
//                           exactly 1/60 s per frame, then N more frames, then report "done" (or
//                           "error" and why) as the page's state and keep showing the last frame
//   --on-off threshold|pulse
//                           how the browser's on/off vibrator plays amplitudes, as on the command
//                           line (the page asks for pulses unless told otherwise or scripted);
//                           web_set_on_off switches it while the page runs
//
// The assets are packaged at /assets; the user's data folder /data is the browser's IndexedDB,
// mounted by the page before main runs. main returns while the page plays on: what the page
// needs lives in one object for as long as the page.

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "apps/showcase/headless_run.h"
#include "apps/showcase/material_reload.h"
#include "apps/showcase/showcase_options.h"
#include "platform/host/input_script.h"
#include "platform/host/web/browser.h"
#include "platform/host/web/browser_phone.h"
#include "platform/host/web/persistent_folder.h"
#include "platform/host/web/web_host.h"
#include "platform/java/browser_vibrator.h"
#include "platform/scene_data/assets_folder.h"
#include "platform/vibration/phone.h"
#include "playback/android/generic_android_haptic_abstraction.h"
#include "playback/android/on_off_rendering_name.h"

namespace vornik::showcase {
namespace {

namespace fs = std::filesystem;

constexpr const char* kAssets = "/assets";
constexpr const char* kData = "/data";
constexpr std::string_view kBridgePrefix = "VORNIK_LOG ||| ";

using Bridge = Vornik::HapticProviders::GenericAndroidDevice::GenericAndroidHapticAbstraction;

struct WebArguments {
    web::PageFrame frame = web::PageFrame::Desktop;
    bool analytics = false;
    Options options;
};

// Throws UsageError, as the command line's own flags do.
WebArguments ParseWebArguments(const std::vector<std::string>& args) {
    WebArguments parsed;
    // The run's own flags are read as a headless run reads them, so they mean the same.
    std::vector<std::string> run = {"--headless"};
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--frame") {
            if (i + 1 >= args.size()) {
                throw UsageError("--frame needs a value");
            }
            const std::string& value = args[++i];
            if (value == "phone") {
                parsed.frame = web::PageFrame::Phone;
            } else if (value == "desktop") {
                parsed.frame = web::PageFrame::Desktop;
            } else {
                throw UsageError("--frame: '" + value + "' is neither phone nor desktop");
            }
        } else if (args[i] == "--analytics") {
            parsed.analytics = true;
        } else {
            run.push_back(args[i]);
        }
    }
    parsed.options = ParseOptions(run);
    // The browser's phone: whatever the page asks, the vibrator is the browser's.
    parsed.options.device = java::BrowserProfile(true);
    return parsed;
}

// The bridge plays the browser's on/off waveforms this way from now on; pulses are rendered for
// the motor of the phone the browser stands for (its preset's, else the default phone's: the page
// cannot know the real one).
void SetOnOff(Bridge::onOffRendering rendering, const java::DeviceProfile& device) {
    Bridge::OnOffRendering = rendering;
    Bridge::PulseMotor = vibration::MotorOf(device);
}

// The page's reason for an error: the lines, one per line.
std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += (text.empty() ? "" : "\n") + line;
    }
    return text;
}

class WebPage {
  public:
    explicit WebPage(const WebArguments& arguments)
        : _arguments(arguments),
          _run(arguments.options, nullptr,
               [this](const nlohmann::ordered_json& line) { Heard(line); }),
          _phone(_run.host().device()),
          _storage(kData),
          _reload(_run.host().engine()) {
        SetOnOff(arguments.options.onOff, arguments.options.device);
        web::WebOptions options;
        options.frame = arguments.frame;
        // A script presses where it does headless: on the headless host's screen.
        options.applyScreen = !arguments.options.script.has_value();
        options.assetsRoot = kAssets;
        options.afterTick = [this] { AfterTick(); };
        // The page hears every line as it is written and keeps none: it plays for as long as a
        // person does.
        _run.host().trace().KeepLines(false);
        try {
            _host = std::make_unique<web::WebHost>(_run.host().engine(), _phone, options);
        } catch (const web::WebError& error) {
            // The page plays on undrawn: its vibrations and scripted runs need no pictures.
            web::ShowStatus(error.what(), true);
        }
        // Ticks go through the web host, so a scripted run's frames are the page's.
        _run.host().SetTick([this](float dt) {
            if (_host) {
                _host->Tick(dt);
            } else {
                _run.host().engine().Tick(dt);
                AfterTick();
            }
        });
    }

    // Plays the script when there is one, then the page's frames.
    void Start() {
        const Options& options = _arguments.options;
        if (options.script) {
            web::SetPageState("running");
            const host::InputScript script = LoadScript(*options.script);
            for (const host::ScriptError& error : script.errors) {
                _errors.push_back(error.Text());
            }
            // The scene's first frame, the script, then N more, as a headless run plays them;
            // a command that cannot be carried out is an error line, heard above.
            _run.Play(script, options.frames.value_or(0));
            web::SetPageState(_errors.empty() ? "done" : "error", Joined(_errors));
            if (_host) {
                _host->SetFrozen(true);
            }
        } else {
            _run.host().Frames(1);  // the scene loads in its first frame, as headless
            web::SetPageState("running");
        }
        if (_host) {
            _host->Run();
        }
    }

    // A material's new text from the page's reload channel: `path` relative to the assets
    // folder, haptics/NAME.json and nothing else. The outcome as the page shows it.
    nlohmann::json ReloadMaterial(const std::string& path, const std::string& text) {
        if (!IsReloadableMaterial(path)) {
            return {{"accepted", false},
                    {"message", "'" + path + "' is not a material of the haptics folder"}};
        }
        const fs::path file = fs::path(kAssets) / path;
        const auto written = WriteFile(file, text);
        if (!written.empty()) {
            return {{"accepted", false}, {"message", written}};
        }
        const size_t before = _reload.Reports().size();
        _reload.Reload(file);
        if (_reload.Reports().size() == before) {
            return {{"accepted", true}, {"message", path + ": no player holds it"}};
        }
        const std::string& report = _reload.Reports().back();
        const bool accepted = report.rfind("reloaded ", 0) == 0;
        return {{"accepted", accepted}, {"message", report}};
    }

    // "threshold" or "pulse" from the page's toggle: the rule in effect afterwards.
    std::string_view SetOnOffByName(std::string_view name) {
        if (const auto rendering =
                Vornik::HapticProviders::GenericAndroidDevice::ParseOnOffRendering(name)) {
            SetOnOff(*rendering, _arguments.options.device);
        }
        return Vornik::HapticProviders::GenericAndroidDevice::OnOffRenderingName(
            Bridge::OnOffRendering);
    }

  private:
    void AfterTick() {
        _phone.Update(_run.host().engine().time().time());
        _storage.Poll();
        // What the phone was asked has been heard (the browser's vibrator, the trace's listener);
        // a record of it would only grow.
        _run.host().device().ClearCalls();
    }

    void Heard(const nlohmann::ordered_json& line) {
        if (line["event"] != "log") {
            return;
        }
        const std::string level = line["level"].get<std::string>();
        const std::string text = line["text"].get<std::string>();
        if (level == "error") {
            _errors.push_back(text);
            std::cerr << "showcase: " << text << "\n";
        } else if (level == "warning" && text.rfind(kBridgePrefix, 0) != 0) {
            // The bridge says which waveform it played at warning level, every time; the
            // console keeps to what may be wrong.
            std::cerr << "showcase: " << text << "\n";
        }
    }

    static std::string WriteFile(const fs::path& file, const std::string& text) {
        FILE* out = std::fopen(file.c_str(), "wb");
        if (out == nullptr) {
            return "cannot write " + file.string();
        }
        const bool whole = std::fwrite(text.data(), 1, text.size(), out) == text.size();
        const bool closed = std::fclose(out) == 0;
        return whole && closed ? std::string() : "cannot write " + file.string();
    }

    WebArguments _arguments;
    HeadlessRun _run;
    web::BrowserPhone _phone;
    web::PersistentFolder _storage;
    MaterialReload _reload;
    std::unique_ptr<web::WebHost> _host;
    std::vector<std::string> _errors;
};

std::unique_ptr<WebPage> gPage;  // the page's, until the tab closes

}  // namespace
}  // namespace vornik::showcase

extern "C" EMSCRIPTEN_KEEPALIVE const char* web_reload_material(const char* path,
                                                                const char* text) {
    static std::string result;
    if (!vornik::showcase::gPage) {
        result = R"({"accepted": false, "message": "the showcase has not started"})";
    } else {
        result = vornik::showcase::gPage
                     ->ReloadMaterial(path != nullptr ? path : "", text != nullptr ? text : "")
                     .dump();
    }
    return result.c_str();
}

// The page's on/off toggle: "threshold" or "pulse" (anything else changes nothing). Returns the
// rule now in effect, the next vibration's.
extern "C" EMSCRIPTEN_KEEPALIVE const char* web_set_on_off(const char* rule) {
    static std::string result;
    if (!vornik::showcase::gPage) {
        result = "threshold";
    } else {
        result = vornik::showcase::gPage->SetOnOffByName(rule != nullptr ? rule : "");
    }
    return result.c_str();
}

int main(int argc, char** argv) {
    using namespace vornik;
    const std::vector<std::string> args(argv + 1, argv + argc);
    showcase::WebArguments arguments;
    try {
        arguments = showcase::ParseWebArguments(args);
    } catch (const std::invalid_argument& error) {
        web::SetPageState("error", std::string("the page's parameters: ") + error.what());
        return 2;
    }
    // The user's data in the browser's storage; analytics only when the page asks.
    ::setenv("VORNIK_DATA_DIR", showcase::kData, 1);
    ::setenv("VORNIK_ANALYTICS", arguments.analytics ? "on" : "off", 1);
    scene_data::SetAssetsFolder(std::filesystem::path(showcase::kAssets));
    try {
        showcase::gPage = std::make_unique<showcase::WebPage>(arguments);
        showcase::gPage->Start();
    } catch (const std::exception& error) {
        web::SetPageState("error", std::string("the showcase stopped: ") + error.what());
        return 1;
    }
    return 0;
}
