// Input scripts for the headless host: any text is commands and errors, one per bad line.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/host/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const vornik::host::InputScript script = vornik::host::ParseInputScript(
        std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.tour");
    for (const vornik::host::ScriptError& error : script.errors) {
        (void)error.Text();
    }
    return 0;
}
