// The Gregorian calendar from 1800 to 2300 by Python's datetime: the committed tables that
// make_calendar_reference.py writes, which the day counts of the utility library, of
// CALENDAR and of the blocks are held to.
#ifndef VIREO_TEST_CALENDAR_REFERENCE_H
#define VIREO_TEST_CALENDAR_REFERENCE_H

namespace calendar_reference {

struct CalendarYear {
    int year, january1, march1, december31;  // Julian day numbers
};
struct CalendarDate {
    int year, month, day, julianDay, dayOfYear;
};
#include "calendar_reference.inc"

}  // namespace calendar_reference

#endif
