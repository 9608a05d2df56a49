#pragma once

// A file a run writes (a trace, a dump, a report). It is opened before the run, so that a name
// that cannot be written fails at once, and closed after it, so that a write that failed on the
// way is seen too. Either failure is one line on the error stream naming the file and the
// system's reason; the mode then ends with exit code 1.

#include <fstream>
#include <ostream>
#include <string>

namespace vornik::showcase {

class OutputFile {
  public:
    // `what` names the file in the message ("the dump" gives "cannot write the dump to PATH");
    // empty, the message names the path alone.
    explicit OutputFile(std::string path, std::string what = {});

    // False, after saying why on `err`, when the file cannot be made.
    bool Open(std::ostream& err);
    // Flushes and closes; false, after saying why on `err`, when anything written was lost.
    bool Close(std::ostream& err);

    std::ostream& stream() { return _stream; }
    const std::string& path() const { return _path; }

  private:
    bool Failed(std::ostream& err) const;

    std::string _path;
    std::string _what;
    std::ofstream _stream;
};

}  // namespace vornik::showcase
