#include "platform/files/open_for_writing.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "tests/fixtures/hang_guard.h"
#include "tests/fixtures/temp_folder.h"

namespace vornik::files {
namespace {

namespace fs = std::filesystem;
using vornik::testing::ReadWholeFile;

class OpenForWritingTest : public ::testing::Test {
  protected:
    static void Put(int fd, const std::string& text) {
        ASSERT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }

    vornik::testing::TempFolder temp{"vornik_write"};
    const fs::path& folder = temp.path();
    vornik::testing::HangGuard guard;
};

TEST_F(OpenForWritingTest, MakesANewFileTruncatesOrAppendsToARegularOne) {
    const fs::path file = folder / "values";
    {
        WriteOpenResult opened = OpenForWriting(file, WriteMode::Truncate);
        ASSERT_TRUE(opened) << opened.error->Describe();
        Put(opened.file.fd(), "first\n");
    }
    {
        WriteOpenResult opened = OpenForWriting(file, WriteMode::Append);
        ASSERT_TRUE(opened);
        Put(opened.file.fd(), "second\n");
        // Blocking again: the caller's writes are ordinary ones.
        EXPECT_EQ(::fcntl(opened.file.fd(), F_GETFL) & O_NONBLOCK, 0);
    }
    EXPECT_EQ(ReadWholeFile(file), "first\nsecond\n");
    {
        WriteOpenResult opened = OpenForWriting(file, WriteMode::Truncate);
        ASSERT_TRUE(opened);
        Put(opened.file.fd(), "third\n");
    }
    EXPECT_EQ(ReadWholeFile(file), "third\n");
}

// Each would block a plain open for writing (a FIFO without a reader), take writes for ever
// (/dev/null, /dev/zero) or is simply no file; none is opened, truncated or written, in
// either mode, and the refusal names what stands there.
TEST_F(OpenForWritingTest, RefusesAnythingButARegularFileWithoutBlocking) {
    int reader = -1;
    const struct {
        std::string name;
        std::function<void(const fs::path&)> make;
        std::string reason;
    } cases[] = {
        {"fifo", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); },
         "it is a FIFO, not a regular file"},
        // With a reader the open itself would succeed: what was opened is checked too.
        {"fifo_with_reader",
         [&](const fs::path& at) {
             ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0);
             reader = ::open(at.c_str(), O_RDONLY | O_NONBLOCK);
             ASSERT_GE(reader, 0);
         },
         "it is a FIFO, not a regular file"},
        {"null", [](const fs::path& at) { fs::create_symlink("/dev/null", at); },
         "it is a character device, not a regular file"},
        {"folder", [](const fs::path& at) { fs::create_directories(at); },
         "it is a directory, not a regular file"},
        {"socket",
         [](const fs::path& at) {
             const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             std::strncpy(address.sun_path, at.c_str(), sizeof address.sun_path - 1);
             ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
             ::close(fd);
         },
         "it is a socket, not a regular file"},
    };
    for (const auto& c : cases) {
        const fs::path at = folder / c.name;
        c.make(at);
        for (const WriteMode mode : {WriteMode::Truncate, WriteMode::Append}) {
            const WriteOpenResult opened = OpenForWriting(at, mode);
            ASSERT_FALSE(opened) << c.name;
            EXPECT_EQ(opened.error->kind, ReadError::Kind::NotRegular) << c.name;
            EXPECT_EQ(opened.error->Describe(), c.reason) << c.name;
            EXPECT_FALSE(opened.file) << c.name;
        }
    }
    if (reader >= 0) {
        ::close(reader);
    }
}

TEST_F(OpenForWritingTest, SaysWhatTheSystemSaidAndTellsAMissingFolderApart) {
    const WriteOpenResult missing = OpenForWriting(folder / "absent" / "file", WriteMode::Append);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error->kind, ReadError::Kind::Missing);
    EXPECT_EQ(missing.error->Describe(), "No such file or directory");

    const std::string withNul = (folder / "a").string() + std::string(1, '\0') + "b";
    const WriteOpenResult nul = OpenForWriting(withNul, WriteMode::Truncate);
    ASSERT_FALSE(nul);
    EXPECT_EQ(nul.error->Describe(), "the path holds a NUL character");
    EXPECT_FALSE(fs::exists(folder / "a"));
}

}  // namespace
}  // namespace vornik::files
