#include "date_check.h"

#include "generators.h"
#include "messages.h"

namespace vireo::em {

void checkDate(block::BlockView& b, int year, int month, int day, DateCount count) {
    if (month < 1 || month > 12 || day > 31) return;
    const int days = gen::daysInMonth(year, month);
    if (day <= days) return;
    // December has 31 days: the day taken lies in the same year.
    b.countWarning(count.steps, code::dayBeyondMonth, {.ints = {year, month, day, days, month + 1, day - days}});
}

void reportDates(block::BlockView& b, DateCount count) {
    b.reportCountSince(count.steps, count.reported, code::countedDayBeyondMonth);
}

}  // namespace vireo::em
