//#Block TSOIL
//#Description
// Undisturbed soil temperature at a depth and a time of the year: the annual wave of the
// surface temperature, damped and delayed with depth in a homogeneous half-space. The
// mean and the maximum of the surface temperature come from an hourly data file of one
// year, from two parameters, or from a built-in table of 15 reference climates.
//#Layout
//#Inputs 2
//#Outputs 1
//#Parameters 7--10
//#Strings 0--2
//#Group 3 (standard)
//#Details
//#Inputs
//#IN[0] Time since the start of the year (s)
//#IN[1] Depth below the surface (m)
//#Outputs
//#OUT[0] Soil temperature at that depth, in the unit of the surface temperatures ($^\circ$C)
//#Parameters
//#BP[0] Source of the surface temperatures, 0 to 2 (-): 0 the data file, 1 parameters 8 and 9,
// 2 row parameter 10 of the built-in table
//#BP[1] Day of the year on which the surface temperature is highest (d); a value outside usually 0 to 366 is warned of
//#BP[2] Factor f on the mean in the amplitude: amplitude = maximum - f mean (-)
//#BP[3] Density of the soil (kg/m$^3$)
//#BP[4] Specific heat capacity of the soil; only the product with the density counts (J/(kg K))
//#BP[5] Thermal conductivity of the soil, above 0 (W/(m K))
//#BP[6] Number of header records of the data file, skipped (-)
//#BP[7] Mean surface temperature, source 1 ($^\circ$C); a value outside usually -100 to 70 is warned of
//#BP[8] Maximum surface temperature, source 1 ($^\circ$C); a value outside usually -100 to 70 is warned of
//#BP[9] Row of the built-in table, 0 to 14, source 2 (-)
//#Strings
//#SP[0] Name of the data file, source 0 (-)
//#SP[1] Read format of one data record, for example (F5.0,F8.2), or * for numbers
// separated by blanks or commas (-)
//#Remarks
// The data file holds, after its header records, 8760 hourly records of two numbers: a
// group key (such as the day of the year; consecutive records with the same key form a
// group) and the surface temperature. The mean is that of all 8760 temperatures, the
// maximum the highest group mean, counted from 0: a file whose every group mean lies
// below 0 gives the maximum 0, so the file suits climates with a warm season above 0.
// Each block reads its own file at its first step and closes it again; while it reads,
// no CSVOUT of any run may write the file, and a file that another program changes
// meanwhile stops the run with an error that says so. A file that ends early, or a
// record that does not read as two numbers, stops the run; with the format *, each
// record holds its two numbers (blank lines are passed over), and a record with more is
// an error too. A comma between a whole number and digits (10,72: two values, where a
// decimal comma was likely meant) is warned about once a file. A source outside
// 0 to 2, a table row outside 0 to 14, a conductivity not above 0, a negative product of
// density and heat capacity, a negative number of header records, a format that cannot
// read two numbers and a missing file are errors at initialisation. A negative depth
// (above the surface) is an error that stops the run. The source, and with the data file
// the number of header records, take effect at initialisation only: a change of them
// during the run is warned about and not taken, and the checks after it are those of the
// source the block goes on with. A data file that is a folder, a named pipe or a device
// is refused at initialisation. Density times specific heat capacity outside 300 000
// to 6 000 000 J/(m$^3$ K), where soils lie, is warned of (a density in g/cm$^3$, a heat
// capacity in kJ/(kg K)), unless 0.
//#end
#include "blocks.h"

#include "Files.h"
#include "Numbers.h"

#include "vireo/format/Reader.h"
#include "vireo/format/RecordFiles.h"
#include "vireo_tools.h"

#include <sys/stat.h>

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>

namespace vireo::em {
namespace {

// The surface temperature's annual maximum and mean of the 15 reference climates.
struct Climate {
    float maximum, mean;
};
constexpr Climate kClimates[] = {
    {16.8f, 9.0f}, {16.7f, 8.4f}, {16.5f, 8.5f}, {18.5f, 9.5f}, {15.6f, 8.1f},
    {15.2f, 6.8f}, {17.3f, 8.8f}, {14.2f, 6.0f}, {16.5f, 7.9f}, {15.3f, 6.3f},
    {11.2f, 3.0f}, {19.3f, 10.2f}, {17.3f, 7.9f}, {15.6f, 6.8f}, {15.9f, 6.8f},
};
constexpr int kRows = static_cast<int>(std::size(kClimates));
constexpr int kHoursOfData = 8760;

enum Source { dataFile = 0, parameters = 1, builtInTable = 2 };

struct State {
    int& fileRead;        // IP[11] this instance has read its file
    int& valuesPerRecord; // IP[12]
    int& headers;         // IP[13]
    int& row;             // IP[14]
    int& source;          // IP[15]
    float& period;        // RP[0] one year of 365 days, s
    float& maximum;       // RP[1] surface temperature read from the file
    float& groupKey;      // RP[2] key of the group of records read last
    float& groupSum;      // RP[3]
    float& mean;          // RP[4]
    float& groupCount;    // RP[5]
    explicit State(tsoil_block::View& b)
        : fileRead(b.ip<11>()), valuesPerRecord(b.ip<12>()), headers(b.ip<13>()), row(b.ip<14>()),
          source(b.ip<15>()), period(b.rp<0>()), maximum(b.rp<1>()), groupKey(b.rp<2>()), groupSum(b.rp<3>()),
          mean(b.rp<4>()), groupCount(b.rp<5>()) {}
};

constexpr float kPi = 3.1415927f;

using P = tsoil_block::P;

// The rules of the parameters that count only for one source, and of the heat capacity
// per volume, which the density and the heat capacity give together.
constexpr Rule kHeatCapacity{.parameter = P::density, .low = 0.0f, .high = FLT_MAX, .code = code::tsoilBadHeatCapacity};
// Only the product counts: soils hold from about 0.5 MJ (dry peat) to 4 MJ (wet clay, near
// water's 4.2) per m3 and kelvin; a density in g/cm3 or a heat capacity in kJ/(kg K) makes it
// a thousand times smaller.
constexpr block::Param kPerVolume{
    "Density of the soil times its specific heat capacity", "J/(m3 K)", block::any(), {}, {}, 1,
    {block::within(3.0e5f, 6.0e6f), "the density given in g/cm3 or the heat capacity in kJ/(kg K)",
     block::slip::digits, true}};
constexpr Rule kSourceParameters[] = {
    {.parameter = P::mean, .low = -FLT_MAX, .high = FLT_MAX, .code = code::tsoilNotANumber},
    {.parameter = P::maximum, .low = -FLT_MAX, .high = FLT_MAX, .code = code::tsoilNotANumber},
};
constexpr Rule kRow{.parameter = P::row, .low = 0, .high = kRows - 1, .whole = true, .code = code::tsoilBadRow};
constexpr Rule kHeaders{.parameter = P::headers, .low = 0, .high = 1.0e9f, .whole = true,
                        .code = code::tsoilBadHeaderCount};

// Opens the data file, or reports the fatal error that says why not. `stream`, when
// given, is the file opened as the run reads its inputs (held and watched), or null with
// errno saying why not.
bool opened(tsoil_block::View& b, vireo::format::SequentialFile& file, const std::string& path,
            std::FILE* stream = nullptr, bool watched = false) {
    const int error = errno;
    const vireo::format::Status status = watched ? file.adopt(stream, path) : file.open(path);
    if (status.ok()) return true;
    const int why = watched ? error : static_cast<int>(status.where);
    const std::string said =
        path + ": " + (why == EWOULDBLOCK ? "held by another run (or program), which writes it" : std::strerror(why));
    b.report(code::tsoilCannotOpen, {.text = said});
    return false;
}

// What a data file is when it is no file of records: a folder, a named pipe (which would
// wait for a writer), a device. Empty for a regular file and for none at all.
std::string_view notAFile(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return {};
    if (S_ISDIR(st.st_mode)) return "a folder";
    if (S_ISFIFO(st.st_mode)) return "a named pipe (FIFO)";
    if (S_ISSOCK(st.st_mode)) return "a socket";
    return "a device";
}

// "10,72": a whole number, a comma and digits, not in a list of three or more. Read as
// the two values 10 and 72, where a decimal comma is the likelier intent.
std::string_view decimalCommaIn(std::string_view record) {
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    for (std::size_t comma = record.find(','); comma != std::string_view::npos; comma = record.find(',', comma + 1)) {
        std::size_t start = comma;
        while (start > 0 && digit(record[start - 1])) --start;
        std::size_t end = comma + 1;
        while (end < record.size() && digit(record[end])) ++end;
        if (start == comma || end == comma + 1) continue;
        const bool before = start == 0 || record[start - 1] == ' ' || record[start - 1] == '\t';
        const bool after = end == record.size() || record[end] == ' ' || record[end] == '\t' || record[end] == '\r';
        if (before && after) return record.substr(start, end - start);
    }
    return {};
}

// The records of the data file as they are read, each looked at for a decimal comma: said
// once a file.
class LookedAt final : public vireo::format::RecordSource {
public:
    LookedAt(vireo::format::SequentialFile& file, tsoil_block::View& b, const std::string& path)
        : file_(file), b_(b), path_(path) {}
    vireo::format::Status next(std::string& record) override {
        const vireo::format::Status s = file_.next(record);
        if (s.ok() && !said_) {
            if (const std::string_view comma = decimalCommaIn(record); !comma.empty()) {
                said_ = true;
                b_.show(code::tsoilDecimalComma,
                        {.value = static_cast<int>(file_.recordNumber()), .text = path_, .detail = comma});
            }
        }
        return s;
    }

private:
    vireo::format::SequentialFile& file_;
    tsoil_block::View& b_;
    const std::string& path_;
    bool said_ = false;
};

// A list-directed record: its two numbers, one record to a record; a record with fewer is
// refused as one that does not read (blank lines carry none and are passed over), one
// with more (a decimal comma, a column too many) is an error of its own.
enum class ListRecord { read, fault, tooMany };
ListRecord readListRecord(LookedAt& records, vireo::format::Status& status, float& key, float& temperature) {
    using namespace vireo::format;
    std::string record;
    do {
        status = records.next(record);
        if (!status.ok()) return ListRecord::fault;
    } while (record.find_first_not_of(" \t\r") == std::string::npos);
    SingleRecord two(record);
    status = readList(two, {Item(key), Item(temperature)});
    if (status.code == Code::endOfFile) status = {Code::badNumber, 0};
    if (!status.ok()) return ListRecord::fault;
    float k = 0.0f, t = 0.0f, third = std::numeric_limits<float>::quiet_NaN();
    SingleRecord three(record);
    if (readList(three, {Item(k), Item(t), Item(third)}).ok() && !std::isnan(third)) return ListRecord::tooMany;
    return ListRecord::read;
}

// Reads the file's 8760 hourly records into the instance's maximum and mean: the mean
// of all temperatures, and the highest mean of a group of consecutive records with one
// key, counted from 0. Opens and closes the file within the call, so no file stays open
// between steps and no instance reads another's; while it reads, the file is held
// against every run's writers and watched for another program's. false after a fatal
// message.
bool readSurfaceTemperatures(tsoil_block::View& b, State& s) {
    using namespace vireo::format;
    const std::string path(b.trimmedText(0));
    SequentialFile file;
    std::FILE* const stream = vireo_tools_open_input(path.c_str());
    if (!opened(b, file, path, stream, true)) {
        b.requestStop();
        return false;
    }
    // The file ends early, or a record does not read: the run cannot go on without the
    // surface temperatures. The line is the last one read. A file that changed while it
    // was read says so.
    auto fault = [&](const Status& read) {
        const block::Code c = vireo_tools_input_changed(stream) != 0 ? code::tsoilChanged
                              : read.code == Code::endOfFile       ? code::tsoilFileEnds
                                                                   : code::tsoilBadRecord;
        b.report(c, {.value = static_cast<int>(file.recordNumber()), .text = path});
        b.requestStop();
        return false;
    };
    std::string record;
    for (int i = 0; i < s.headers; ++i)
        if (const Status read = file.next(record); !read.ok()) return fault(read);
    const Format format(b.trimmedText(1));
    LookedAt records(file, b, path);
    // Sums in double: 8760 single-precision additions would lose the mean's last digits.
    double sum = 0.0, groupSum = 0.0, maximum = 0.0;
    long groupCount = 0;
    float groupKey = 1.0f;
    for (int n = 0; n < kHoursOfData; ++n) {
        float key = 0.0f, temperature = 0.0f;
        if (format.listDirected()) {
            Status read;
            const ListRecord got = readListRecord(records, read, key, temperature);
            if (got == ListRecord::fault) return fault(read);
            if (got == ListRecord::tooMany) {
                b.report(code::tsoilTooManyNumbers, {.value = static_cast<int>(file.recordNumber()), .text = path});
                b.requestStop();
                return false;
            }
        } else if (const Status read = vireo::format::read(records, format, {Item(key), Item(temperature)});
                   !read.ok()) {
            return fault(read);
        }
        if (key != groupKey) {
            if (groupCount > 0) maximum = std::fmax(maximum, groupSum / static_cast<double>(groupCount));
            groupKey = key;
            groupSum = 0.0;
            groupCount = 0;
        }
        groupSum += temperature;
        ++groupCount;
        sum += temperature;
    }
    // The last group closes at the end of the year like every other.
    if (groupCount > 0) maximum = std::fmax(maximum, groupSum / static_cast<double>(groupCount));
    s.maximum = static_cast<float>(maximum);
    s.mean = static_cast<float>(sum / kHoursOfData);
    s.groupKey = groupKey;
    s.groupSum = static_cast<float>(groupSum);
    s.groupCount = static_cast<float>(groupCount);
    return true;
}

}  // namespace

namespace {

bool sourceHolds(tsoil_block::View& b, bool held);

}  // namespace

// The soil's heat capacity per volume is weighed once everything else holds: a block that
// does not run gets no word on the values it would have run with.
bool tsoil_block::checksHold(View& b) {
    const float perVolume = b.par<P::density>() * b.par<P::heatCapacity>();
    const bool held = sourceHolds(b, b.check(kHeatCapacity, perVolume));
    const bool rules =
        b.holds<P::source>() && b.holds<P::peakDay>() && b.holds<P::factor>() && b.holds<P::conductivity>();
    if (held && rules) b.warnImplausible(kPerVolume, P::density, perVolume);
    return held;
}

namespace {

bool sourceHolds(tsoil_block::View& b, bool held) {
    // A source its rule refuses chooses nothing to check.
    if (!b.holds<P::source>()) return held;
    // The source and the data file's header count are taken at initialisation only (the
    // file is claimed then and read at the first step): after a change during the run the
    // block goes on with its source, and the checks are those of that source.
    int source = b.whole<P::source>();
    if (b.callMode() == protocol::callMode::kStep) {
        const State s(b);
        b.keepsFromInit<P::source>(static_cast<float>(s.source), static_cast<float>(source));
        source = s.source;
        if (source == dataFile) b.keepsFromInit<P::headers>(static_cast<float>(s.headers), b.whole<P::headers>());
    }
    if (source == parameters) held = b.check(kSourceParameters) && held;
    if (source == builtInTable) held = b.check(kRow, b.par<P::row>()) && held;
    if (source != dataFile) return held;

    held = b.check(kHeaders, b.par<P::headers>()) && held;
    const std::string_view format = b.trimmedText(1);
    int column = 0;
    ckform(format.data(), &column, format.size());
    if (column != 0) {
        b.report(code::tsoilBadFormat, {.value = column, .text = format});
        held = false;
    }
    const std::string path(b.trimmedText(0));
    if (const std::string_view kind = notAFile(path); !kind.empty()) {
        b.report(code::tsoilNotAFile, {.text = path, .detail = kind});
        return false;
    }
    if (!vireo::format::fileExists(path)) {
        b.report(code::tsoilNoFile, {.text = path});
        std::error_code ignored;
        b.report(code::tsoilNoData, {.text = std::filesystem::current_path(ignored).string()});
        return false;
    }
    // The file is read at the first step; here only whether it can be opened at all.
    vireo::format::SequentialFile file;
    return held && opened(b, file, path);
}

}  // namespace

void tsoil_block::init(View& b) {
    State s(b);
    s.period = 31536000.0f;
    s.groupKey = 1.0f;
    s.fileRead = 0;
    s.valuesPerRecord = 2;
    s.headers = b.whole<P::headers>();
    s.row = b.whole<P::row>();
    s.source = b.whole<P::source>();
    // Claimed for the run, so that no CSVOUT of it empties the file this block reads.
    if (s.source == dataFile) block::claimFile(b, std::string(b.trimmedText(0)), -1, block::FileUse::reads);
}

void tsoil_block::takeChange(View& b) { State(b).row = b.whole<P::row>(); }

void tsoil_block::step(View& b) {
    State s(b);
    float maximum = 0.0f, mean = 0.0f;
    switch (s.source) {
        case dataFile:
            if (s.fileRead == 0) {
                if (!readSurfaceTemperatures(b, s)) return;
                s.fileRead = 1;
            }
            maximum = s.maximum;
            mean = s.mean;
            break;
        case parameters:
            maximum = b.par<P::maximum>();
            mean = b.par<P::mean>();
            break;
        case builtInTable:
            maximum = kClimates[s.row].maximum;
            mean = kClimates[s.row].mean;
            break;
        default:
            return;
    }
    const float depth = b.in(1);
    // The damped wave grows without bound above the surface: a negative depth is a sign
    // slip in the model, not a place the half-space has.
    if (depth < 0.0f) {
        b.report(code::tsoilAboveGround, {.reals = {depth}});
        b.requestStop();
        return;
    }
    const float xi =
        depth * std::sqrt(kPi * b.par<P::density>() * b.par<P::heatCapacity>() / (s.period * b.par<P::conductivity>()));
    const int hour = block::toInt(b.in(0) / 3600.0f);
    const float angle = 2.0f * kPi * 3600.0f * (static_cast<float>(hour) - 24.0f * b.par<P::peakDay>()) / s.period - xi;
    const float t = mean + (maximum - b.par<P::factor>() * mean) * std::exp(-xi) * std::cos(angle);
    // A depth that is no number, or so far below ground that the wave has died out in
    // an overflow, leaves the mean; parameters that are no number (refused at
    // initialisation, but the editor can change them during a run) leave 0.
    b.out(0) = std::isfinite(t) ? t : (std::isfinite(mean) ? mean : 0.0f);
}

}  // namespace vireo::em
