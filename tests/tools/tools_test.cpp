/*
 * Tests the utility library through its C-callable entry points, each taking every argument by
 * pointer and the lengths of character arguments last. The tests cover message text and trace
 * records, the identification answer, calendar day numbers held to the reference tables, root
 * finding, random deviates, text trimming and paths. Some tests share process state: the
 * VIREO_MSG_TRACE variable, the library's error count and VIREO_HOME. Each test sets the state it
 * needs and restores or unsets it afterwards, so the order of the tests does not matter.
 */
#include "calendar_reference.h"
#include "catalogue.h"
#include "run_vireo.h"
#include "vireo_tools.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>

using namespace calendar_reference;

using namespace vireo_tools;

TEST(Catalogue, EveryLineIsWellFormed) {
    // An empty problem list means every catalogue line parsed; code 4030 must be among the
    // messages.
    EXPECT_EQ(catalogueProblems(), std::vector<std::string>{});
    EXPECT_NE(findMessage(4030), nullptr);
    for (const Message& m : allMessages()) {
        // Six-digit codes carry a severity digit 1..4; four-digit codes are notices.
        const bool notice = m.code >= 1000 && m.code <= 9999;
        // The leading digit of a six-digit code is its severity, so only 1xxxxx to 4xxxxx are
        // valid.
        const bool graded = m.code >= 100000 && m.code <= 499999;
        EXPECT_TRUE(notice || graded) << m.code;
    }
}

TEST(Catalogue, LinesAndTraceRecords) {
    int ints[16] = {};
    float reals[16] = {2.5f};
    // The string slots are blank-filled rows of 1024 bytes; "model.vireo" comes back without the
    // row's trailing blanks.
    char rows[2][1024];
    std::memset(rows, ' ', sizeof rows);
    std::memcpy(rows[0], "model.vireo", 11);
    // The last field is the length of one string row, which places s1 at rows[1].
    const MessageValues v{ints, reals, &rows[0][0], 1024};

    EXPECT_EQ(formatLine(4001, v), "Compiling model.vireo");
    EXPECT_EQ(traceRecord(4001, v), "4001\ts0=model.vireo");
    // Integer slots that a message uses appear in its trace record as tab-separated "iN=value"
    // fields, in slot order.
    ints[1] = 3;
    ints[2] = 1;
    EXPECT_EQ(traceRecord(4007, v), "4007\ti1=3\ti2=1");
    EXPECT_EQ(formatLine(304009, v), "Error 304009: the model holds no block");
    // A code without text still tells its number and severity.
    EXPECT_EQ(formatLine(205999, v), "Warning 205999");
    EXPECT_EQ(traceRecord(205999, v), "205999");
    EXPECT_EQ(formatLine(9876, v), "Message 9876");
    // These lines together fix the severity words by leading digit: 1 Note, 2 Warning, 3 Error and
    // 4 Fatal error.
    EXPECT_EQ(severityWord(405029), "Fatal error");
    EXPECT_EQ(severityWord(105000), "Note");

    // Blocks without RP or SP pass null arrays.
    const MessageValues bare{ints, nullptr, nullptr, 1024};
    EXPECT_EQ(traceRecord(4001, bare), "4001\ts0=");
    EXPECT_EQ(formatValue(bare, Slot{'r', 0}), "0");
    EXPECT_EQ(formatValue(v, Slot{'r', 0}), "2.5");
}

TEST(Msg, WritesOneLineAndCountsErrors) {
    const std::string trace = vireo_test::scratchDirectory("tools") + "/trace.txt";
    // msg appends trace records to the file that this variable names; it is unset afterwards so
    // later tests write no trace.
    setenv("VIREO_MSG_TRACE", trace.c_str(), 1);
    // The count is process-wide, so it is zeroed here and then only this test's messages count.
    vireo_tools_reset_error_count();
    // ints[0] carries the code; message 4030 prints the string row passed with it, here 80 bytes
    // long.
    int ints[16] = {4030};
    char row[80];
    std::memset(row, ' ', sizeof row);
    std::memcpy(row, "text with trailing blanks", 25);
    testing::internal::CaptureStdout();
    msg(ints, nullptr, row, 80);
    ints[0] = 304009;
    msg(ints, nullptr, nullptr, 1024);
    ints[0] = 204901;
    msg(ints, nullptr, nullptr, 1024);
    const std::string out = testing::internal::GetCapturedStdout();
    unsetenv("VIREO_MSG_TRACE");
    // An empty value takes one of its blanks with it.
    EXPECT_EQ(out, "text with trailing blanks\nError 304009: the model holds no block\n"
                   "Warning 204901: the directory cannot be created\n");
    // Only the 3xxxxx error is counted; the warning and the notice are not.
    EXPECT_EQ(vireo_tools_error_count(), 1);
    EXPECT_EQ(vireo_test::codesOf(vireo_test::readTrace(trace)), (std::vector<int>{4030, 304009, 204901}));
}

TEST(Id, WritesTheIdentificationAnswer) {
    float in = 0, out = 0;
    // ip[1] starts at -1 so that the test proves id overwrites it.
    int ip[10] = {0, -1};
    char sp[1024];
    std::memset(sp, 0, sizeof sp);
    char names[1024];
    std::memset(names, ' ', sizeof names);
    std::memcpy(names, "E0 GON", 6);
    // The expectations fix where each of the twelve values lands: the third (3) in in, the fifth
    // (11) in ip[2], the eighth (1) in ip[3], the sixth (4) in ip[7] and the ninth (7) in ip[9].
    const int v[12] = {2, 1, 3, 1, 11, 4, 5, 1, 7, 0, 2, 3};
    id(&in, &out, ip, nullptr, nullptr, nullptr, sp, names, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6],
       &v[7], &v[8], &v[9], &v[10], &v[11], 80, 1024);
    EXPECT_EQ(ip[0], 2);
    EXPECT_EQ(ip[1], 1);
    EXPECT_EQ(in, 3.0f);
    EXPECT_EQ(out, 1.0f);
    EXPECT_EQ(ip[2], 11);
    EXPECT_EQ(ip[3], 1);
    EXPECT_EQ(ip[4], 0);
    EXPECT_EQ(ip[5], 2);
    EXPECT_EQ(ip[6], 3);
    EXPECT_EQ(ip[7], 4);
    EXPECT_EQ(ip[8], 5);
    EXPECT_EQ(ip[9], 7);
    // sp starts zeroed, so a blank at sp[1023] shows the name list is copied and blank-padded to
    // the buffer's end.
    EXPECT_EQ(std::string(sp, 7), "E0 GON ");
    EXPECT_EQ(sp[1023], ' ');

    // A NUL-padded name list (the wrapper blocks build theirs so) ends at its first NUL.
    char nul[1024] = "SUNAE2";
    id(&in, &out, ip, nullptr, nullptr, nullptr, sp, nul, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6],
       &v[7], &v[8], &v[9], &v[10], &v[11], 0, 0);
    EXPECT_EQ(std::string(sp, 8), "SUNAE2  ");
}

TEST(Calendar, DayNumbersAndTheirInverse) {
    // julian writes the day number for year, month and day into its fourth argument.
    auto jdn = [](int y, int m, int d) {
        int r = 0;
        julian(&y, &m, &d, &r);
        return r;
    };
    EXPECT_EQ(jdn(2000, 1, 1), 2451545);
    EXPECT_EQ(jdn(1980, 1, 1), 2444240);
    EXPECT_EQ(jdn(1858, 11, 17), 2400001);  // the modified Julian day epoch, MJD 0 at midnight
    // 2000 is divisible by 400 and therefore a leap year, so 29 February lies between these two
    // dates.
    EXPECT_EQ(jdn(2000, 3, 1) - jdn(2000, 2, 28), 2);
    EXPECT_EQ(jdn(1900, 3, 1) - jdn(1900, 2, 28), 1);  // 1900 was no leap year

    // (julian - 1) + fraction of the day gives back the date and the fraction.
    for (int y : {1899, 1900, 1980, 2000, 2023, 2024}) {
        for (int m = 1; m <= 12; ++m) {
            for (int d : {1, 15, 28}) {
                // For example, 2000-01-01 gives 2451545 - 1 + 0.75 = 2451544.75, which must read
                // back as 2000, 1 and 1.75.
                const double t = jdn(y, m, d) - 1 + 0.75;
                int yy = 0, mm = 0;
                float dd = 0;
                jd2dat(&t, &yy, &mm, &dd);
                EXPECT_EQ(yy, y);
                EXPECT_EQ(mm, m);
                EXPECT_FLOAT_EQ(dd, d + 0.75f);
            }
        }
    }
    const double nan = std::nan("");
    int yy = 0, mm = 0;
    float dd = 0;
    jd2dat(&nan, &yy, &mm, &dd);  // no undefined conversion, some valid date
    EXPECT_TRUE(mm >= 1 && mm <= 12);

    int y = 2024, m = 12, d = 31, h = 23;
    // 2024 is a leap year, so 31 December is day 366. In 2023, 1 March is day 31 + 28 + 1 = 60.
    EXPECT_EQ(idoy(&y, &m, &d), 366);
    y = 2023;
    EXPECT_EQ(idoy(&y, &m, &d), 365);
    m = 3;
    d = 1;
    EXPECT_EQ(idoy(&y, &m, &d), 60);
    m = 1;
    d = 1;
    h = 0;
    // ihoy counts hour 0 of 1 January as 1, so 31 December at 23 in 2023 gives (365 - 1) * 24 + 23
    // + 1 = 8760.
    EXPECT_EQ(ihoy(&y, &m, &d, &h), 1);
    m = 12;
    d = 31;
    h = 23;
    EXPECT_EQ(ihoy(&y, &m, &d, &h), 8760);
}

TEST(Calendar, DayCountsAgreeWithAnIndependentCalendarFrom1800To2300) {
    // Python's datetime (the committed table of make_calendar_reference.py): every year's
    // 1 January, end of February, 1 March and 31 December, every 97th day, and every day
    // between by julian and jd2dat undoing each other.
    const auto jdn = [](int y, int m, int d) {
        int r = 0;
        julian(&y, &m, &d, &r);
        return r;
    };
    const auto dateOf = [](double t) {
        int y = 0, m = 0;
        float d = 0;
        jd2dat(&t, &y, &m, &d);
        return std::array<double, 3>{double(y), double(m), double(d)};
    };
    for (const CalendarYear& c : kCalendarYears) {
        SCOPED_TRACE(c.year);
        // These are named variables because idoy and ihoy take pointers.
        int y = c.year, one = 1, three = 3, twelve = 12, thirtyOne = 31, february = 2, lastHour = 23;
        // January has 31 days, so for 2024 this gives 29 and for 1900 it gives 28.
        const int februaryDays = c.march1 - c.january1 - 31;
        ASSERT_EQ(jdn(c.year, 1, 1), c.january1);
        ASSERT_EQ(jdn(c.year, 2, februaryDays), c.march1 - 1);
        ASSERT_EQ(jdn(c.year, 3, 1), c.march1);
        ASSERT_EQ(jdn(c.year, 12, 31), c.december31);
        ASSERT_EQ(idoy(&y, &three, &one), c.march1 - c.january1 + 1);
        ASSERT_EQ(idoy(&y, &twelve, &thirtyOne), c.december31 - c.january1 + 1);
        int last = februaryDays;
        ASSERT_EQ(idoy(&y, &february, &last), 31 + februaryDays);
        ASSERT_EQ(ihoy(&y, &twelve, &thirtyOne, &lastHour), 24 * (c.december31 - c.january1 + 1));
        // c.march1 - 1 is the last day of February, and jd2dat takes the day number less one, plus
        // the fraction.
        ASSERT_EQ(dateOf(c.march1 - 2 + 0.25), (std::array<double, 3>{double(c.year), 2, februaryDays + 0.25}));
        ASSERT_EQ(dateOf(c.december31 - 1 + 0.5), (std::array<double, 3>{double(c.year), 12, 31.5}));
    }
    for (const CalendarDate& c : kCalendarDates) {
        int y = c.year, m = c.month, d = c.day;
        ASSERT_EQ(jdn(c.year, c.month, c.day), c.julianDay) << c.year << "-" << c.month << "-" << c.day;
        ASSERT_EQ(idoy(&y, &m, &d), c.dayOfYear) << c.year << "-" << c.month << "-" << c.day;
        ASSERT_EQ(dateOf(c.julianDay - 1 + 0.75),
                  (std::array<double, 3>{double(c.year), double(c.month), c.day + 0.75}));
    }
    // Checks every day from the first year's 1 January to the last year's 31 December;
    // std::end(...)[-1] is the last table entry.
    for (int day = kCalendarYears[0].january1; day <= std::end(kCalendarYears)[-1].december31; ++day) {
        const auto date = dateOf(day - 1);
        ASSERT_EQ(jdn(int(date[0]), int(date[1]), int(date[2])), day) << date[0] << "-" << date[1] << "-" << date[2];
    }
}

namespace {
// cubic(0) = -5 and cubic(3) = 16, so [0, 3] brackets the root.
float cubic(const float* x) { return *x * *x * *x - 2.0f * *x - 5.0f; }  // root 2.0945515
// positive has no sign change on [0, 3], which xroot must report as status -1.
float positive(const float* x) { return *x * *x + 1.0f; }
float step(const float* x) { return *x < 0.3f ? -1.0f : 1.0f; }  // no root, a jump
}  // namespace

TEST(Xroot, BrentAndBisectionAndTheirStatus) {
    const float lo = 0.0f, hi = 3.0f, tol = 1e-6f;
    const int steps = 100;
    // Both modes are held to the same four outcomes.
    for (int mode : {1, 0}) {
        int status = 99;
        // status is preset to 99 so that every outcome proves xroot wrote it; 0 means converged.
        const float r = xroot(cubic, &lo, &hi, &tol, &mode, &steps, &status);
        EXPECT_EQ(status, 0);
        EXPECT_NEAR(r, 2.0945515f, 2e-6f) << "mode " << mode;

        status = 99;
        xroot(positive, &lo, &hi, &tol, &mode, &steps, &status);
        EXPECT_EQ(status, -1);

        // The interval shrinks onto the jump until no float lies inside: converged.
        status = 99;
        const float zero = 0.0f;
        const float j = xroot(step, &lo, &hi, &zero, &mode, &steps, &status);
        EXPECT_EQ(status, 0) << "mode " << mode;
        EXPECT_NEAR(j, 0.3f, 1e-6f);

        // Three steps cannot reach 1e-6 on an interval of width 3, so the status is -2.
        const int few = 3;
        status = 99;
        xroot(cubic, &lo, &hi, &tol, &mode, &few, &status);
        EXPECT_EQ(status, -2);
    }
}

TEST(Deviates, ReproducibleFromTheSeedAndWellDistributed) {
    // Each generator keeps its own seed, state and 97-entry table, so equal seeds must give equal
    // sequences.
    int seed1 = -1536, state1 = 0, seed2 = -1536, state2 = 0;
    float t1[97], t2[97];
    std::vector<float> a, b;
    for (int k = 0; k < 50; ++k) {
        a.push_back(ran1(&seed1, &state1, t1));
        b.push_back(ran1(&seed2, &state2, t2));
    }
    EXPECT_EQ(a, b);
    int seed3 = 17, state3 = 0;
    float t3[97];
    EXPECT_NE(ran1(&seed3, &state3, t3), a[0]);

    // Moments of 20000 uniform and normal deviates, within about five standard errors.
    double su = 0, suu = 0, sn = 0, snn = 0;
    const int n = 20000;
    for (int k = 0; k < n; ++k) {
        const double u = ran1(&seed1, &state1, t1);
        // The uniform deviates must lie strictly between 0 and 1.
        ASSERT_GT(u, 0.0);
        ASSERT_LT(u, 1.0);
        su += u;
        suu += u * u;
        const double g = gasdev(&seed2, &state2, t2);
        sn += g;
        snn += g * g;
    }
    EXPECT_NEAR(su / n, 0.5, 0.011);
    // A uniform deviate has variance 1/12. The standard error of its mean is sqrt(1/12/20000) ≈
    // 0.002, and five of them ≈ 0.011. For the normal mean it is 1/sqrt(20000) ≈ 0.007, and five
    // give 0.035.
    EXPECT_NEAR(suu / n - (su / n) * (su / n), 1.0 / 12.0, 0.005);
    EXPECT_NEAR(sn / n, 0.0, 0.035);
    EXPECT_NEAR(snn / n, 1.0, 0.05);
}

TEST(Text, StripAndUpperCase) {
    char out[10];
    int length = -1, status = -1;
    const int trailing = 0, leading = 1, both = 2;
    // The arguments are the input, the characters to strip, the mode, the output, the kept length
    // and the status, then the lengths of the input (6), the set (1) and the output (10). The
    // output is blank-padded to its full length.
    strip("  ab  ", " ", &trailing, out, &length, &status, 6, 1, 10);
    EXPECT_EQ(std::string(out, 10), "  ab      ");
    EXPECT_EQ(length, 4);
    EXPECT_EQ(status, 0);
    strip("  ab  ", " ", &leading, out, &length, &status, 6, 1, 10);
    EXPECT_EQ(std::string(out, 10), "ab        ");
    EXPECT_EQ(length, 4);
    strip("  ab  ", " ", &both, out, &length, &status, 6, 1, 10);
    EXPECT_EQ(length, 2);
    strip("      ", " ", &trailing, out, &length, &status, 6, 1, 10);
    EXPECT_EQ(length, 0);
    // Twelve characters do not fit in ten, so the output is cut and the status is 1.
    strip("abcdefghijkl", " ", &trailing, out, &length, &status, 12, 1, 10);
    EXPECT_EQ(status, 1);  // cut, and said so
    EXPECT_EQ(std::string(out, 10), "abcdefghij");

    lc2uc("Brussels-1", out, &status, 10, 10);
    EXPECT_EQ(std::string(out, 10), "BRUSSELS-1");
    EXPECT_EQ(status, 0);
    // A shorter input still fills the whole output, with blanks after the converted text.
    lc2uc("ab", out, &status, 2, 10);
    EXPECT_EQ(std::string(out, 10), "AB        ");
}

TEST(Paths, KindsFromTheEnvironmentAndDefaults) {
    // The variable's old value is kept so that it can be restored at the end of the test.
    const char* old = std::getenv("VIREO_HOME");
    const std::string saved = old ? old : "";
    char path[1032];
    int length = -1;
    int kind = 6;
    setenv("VIREO_HOME", "/opt/vireo", 1);
    // Kind 6 is VIREO_HOME with a slash added: "/opt/vireo/" has 11 characters.
    get_paths(&kind, path, &length, 1024);
    EXPECT_STREQ(path, "/opt/vireo/");
    EXPECT_EQ(length, 11);
    kind = 5;
    unsetenv("VIREO_INCLUDE_DIR");
    // With VIREO_INCLUDE_DIR unset, kind 5 falls back to the home directory plus "include/".
    get_paths(&kind, path, &length, 1032);
    EXPECT_STREQ(path, "/opt/vireo/include/");
    unsetenv("VIREO_HOME");
    kind = 6;
    // Without VIREO_HOME, kind 6 still gives a directory, ending in '/'.
    get_paths(&kind, path, &length, 1024);
    EXPECT_GT(length, 0);
    EXPECT_EQ(path[length - 1], '/');
    kind = 77;
    // An unknown kind gives an empty string and a length of 0.
    get_paths(&kind, path, &length, 1024);
    EXPECT_EQ(length, 0);
    EXPECT_STREQ(path, "");
    // A directory too long for the buffer is no directory at all, never a cut one.
    setenv("VIREO_HOME", ("/" + std::string(1100, 'x')).c_str(), 1);
    kind = 6;
    get_paths(&kind, path, &length, 1024);
    EXPECT_EQ(length, 0);
    if (saved.empty()) unsetenv("VIREO_HOME");
    else setenv("VIREO_HOME", saved.c_str(), 1);

    // Both values are preset to -1, so each call must write its answer.
    int os = -1, lf = -1;
    getos(&os);
    getlenoflf(&lf);
    EXPECT_EQ(os, 0);
    EXPECT_EQ(lf, 2);
}
