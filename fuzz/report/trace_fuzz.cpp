// The tour report's trace reader: any text is vibrations and problems, one per bad line.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "report/trace_reading.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream trace(std::string(reinterpret_cast<const char*>(data), size));
    (void)vornik::report::ReadTrace(trace);
    return 0;
}
