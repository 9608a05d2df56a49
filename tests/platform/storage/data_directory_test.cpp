/*
 * Checks, against made-up environments, which variable decides the data directory: an empty value
 * counts as unset, and a relative path is accepted from the override but skipped for XDG.
 */
#include "platform/storage/data_directory.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace vornik::storage {
namespace {

TEST(DataDirectoryTest, FollowsTheOverrideThenXdgThenHome) {
    using Environment = std::map<std::string, std::string>;
    struct Case {
        Environment environment;
        std::optional<std::filesystem::path> expected;
    };
    const Case cases[] = {
        {{{"VORNIK_DATA_DIR", "/data/v"}, {"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}}, "/data/v"},
        {{{"VORNIK_DATA_DIR", "relative/dir"}}, "relative/dir"},
        {{{"VORNIK_DATA_DIR", ""}, {"XDG_DATA_HOME", "/x"}}, "/x/vornik-showcase"},
        {{{"XDG_DATA_HOME", "relative"}, {"HOME", "/h"}}, "/h/.local/share/vornik-showcase"},
        {{{"XDG_DATA_HOME", ""}, {"HOME", "/h"}}, "/h/.local/share/vornik-showcase"},
        {{{"HOME", ""}}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const Case& c : cases) {
        // Behaves like getenv: null for an unset name, an empty string for an empty value. The
        // pointer refers to the case's own map, which outlives the call.
        const auto lookup = [&](const char* name) -> const char* {
            const auto it = c.environment.find(name);
            return it != c.environment.end() ? it->second.c_str() : nullptr;
        };
        EXPECT_EQ(DataDirectory(lookup), c.expected)
            << (c.expected ? c.expected->string() : "none");
    }
}

}  // namespace
}  // namespace vornik::storage
