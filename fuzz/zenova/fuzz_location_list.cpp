// The location list over arbitrary bytes: whatever is read stays within the table's limit,
// and the table written reads back whole and unchanged, the lines it could not take
// included; every change keeps that so.
#include "Locations.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

using namespace zenova;

namespace {

LocationLoad load(const std::string& bytes) {
    std::istringstream in(bytes);
    return loadLocations(in);
}

std::string saved(const LocationTable& table) {
    std::ostringstream out;
    saveLocations(out, table);
    return out.str();
}

// Written and read again: the same table (but for the numbers, which the file takes from the
// lines' places), its kept lines in their places.
LocationTable numberless(LocationTable table) {
    for (LocationRecord& r : table.records) {
        r.number = 0;
    }
    return table;
}

void roundTrip(const LocationTable& table) {
    if (!(numberless(load(saved(table)).table) == numberless(table))) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    LocationLoad l = load(bytes);
    if (l.table.records.size() > kMaxLocations) {
        std::abort();
    }
    (void)describeLoadReport(l.report, "Loc_def.lst");
    roundTrip(l.table);
    if (l.table.records.empty()) {
        return 0;
    }
    // Changes chosen by the input's first bytes, each followed by the round trip.
    const std::size_t index = data[0] % l.table.records.size();
    const LocationRecord& r = l.table.records[index];
    (void)insertLocation(l.table, storedRecord(r.name, r.longitudeText, r.latitudeText, r.timeLagText));
    (void)updateLocation(l.table, index, storedRecord(bytes.substr(0, 45), "1.00", "2.00", "3.0"));
    roundTrip(l.table);
    (void)deleteLocation(l.table, index);
    roundTrip(l.table);
    return 0;
}
