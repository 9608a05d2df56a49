#pragma once

// Text as the report's HTML and SVG carry it.

#include <string>

namespace vornik::report {

// `text` safe inside an element or a double-quoted attribute.
std::string EscapeHtml(const std::string& text);

// `value` with a fixed number of decimals ("12.5"), as coordinates and figures are written.
std::string FixedNumber(double value, int decimals = 1);

}  // namespace vornik::report
