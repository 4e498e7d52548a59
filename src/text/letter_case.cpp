/*
 * Changes ASCII letter case byte by byte on a copy of the text.
 */
#include "text/letter_case.h"

namespace orvanta {

std::string UpperCased(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        // Bytes above 127, as in UTF-8, fall outside this range and stay unchanged.
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return result;
}

std::string LowerCased(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return result;
}

}  // namespace orvanta
