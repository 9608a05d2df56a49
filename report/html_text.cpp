/*
 * Turns strings and numbers into text that can be put into HTML or SVG: markup characters become
 * entities, and numbers get a fixed count of decimals.
 */
#include "report/html_text.h"

#include <cstdio>

namespace vornik::report {

std::string EscapeHtml(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                // The single quote passes through too, so attributes need double quotes.
                out += c;
        }
    }
    return out;
}

std::string FixedNumber(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

}  // namespace vornik::report
