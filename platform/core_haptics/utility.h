#pragma once

#include <string>

namespace vornik::core_haptics {

// File checks against the folder of raw files (see raw_files_folder.h).
class Utility {
  public:
    // Whether a regular file exists at relativePath under the raw files folder. A path that
    // could reach outside the folder (absolute, or with ".." climbing above it) is reported as
    // not existing, whatever lies there.
    static bool FileExists(const std::string& relativePath);
    // Checked on iOS only; does nothing in this build.
    static void AssertFileExists(const std::string& relativePath);
};

}  // namespace vornik::core_haptics
