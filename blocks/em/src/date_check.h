// The date a sun, moon or radiation block reads from its inputs, held to the calendar.
// Their day counts run a day beyond its month's length on into the next month (29
// February 2100 is counted as 1 March, 31 April as 1 May), so such a date from a faulty
// clock or file would pass as another, a day late for the rest of its month; the weather
// generators, which lay out whole months, refuse it (305160) instead.
#ifndef VIREO_EM_DATE_CHECK_H
#define VIREO_EM_DATE_CHECK_H

#include "BlockView.h"

namespace vireo::em {

// Two of the block's own IP slots: the steps with a day beyond its month's length, and of
// those the steps reported at a last call (a run that an end-of-run pass takes up again
// reports the later ones at its next end).
struct DateCount {
    int& steps;
    int& reported;
};

// The date as the block reads it (whole numbers, rounded its way). A day beyond its
// month's length is warned about at its first step, naming the date and the one the block
// takes it for, and counted; a month or day outside 1 to 12 or 1 to 31 is left to the
// inputs' own rules.
void checkDate(block::BlockView& b, int year, int month, int day, DateCount count);
// At the last call: how many steps since the last report had such a date.
void reportDates(block::BlockView& b, DateCount count);

}  // namespace vireo::em

#endif
