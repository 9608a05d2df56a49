/*
 * Records analytics events as JSON lines in a local folder, under a random install id kept beside
 * them. Initialize creates the folder, reads or makes the id, then writes the first event through
 * the same LogEvent and Append path as later ones. _recording gates that path, so events logged
 * before a successful Initialize are dropped. _failed is set when the folder, the id or an event
 * line cannot be written, and makes later Initialize calls return false.
 */
#include "platform/analytics/analytics_client.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <string_view>
#include <system_error>

#include "platform/analytics/append_line.h"
#include "platform/files/open_for_writing.h"
#include "platform/files/read_file.h"
#include "platform/log/log.h"

namespace vornik::analytics {
namespace {

constexpr const char* kContext = "analytics";

// Read trimmed and case-blind: " Off", "FALSE" and "disabled" all mean off.
bool SaysOff(const char* value) {
    // An unset variable, or one holding just blanks, does not say off, so analytics are enabled by
    // default.
    if (value == nullptr) {
        return false;
    }
    std::string_view text(value);
    constexpr std::string_view kBlank = " \t\r\n\v\f";
    const std::size_t first = text.find_first_not_of(kBlank);
    if (first == std::string_view::npos) {
        return false;
    }
    text = text.substr(first, text.find_last_not_of(kBlank) - first + 1);
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const std::string_view off : {"0", "off", "false", "no", "n", "disabled"}) {
        if (lower == off) {
            return true;
        }
    }
    return false;
}

std::string NowUtc() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// Length and alphabet must match what IsId accepts; change one alone and stored ids would read as
// damaged at the next start.
std::string RandomId() {
    std::random_device device;
    std::string id;
    constexpr char kDigits[] = "0123456789abcdef";
    for (int i = 0; i < 32; ++i) {
        id.push_back(kDigits[device() % 16]);
    }
    return id;
}

// Returns "" or why the id could not be written.
std::string WriteId(const std::filesystem::path& file, const std::string& id) {
    files::WriteOpenResult opened = files::OpenForWriting(file, files::WriteMode::Truncate);
    if (!opened) {
        return opened.error->Describe();
    }
    const std::string line = id + '\n';
    std::string_view rest = line;
    while (!rest.empty()) {
        const ssize_t written = ::write(opened.file.fd(), rest.data(), rest.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        // A return of 0 sets no errno and retrying it could loop forever, so it is reported as a
        // full disk.
        if (written <= 0) {
            // A torn id reads as damaged next time: a new install, nothing worse.
            return std::generic_category().message(written < 0 ? errno : ENOSPC);
        }
        rest.remove_prefix(static_cast<std::size_t>(written));
    }
    // Closed by hand because close can report a write error held back until then; Release keeps
    // opened from closing the descriptor a second time.
    if (::close(opened.file.Release()) != 0) {
        return std::generic_category().message(errno);
    }
    return "";
}

// Uppercase digits, a trailing '\r' (33 characters) or a shortened id all fail, and Initialize
// then makes a new one.
bool IsId(const std::string& text) {
    return text.size() == 32 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

}  // namespace

AnalyticsSettings AnalyticsSettings::FromEnvironment(const storage::EnvironmentLookup& lookup) {
    AnalyticsSettings settings;
    settings.enabled = !SaysOff(lookup("VORNIK_ANALYTICS"));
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
    // Counts calls, not successes: even an Initialize that returned false locks the settings. So
    // _settings.folder stays set while _recording is true, which EventsFile and Append rely on
    // when they dereference it unchecked.
    if (_initializeCalls == 0) {
        _settings = std::move(settings);
    }
}

std::optional<std::filesystem::path> AnalyticsClient::EventsFile() const {
    if (!_recording) {
        return std::nullopt;
    }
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
        // Without a newline, find gives npos and substr takes the whole text, so 32 digits alone
        // still count.
        id = read.contents.substr(0, read.contents.find('\n'));
    }
    if (!IsId(id)) {
        // Missing or damaged: a new install as far as anyone can tell.
        id = RandomId();
        // The id must be stored before an event uses it; otherwise the next run would make
        // another, and this run's events would look like a separate install.
        if (const std::string problem = WriteId(idFile, id); !problem.empty()) {
            log::Warning("cannot write " + files::DisplayName(idFile) + ": " + problem +
                             "; analytics stay off",
                         kContext);
            _failed = true;
            return false;
        }
    }
    _installId = id;
    // Set before the first event, since LogEvent refuses while it is false. It is undone below
    // because Append clears it after a failed write but not after a failed dump.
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

bool AnalyticsClient::Append(const nlohmann::json& line) {
    const std::filesystem::path file = *_settings.folder / kEventsFile;
    // An indent of -1 gives compact output and dump escapes newlines inside strings, so the text
    // holds none and meets AppendLine's one-line rule.
    std::string text;
    try {
        // Invalid UTF-8 in a name or value is replaced, not thrown about.
        text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    } catch (const std::exception& error) {
        log::Warning(std::string("analytics event not recorded: ") + error.what(), kContext);
        return false;
    }
    const AppendOutcome outcome = AppendLine(file, text + '\n');
    // Looked at before written, since a torn line may have been cut even when the append itself
    // then failed.
    if (outcome.cutBytes != 0) {
        log::Warning("cut a torn last line of " + std::to_string(outcome.cutBytes) +
                         " bytes from " + files::DisplayName(file) +
                         " (an earlier run stopped in the middle of writing it)",
                     kContext);
    }
    if (!outcome.written) {
        log::Warning("cannot append to " + files::DisplayName(file) + ": " + outcome.problem +
                         "; analytics stay off",
                     kContext);
        // Both flags are needed: _recording stops further events and repeated warnings, _failed
        // keeps Initialize from turning recording back on.
        _recording = false;
        _failed = true;
        return false;
    }
    return true;
}

}  // namespace vornik::analytics
