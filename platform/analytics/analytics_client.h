#pragma once

// The analytics client, local only: it never opens a connection. Events are appended as JSON
// lines to analytics/events.jsonl in the user's data directory (storage::DataDirectory, the
// same rules as the key-value store), one object per line:
//
//     {"time": "2026-12-24T20:45:01Z", "install": "<id>", "event": "level_start", "data": {...}}
//
// The only identifier is a random install id (32 hexadecimal digits), made on the first
// initialisation and kept in analytics/install_id next to the events. Nothing is recorded while
// the client is off: when the setting VORNIK_ANALYTICS is "0", "off", "false", "no", "n" or
// "disabled" (any case, blanks around it ignored), when there is no data directory, or before
// Initialize. Each event is a whole line or nothing (append_line.h); neither file is opened if
// it is anything but a regular file, and no open blocks. An engine service:
// engine.Service<analytics::AnalyticsClient>().
//
// Initialising again is harmless: the first successful call does the work, later ones return
// true and change nothing. A folder or file that cannot be written logs one warning and leaves
// the client off; game code never sees an error.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/storage/data_directory.h"

namespace vornik::analytics {

struct AnalyticsSettings {
    bool enabled = true;
    // The folder that holds events.jsonl and install_id; none: the client stays off.
    std::optional<std::filesystem::path> folder;

    // From the environment: VORNIK_ANALYTICS and the data directory's analytics/ folder.
    static AnalyticsSettings FromEnvironment(const storage::EnvironmentLookup& lookup);
    static AnalyticsSettings FromEnvironment();
};

class AnalyticsClient {
  public:
    static constexpr std::string_view kEventsFile = "events.jsonl";
    static constexpr std::string_view kInstallIdFile = "install_id";
    // An id file larger than this is taken for a damaged one.
    static constexpr std::uintmax_t kMaxIdFileBytes = 4096;

    // Settings from this process's environment.
    AnalyticsClient();
    explicit AnalyticsClient(AnalyticsSettings settings);

    // Before the first Initialize (later changes nothing).
    void Configure(AnalyticsSettings settings);

    // Reads or makes the install id and records an "initialize" event. True when the client
    // records from now on; false when it is off.
    bool Initialize();
    bool IsInitialized() const { return _recording; }
    int InitializeCalls() const { return _initializeCalls; }

    // Appends one event when recording; `data` is any JSON value (an object by convention).
    // False when nothing was written.
    bool LogEvent(std::string_view name, const nlohmann::json& data = nlohmann::json::object());

    // Empty until initialised.
    const std::string& InstallId() const { return _installId; }
    // The events file, or none while off.
    std::optional<std::filesystem::path> EventsFile() const;

  private:
    bool Append(const nlohmann::json& line);

    AnalyticsSettings _settings;
    bool _recording = false;
    bool _failed = false;  // a write failed: warned once, off for good
    int _initializeCalls = 0;
    std::string _installId;
};

}  // namespace vornik::analytics
