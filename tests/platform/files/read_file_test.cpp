/*
 * Checks what ReadFile accepts, what it refuses and how it words the refusal. Each test works in a
 * temporary folder of its own, which SetUp creates and TearDown removes; Write puts a file there
 * and returns its path. A result converts to true when the read succeeded, and otherwise carries
 * an error with a kind for code and a description for people.
 */
#include "platform/files/read_file.h"

#include <sys/stat.h>

#include <fstream>

#include <gtest/gtest.h>

namespace vornik::files {
namespace {

class ReadFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test's name keep tests that run at the same time out of each
        // other's folder. An old folder of the same name is removed before the new one is made.
        _folder = std::filesystem::temp_directory_path() /
                  ("read_file_test_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(_folder);
        std::filesystem::create_directories(_folder);
    }
    void TearDown() override { std::filesystem::remove_all(_folder); }

    std::filesystem::path Write(const std::string& name, const std::string& contents) {
        const std::filesystem::path path = _folder / name;
        // The stream is a temporary, so it is closed at the end of the statement and the contents
        // are written out before the path is returned.
        std::ofstream(path, std::ios::binary) << contents;
        return path;
    }

    std::filesystem::path _folder;
};

TEST_F(ReadFileTest, ReadsARegularFileUpToTheLimit) {
    // The length is given because the text holds a NUL: 8 characters, the NUL and 4 more make 13.
    const std::string contents("{\"a\": 1}\0tail", 13);
    // The limit equals the size, which shows that the limit itself is still allowed. Below, an
    // empty file passes a limit of 0.
    const ReadResult read = ReadFile(Write("f.json", contents), contents.size());
    ASSERT_TRUE(read) << read.error->Describe();
    EXPECT_EQ(read.contents, contents);
    EXPECT_TRUE(ReadFile(Write("empty", ""), 0));
}

TEST_F(ReadFileTest, RefusesWhatIsNotARegularFileWithoutReadingIt) {
    const std::filesystem::path fifo = _folder / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The link is followed, so the reason names the device behind it.
    std::filesystem::create_symlink("/dev/zero", _folder / "zero");
    const struct {
        std::filesystem::path path;
        std::string reason;
    } cases[] = {
        {fifo, "it is a FIFO, not a regular file"},  // would block forever if opened for reading
        {_folder / "zero", "it is a character device, not a regular file"},  // endless
        {_folder, "it is a directory, not a regular file"},
    };
    for (const auto& c : cases) {
        const ReadResult read = ReadFile(c.path, kMiB);
        ASSERT_FALSE(read) << c.path;
        EXPECT_EQ(read.error->kind, ReadError::Kind::NotRegular);
        EXPECT_EQ(read.error->Describe(), c.reason);
        EXPECT_TRUE(read.contents.empty());
    }
}

TEST_F(ReadFileTest, RefusesAFileOverTheLimitNamingBoth) {
    // One byte more than kMiB, the smallest size that must be refused.
    const ReadResult read = ReadFile(Write("big", std::string(1048577, 'x')), kMiB);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error->kind, ReadError::Kind::TooLarge);
    EXPECT_EQ(read.error->Describe(),
              "it is 1 048 577 bytes, more than the limit of 1 048 576 bytes");
    EXPECT_TRUE(read.contents.empty());
}

TEST_F(ReadFileTest, SaysWhatTheSystemSaidAndTellsMissingApart) {
    const ReadResult missing = ReadFile(_folder / "nothing.json", kMiB);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error->kind, ReadError::Kind::Missing);
    EXPECT_EQ(missing.error->Describe(), "No such file or directory");

    // A file where a folder of the path should be is as missing as no file.
    const ReadResult underFile = ReadFile(Write("plain", "x") / "inner.json", kMiB);
    ASSERT_FALSE(underFile);
    EXPECT_EQ(underFile.error->kind, ReadError::Kind::Missing);
}

TEST_F(ReadFileTest, RefusesAPathWithANulInsteadOfReadingItsPrefix) {
    const std::filesystem::path prefix = Write("real", "secret");
    // The 6 counts the NUL and the five characters of ".json". A system call given this path as a
    // C string would stop at the NUL and open "real", which exists, so only a check beforehand can
    // refuse it.
    const ReadResult read = ReadFile(prefix.native() + std::string("\0.json", 6), kMiB);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error->Describe(), "the path holds a NUL character");
    EXPECT_EQ(DisplayName(prefix.native() + std::string("\0.json", 6)),
              prefix.native() + "\\x00.json");
}

}  // namespace
}  // namespace vornik::files
