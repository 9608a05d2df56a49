/*
 * Reads a file of limited size into text, or turns the reader's failure into one message that
 * names the file and the reason.
 */
#include "playback/ios/pattern_file.h"

#include <utility>

#include "platform/files/read_file.h"

namespace vornik::playback::ios {

PatternFile ReadPatternFile(const std::string& file) {
    files::ReadResult read = files::ReadFile(file, VALUE_MaxPatternFileBytes);
    if (!read) {
        return {std::nullopt,
                "cannot read " + files::DisplayName(file) + ": " + read.error->Describe()};
    }
    return {std::move(read.contents), {}};
}

}  // namespace vornik::playback::ios
