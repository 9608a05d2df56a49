#include "apps/showcase/output_file.h"

#include <cerrno>
#include <cstring>
#include <utility>

namespace vornik::showcase {

OutputFile::OutputFile(std::string path, std::string what)
    : _path(std::move(path)), _what(std::move(what)) {}

bool OutputFile::Open(std::ostream& err) {
    // errno is the one clue the stream leaves of why; it is cleared so an old value is not shown.
    errno = 0;
    _stream.open(_path);
    return _stream ? true : Failed(err);
}

bool OutputFile::Close(std::ostream& err) {
    errno = 0;
    _stream.close();
    return _stream ? true : Failed(err);
}

bool OutputFile::Failed(std::ostream& err) const {
    err << "showcase: cannot write " << (_what.empty() ? "" : _what + " to ") << _path
        << (errno != 0 ? std::string(": ") + std::strerror(errno) : std::string()) << "\n";
    return false;
}

}  // namespace vornik::showcase
