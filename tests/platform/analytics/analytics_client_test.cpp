/*
 * Drives AnalyticsClient against a real folder under the temp directory and reads back the JSON
 * lines it wrote. The fixture derives the folder from the running test's name, and Settings points
 * a client at it. The tests follow the install id over two clients and then the cases where the id
 * file, the settings or the folder are of no use.
 */
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/analytics/analytics_client.h"
#include "platform/log/log.h"

namespace vornik::analytics {
namespace {

namespace fs = std::filesystem;

class AnalyticsClientTest : public ::testing::Test {
  protected:
    // Only removes the folder and does not create it: the client has to make it, and
    // OffRecordsNothing needs it absent at the start.
    AnalyticsClientTest() {
        folder = fs::temp_directory_path() /
                 ("vornik_analytics_" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
    }
    ~AnalyticsClientTest() override { fs::remove_all(folder); }

    // Parses each line on its own, so a line that is not complete JSON throws and fails the test.
    // Without an events file the list is empty.
    std::vector<nlohmann::json> Lines() const {
        std::vector<nlohmann::json> lines;
        std::ifstream in(folder / AnalyticsClient::kEventsFile);
        for (std::string line; std::getline(in, line);) {
            lines.push_back(nlohmann::json::parse(line));
        }
        return lines;
    }
    AnalyticsSettings Settings(bool enabled = true) const { return {enabled, folder}; }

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

// Reading the id must end, whatever stands in its place: an endless device reads as no id.
TEST_F(AnalyticsClientTest, AnIdFileThatIsNoFileIsANewInstall) {
    fs::create_directories(folder);
    // Neither a newline nor an end of file ever comes from this device, so an unbounded read would
    // hang the test.
    fs::create_symlink("/dev/zero", folder / AnalyticsClient::kInstallIdFile);
    AnalyticsClient client(Settings());
    client.Initialize();
    EXPECT_EQ(client.InstallId().size(), 32u);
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
