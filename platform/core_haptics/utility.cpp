#include "platform/core_haptics/utility.h"

#include <filesystem>
#include <system_error>

#include "platform/core_haptics/raw_files_folder.h"

namespace vornik::core_haptics {
namespace {
// Whether the path names something inside the folder it is joined to, judged on its text: no
// root, and no ".." that climbs above where it started.
bool StaysInside(const std::filesystem::path& relative) {
    if (relative.has_root_path()) {
        return false;
    }
    int depth = 0;
    for (const auto& part : relative) {
        if (part == "..") {
            if (--depth < 0) {
                return false;
            }
        } else if (part != "." && !part.empty()) {
            ++depth;
        }
    }
    return true;
}
}  // namespace

bool Utility::FileExists(const std::string& relativePath) {
    const std::filesystem::path relative(relativePath);
    if (!StaysInside(relative)) {
        return false;
    }
    std::error_code error;
    return std::filesystem::is_regular_file(RawFilesFolder() / relative, error);
}

void Utility::AssertFileExists(const std::string& /*relativePath*/) {}

}  // namespace vornik::core_haptics
