/*
 * Appends events as JSON lines to a local file, once Initialize has found or made an install id.
 * Settings come from the environment or the caller, and can be replaced only until the first
 * Initialize. LogEvent builds the record and Append writes it. Two flags steer all of this:
 * _recording lets events through, and _failed, set when the folder or a file cannot be written,
 * keeps later Initialize calls from trying again.
 */
#include "platform/analytics/analytics_client.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <random>
#include <system_error>

#include "platform/files/read_file.h"
#include "platform/log/log.h"

namespace vornik::analytics {
namespace {

constexpr const char* kContext = "analytics";

// An unset variable leaves analytics on, and so does a word outside these four. The match is exact
// after lowering the case, so "OFF" counts but "off " with a trailing space does not.
bool SaysOff(const char* value) {
    if (value == nullptr) {
        return false;
    }
    std::string text(value);
    // std::tolower is undefined for negative values other than EOF, so each character passes
    // through unsigned char first.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text == "0" || text == "off" || text == "false" || text == "no";
}

std::string NowUtc() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// Each draw modulo 16 gives one hexadecimal digit, or 4 bits, so 32 digits make a 128-bit id.
std::string RandomId() {
    std::random_device device;
    std::string id;
    constexpr char kDigits[] = "0123456789abcdef";
    for (int i = 0; i < 32; ++i) {
        id.push_back(kDigits[device() % 16]);
    }
    return id;
}

// Accepts just what RandomId makes. Capital digits or a stray carriage return fail the test, and
// the id is then replaced.
bool IsId(const std::string& text) {
    return text.size() == 32 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

}  // namespace

AnalyticsSettings AnalyticsSettings::FromEnvironment(const storage::EnvironmentLookup& lookup) {
    AnalyticsSettings settings;
    settings.enabled = !SaysOff(lookup("VORNIK_ANALYTICS"));
    // Without a data directory the folder stays empty, and Initialize then returns false even when
    // enabled is true.
    if (const auto data = storage::DataDirectory(lookup)) {
        settings.folder = *data / "analytics";
    }
    return settings;
}

AnalyticsSettings AnalyticsSettings::FromEnvironment() {
    return FromEnvironment([](const char* name) { return std::getenv(name); });
}

AnalyticsClient::AnalyticsClient() : AnalyticsClient(AnalyticsSettings::FromEnvironment()) {}

AnalyticsClient::AnalyticsClient(AnalyticsSettings settings) : _settings(std::move(settings)) {}

void AnalyticsClient::Configure(AnalyticsSettings settings) {
    // Attempts count, not successes: after an Initialize that returned false, new settings are
    // still ignored.
    if (_initializeCalls == 0) {
        _settings = std::move(settings);
    }
}

std::optional<std::filesystem::path> AnalyticsClient::EventsFile() const {
    if (!_recording) {
        return std::nullopt;
    }
    // _recording is set only after Initialize has checked that the folder is there, so the
    // dereference holds.
    return *_settings.folder / kEventsFile;
}

bool AnalyticsClient::Initialize() {
    ++_initializeCalls;
    if (_recording) {
        return true;
    }
    if (!_settings.enabled || !_settings.folder || _failed) {
        return false;
    }
    const std::filesystem::path& folder = *_settings.folder;
    std::error_code error;
    // The error_code form reports failure without throwing, and a folder that already exists is no
    // error.
    std::filesystem::create_directories(folder, error);
    if (error) {
        log::Warning("cannot make the analytics folder " + folder.string() + ": " +
                         error.message() + "; analytics stay off",
                     kContext);
        _failed = true;
        return false;
    }
    const std::filesystem::path idFile = folder / kInstallIdFile;
    std::string id;
    // Read through the shared reader: whatever stands in the file's place, the read ends.
    if (const files::ReadResult read = files::ReadFile(idFile, kMaxIdFileBytes); read) {
        // Without a newline, find gives npos and substr takes the whole text.
        id = read.contents.substr(0, read.contents.find('\n'));
    }
    if (!IsId(id)) {
        // Missing or damaged: a new install as far as anyone can tell.
        id = RandomId();
        std::ofstream out(idFile, std::ios::trunc);
        out << id << '\n';
        // The stream buffers, so a full disk may show only at the flush. A file that could not be
        // opened fails here too.
        if (!out.flush()) {
            log::Warning("cannot write " + idFile.string() + "; analytics stay off", kContext);
            _failed = true;
            return false;
        }
    }
    _installId = id;
    // Must come before LogEvent, which refuses to write while this is false. If the first event
    // fails, the flag is taken back.
    _recording = true;
    if (!LogEvent("initialize")) {
        _recording = false;
        return false;
    }
    return true;
}

bool AnalyticsClient::LogEvent(std::string_view name, const nlohmann::json& data) {
    if (!_recording) {
        return false;
    }
    nlohmann::json line = {
        {"time", NowUtc()}, {"install", _installId}, {"event", std::string(name)}, {"data", data}};
    return Append(line);
}

// The dump has no indentation and JSON escapes line breaks inside strings, so one event always
// takes one line.
bool AnalyticsClient::Append(const nlohmann::json& line) {
    const std::filesystem::path file = *_settings.folder / kEventsFile;
    std::string text;
    try {
        // Invalid UTF-8 in a name or value is replaced, not thrown about.
        text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    } catch (const std::exception& error) {
        // A record that cannot be turned into text is lost alone; recording goes on, unlike after
        // a failed write.
        log::Warning(std::string("analytics event not recorded: ") + error.what(), kContext);
        return false;
    }
    std::ofstream out(file, std::ios::app);
    out << text << '\n';
    if (!out.flush()) {
        log::Warning("cannot append to " + file.string() + "; analytics stay off", kContext);
        // Both flags are needed: the first stops further events, the second stops Initialize from
        // switching recording on again.
        _recording = false;
        _failed = true;
        return false;
    }
    return true;
}

}  // namespace vornik::analytics
