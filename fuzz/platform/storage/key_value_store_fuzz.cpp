// The key-value store's file: whatever it holds, the store opens it (or sets it aside), reads
// and writes a value, and a second store reads back what the first wrote.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/log/log.h"
#include "platform/storage/key_value_store.h"

namespace {

const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        const std::filesystem::path made = std::filesystem::temp_directory_path() /
                                           ("key_value_store_fuzz_" + std::to_string(::getpid()));
        std::filesystem::create_directories(made);
        return made;
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::filesystem::remove_all(Folder());
    std::filesystem::create_directories(Folder());
    const std::filesystem::path file = Folder() / "key_values.json";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    vornik::log::Capture quiet;
    {
        vornik::storage::KeyValueStore store(file);
        const std::int32_t crystals = store.GetInt("crystals", 0);
        store.SetInt("crystals", crystals == 7 ? 8 : 7);
        store.DeleteKey("other");
    }
    vornik::storage::KeyValueStore reopened(file);
    const std::int32_t crystals = reopened.GetInt("crystals", -1);
    // A file over the limit is left alone and not written over, so nothing was stored.
    if (size <= vornik::storage::KeyValueStore::kMaxFileBytes && crystals != 7 && crystals != 8) {
        std::abort();  // a value just written was lost
    }
    return 0;
}
