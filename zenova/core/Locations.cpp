#include "Locations.h"

#include "Numeric.h"
#include "TextLines.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <istream>
#include <iterator>
#include <limits>
#include <ostream>

namespace zenova {

namespace {

// Columns after the record number's last digit.
constexpr std::size_t kGapAfterNumber = 2;
constexpr std::size_t kGapAfterLongitude = 4;
constexpr std::size_t kGapAfterLatitude = 2;
constexpr std::size_t kGapAfterTimeLag = 2;
// 2 + 40 + 7 + 4 + 6 + 2 + 5 + 2 + 2 = 70 columns follow the number, which with a three-digit
// number gives the 73 columns of a record line.
constexpr std::size_t kRecordTail = kGapAfterNumber + kNameWidth + kLongitudeWidth + kGapAfterLongitude +
                                    kLatitudeWidth + kGapAfterLatitude + kTimeLagWidth + kGapAfterTimeLag +
                                    kStatusWidth;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Far more lines than any list holds; a longer count reads as this.
constexpr long long kCountCap = 1'000'000'000'000LL;

// How many of the faulty lines a message names one by one.
constexpr std::size_t kLinesNamed = 8;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view skipBlanks(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    return text;
}

// Fails whenever parseDecimal gives no value, so a field must both parse and lie within
// -limit..limit; 180.5 against 180 fails.
bool inRange(std::string_view text, double limit) {
    const std::optional<double> value = parseDecimal(text);
    return value && *value >= -limit && *value <= limit;
}

struct Count {
    long long value = 0;
    std::string_view rest;  // what follows the digits
};

// The leading count of line 1: blanks skipped, digits, the rest of the line kept aside.
std::optional<Count> readCount(std::string_view line) {
    line = skipBlanks(line);
    Count count;
    std::size_t digits = 0;
    for (; digits < line.size() && line[digits] >= '0' && line[digits] <= '9'; ++digits) {
        // The cap keeps value * 10 + 9 far inside long long, so any run of digits is safe:
        // "99999999999999" reads as 1'000'000'000'000.
        count.value = std::min(count.value * 10 + (line[digits] - '0'), kCountCap);
    }
    if (digits == 0) {
        return std::nullopt;
    }
    count.rest = line.substr(digits);
    return count;
}

// One record line, or the reason it is passed over.
std::optional<LocationRecord> readRecord(std::string_view line, LineFault& fault) {
    line = skipBlanks(line);
    // An optional leading minus is taken as part of the number; digits starts after it, so signEnd
    // marks where the digits must begin.
    std::size_t digits = line.empty() || line.front() != '-' ? 0 : 1;
    const std::size_t signEnd = digits;
    long long number = 0;
    for (; digits < line.size() && line[digits] >= '0' && line[digits] <= '9'; ++digits) {
        // Capping at INT_MAX lets the cast to int below hold, negated or not.
        number = std::min<long long>(number * 10 + (line[digits] - '0'), INT_MAX);
    }
    // No digit after the optional sign, as in "-" or "abc", means the line has no record number.
    if (digits == signEnd) {
        fault = LineFault::recordNumber;
        return std::nullopt;
    }
    const std::string_view after = line.substr(digits);
    // Padding the text after the number to 70 columns lets every field and gap below be read at
    // fixed offsets, even on a short line, whose missing fields come out blank; text past 70
    // columns is cut here and kept in r.rest.
    const std::string rest = padRight(after, kRecordTail);
    // Text in a column between fields is a field out of its columns (a digit of a number
    // typed one column off): read, the field would be taken cut, and written, the text lost.
    const auto blankFrom = [&rest](std::size_t from, std::size_t count) {
        return std::all_of(rest.begin() + static_cast<std::ptrdiff_t>(from),
                           rest.begin() + static_cast<std::ptrdiff_t>(from + count), isBlank);
    };
    bool gapsBlank = blankFrom(0, kGapAfterNumber);
    std::size_t at = kGapAfterNumber;
    // Takes the field at the current column, checks the gap after it for blanks and moves past
    // both: name at 2..41, longitude 42..48, gap 49..52, latitude 53..58, gap 59..60, time lag
    // 61..65, gap 66..67, status 68..69.
    const auto take = [&](std::size_t width, std::size_t gap = 0) {
        std::string field = rest.substr(at, width);
        gapsBlank = gapsBlank && blankFrom(at + width, gap);
        at += width + gap;
        return field;
    };
    LocationRecord r;
    r.number = static_cast<int>(signEnd == 1 ? -number : number);
    r.name = take(kNameWidth);
    r.longitudeText = take(kLongitudeWidth, kGapAfterLongitude);
    r.latitudeText = take(kLatitudeWidth, kGapAfterLatitude);
    r.timeLagText = take(kTimeLagWidth, kGapAfterTimeLag);
    r.status = take(kStatusWidth);
    // Measured on the unpadded text, so rest holds exactly what stood beyond the status on the
    // line.
    r.rest = after.size() > kRecordTail ? std::string(after.substr(kRecordTail)) : std::string();
    // The order of the tests decides which fault is given: a line with a bad longitude and text in
    // a gap reports the longitude. fault is written only when the record is refused.
    if (!inRange(r.longitudeText, 180.0)) {
        fault = LineFault::longitude;
    } else if (!inRange(r.latitudeText, 90.0)) {
        fault = LineFault::latitude;
    } else if (!inRange(r.timeLagText, 12.0)) {
        fault = LineFault::timeLag;
    } else if (!gapsBlank) {
        fault = LineFault::columns;
    } else {
        return r;
    }
    return std::nullopt;
}

// The wording describeLoadReport puts in brackets after each passed-over line number.
std::string_view faultName(LineFault fault) {
    switch (fault) {
    case LineFault::recordNumber:
        return "no record number";
    case LineFault::longitude:
        return "longitude";
    case LineFault::latitude:
        return "latitude";
    case LineFault::timeLag:
        return "time lag";
    case LineFault::columns:
        return "text between the columns";
    }
    return "";
}

// Skips the record at except, so an edit may keep the record's own name while any other record
// with that name refuses it.
bool sameNameElsewhere(const LocationTable& table, const std::string& name, std::size_t except) {
    for (std::size_t i = 0; i < table.records.size(); ++i) {
        if (i != except && table.records[i].name == name) {
            return true;
        }
    }
    return false;
}

// The same place with the same values; the number is only the record's position.
bool sameRecord(const LocationRecord& a, const LocationRecord& b) {
    // Neither number nor rest is compared, so a record whose only change is its place counts as
    // unchanged.
    return a.name == b.name && a.longitudeText == b.longitudeText && a.latitudeText == b.latitudeText &&
           a.timeLagText == b.timeLagText && a.status == b.status;
}

}  // namespace

// "ab" at width 4 gives "ab  "; a longer text keeps its left end, so "abcdef" at width 4 gives
// "abcd".
std::string padRight(std::string_view text, std::size_t width) {
    std::string out(text.substr(0, width));
    out.resize(width, ' ');
    return out;
}

// Cuts on the left, so "12345678" at width 7 gives "2345678"; "4.35" gives "   4.35".
std::string padLeft(std::string_view text, std::size_t width) {
    if (text.size() >= width) {
        return std::string(text.substr(text.size() - width));
    }
    return std::string(width - text.size(), ' ') + std::string(text);
}

// Only spaces are removed; a trailing tab stays.
std::string withoutTrailingBlanks(std::string_view text) {
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return std::string(text);
}

LocationRecord storedRecord(std::string_view name, std::string_view longitude, std::string_view latitude,
                            std::string_view timeLag) {
    LocationRecord r;
    r.name = padRight(name, kNameWidth);
    // A line break in a name would split its line in the file.
    std::replace_if(r.name.begin(), r.name.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    r.longitudeText = padLeft(longitude, kLongitudeWidth);
    r.latitudeText = padLeft(latitude, kLatitudeWidth);
    r.timeLagText = padLeft(timeLag, kTimeLagWidth);
    r.status = std::string(kUserStatus);
    return r;
}

bool LocationLoadReport::clean() const {
    return !countUnreadable && passedOver.empty() && beyondCapacity == 0 &&
           static_cast<long long>(linesPresent) == announced;
}

LocationLoad loadLocations(std::istream& in) {
    // The whole stream is taken as bytes before any line is read, so the byte order mark test sees
    // the first bytes of the file.
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    LocationLoad load;
    LocationLoadReport& report = load.report;
    LocationTable& table = load.table;
    // An editor saving as UTF-8 may put its mark first: no part of the count, nor a fault.
    std::string_view body = text;
    table.byteOrderMark = body.starts_with(kByteOrderMark);
    if (table.byteOrderMark) {
        body.remove_prefix(kByteOrderMark.size());
    }
    const std::vector<std::string_view> lines = textLines(body);
    // An empty file yields an empty table with the count marked unreadable.
    if (lines.empty()) {
        report.countUnreadable = true;
        return load;
    }
    // A count that disagrees with the lines is the file's fault: every line is read, and the
    // count is only what line 1 holds. A line 1 that reads as a record lost its count line.
    LineFault fault{};
    const bool recordFirst = readRecord(lines.front(), fault).has_value();
    const std::optional<Count> count = recordFirst ? std::nullopt : readCount(lines.front());
    std::size_t first = 1;
    if (count) {
        report.announced = count->value;
        table.countRest = std::string(count->rest);
    } else {
        report.countUnreadable = true;
        report.recordOnLine1 = recordFirst;
        first = 0;
    }
    for (std::size_t i = first; i < lines.size(); ++i) {
        // Blank lines are neither counted nor kept, so a rewrite drops them.
        if (skipBlanks(lines[i]).empty()) {
            continue;  // nothing to keep
        }
        ++report.linesPresent;
        std::optional<LocationRecord> record = readRecord(lines[i], fault);
        if (record && table.records.size() < kMaxLocations) {
            table.records.push_back(std::move(*record));
            continue;
        }
        if (record) {
            ++report.beyondCapacity;
        } else {
            // Index i is line i + 1 of the file; removing the byte order mark does not shift
            // lines.
            report.passedOver.push_back({static_cast<int>(i + 1), fault});
        }
        // after is the number of records taken so far, which only grows, so kept stays ordered by
        // after, as saveLocations needs.
        table.kept.push_back({table.records.size(), std::string(lines[i])});
    }
    return load;
}

void saveLocations(std::ostream& out, const LocationTable& table) {
    if (table.byteOrderMark) {
        out << kByteOrderMark;
    }
    // Records plus kept lines is every non-blank line written after the count, so reading the file
    // back finds the count matching its lines.
    out << table.records.size() + table.kept.size() << table.countRest << "\r\n";
    // A record's number is its line's place after the count, which the kept lines share: a
    // file whose lines all stay keeps its numbers.
    int line = 0;
    std::size_t kept = 0;
    const auto keptLinesUpTo = [&](std::size_t records) {
        // Writes each kept line that stood before record number records + 1 and counts it in line,
        // so a record's number is its line's place after the count: a kept line after 0 followed
        // by records A and B gives A the number 2 and B 3.
        for (; kept < table.kept.size() && table.kept[kept].after <= records; ++kept, ++line) {
            out << table.kept[kept].text << "\r\n";
        }
    };
    for (std::size_t i = 0; i < table.records.size(); ++i) {
        keptLinesUpTo(i);
        const LocationRecord& r = table.records[i];
        char number[16];
        // r.number is not written; the number comes from line, which kept lines written so far
        // have advanced too.
        std::snprintf(number, sizeof number, "%3d", ++line);
        // Fields are written at their widths whatever they hold, so every line keeps its
        // columns.
        out << number << "  " << padRight(r.name, kNameWidth) << padLeft(r.longitudeText, kLongitudeWidth) << "    "
            << padLeft(r.latitudeText, kLatitudeWidth) << "  " << padLeft(r.timeLagText, kTimeLagWidth) << "  "
            << padRight(r.status, kStatusWidth) << r.rest << "\r\n";
    }
    // The largest size_t flushes every kept line that stands after the last record, and all of
    // them when there are no records.
    keptLinesUpTo(std::numeric_limits<std::size_t>::max());
}

std::string describeLoadReport(const LocationLoadReport& report, std::string_view fileName) {
    if (report.clean()) {
        return {};
    }
    const auto lines = [](long long n) { return std::to_string(n) + (n == 1 ? " line" : " lines"); };
    std::vector<std::string> parts;
    std::vector<std::string> onWriting;
    if (report.recordOnLine1) {
        parts.push_back("line 1 holds a record where the record count belongs; it was read as a record");
        onWriting.push_back("a line with the count is put first");
    } else if (report.countUnreadable) {
        parts.push_back("line 1 holds no record count");
        onWriting.push_back("a line with the count is put first");
    } else if (static_cast<long long>(report.linesPresent) != report.announced) {
        parts.push_back("line 1 counts " + std::to_string(report.announced) + " records, but " +
                        lines(static_cast<long long>(report.linesPresent)) + " follow, all of which were read");
        onWriting.push_back("line 1 gets the right count");
    }
    if (!report.passedOver.empty()) {
        std::string named = "lines that do not read as records:";
        // With 10 passed-over lines, 8 are named and " and 2 more" follows.
        for (std::size_t i = 0; i < report.passedOver.size() && i < kLinesNamed; ++i) {
            const PassedOverLine& p = report.passedOver[i];
            named += (i == 0 ? " " : ", ") + std::to_string(p.line) + " (" + std::string(faultName(p.fault)) + ")";
        }
        if (report.passedOver.size() > kLinesNamed) {
            named += " and " + std::to_string(report.passedOver.size() - kLinesNamed) + " more";
        }
        parts.push_back(named);
    }
    if (report.beyondCapacity > 0) {
        parts.push_back(std::to_string(report.beyondCapacity) + " records beyond the " +
                        std::to_string(kMaxLocations) + " the list can hold, which are not shown");
    }
    if (!report.passedOver.empty() || report.beyondCapacity > 0) {
        onWriting.push_back("the lines not shown are kept in it as they stand, where they stand");
    }
    std::string message = "The location list \"" + std::string(fileName) + "\" does not keep to its format: ";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        message += (i == 0 ? "" : "; ") + parts[i];
    }
    message += ". When the list is written, ";
    for (std::size_t i = 0; i < onWriting.size(); ++i) {
        message += (i == 0 ? "" : " and ") + onWriting[i];
    }
    return message + ": nothing in it is lost.";
}

// The comparison is exact, so callers pad a name to 40 columns first, as insertLocation and
// updateLocation do.
std::optional<std::size_t> findByName(const LocationTable& table, std::string_view name40) {
    for (std::size_t i = 0; i < table.records.size(); ++i) {
        if (table.records[i].name == name40) {
            return i;
        }
    }
    return std::nullopt;
}

TableChange insertLocation(LocationTable& table, LocationRecord record) {
    if (table.records.size() >= kMaxLocations) {
        return TableChange::capacityReached;
    }
    record.name = padRight(record.name, kNameWidth);
    if (findByName(table, record.name)) {
        return TableChange::duplicateName;
    }
    // The number is the record's place in the table; kept lines are not counted here, and
    // saveLocations writes each line's place anyway.
    record.number = static_cast<int>(table.records.size()) + 1;
    record.status = std::string(kUserStatus);
    table.records.push_back(std::move(record));
    return TableChange::done;
}

TableChange updateLocation(LocationTable& table, std::size_t index, const LocationRecord& record) {
    if (index >= table.records.size()) {
        return TableChange::noSuchRecord;
    }
    LocationRecord& stored = table.records[index];
    // A shipped record refuses before its name is checked.
    if (stored.isProtected()) {
        return TableChange::protectedRecord;
    }
    const std::string name = padRight(record.name, kNameWidth);
    if (sameNameElsewhere(table, name, index)) {
        return TableChange::duplicateName;
    }
    stored.name = name;
    stored.longitudeText = record.longitudeText;
    stored.latitudeText = record.latitudeText;
    stored.timeLagText = record.timeLagText;
    stored.status = std::string(kUserStatus);
    return TableChange::done;
}

TableChange deleteLocation(LocationTable& table, std::size_t index) {
    if (index >= table.records.size()) {
        return TableChange::noSuchRecord;
    }
    if (table.records[index].isProtected()) {
        return TableChange::protectedRecord;
    }
    if (index + 1 != table.records.size()) {
        // The last record moves into the gap, so the order changes unless the last one is deleted.
        table.records[index] = std::move(table.records.back());
    }
    table.records.pop_back();
    std::vector<KeptLine>& kept = table.kept;
    for (KeptLine& line : kept) {
        // Kept lines that stood after the old last record now stand after the new last: with 3
        // records and a kept line after 3, deleting one leaves it after 2.
        line.after = std::min(line.after, table.records.size());
    }
    // A record kept for want of room takes the room made, where it stands in the file.
    for (std::size_t j = 0; j < kept.size(); ++j) {
        LineFault fault{};
        if (std::optional<LocationRecord> record = readRecord(kept[j].text, fault)) {
            table.records.insert(table.records.begin() + static_cast<std::ptrdiff_t>(kept[j].after), std::move(*record));
            for (std::size_t later = j + 1; later < kept.size(); ++later) {
                ++kept[later].after;
            }
            kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(j));
            break;
        }
    }
    // Insertion and the move of the last record shift places, so every number is set again from
    // its index.
    for (std::size_t i = 0; i < table.records.size(); ++i) {
        table.records[i].number = static_cast<int>(i) + 1;
    }
    return TableChange::done;
}

TableChange mergeLocations(const LocationTable& base, const LocationTable& mine, LocationTable& theirs) {
    // All changes go to a copy, so when a capacity refusal returns early, theirs is left as it
    // was.
    LocationTable merged = theirs;
    // Deleted here, or renamed by an edit: gone from the merged list too.
    for (const LocationRecord& r : base.records) {
        // A name of base that mine lacks was deleted or renamed here; deleteLocation leaves a
        // shipped record and its refusal is not checked.
        if (!findByName(mine, r.name)) {
            if (const std::optional<std::size_t> at = findByName(merged, r.name)) {
                deleteLocation(merged, *at);  // a shipped record stays
            }
        }
    }
    // Inserted or edited here: this program's version.
    for (const LocationRecord& r : mine.records) {
        const std::optional<std::size_t> was = findByName(base, r.name);
        // A record that is unchanged since base is skipped, so whatever the file holds for that
        // name stands.
        if (was && sameRecord(base.records[*was], r)) {
            continue;  // not changed here: the file's stands, deleted or edited there or not
        }
        if (const std::optional<std::size_t> at = findByName(merged, r.name)) {
            updateLocation(merged, *at, r);  // a shipped record stays
        } else if (insertLocation(merged, r) == TableChange::capacityReached) {
            return TableChange::capacityReached;
        }
    }
    theirs = std::move(merged);
    return TableChange::done;
}

}  // namespace zenova
