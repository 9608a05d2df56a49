#include "apps/showcase/window_mode.h"

#include <filesystem>
#include <functional>
#include <optional>

#include "apps/showcase/back_key.h"
#include "apps/showcase/headless_run.h"
#include "apps/showcase/material_preview.h"
#include "apps/showcase/material_reload.h"
#include "apps/showcase/output_file.h"
#include "apps/showcase/page_trace.h"
#include "apps/showcase/pattern_preview.h"
#include "apps/showcase/play_label.h"
#include "apps/showcase/play_trace.h"
#include "apps/showcase/runner_trace.h"
#include "apps/showcase/showcase_engine.h"
#include "platform/engine/engine.h"
#include "platform/host/desktop/desktop_host.h"
#include "platform/host/desktop/screenshot.h"
#include "platform/host/headless_host.h"
#include "platform/host/input_script.h"
#include "platform/scene_data/assets_folder.h"
#include "platform/vibration/phone.h"
#include "playback/android/generic_android_haptic_abstraction.h"
#include "playback/play_notices.h"

namespace vornik::showcase {

int RunWindow(const Options& options, std::ostream& out, std::ostream& err, bool fallBack) {
    std::optional<host::InputScript> script;
    if (options.script) {
        script = LoadScript(*options.script);
        for (const host::ScriptError& error : script->errors) {
            err << "showcase: " << error.Text() << "\n";
        }
        if (!script->errors.empty()) {
            return 1;
        }
    }
    std::optional<OutputFile> traceOut;
    if (options.trace) {
        traceOut.emplace(*options.trace);
        if (!traceOut->Open(err)) {
            return 1;
        }
    }
    engine::Engine engine(engine::EngineOptions{options.seed});
    // The script is played as headless runs play it, each frame being the window's.
    host::HeadlessHost driver(engine, host::HeadlessOptions{1.0f / 60.0f, options.device});
    host::HostSession& session = driver.session();
    if (traceOut) {
        session.trace().SetOutput(&traceOut->stream());
    }
    const PageTrace pages(engine, session.trace());
    const PlayTrace plays(engine, session.trace());
    const RunnerTrace runner(engine, session.trace());
    PrepareEngine(engine, options.scene);
    // A designer edits materials while the window runs; a screenshot is one picture, no session.
    std::optional<MaterialReload> reload;
    if (!options.screenshot) {
        reload.emplace(engine, scene_data::AssetsFolder() / "haptics");
    }
    desktop::DesktopOptions window;
    window.phone.device = options.device;
    // A picture needs no display: SDL's off-screen driver draws it just the same.
    window.allowOffscreen = options.screenshot.has_value();
    window.audio = !options.screenshot;
    window.pace = !options.screenshot;
    window.onBack = [&engine] { PressBack(engine); };
    using Bridge = Vornik::HapticProviders::GenericAndroidDevice::GenericAndroidHapticAbstraction;
    window.pulses = options.onOff == Bridge::onOffRendering::Pulse;
    window.onPhoneChange = [](const java::DeviceProfile& device, bool pulses) {
        Bridge::OnOffRendering =
            pulses ? Bridge::onOffRendering::Pulse : Bridge::onOffRendering::Threshold;
        Bridge::PulseMotor = vibration::MotorOf(device);
    };
    // A dropped file plays at once: a Core Haptics pattern as such, anything else as a haptic
    // material in a player of its own; Replay plays the last one again.
    MaterialPreview materials(engine);
    std::optional<std::filesystem::path> lastDropped;
    desktop::VibrationMonitor* monitor = nullptr;  // the window's, once it is open
    std::function<bool(const std::filesystem::path&)> play;
    play = [&](const std::filesystem::path& file) {
        lastDropped = file;
        // Replay shows once there is something to play again.
        if (monitor != nullptr && !monitor->onReplay) {
            monitor->onReplay = [&] { play(*lastDropped); };
        }
        if (file.extension() == ".ahap") {
            // No player asks for a pattern: the monitor is told what plays.
            if (monitor != nullptr) {
                monitor->SetPlayLabel("pattern " + file.string());
            }
            return !PlayPatternFile(file.string()).failed;
        }
        return materials.Play(file);
    };
    window.onFileDropped = [&](const std::filesystem::path& file) { play(file); };
    try {
        desktop::DesktopHost preview(engine, session.device(), window);
        monitor = &preview.monitor();
        // What asked for each vibration, and the waveform a vibration player made for it, which
        // the monitor's warnings judge.
        const PlayLabels labels(
            engine, [monitor](std::string label, const playback::PlayNotice& notice) {
                monitor->SetPlayLabel(std::move(label));
                if (notice.kind == playback::PlayKind::Vibration && notice.material.timePattern &&
                    notice.material.pattern) {
                    monitor->SetRequest(*notice.material.timePattern, *notice.material.pattern);
                }
            });
        // Played when the window opens; their messages are in the log, which the window and
        // standard error show.
        for (const std::optional<std::string>& file : {options.ahap, options.material}) {
            if (!file) {
                continue;
            }
            if (!play(*file)) {
                err << "showcase: " << *file << " was not played\n";
                return 1;
            }
        }
        if (script) {
            driver.SetTick([&preview](float dt) { preview.Frame(dt); });
            driver.Frames(1);  // the scene's first frame, as a headless run has it
            if (const int failed = driver.Run(*script); failed > 0) {
                err << "showcase: " << failed << " command" << (failed == 1 ? "" : "s") << " of "
                    << *options.script << " could not be carried out (see the log)\n";
            }
        }
        if (!options.screenshot) {
            out << "showcase: " << options.scene
                << " in the preview window; close the window to quit\n";
            preview.Run();
            return 0;
        }
        // After a script the picture is of the state it left: one frame more unless asked.
        const int frames = options.frames.value_or(script ? 1 : 60);
        std::string error;
        if (!desktop::SaveScreenshot(preview, frames, *options.screenshot, &error)) {
            err << "showcase: " << error << "\n";
            return 1;
        }
        out << "showcase: screenshot of " << options.scene << " written to " << *options.screenshot
            << "\n";
        return 0;
    } catch (const desktop::WindowError& error) {
        if (fallBack) {
            throw NoWindow{error.what()};
        }
        err << "showcase: " << error.what() << " (run with --tour or --headless instead)\n";
        return 1;
    }
}

}  // namespace vornik::showcase
