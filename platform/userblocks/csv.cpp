#include "csv.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace ub::csv {

namespace {

constexpr std::string_view kWhite = " \t\r";

std::string_view trimmed(std::string_view s) {
    const auto begin = s.find_first_not_of(kWhite);
    if (begin == std::string_view::npos) return {};
    const auto end = s.find_last_not_of(kWhite);
    return s.substr(begin, end - begin + 1);
}

}  // namespace

void appendNumber(std::string& row, float value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    row.append(text, result.ptr);
}


namespace {

// Where the closing quote of a field opened at `open` stands (a doubled quote is one quote
// of its text), or npos when the line ends first.
std::size_t closingQuote(std::string_view line, std::size_t open) {
    for (std::size_t k = open + 1; k < line.size(); ++k) {
        if (line[k] != '"') continue;
        if (k + 1 < line.size() && line[k + 1] == '"') {
            ++k;
            continue;
        }
        return k;
    }
    return std::string_view::npos;
}

// A field as it is read: trimmed, and without its quotes where it is quoted whole.
std::string_view unquoted(std::string_view field) {
    field = trimmed(field);
    if (field.size() >= 2 && field.front() == '"' && closingQuote(field, 0) == field.size() - 1)
        return field.substr(1, field.size() - 2);
    return field;
}

// The end of the field that starts at `start`: the next separator outside quotes.
std::size_t fieldEnd(std::string_view line, std::size_t start, std::string_view separators) {
    std::size_t k = line.find_first_not_of(kWhite, start);
    if (k != std::string_view::npos && line[k] == '"') {
        const std::size_t close = closingQuote(line, k);
        if (close != std::string_view::npos) return line.find_first_of(separators, close + 1);
    }
    return line.find_first_of(separators, start);
}

}  // namespace

char separatorOf(std::string_view line) {
    // The first outside quotes: a quoted field may hold a comma of its own.
    const std::size_t at = fieldEnd(line, 0, ",;\t");
    return at == std::string_view::npos ? kBlanks : line[at];
}

std::vector<std::string_view> fields(std::string_view line, char separator) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::vector<std::string_view> out;
    if (separator != kBlanks) {
        const char separators[] = {separator, '\0'};
        for (std::size_t start = 0;;) {
            const std::size_t end = fieldEnd(line, start, separators);
            out.push_back(unquoted(line.substr(start, end == std::string_view::npos ? end : end - start)));
            if (end == std::string_view::npos) break;
            start = end + 1;
        }
        return out;
    }
    for (std::size_t start = line.find_first_not_of(" \t"); start != std::string_view::npos;) {
        const std::size_t end = fieldEnd(line, start, " \t");
        out.push_back(unquoted(line.substr(start, end == std::string_view::npos ? end : end - start)));
        start = end == std::string_view::npos ? end : line.find_first_not_of(" \t", end);
    }
    return out;
}

bool number(std::string_view field, float& value) {
    if (!field.empty() && field.front() == '+') {
        field.remove_prefix(1);  // from_chars takes no plus sign, people write one
        if (!field.empty() && (field.front() == '+' || field.front() == '-')) return false;
    }
    float v = 0.0f;
    const auto result = std::from_chars(field.data(), field.data() + field.size(), v);
    if (result.ec != std::errc() || result.ptr != field.data() + field.size()) return false;
    // "nan" and "inf" read as floats, but no measured value is either: refused like a
    // value beyond the float range.
    if (!std::isfinite(v)) return false;
    value = v;
    return true;
}

bool carriesNoRow(std::string_view line) {
    const auto first = line.find_first_not_of(kWhite);
    return first == std::string_view::npos || line[first] == '#';
}

bool readLine(std::FILE* file, std::string& line) {
    line.clear();
    char chunk[4096];
    bool any = false;
    while (std::fgets(chunk, sizeof chunk, file) != nullptr) {
        any = true;
        line += chunk;
        if (!line.empty() && line.back() == '\n') {
            line.pop_back();
            return true;
        }
    }
    // A line that a failed read cut short is no line.
    return any && std::ferror(file) == 0;
}

}  // namespace ub::csv
