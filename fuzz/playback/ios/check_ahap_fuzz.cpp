// The pattern checker: any text is a list of problems, never a throw.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "playback/ios/check_ahap.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)vornik::playback::ios::CheckAhap(
        std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
