/*
 * Splits a text into at most `most` line views, taking CR LF, LF or a lone CR each as one line
 * end.
 */
#include "TextLines.h"

namespace zenova {

std::vector<std::string_view> textLines(std::string_view text, std::size_t most) {
    std::vector<std::string_view> lines;
    while (!text.empty() && lines.size() < most) {
        const std::size_t end = text.find_first_of("\r\n");
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos) {
            break;
        }
        // A CR right before LF is consumed with it; a trailing end leaves the text empty, so no
        // empty last line follows.
        const bool pair = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
        text.remove_prefix(end + (pair ? 2 : 1));
    }
    return lines;
}

}  // namespace zenova
