/*
 * Exercises a JSON-backed store of integer values through its public calls and checks three
 * things: what a store answers, what ends up on disk and what is logged. Most tests change values
 * through one store and read them back through a second one built on the same path, since only the
 * second proves that a write reached the file. Failures come from real obstacles such as FIFOs,
 * device links and used-up descriptors, or from a callback that the store consults at named points
 * of a write. Log lines pile up in the shared capture, so a test that counts warnings per case
 * clears it first.
 */
#include "platform/storage/key_value_store.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <optional>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "platform/log/log.h"
#include "tests/fixtures/hang_guard.h"
#include "tests/fixtures/temp_folder.h"

namespace vornik::storage {
namespace {

namespace fs = std::filesystem;
using vornik::testing::ReadWholeFile;

// A fresh folder per test, removed afterwards, and a capture of the log lines.
class KeyValueStoreTest : public ::testing::Test {
  protected:
    // Replaces whatever the file held. The stream is a temporary, so it is flushed and closed at
    // the end of the statement and a store opened on the next line sees all the contents.
    static void Write(const fs::path& path, const std::string& contents) {
        std::ofstream(path, std::ios::binary) << contents;
    }
    std::vector<std::string> Warnings() const { return capture.Texts(log::Level::Warning); }

    // Declaration order matters here: folder refers into temp and file is built from folder, so
    // both must come after it.
    vornik::testing::TempFolder temp{"vornik_storage"};
    const fs::path& folder = temp.path();
    const fs::path file = folder / "values.json";
    log::Capture capture;
};

TEST_F(KeyValueStoreTest, ValuesLastAcrossStoresWithAnyKeyText) {
    // Quotes, backslash, line break and multi-byte UTF-8 need escaping or exact copying in JSON,
    // and the empty key must count as a key like the others.
    const std::string keys[] = {"crystals", "", "with \"quotes\" and \\", "line\nbreak",
                                "Kristalle \xC3\xA4\xE2\x9C\x93"};
    {
        KeyValueStore store(file);
        EXPECT_FALSE(store.HasKey("crystals"));
        EXPECT_EQ(store.GetInt("crystals", 7), 7);
        int value = 1;
        for (const std::string& key : keys) {
            // The keys get 1 to 5 in array order. The second loop counts the same way, so two keys
            // that were merged or swapped on disk would show as a wrong number.
            store.SetInt(key, value++);
        }
        store.SetInt("low", std::numeric_limits<std::int32_t>::min());
        store.SetInt("high", std::numeric_limits<std::int32_t>::max());
        store.SetInt("gone", 3);
        store.DeleteKey("gone");
        // Deleting a key that was never set must pass quietly; the check for no warnings at the
        // end covers it.
        store.DeleteKey("never there");
        EXPECT_EQ(store.GetInt("crystals"), 1);
    }
    // The first store went out of scope above, so these values can only come from the file.
    KeyValueStore reopened(file);
    int value = 1;
    for (const std::string& key : keys) {
        // The default of -1 is not among the values stored for these keys, so a lost key cannot
        // pass for a stored one.
        EXPECT_EQ(reopened.GetInt(key, -1), value++) << key;
    }
    EXPECT_EQ(reopened.GetInt("low"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(reopened.GetInt("high"), std::numeric_limits<std::int32_t>::max());
    EXPECT_FALSE(reopened.HasKey("gone"));
    EXPECT_TRUE(Warnings().empty());
    EXPECT_FALSE(fs::exists(TemporaryPathFor(file)));
}

TEST_F(KeyValueStoreTest, MissingFileReadsEmptyAndMissingFoldersAreCreatedOnFirstWrite) {
    const fs::path deep = folder / "not" / "yet" / "there.json";
    KeyValueStore store(deep);
    EXPECT_FALSE(store.HasKey("crystals"));
    EXPECT_FALSE(fs::exists(folder / "not"));  // reading creates nothing
    store.SetInt("crystals", 12);
    // A separate store on the same path shows that both missing folders and the file were really
    // made, not just that the first store remembers 12.
    EXPECT_EQ(KeyValueStore(deep).GetInt("crystals"), 12);
    EXPECT_TRUE(Warnings().empty());
}

// A crash at each point of a write: a store opened afterwards sees the old value until the
// rename, the new one from it on, and never a broken file.
TEST_F(KeyValueStoreTest, CrashAtAnyPointOfAWriteKeepsTheOldValueOrTheNew) {
    struct Case {
        WritePoint crashAt;
        std::int32_t expected;
    };
    // The points stand in the order a write passes them. The rename is the switch: a crash just
    // before it leaves 5, one just after it gives 9.
    const Case cases[] = {
        {WritePoint::BeforeOpen, 5},   {WritePoint::AfterWrite, 5},  {WritePoint::AfterSync, 5},
        {WritePoint::BeforeRename, 5}, {WritePoint::AfterRename, 9},
    };
    for (const Case& c : cases) {
        // The previous case ended with 11 in the file; each case starts again from no file.
        fs::remove(file);
        // The callback holds this by reference, so the two setup writes go through and only the
        // write of 9 meets the crash. Armed from the start, the case would crash while storing 5.
        bool armed = false;
        {
            KeyValueStore store(file, [&](WritePoint point) {
                return armed && point == c.crashAt ? WriteFault::Crash() : WriteFault::None();
            });
            store.SetInt("crystals", 5);
            store.SetInt("other", 1);
            armed = true;
            store.SetInt("crystals", 9);
        }
        // Drops anything logged by the crashed store, so the check below speaks only for the
        // reopened one.
        capture.Clear();
        KeyValueStore reopened(file);
        EXPECT_EQ(reopened.GetInt("crystals"), c.expected) << static_cast<int>(c.crashAt);
        // The write of 9 did not touch this key; it must survive the crash at each point as well.
        EXPECT_EQ(reopened.GetInt("other"), 1);
        EXPECT_TRUE(Warnings().empty()) << static_cast<int>(c.crashAt);
        // Whatever the crash left behind does not stand in the way of the next write.
        reopened.SetInt("crystals", 11);
        EXPECT_EQ(KeyValueStore(file).GetInt("crystals"), 11);
        EXPECT_TRUE(Warnings().empty());
    }
}

TEST_F(KeyValueStoreTest, CorruptFileReadsEmptyWithOneWarningAndIsKeptAside) {
    struct Case {
        std::string contents;
        std::string problem;
    };
    // The first entry passes its length because the text starts with a zero byte, at which a plain
    // C string would end. The two range entries lie one step outside 32 bits: the largest value is
    // 2147483647 and the smallest -2147483648.
    const Case cases[] = {
        {std::string("\x00\xff\x13garbage", 10), "it is not valid JSON"},
        {"{\"crystals\": 14", "it is not valid JSON"},
        {"", "it is not valid JSON"},
        {"[1, 2]", "it is not a JSON object"},
        {"{\"crystals\": \"14\"}", "the value of \"crystals\" is not an integer"},
        {"{\"crystals\": 14.5}", "the value of \"crystals\" is not an integer"},
        {"{\"crystals\": true}", "the value of \"crystals\" is not an integer"},
        {"{\"ok\": 1, \"crystals\": 2147483648}",
         "the value of \"crystals\" is out of the 32-bit integer range"},
        {"{\"crystals\": -2147483649}",
         "the value of \"crystals\" is out of the 32-bit integer range"},
    };
    fs::path aside = file;
    // Appending with += extends the file name to values.json.corrupt; /= would name an entry
    // inside a folder.
    aside += ".corrupt";
    for (const Case& c : cases) {
        // With the previous case's copy still there, the next one would get a numbered name and
        // the expected message would not match.
        fs::remove(aside);
        Write(file, c.contents);
        capture.Clear();
        KeyValueStore store(file);
        EXPECT_FALSE(store.HasKey("crystals")) << c.contents;
        // One bad entry discards the whole file: "ok" is a valid 1 in one of the cases and must
        // still not be served.
        EXPECT_FALSE(store.HasKey("ok")) << c.contents;
        // Comparing the whole list also proves that two lookups gave one warning, not one each.
        EXPECT_EQ(Warnings(),
                  std::vector<std::string>({"Ignoring the stored values in " + file.string() +
                                            ": " + c.problem + "; moved it to " + aside.string() +
                                            " and started empty"}));
        EXPECT_EQ(ReadWholeFile(aside), c.contents);

        // The corrupt file has been moved away, so this write creates a new one, which must then
        // read without a warning.
        store.SetInt("crystals", 3);
        capture.Clear();
        EXPECT_EQ(KeyValueStore(file).GetInt("crystals"), 3) << c.contents;
        EXPECT_TRUE(Warnings().empty()) << c.contents;
    }
}

TEST_F(KeyValueStoreTest, ASecondCorruptFileIsKeptBesideTheFirstInsteadOfOverIt) {
    fs::path first = file;
    first += ".corrupt";
    fs::path second = first;
    second += ".2";
    fs::path third = first;
    third += ".3";
    for (const std::string contents : {"{\"crystals\": 40", "not json", "[1]"}) {
        // Overwrites the valid file that the previous round's SetInt left, so each round finds a
        // new corrupt file while the earlier copies still exist.
        Write(file, contents);
        KeyValueStore store(file);
        store.SetInt("crystals", 1);
    }
    EXPECT_EQ(ReadWholeFile(first), "{\"crystals\": 40");
    EXPECT_EQ(ReadWholeFile(second), "not json");
    EXPECT_EQ(ReadWholeFile(third), "[1]");
    const std::vector<std::string> warnings = Warnings();
    ASSERT_EQ(warnings.size(), 3u);
    // The warning must give the numbered name actually used, or nobody could find the second copy.
    EXPECT_NE(warnings[1].find("moved it to " + second.string()), std::string::npos) << warnings[1];
}

// What stands in place of the file is not known to be a broken store: it is left where it is,
// read as empty, and not written over; nothing blocks on a FIFO or reads /dev/zero for ever.
TEST_F(KeyValueStoreTest, WhatIsNotARegularFileIsLeftAloneAndNotWrittenOver) {
    const struct {
        std::string name;
        std::function<void(const fs::path&)> make;
        std::string reason;
    } cases[] = {
        {"folder", [](const fs::path& at) { fs::create_directories(at / "inside"); },
         "it is a directory, not a regular file"},
        {"fifo", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); },
         "it is a FIFO, not a regular file"},
        {"zero", [](const fs::path& at) { fs::create_symlink("/dev/zero", at); },
         "it is a character device, not a regular file"},
        {"large",
         [](const fs::path& at) {
             // The text around the padding is 18 bytes, 17 before and 1 after, so the file is
             // 4194304 + 18 = 4194322 bytes, the size in the message. It would be valid JSON, so
             // size alone is the reason to refuse it.
             Write(at,
                   "{\"crystals\": 4242" + std::string(KeyValueStore::kMaxFileBytes, ' ') + "}");
         },
         "it is 4 194 322 bytes, more than the limit of 4 194 304 bytes"},
    };
    for (const auto& c : cases) {
        const fs::path at = folder / c.name;
        c.make(at);
        // symlink_status does not follow links, so for "zero" this compares the link itself and
        // would notice a regular file put in its place.
        const auto before = fs::symlink_status(at).type();
        capture.Clear();
        KeyValueStore store(at);
        EXPECT_FALSE(store.HasKey("crystals")) << c.name;
        store.SetInt("crystals", 8);
        // The change is served from memory although it could not be saved.
        EXPECT_EQ(store.GetInt("crystals"), 8) << c.name;
        EXPECT_FALSE(store.Save()) << c.name;
        // The first lookup gives the first warning and SetInt the second. The later read and the
        // failed Save meet the same obstacle but must not repeat either.
        EXPECT_EQ(Warnings(),
                  std::vector<std::string>(
                      {"Cannot read the stored values in " + at.string() + ": " + c.reason +
                           "; they read as empty until the file can be read, which is tried "
                           "again at each access",
                       "Not saving " + at.string() + ": it could not be read (" + c.reason +
                           ") and writing now would replace the values it holds; the change is "
                           "kept and saved once the file can be read"}))
            << c.name;
        EXPECT_EQ(fs::symlink_status(at).type(), before) << c.name;
        fs::path aside = at;
        aside += ".corrupt";
        EXPECT_FALSE(fs::exists(aside)) << c.name;
    }
    // The old value is still in the large file, so the 8 set above did not replace it.
    EXPECT_NE(ReadWholeFile(folder / "large").find("4242"), std::string::npos);
}

// With too few file descriptors left, as under "ulimit -n 64": the stored values must survive
// the error and come back, with the changes made meanwhile, once it passes.
TEST_F(KeyValueStoreTest, FileThatCannotBeOpenedNowKeepsItsValuesAndReadsOnceItCan) {
    KeyValueStore(file).SetInt("crystals", 4242);
    KeyValueStore(file).SetInt("other", 5);
    std::vector<int> held;
    const auto exhaust = [&] {
        for (int fd = ::dup(0); fd >= 0; fd = ::dup(0)) {
            held.push_back(fd);
        }
        // Read straight after the failing dup, before another call can change errno. It confirms
        // that the descriptors ran out, and that dup did not fail for another reason, such as
        // descriptor 0 being closed.
        ASSERT_EQ(errno, EMFILE);
    };
    const auto release = [&] {
        for (const int fd : held) {
            ::close(fd);
        }
        held.clear();
    };
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    // At most 256 descriptors keeps the filling loop short. The hard limit stays as it was,
    // because an unprivileged process could not raise it again afterwards.
    const rlimit lowered{std::min<rlim_t>(limit.rlim_cur, 256), limit.rlim_max};
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &lowered), 0);
    exhaust();
    // Must be built after exhaust() and stay alive past release(), since the same store has to
    // recover.
    std::optional<KeyValueStore> store(std::in_place, file);
    EXPECT_FALSE(store->HasKey("crystals"));
    // Neither change can be saved yet; the store has to remember both an added key and a deleted
    // one.
    store->SetInt("new", 1);
    store->DeleteKey("other");
    // Copied now but checked only after the descriptors and the limit are restored: a failing
    // ASSERT returns at once and would leave later tests in this process without descriptors.
    const std::vector<std::string> warnings = Warnings();
    release();
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &limit), 0);

    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0], "Cannot read the stored values in " + file.string() + ": " +
                               std::generic_category().message(EMFILE) +
                               "; they read as empty until the file can be read, which is tried "
                               "again at each access");
    EXPECT_NE(warnings[1].find("Not saving " + file.string()), std::string::npos) << warnings[1];
    fs::path aside = file;
    aside += ".corrupt";
    EXPECT_FALSE(fs::exists(aside));
    EXPECT_EQ(KeyValueStore(file).GetInt("crystals"), 4242);  // untouched so far

    EXPECT_EQ(store->GetInt("crystals"), 4242);  // the next access reads it, and saves
    // The pending changes are applied on top of what was read: "crystals" comes from the file,
    // "new" is added and "other" stays deleted.
    EXPECT_EQ(store->GetInt("new"), 1);
    EXPECT_FALSE(store->HasKey("other"));
    KeyValueStore reopened(file);
    EXPECT_EQ(reopened.GetInt("crystals"), 4242);
    EXPECT_EQ(reopened.GetInt("new"), 1);
    EXPECT_FALSE(reopened.HasKey("other"));
    // Still the two from before; recovering logs nothing.
    EXPECT_EQ(Warnings().size(), 2u);
}

TEST_F(KeyValueStoreTest, FailedWriteKeepsTheValueInMemoryWarnsAndSaveRetries) {
    // Zero means no fault. The callback holds this and failAt by reference, so the loop below can
    // switch faults on and off in a store that is already open.
    int failWith = 0;
    WritePoint failAt = WritePoint::BeforeOpen;
    KeyValueStore store(file, [&](WritePoint point) {
        return failWith != 0 && point == failAt ? WriteFault::Fail(failWith) : WriteFault::None();
    });
    // Written without a fault, so that the file holds 1 as the old value for the first case.
    store.SetInt("crystals", 1);

    struct Case {
        WritePoint at;
        int error;
        std::string operation;
    };
    // The message names the step that the fault stops, not the point itself: a fault at AfterWrite
    // is reported as a failed sync, the step that follows the write.
    const Case cases[] = {
        {WritePoint::BeforeOpen, EROFS, "open " + TemporaryPathFor(file).string()},
        {WritePoint::AfterWrite, ENOSPC, "sync " + TemporaryPathFor(file).string()},
        {WritePoint::BeforeRename, EIO,
         "rename " + TemporaryPathFor(file).string() + " to " + file.string()},
    };
    std::int32_t value = 1;
    for (const Case& c : cases) {
        failAt = c.at;
        failWith = c.error;
        capture.Clear();
        // Sets 2 in each round, because the end of the loop puts value back to 1.
        store.SetInt("crystals", ++value);
        EXPECT_EQ(store.GetInt("crystals"), value);
        EXPECT_EQ(Warnings(),
                  std::vector<std::string>({"Could not save " + file.string() + ": " + c.operation +
                                            " failed: " + std::generic_category().message(c.error) +
                                            "; the change is kept until the application ends"}));
        // A write that fails cleans up its temporary file, unlike one cut short by a crash.
        EXPECT_FALSE(fs::exists(TemporaryPathFor(file)));
        EXPECT_EQ(KeyValueStore(file).GetInt("crystals"), 1);  // the file still has the old value

        failWith = 0;
        // No new SetInt is needed: Save alone writes the value that was waiting in memory.
        EXPECT_TRUE(store.Save());
        EXPECT_EQ(KeyValueStore(file).GetInt("crystals"), value);
        value = 1;
        // Puts 1 back on disk, which the next round expects to find as the old value.
        store.SetInt("crystals", value);
    }
}

// Something in the temporary file's place (a FIFO with no reader would hold a plain open for
// ever) is refused, named, and left there; the value waits in memory, the old file stays.
TEST_F(KeyValueStoreTest, WhatStandsInPlaceOfTheTemporaryFileIsRefusedWithoutBlocking) {
    vornik::testing::HangGuard guard;
    Write(file, "{\"crystals\": 1}\n");
    const fs::path temporary = TemporaryPathFor(file);
    // The link to /dev/null is the quiet danger: it would accept the data and discard it, and a
    // rename would then put the link where the values were.
    const struct {
        std::string name;
        std::function<void()> make;
        std::string reason;
    } cases[] = {
        {"fifo", [&] { ASSERT_EQ(::mkfifo(temporary.c_str(), 0600), 0); },
         "it is a FIFO, not a regular file"},
        {"null", [&] { fs::create_symlink("/dev/null", temporary); },
         "it is a character device, not a regular file"},
    };
    for (const auto& c : cases) {
        c.make();
        const auto kind = fs::symlink_status(temporary).type();
        capture.Clear();
        KeyValueStore store(file);
        store.SetInt("crystals", 2);
        EXPECT_EQ(store.GetInt("crystals"), 2) << c.name;
        EXPECT_EQ(Warnings(),
                  std::vector<std::string>({"Could not save " + file.string() + ": open " +
                                            temporary.string() + " failed: " + c.reason +
                                            "; the change is kept until the application ends"}))
            << c.name;
        EXPECT_EQ(fs::symlink_status(temporary).type(), kind) << c.name;
        // Reading does not depend on the temporary path, so a new store still finds the old value
        // with the obstacle in place.
        EXPECT_EQ(KeyValueStore(file).GetInt("crystals"), 1) << c.name;
        // Removes the FIFO or the link itself, not the link's target; with the path free, Save
        // goes through.
        fs::remove(temporary);
        EXPECT_TRUE(store.Save()) << c.name;
        EXPECT_EQ(KeyValueStore(file).GetInt("crystals"), 2) << c.name;
        // Restores the old value that the next case expects.
        KeyValueStore(file).SetInt("crystals", 1);
    }
}

TEST_F(KeyValueStoreTest, FolderThatCannotBeCreatedKeepsTheValueInMemory) {
    // A regular file stands where the path needs a folder, so creating the folder fails with
    // ENOTDIR whatever rights the test runs with.
    Write(folder / "a file", "not a folder");
    const fs::path blocked = folder / "a file" / "values.json";
    KeyValueStore store(blocked);
    store.SetInt("crystals", 4);
    EXPECT_EQ(store.GetInt("crystals"), 4);
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_NE(Warnings()[0].find("Could not save " + blocked.string() + ": create folder"),
              std::string::npos)
        << Warnings()[0];
    EXPECT_NE(Warnings()[0].find(std::generic_category().message(ENOTDIR)), std::string::npos)
        << Warnings()[0];
    // The obstacle is still there, so trying again must report failure too.
    EXPECT_FALSE(store.Save());
}

TEST_F(KeyValueStoreTest, KeyThatIsNotUtf8IsRefusedAndOthersStillSave) {
    KeyValueStore store(file);
    // The byte 0xFF cannot occur in UTF-8.
    store.SetInt(std::string("bad\xff", 4), 1);
    // Unlike a value whose write failed, this one is not even kept in memory; held there, it could
    // spoil each later save.
    EXPECT_FALSE(store.HasKey(std::string("bad\xff", 4)));
    ASSERT_EQ(Warnings().size(), 1u);
    store.SetInt("crystals", 2);
    EXPECT_EQ(KeyValueStore(file).GetInt("crystals"), 2);
    EXPECT_EQ(Warnings().size(), 1u);
}

TEST_F(KeyValueStoreTest, DefaultStoreLivesInTheDataDirectory) {
    const char* previous = std::getenv("VORNIK_DATA_DIR");
    // Copied into a string because the setenv below may invalidate the pointer from getenv. An
    // empty optional records that the variable was not set, which differs from being set to
    // nothing.
    const std::optional<std::string> saved =
        previous ? std::optional<std::string>(previous) : std::nullopt;
    ::setenv("VORNIK_DATA_DIR", (folder / "data").c_str(), 1);
    {
        // Built without a path, so it takes its folder from the variable, which must therefore be
        // set first. The data folder does not exist yet; the first write creates it.
        KeyValueStore store;
        EXPECT_EQ(store.Path(), folder / "data" / KeyValueStore::kFileName);
        store.SetInt("crystals", 21);
    }
    EXPECT_EQ(KeyValueStore(folder / "data" / KeyValueStore::kFileName).GetInt("crystals"), 21);
    // The environment belongs to the whole process, so later tests would otherwise look in a
    // folder that has been removed. The checks above are EXPECTs, which do not return early, so a
    // failed one still reaches this.
    if (saved) {
        ::setenv("VORNIK_DATA_DIR", saved->c_str(), 1);
    } else {
        ::unsetenv("VORNIK_DATA_DIR");
    }
}

}  // namespace
}  // namespace vornik::storage
