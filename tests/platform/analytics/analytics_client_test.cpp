#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/analytics/analytics_client.h"
#include "platform/log/log.h"
#include "tests/fixtures/hang_guard.h"
#include "tests/fixtures/temp_path.h"

namespace vornik::analytics {
namespace {

namespace fs = std::filesystem;

class AnalyticsClientTest : public ::testing::Test {
  protected:
    AnalyticsClientTest() {
        folder = vornik::testing::UniqueTempPath("vornik_analytics");
        fs::remove_all(folder);
    }
    ~AnalyticsClientTest() override { fs::remove_all(folder); }

    std::vector<nlohmann::json> Lines() const {
        std::vector<nlohmann::json> lines;
        std::ifstream in(folder / AnalyticsClient::kEventsFile);
        for (std::string line; std::getline(in, line);) {
            lines.push_back(nlohmann::json::parse(line));
        }
        return lines;
    }
    AnalyticsSettings Settings(bool enabled = true) const { return {enabled, folder}; }
    std::string Contents() const {
        std::ifstream in(folder / AnalyticsClient::kEventsFile, std::ios::binary);
        std::ostringstream contents;
        contents << in.rdbuf();
        return contents.str();
    }

    fs::path folder;
};

TEST_F(AnalyticsClientTest, RecordsEventsAsJsonLinesUnderOneInstallIdKeptAcrossRuns) {
    std::string id;
    {
        // The scope destroys this client before the next one starts, as between two runs.
        AnalyticsClient client(Settings());
        ASSERT_TRUE(client.Initialize());
        EXPECT_TRUE(client.Initialize());  // again: harmless
        EXPECT_TRUE(client.LogEvent("level_start", {{"level", 2}}));
        id = client.InstallId();
    }
    EXPECT_EQ(id.size(), 32u);
    AnalyticsClient next(Settings());
    ASSERT_TRUE(next.Initialize());
    EXPECT_EQ(next.InstallId(), id);

    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 3u);  // one "initialize" per run, however often it is called
    EXPECT_EQ(lines[0]["event"], "initialize");
    EXPECT_EQ(lines[1]["event"], "level_start");
    EXPECT_EQ(lines[1]["data"]["level"], 2);
    EXPECT_EQ(lines[1]["install"], id);
    EXPECT_EQ(lines[1]["time"].get<std::string>().size(), 20u);  // 2026-12-24T20:45:01Z
    // Nothing but the id, the time, the name and the data.
    EXPECT_EQ(lines[1].size(), 4u);
}

// Reading the id must end, whatever stands in its place: an endless device reads as no id, and
// is not written to either (the id would be lost there each run), so the client stays off.
TEST_F(AnalyticsClientTest, AnIdFileThatIsNoFileIsNeitherReadForEverNorWritten) {
    fs::create_directories(folder);
    fs::create_symlink("/dev/zero", folder / AnalyticsClient::kInstallIdFile);
    log::Capture capture;
    AnalyticsClient client(Settings());
    EXPECT_FALSE(client.Initialize());
    EXPECT_EQ(capture.Texts(log::Level::Warning),
              std::vector<std::string>{
                  "cannot write " + (folder / AnalyticsClient::kInstallIdFile).string() +
                  ": it is a character device, not a regular file; analytics stay off"});
    EXPECT_FALSE(fs::exists(folder / AnalyticsClient::kEventsFile));
}

// A FIFO with no reader would hold a plain open for writing for ever: in either file's place it
// leaves the client off with the reason, and stays as it was.
TEST_F(AnalyticsClientTest, AFifoInPlaceOfEitherFileIsRefusedWithoutBlocking) {
    vornik::testing::HangGuard guard;
    for (const std::string_view name :
         {AnalyticsClient::kInstallIdFile, AnalyticsClient::kEventsFile}) {
        fs::remove_all(folder);
        fs::create_directories(folder);
        const fs::path fifo = folder / name;
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        log::Capture capture;
        AnalyticsClient client(Settings());
        EXPECT_FALSE(client.Initialize()) << name;
        EXPECT_FALSE(client.LogEvent("lost")) << name;
        const auto warnings = capture.Texts(log::Level::Warning);
        ASSERT_EQ(warnings.size(), 1u) << name;
        EXPECT_NE(warnings[0].find(fifo.string()), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find("it is a FIFO, not a regular file; analytics stay off"),
                  std::string::npos)
            << warnings[0];
        EXPECT_TRUE(fs::is_fifo(fifo)) << name;
    }
}

// A run that died in the middle of a line, or a disk that filled up under an older version,
// leaves a last line without its end; the next event would be glued to it and lost with it.
TEST_F(AnalyticsClientTest, ATornLastLineIsCutBeforeTheNextEvent) {
    {
        AnalyticsClient client(Settings());
        ASSERT_TRUE(client.Initialize());
    }
    const std::string whole = Contents();
    const std::string torn = R"({"data":{},"event":"initialize","install)";
    std::ofstream(folder / AnalyticsClient::kEventsFile, std::ios::app) << torn;
    log::Capture capture;
    AnalyticsClient client(Settings());
    ASSERT_TRUE(client.Initialize());
    EXPECT_TRUE(client.LogEvent("level_start"));
    const auto lines = Lines();  // each parses
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1]["event"], "initialize");
    EXPECT_EQ(lines[2]["event"], "level_start");
    EXPECT_EQ(Contents().substr(0, whole.size()), whole);
    EXPECT_EQ(
        capture.Texts(log::Level::Warning),
        std::vector<std::string>{"cut a torn last line of " + std::to_string(torn.size()) +
                                 " bytes from " + (folder / AnalyticsClient::kEventsFile).string() +
                                 " (an earlier run stopped in the middle of writing it)"});

    // A file of nothing but a torn line is cut to nothing.
    std::ofstream(folder / AnalyticsClient::kEventsFile, std::ios::trunc) << torn;
    AnalyticsClient fresh(Settings());
    ASSERT_TRUE(fresh.Initialize());
    EXPECT_EQ(Lines().size(), 1u);
}

// A file size limit makes the system take part of a write and refuse the rest, as a full disk
// does: the part taken is cut off again, and the message carries the system's reason.
TEST_F(AnalyticsClientTest, AWriteCutShortLeavesNoPartOfTheLineAndSaysWhy) {
    AnalyticsClient client(Settings());
    ASSERT_TRUE(client.Initialize());
    const std::string before = Contents();

    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction previousAction {};
    ASSERT_EQ(::sigaction(SIGXFSZ, &ignore, &previousAction), 0);
    rlimit previous{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    rlimit limited = previous;
    limited.rlim_cur = before.size() + 40;  // room for part of the line, not all of it
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    log::Capture capture;
    const bool written = client.LogEvent("level_start", {{"padding", std::string(200, 'x')}});
    ::setrlimit(RLIMIT_FSIZE, &previous);
    ::sigaction(SIGXFSZ, &previousAction, nullptr);

    EXPECT_FALSE(written);
    EXPECT_EQ(Contents(), before);
    const auto warnings = capture.Texts(log::Level::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("writing failed: File too large; the part written was cut off"),
              std::string::npos)
        << warnings[0];
}

// The setting is typed by people: blanks around it and the case do not matter, and every
// common spelling of "off" turns it off.
TEST_F(AnalyticsClientTest, TheSettingIsReadTrimmedAndCaseBlind) {
    const struct {
        const char* value;
        bool enabled;
    } cases[] = {
        {nullptr, true}, {"", true},    {"1", true},   {"on", true},        {"nope", true},
        {"0", false},    {" 0", false}, {"0 ", false}, {"\tOFF\n", false},  {"False", false},
        {"NO", false},   {"n", false},  {"N", false},  {"disabled", false}, {" Disabled ", false},
    };
    for (const auto& c : cases) {
        const auto settings = AnalyticsSettings::FromEnvironment([&](const char* name) {
            return std::string_view(name) == "VORNIK_ANALYTICS" ? c.value : nullptr;
        });
        EXPECT_EQ(settings.enabled, c.enabled) << (c.value ? c.value : "(unset)");
    }
}

TEST_F(AnalyticsClientTest, OffRecordsNothing) {
    // The lookup is passed in as a function, so the process environment stays untouched. An absent
    // name gives nullptr, as getenv does.
    const std::map<std::string, std::string> environment{{"VORNIK_DATA_DIR", folder.string()},
                                                         {"VORNIK_ANALYTICS", "Off"}};
    const auto settings = AnalyticsSettings::FromEnvironment([&](const char* name) -> const char* {
        const auto found = environment.find(name);
        return found == environment.end() ? nullptr : found->second.c_str();
    });
    EXPECT_FALSE(settings.enabled);
    EXPECT_EQ(settings.folder, folder / "analytics");
    // Two ways to be off: disabled with a folder, and enabled without one.
    for (const AnalyticsSettings& off : {settings, AnalyticsSettings{true, std::nullopt}}) {
        AnalyticsClient client(off);
        EXPECT_FALSE(client.Initialize());
        EXPECT_FALSE(client.LogEvent("ignored"));
        EXPECT_FALSE(client.EventsFile());
    }
    EXPECT_FALSE(fs::exists(folder));
}

TEST_F(AnalyticsClientTest, AFolderThatCannotBeMadeLeavesTheClientOffWithOneWarning) {
    fs::create_directories(folder.parent_path());
    // A regular file holds the parent's name, so creating "analytics" below it fails whatever the
    // user's permissions.
    std::ofstream(folder) << "a file where the folder should be";
    log::Capture capture;
    AnalyticsClient client(AnalyticsSettings{true, folder / "analytics"});
    EXPECT_FALSE(client.Initialize());
    EXPECT_FALSE(client.Initialize());
    EXPECT_FALSE(client.LogEvent("lost"));
    EXPECT_EQ(capture.Entries().size(), 1u);
    fs::remove(folder);
}

}  // namespace
}  // namespace vornik::analytics
