// CSVOUT and CSVIN: what one writes the other reads back exactly; the reader's text
// forms and end-of-file rules; every file fault as a counted message; no file that a
// run does not own is destroyed.
#include "harness.h"
#include "vireo_tools.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

using vireo_test::readFile;
using vireo_test::writeFile;

TEST(Csv, WrittenRowsReadBackBitForBit) {
    const std::string file = vireo_test::scratchDirectory("csv") + "/out.csv";
    const std::vector<std::vector<float>> rows = {{0.1f, 1.0f / 3, -2.5e-7f},
                                                  {16777216.0f, 3.4028235e38f, 1e-40f},
                                                  {-0.0f, -3.4028235e38f, 123456.79f},
                                                  {1, 2, 3}};
    size_t k = 0;
    Block src(1, 3, [&](Block& b) { b.OUT = rows[k++ % rows.size()]; });
    Block out(ubcsvout, 2, outputs(src, 1, 3), {}, {file, "a, b"});
    initAll({&src, &out});
    bool stop = false;
    for (size_t i = 0; i < rows.size(); ++i) src.call(stop), out.call(stop);
    stop = true;
    out.call(stop);
    const std::string text = readFile(file);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 5);

    const MessageCapture trace;
    Block in(ubcsvin, 3, {}, {}, {file});
    in.init();
    EXPECT_EQ(in.IP[0], 0);
    stop = false;
    for (const auto& row : rows) {
        in.call(stop);
        EXPECT_EQ(std::memcmp(in.OUT.data(), row.data(), 3 * sizeof(float)), 0) << row[0];
    }
    EXPECT_FALSE(stop);
    in.call(stop);  // past the last row the reader asks the run to end
    EXPECT_TRUE(stop);
    EXPECT_EQ(trace.codes(), std::vector<int>{105927});
    EXPECT_EQ(trace.records().front()["i8"], "4");
    in.call(stop);

    // "-" writes to standard output.
    const MessageCapture console(MessageCapture::StandardOutput::captured);
    Block writer(ubcsvout, 4, {{&src, 1}}, {}, {"-"});
    writer.init();
    stop = false;
    writer.call(stop);
    stop = true;
    writer.call(stop);
    EXPECT_EQ(console.out(), "in1\n1\n");
}

TEST(Csv, ReaderTakesBlankSeparatedTextAndItsEndOfFileRule) {
    const std::string file = vireo_test::scratchDirectory("csv") + "/in.txt";
    writeFile(file, "# hourly values\nT  G\r\n1 2\r\n\n\t3\t+4e0 \n");
    const std::vector<std::vector<float>> hold{{1, 2}, {3, 4}, {3, 4}, {3, 4}}, again{{1, 2}, {3, 4}, {1, 2}, {3, 4}};
    for (const int rule : {1, 2}) {
        const MessageCapture trace;
        Block in(ubcsvin, 1, {}, {float(rule)}, {file});
        in.init();
        bool stop = false;
        std::vector<std::vector<float>> seen;
        for (int i = 0; i < 4; ++i) in.call(stop), seen.push_back({in.OUT[0], in.OUT[1]});
        EXPECT_FALSE(stop);
        EXPECT_EQ(seen, rule == 1 ? hold : again);
        EXPECT_EQ(trace.codes(), std::vector<int>{rule == 1 ? 105928 : 105929});
        stop = true;
        in.call(stop);
    }
}

TEST(Csv, FileFaultsAreCountedMessagesNamingFileAndLine) {
    const std::string dir = vireo_test::scratchDirectory("csv");
    writeFile(dir + "/bad.csv", "a,b\n1,2\n1,x\n");
    writeFile(dir + "/short.csv", "1;2\n3\n");
    writeFile(dir + "/head.csv", "a,b\n\n");
    Block one(1, 1, [](Block& b) { b.OUT[0] = 1; });
    struct Case {
        BlockFunction fn;
        std::vector<std::string> strings;
        float parameter;
        int code;
        std::string values;  // part of the message's trace record
    };
    const std::string s0 = "\ts0=" + dir;
    const std::vector<Case> cases = {
        {ubcsvin, {dir + "/missing.csv"}, 0, 305920, s0 + "/missing.csv"},
        {ubcsvin, {dir + "/head.csv"}, 0, 305921, s0 + "/head.csv"},
        {ubcsvin, {""}, 0, 305910, "\ti3=5"},
        {ubcsvin, {dir + "/short.csv"}, 3, 305925, "\tr0=3"},
        {ubcsvin, {dir + "/bad.csv"}, 0, 305922, "\ti8=3\ti10=2" + s0 + "/bad.csv\ts1=CSVIN\ts2=x"},
        {ubcsvin, {dir + "/short.csv"}, 0, 305923, "\ti8=2\ti10=1\ti11=2" + s0 + "/short.csv"},
        {ubcsvin, {dir + "/short.csv", "1 0"}, 0, 305934, s0.substr(0, 4) + "1 0"},
        {ubcsvin, {dir + "/short.csv", "1 3"}, 0, 305935, "\ti8=2\ti10=1\ti11=3"},
        {ubcsvout, {dir + "/no/such/dir/x.csv"}, 0, 305911, s0 + "/no/such/dir/x.csv"},
        {ubcsvout, {dir + "/x.csv", "x y z"}, 0, 205913, "\ti8=3"},
        {ubcsvout, {dir + "/t ghi", "out.csv"}, 0, 205473, s0 + "/t ghi\ts1=CSVOUT\ts2=out.csv"},
    };
    for (const Case& c : cases) {
        const MessageCapture trace;
        vireo_tools_reset_error_count();
        const bool writer = c.fn == ubcsvout;  // the writer takes no real parameter
        Block b(c.fn, 5, writer ? std::vector<Source>{{&one, 1}} : std::vector<Source>{},
                writer ? std::vector<float>{} : std::vector<float>{c.parameter}, c.strings);
        b.init();
        const bool initFails = b.IP[0] != 0;
        bool stop = false;
        for (int i = 0; i < 2 && !stop; ++i) b.call(stop);
        EXPECT_EQ(stop, !initFails && c.fn == ubcsvin) << c.strings[0];  // a bad row ends the run
        stop = true;
        b.call(stop);
        ASSERT_EQ(trace.codes(), std::vector<int>{c.code}) << c.strings[0];
        EXPECT_NE(trace.records().back().line.find(c.values), std::string::npos) << trace.records().back().line;
        EXPECT_EQ(vireo_tools_error_count(), c.code / 100000 == 3 ? 1 : 0);
    }
    // A file name with a blank and an extension of its own beside one column named with a
    // point is what the model means: nothing is said.
    for (const std::string name : {"/my results.csv", "/run 2.txt"}) {
        const MessageCapture trace;
        Block out(ubcsvout, 5, {{&one, 1}}, {}, {dir + name, "T.out"});
        out.init();
        bool stop = true;
        out.call(stop);  // the last call, which lets the file go
        EXPECT_EQ(trace.codes(), std::vector<int>{}) << name;
    }
}

// Runs CSVIN over a file with the column list given (none when empty) and returns the
// first `count` outputs of each row it gives, until the run is asked to end.
std::vector<std::vector<float>> readAll(const std::string& file, const std::string& columns, int count,
                                        std::vector<vireo_test::TraceRecord>* messages = nullptr) {
    const MessageCapture trace;
    std::vector<std::string> strings{file};
    if (!columns.empty()) strings.push_back(columns);
    Block in(ubcsvin, 2, {}, {}, strings);
    in.init();
    std::vector<std::vector<float>> rows;
    bool stop = in.IP[0] != 0;
    while (!stop) {
        in.call(stop);
        if (!stop) rows.emplace_back(in.OUT.begin(), in.OUT.begin() + count);
    }
    if (messages != nullptr) *messages = trace.records();
    return rows;
}

TEST(Csv, OneSeparatorPerFileAndEveryFieldReadIsANumberFromEndToEnd) {
    const std::string dir = vireo_test::scratchDirectory("csv");
    std::vector<vireo_test::TraceRecord> said;
    // Semicolons between fields and a decimal comma: refused at the field, not read as
    // 0 and 5 with the 1 dropped, with the message that says how to convert the file.
    writeFile(dir + "/comma.csv", "a;b\n0;5,1\n");
    EXPECT_TRUE(readAll(dir + "/comma.csv", "", 2, &said).empty());
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].code(), 305940);
    EXPECT_EQ(said[0]["s0"], dir + "/comma.csv");
    EXPECT_EQ(said[0]["i8"], "2");
    EXPECT_EQ(said[0]["i10"], "2");
    EXPECT_EQ(said[0]["s2"], "5,1");
    // The same in the middle of a file: the run stops at that row.
    writeFile(dir + "/later.csv", "a;b\n0;5\n1 ; 6\n2;7,5\n");
    EXPECT_EQ(readAll(dir + "/later.csv", "", 2, &said), (std::vector<std::vector<float>>{{0, 5}, {1, 6}}));
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0]["i8"], "4");
    EXPECT_EQ(said[0]["s2"], "7,5");
    // Semicolons with decimal points, tabs with blanks around fields, commas, and blanks
    // alone: each read as its first line says.
    const std::vector<std::vector<float>> both{{1.5f, -2}, {3, 4.25f}};
    for (const std::string text : {"x;y\n1.5;-2\n3;4.25\n", "x\ty\n 1.5 \t -2\n3\t4.25\n", "1.5, -2\n3 ,4.25\n",
                                   "x y\n1.5  -2\n\t3 4.25\n"}) {
        writeFile(dir + "/ok.csv", text);
        EXPECT_EQ(readAll(dir + "/ok.csv", "", 2, &said), both) << text;
        EXPECT_EQ(said.size(), 1u) << text;  // the end of the file
    }
    // Values a float holds but no measurement is, refused like one beyond the range.
    for (const std::string field : {"1e39", "nan", "-NaN", "inf", "-Infinity"}) {
        writeFile(dir + "/special.csv", "1,2\n3," + field + "\n");
        EXPECT_EQ(readAll(dir + "/special.csv", "", 2, &said), (std::vector<std::vector<float>>{{1, 2}})) << field;
        ASSERT_EQ(said.size(), 1u) << field;
        EXPECT_EQ(said[0].code(), 305922) << field;
        EXPECT_EQ(said[0]["s2"], field);
    }
    // A comma-separated file holding a semicolon: the field is refused.
    writeFile(dir + "/mixed.csv", "1,2\n3;4,5\n");
    EXPECT_EQ(readAll(dir + "/mixed.csv", "", 2, &said), (std::vector<std::vector<float>>{{1, 2}}));
    EXPECT_EQ(said[0]["i10"], "1");
    EXPECT_EQ(said[0]["s2"], "3;4");
}

TEST(Csv, RowsAreHeldToTheirHeaderAndWrittenDecimalCommasAreNamed) {
    const std::string dir = vireo_test::scratchDirectory("csv");
    std::vector<vireo_test::TraceRecord> said;
    struct Case {
        std::string text;
        std::vector<std::vector<float>> rows;  // given before the refusal
        int code;
        std::string values;  // part of the refusal's trace record
    };
    const std::vector<Case> cases = {
        // Wider and narrower than the header, at the first data row and later; a comma
        // file's row wider than its header is taken for decimal commas ("1,5" and 2).
        {"a,b\n1,5,2\n", {}, 305471, "\ti8=2\ti10=3\ti11=2\ti12=1"},
        {"a,b\n1,2,x\n", {}, 305470, "\ti8=2\ti10=3\ti11=2\ti12=1"},  // a word is no decimal
        {"a,b,c\n1,5\n", {}, 305470, "\ti8=2\ti10=2\ti11=3\ti12=1"},
        {"# from the logger\na;b\n1;2\n3;4;5\n", {{1, 2}}, 305470, "\ti8=4\ti10=3\ti11=2\ti12=2"},
        // A weather file converted with sed 's/\./,/g': every number with a fraction in two.
        {"t,G,D\n1,0,0\n2,512,5,88,25\n", {{1, 0, 0}}, 305471, "\ti8=3\ti10=5\ti11=3\ti12=1"},
        {"t,G,D\n0,5,120,5,40,25\n", {}, 305471, "\ti8=2\ti10=6\ti11=3"},
        // Without a header: numbers with a decimal comma and without it side by side.
        {"12,5,300\n13,200\n", {{12, 5, 300}}, 305770, "\ti8=2\ti10=2\ti11=3"},
        // A spreadsheet's comma file in a decimal-comma locale quotes such numbers: the field
        // is named whole, and the advice is that of a comma file.
        {"a,b\n\"0,5\",\"1,5\"\n", {}, 305472, "\ti8=2\ti10=1" + std::string("\ts0=") + dir + "/x.csv\ts1=CSVIN\ts2=0,5"},
        {"a;b\n\"0,5\";\"1,5\"\n", {}, 305940, "\ts2=0,5"},
    };
    for (const Case& c : cases) {
        writeFile(dir + "/x.csv", c.text);
        EXPECT_EQ(readAll(dir + "/x.csv", "", static_cast<int>(c.rows.empty() ? 1 : c.rows[0].size()), &said), c.rows)
            << c.text;
        ASSERT_FALSE(said.empty()) << c.text;
        EXPECT_EQ(said.back().code(), c.code) << c.text;
        EXPECT_NE(said.back().line.find(c.values), std::string::npos) << said.back().line;
    }
    // A header that ends in a separator names no column more, and rows that end in one
    // past its names give no field more; a column the column list leaves unread may be
    // empty, at a row's end too (a note column). Quoted fields are read without their
    // quotes, names and numbers alike.
    const std::vector<std::pair<std::string, std::string>> accepted = {
        {"a,b,\n1.5,-2\n3,4.25\n", ""},
        {"a,b,\n1.5,-2,\n3,4.25,,\n", ""},
        {"a\tb\n1.5\t-2\n3\t4.25\t\n", ""},
        {"a,b,note\n1.5,-2,\n3,4.25,cloudy\n", "1 2"},
        {"note,a,b\n,1.5,-2\ncloudy,3,4.25\n", "2 3"},
        {"\"a\",\"b\"\n\"1.5\", -2\n3,\"4.25\"\n", ""},
        {"\"wind, m/s\";b\n1.5;-2\n3;4.25\n", ""},
    };
    for (const auto& [text, columns] : accepted) {
        writeFile(dir + "/x.csv", text);
        EXPECT_EQ(readAll(dir + "/x.csv", columns, 2, &said),
                  (std::vector<std::vector<float>>{{1.5f, -2}, {3, 4.25f}}))
            << text;
        EXPECT_EQ(said.size(), 1u) << text;  // the end of the file
    }
}

TEST(Csv, AByteOrderMarkIsReadAsNothing) {
    // Spreadsheet programs save "CSV UTF-8" with a byte-order mark first: the file reads
    // exactly as without it, with a header or without (where the mark made the first data
    // row a header), and starting again at its first row.
    const std::string dir = vireo_test::scratchDirectory("csv");
    for (const std::string text : {"a,b\n1,2\n3,4\n", "1,2\n3,4\n", "1;2\n3;4\n", "1 2\n3 4\n", "\"1\",2\n3,4\n"}) {
        for (const float rule : {0.0f, 2.0f}) {
            std::vector<std::vector<std::vector<float>>> read;
            std::vector<std::vector<int>> codes;
            for (const std::string mark : {"", "\xEF\xBB\xBF"}) {
                writeFile(dir + "/x.csv", mark + text);
                const MessageCapture trace;
                Block in(ubcsvin, 2, {}, {rule}, {dir + "/x.csv"});
                in.init();
                std::vector<std::vector<float>> rows;
                bool stop = in.IP[0] != 0;
                for (int k = 0; k < 5 && !stop; ++k) {
                    in.call(stop);
                    if (!stop) rows.push_back({in.OUT[0], in.OUT[1]});
                }
                read.push_back(rows);
                codes.push_back(trace.codes());
            }
            EXPECT_EQ(read[1], read[0]) << text << rule;
            EXPECT_EQ(codes[1], codes[0]) << text << rule;
            EXPECT_EQ(read[0].front(), (std::vector<float>{1, 2})) << text << rule;
        }
    }
}

TEST(Csv, AFileThatCannotBeOpenedIsNamedWithWhereItWasLookedForAndWhy) {
    const std::string dir = vireo_test::scratchDirectory("csv");
    std::filesystem::create_directories(dir + "/folder");
    const std::vector<std::pair<std::string, std::string>> cases = {
        {dir + "/missing.csv", "there is no file " + dir + "/missing.csv"},
        {dir + "/no/such/x.csv", "there is no folder " + dir + "/no/such"},
        {dir + "/folder", dir + "/folder is a folder, not a file"},
    };
    for (const auto& [name, why] : cases) {
        const MessageCapture trace;
        Block in(ubcsvin, 2, {}, {}, {name});
        in.init();
        ASSERT_EQ(trace.codes(), std::vector<int>{305920}) << name;
        EXPECT_EQ(trace.records()[0]["s0"], name);
        EXPECT_EQ(trace.records()[0]["s2"], why);
    }
    const MessageCapture trace;
    Block one(1, 1, [](Block& b) { b.OUT[0] = 1; });
    Block out(ubcsvout, 2, {{&one, 1}}, {}, {dir + "/folder"});
    out.init();
    ASSERT_EQ(trace.codes(), std::vector<int>{305911});
    EXPECT_EQ(trace.records()[0]["s2"], dir + "/folder is a folder, not a file");
}

TEST(Csv, ColumnListReadsOnlyTheColumnsItNamesInItsOrder) {
    const std::string dir = vireo_test::scratchDirectory("csv");
    writeFile(dir + "/weather.csv",
              "time,flag,ghi,note,temperature\n"
              "2023-01-01T00:30,ok,0,night,-3.5\n"
              "2023-01-01T01:30,missing,12.5,,-3.25\n");
    std::vector<vireo_test::TraceRecord> said;
    EXPECT_EQ(readAll(dir + "/weather.csv", "5 3", 3, &said),
              (std::vector<std::vector<float>>{{-3.5f, 0, 0}, {-3.25f, 12.5f, 0}}));
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].code(), 105927);
    EXPECT_EQ(readAll(dir + "/weather.csv", " 3,5 ", 2), (std::vector<std::vector<float>>{{0, -3.5f}, {12.5f, -3.25f}}));
    // Without the list the time stamp is a field like any other: the first row after the
    // header is refused, naming it.
    EXPECT_TRUE(readAll(dir + "/weather.csv", "", 2, &said).empty());
    EXPECT_EQ(said[0].code(), 305922);
    EXPECT_EQ(said[0]["i10"], "1");
    EXPECT_EQ(said[0]["s2"], "2023-01-01T00:30");
    // A listed column that holds text is refused like any field.
    EXPECT_TRUE(readAll(dir + "/weather.csv", "3 2", 2, &said).empty());
    EXPECT_EQ(said[0]["i10"], "2");
    EXPECT_EQ(said[0]["s2"], "ok");
    // Lists that name no column, or more columns than there are outputs, are refused at
    // initialisation.
    for (const std::string list : {"x", "3 -1", "0", "2.5", "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21"}) {
        EXPECT_TRUE(readAll(dir + "/weather.csv", list, 1, &said).empty()) << list;
        ASSERT_EQ(said.size(), 1u) << list;
        EXPECT_EQ(said[0].code(), 305934) << list;
    }
}

// A result file is created afresh only when the run steps: a check (-s, -l), or a run
// that another block's initialisation keeps from starting, leaves the old file alone.
TEST(Csv, ResultFileIsStartedOnlyWhenTheRunSteps) {
    const std::string file = vireo_test::scratchDirectory("csv") + "/out.csv";
    Block one(1, 1, [](Block& b) { b.OUT[0] = 7; });
    for (const int stepsBeforeEnd : {-1, 0, 1}) {  // -1: not even the run steps
        writeFile(file, "a run before\n");
        vireo_tools_run_begins();
        Block out(ubcsvout, 2, {{&one, 1}}, {}, {file});
        out.init();
        EXPECT_EQ(readFile(file), "a run before\n");
        if (stepsBeforeEnd >= 0) vireo_tools_run_steps();
        bool stop = false;
        for (int i = 0; i < stepsBeforeEnd; ++i) one.call(stop), out.call(stop);
        stop = true;
        out.call(stop);
        EXPECT_EQ(readFile(file), stepsBeforeEnd < 0 ? "a run before\n" : stepsBeforeEnd == 0 ? "in1\n" : "in1\n7\n");
    }
    vireo_tools_run_begins();
}

// A block never writes a file that another block of the run reads or writes: files are
// compared as the file system knows them, not by their names.
TEST(Csv, NoBlockWritesAFileAnotherBlockOfTheRunUses) {
    namespace fs = std::filesystem;
    const std::string dir = vireo_test::scratchDirectory("csv");
    const std::string input = "t,g\n1,2\n3,4\n";
    writeFile(dir + "/in.csv", input);
    fs::create_symlink(dir + "/in.csv", dir + "/link.csv");
    fs::create_hard_link(dir + "/in.csv", dir + "/hard.csv");
    fs::create_directories(dir + "/sub");
    fs::create_directory_symlink(dir + "/sub", dir + "/sublink");
    fs::create_symlink("later.csv", dir + "/dangling.csv");  // a link to a file still to be made
    Block one(1, 1, [](Block& b) { b.OUT[0] = 1; });
    struct Case {
        BlockFunction first, second;
        std::string firstName, secondName;
        int code;  // of the second block; 0: both may be
    };
    const std::vector<Case> cases = {
        {ubcsvin, ubcsvout, dir + "/in.csv", dir + "/./in.csv", 305937},
        {ubcsvin, ubcsvout, dir + "/in.csv", dir + "/sub/../link.csv", 305937},
        {ubcsvout, ubcsvin, dir + "/hard.csv", dir + "/in.csv", 305938},
        {ubcsvout, ubcsvout, dir + "/new.csv", dir + "/sub/../new.csv", 305936},
        {ubcsvout, ubcsvout, dir + "/sublink/new.csv", dir + "/sub/new.csv", 305936},
        {ubcsvout, ubcsvout, dir + "/dangling.csv", dir + "/later.csv", 305936},
        {ubcsvin, ubcsvin, dir + "/in.csv", dir + "/link.csv", 0},
        {ubcsvout, ubcsvout, dir + "/new.csv", dir + "/sub/new.csv", 0},
    };
    for (const Case& c : cases) {
        vireo_tools_run_begins();
        const MessageCapture trace;
        auto place = [&](BlockFunction fn, int number, const std::string& name) {
            const bool writer = fn == ubcsvout;
            return std::make_unique<Block>(fn, number, writer ? std::vector<Source>{{&one, 1}} : std::vector<Source>{},
                                           std::vector<float>{}, std::vector<std::string>{name});
        };
        auto first = place(c.first, 3, c.firstName);
        auto second = place(c.second, 4, c.secondName);
        first->init();
        EXPECT_EQ(first->IP[0], 0);
        second->init();
        const std::string what = c.firstName + " then " + c.secondName;
        EXPECT_EQ(second->IP[0], c.code) << what;  // an error: the run does not start
        bool stop = false;
        if (c.code == 0) {
            vireo_tools_run_steps();
            for (int i = 0; i < 2 && !stop; ++i) one.call(stop), first->call(stop), second->call(stop);
        }
        stop = true;
        first->call(stop), second->call(stop);
        EXPECT_EQ(readFile(dir + "/in.csv"), input) << what;
        if (c.code == 0) {
            EXPECT_TRUE(trace.codes().empty()) << what;
            continue;
        }
        ASSERT_EQ(trace.codes(), std::vector<int>{c.code}) << what;
        EXPECT_EQ(trace.records()[0]["i3"], "4");
        EXPECT_EQ(trace.records()[0]["i10"], "3");  // the other block, by number and name
        EXPECT_EQ(trace.records()[0]["s2"], c.first == ubcsvin ? "CSVIN" : "CSVOUT");
    }
    vireo_tools_run_begins();
}

// Two runs writing one file at once: the run that holds the file goes on, and the other
// is refused (a counted error naming the file) without touching it, whether the file
// stood before both runs or the first run made it after the second was checked. Each
// run has its own list of claimed files; the lock is what they share.
TEST(Csv, ASecondRunWritingTheSameFileIsRefusedAndTouchesNothing) {
    const std::string file = vireo_test::scratchDirectory("csv") + "/out.csv";
    float value = 0;
    Block counter(1, 1, [&](Block& b) { b.OUT[0] = ++value; });
    Block other(1, 1, [](Block& b) { b.OUT[0] = -123456; });
    for (const bool existed : {true, false}) {
        SCOPED_TRACE(existed ? "the file stood before" : "the first run made the file");
        value = 0;
        std::filesystem::remove(file);
        if (existed) writeFile(file, "a run before\n");
        Block first(ubcsvout, 2, {{&counter, 1}}, {}, {file});
        Block second(ubcsvout, 3, {{&other, 1}}, {}, {file});
        const MessageCapture trace;
        vireo_tools_reset_error_count();
        // The second run is initialised after the first has started the file, or before
        // the first made it; it steps (as the engine would) when its initialisation passed.
        auto checkSecond = [&] {
            vireo_tools_run_begins();
            second.init();
        };
        if (!existed) checkSecond();
        vireo_tools_run_begins();
        first.init();
        vireo_tools_run_steps();
        bool stop = false, secondStop = false;
        counter.call(stop), first.call(stop);
        if (existed) checkSecond();
        if (second.IP[0] == 0) {
            vireo_tools_run_steps();
            other.call(secondStop), second.call(secondStop);
        }
        EXPECT_TRUE(secondStop);  // refused when it would start the file
        counter.call(stop), first.call(stop);
        bool last = true;
        second.call(last), first.call(last);
        EXPECT_EQ(readFile(file), "in1\n1\n2\n");
        ASSERT_EQ(trace.codes(), std::vector<int>{305942});
        EXPECT_EQ(trace.records()[0]["i3"], "3");
        EXPECT_EQ(trace.records()[0]["s0"], file);
        EXPECT_EQ(vireo_tools_error_count(), 1);
    }
    vireo_tools_run_begins();
}

// A run reads data.csv with CSVIN while a second run starts with a CSVOUT on the same
// file: the second run is refused (a counted error naming the file) and leaves the file
// alone, and the first reads every row; as long as the first reads, the file is held.
TEST(Csv, ASecondRunWritingAFileARunReadsIsRefusedAndTouchesNothing) {
    const std::string file = vireo_test::scratchDirectory("csv") + "/data.csv";
    std::string text = "t\n";
    for (int k = 1; k <= 30000; ++k) text += std::to_string(k) + "\n";
    writeFile(file, text);
    Block other(1, 1, [](Block& b) { b.OUT[0] = -1; });
    Block reader(ubcsvin, 2, {}, {}, {file});
    Block writer(ubcsvout, 3, {{&other, 1}}, {}, {file});
    const MessageCapture trace;
    vireo_tools_reset_error_count();
    vireo_tools_run_begins();
    reader.init();
    vireo_tools_run_steps();
    bool stop = false, writerStop = false;
    int read = 0;
    reader.call(stop), read += reader.OUT[0] == 1.0f;
    vireo_tools_run_begins();  // the second run, 0.4 s later
    writer.init();
    ASSERT_EQ(writer.IP[0], 0);
    vireo_tools_run_steps();
    other.call(writerStop), writer.call(writerStop);
    EXPECT_TRUE(writerStop);
    bool last = true;
    writer.call(last);
    EXPECT_EQ(readFile(file), text);
    for (int k = 2; !stop; ++k) {
        reader.call(stop);
        if (!stop) read += reader.OUT[0] == static_cast<float>(k);
    }
    EXPECT_EQ(read, 30000);
    EXPECT_EQ(trace.codes(), (std::vector<int>{305942, 105927}));
    EXPECT_EQ(trace.records()[0]["i3"], "3");
    last = true;
    reader.call(last);
    // Let go at the last call: the file may be written again.
    Block again(ubcsvout, 4, {{&other, 1}}, {}, {file});
    vireo_tools_run_begins();
    again.init();
    vireo_tools_run_steps();
    writerStop = false;
    other.call(writerStop), again.call(writerStop);
    EXPECT_FALSE(writerStop);
    again.call(last);
    EXPECT_EQ(readFile(file), "in1\n-1\n");
    vireo_tools_run_begins();
}

// Another program rewrites, cuts or replaces the file CSVIN reads (an editor saving it,
// cp over it, a run of another program): the rows read before stay the run's, and the run
// stops with the error that says the file changed, never with a row that "has 1 fields"
// nor with an end of the file that came early. The file is longer than the reader's
// buffer, so the change is found where the reader fills it again; cut at that very place
// (rows of 16 bytes) it is found at the end of the file.
TEST(Csv, ANamedPipeIsRefusedSayingSo) {
    // The reader goes back to the first data row once it has found it, which a named pipe
    // cannot do: an error that says so, never a run whose outputs stay 0 without a word.
    const std::string fifo = vireo_test::scratchDirectory("csv") + "/rows.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::thread writer([&] {
        // Once the reader has the pipe open; given up after five seconds.
        int fd = -1;
        for (int tries = 0; fd < 0 && tries < 500; ++tries) {
            fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (fd < 0) return;
        const std::string rows = "x\n1\n2\n";
        EXPECT_EQ(::write(fd, rows.data(), rows.size()), static_cast<ssize_t>(rows.size()));
        ::close(fd);
    });
    const MessageCapture trace;
    Block in(ubcsvin, 1, {}, {}, {fifo});
    in.init();
    writer.join();
    EXPECT_EQ(in.IP[0], 305926);
    EXPECT_EQ(trace.codes(), std::vector<int>{305926});
}

TEST(Csv, AFileChangedUnderTheReaderStopsTheRunSayingSo) {
    const std::string dir = vireo_test::scratchDirectory("csv");
    std::string text = "value          \n";
    for (int k = 1; k <= 20000; ++k) {
        char row[32];
        std::snprintf(row, sizeof row, "%015d\n", k);  // 16 bytes a row
        text += row;
    }
    const std::string file = dir + "/data.csv";
    const auto rewriteInPlace = [&](const std::string& with) {
        const int fd = ::open(file.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        ASSERT_EQ(::write(fd, with.data(), with.size()), static_cast<ssize_t>(with.size()));
        ::close(fd);
    };
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"rewritten shorter in place", [&] { rewriteInPlace(text.substr(0, 100000)); }},
        {"cut where the reader's buffer ends", [&] { ASSERT_EQ(::truncate(file.c_str(), 65536), 0); }},
        {"written over with its old times put back (cp -p)",
         [&] {
             struct stat before {};
             ::stat(file.c_str(), &before);
             std::string other = text;
             other.replace(200000, 15, "000000000000007");
             rewriteInPlace(other);
             const timespec times[2] = {before.st_atim, before.st_mtim};
             ::utimensat(AT_FDCWD, file.c_str(), times, 0);
         }},
        {"replaced (a new file renamed over it)",
         [&] {
             writeFile(dir + "/new.csv", text);
             std::filesystem::rename(dir + "/new.csv", file);
         }},
        {"grown", [&] { std::ofstream(file, std::ios::app) << "000000000020001\n"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(file, text);
        const MessageCapture trace;
        vireo_tools_reset_error_count();
        Block reader(ubcsvin, 2, {}, {}, {file});
        vireo_tools_run_begins();
        reader.init();
        vireo_tools_run_steps();
        bool stop = false;
        int rows = 0;
        reader.call(stop), rows += !stop;
        c.change();
        while (!stop) reader.call(stop), rows += !stop;
        bool last = true;
        reader.call(last);
        ASSERT_EQ(trace.codes(), std::vector<int>{305693});
        EXPECT_EQ(trace.records()[0]["s0"], file);
        EXPECT_EQ(trace.records()[0]["i8"], std::to_string(rows + 1));  // the line last read: the header and the rows
        EXPECT_LT(rows, 20000);
        EXPECT_EQ(vireo_tools_error_count(), 1);
    }
    vireo_tools_run_begins();
}

// Another program removes the file CSVOUT writes (or its folder), moves it, or cuts it
// during the run: the rows that followed would go where no name leads, or among bytes
// that are not the block's. Said at the next write-out, and the run stops.
TEST(Csv, AResultFileTakenAwayDuringTheRunStopsTheRunSayingSo) {
    const std::string dir = vireo_test::scratchDirectory("csv");
    float value = 0;
    Block counter(1, 1, [&](Block& b) { b.OUT[0] = ++value; });
    struct Case {
        const char* what;
        std::function<void(const std::string&)> change;
        const char* said;
    };
    const Case cases[] = {
        {"removed", [](const std::string& f) { std::filesystem::remove(f); }, "removed (or its folder)"},
        {"folder removed", [](const std::string& f) { std::filesystem::remove_all(std::filesystem::path(f).parent_path()); },
         "removed (or its folder)"},
        {"moved", [](const std::string& f) { std::filesystem::rename(f, f + ".old"); }, "moved or replaced"},
        {"cut", [](const std::string& f) { std::filesystem::resize_file(f, 2); }, "cut or written to"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = dir + "/" + c.what + "/out.csv";
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        const MessageCapture trace;
        vireo_tools_reset_error_count();
        Block out(ubcsvout, 2, {{&counter, 1}}, {}, {file});
        vireo_tools_run_begins();
        out.init();
        vireo_tools_run_steps();
        bool stop = false;
        counter.call(stop), out.call(stop);
        c.change(file);
        usleep(600000);  // the next row is written out at once
        counter.call(stop), out.call(stop);
        EXPECT_TRUE(stop);
        bool last = true;
        out.call(last);
        ASSERT_EQ(trace.codes(), std::vector<int>{305694});
        EXPECT_EQ(trace.records()[0]["s0"], file);
        EXPECT_EQ(trace.records()[0]["s2"], c.said);
    }
    vireo_tools_run_begins();
}

// Rows are held and written out in blocks, but never longer than a step after the last
// write-out is half a second old, and at once when a library ends the process or the run
// pauses.
TEST(Csv, HeldRowsReachTheFileWithinASecondAndBeforeTheProcessEnds) {
    const std::string file = vireo_test::scratchDirectory("csv") + "/out.csv";
    float value = 0;
    Block counter(1, 1, [&](Block& b) { b.OUT[0] = ++value; });
    Block out(ubcsvout, 2, {{&counter, 1}}, {}, {file});
    vireo_tools_run_begins();
    out.init();
    vireo_tools_run_steps();
    bool stop = false;
    // The first row goes out with the header, which is no row's write-out: a run of slow
    // steps does not hold it through the second.
    counter.call(stop), out.call(stop);
    EXPECT_EQ(readFile(file), "in1\n1\n");
    counter.call(stop), out.call(stop);
    EXPECT_EQ(readFile(file), "in1\n1\n");  // held: no write for every row
    vireo_tools_process_ends();              // as the water and steam routines' fatal report
    EXPECT_EQ(readFile(file), "in1\n1\n2\n");
    counter.call(stop), out.call(stop);
    EXPECT_EQ(readFile(file), "in1\n1\n2\n");
    usleep(1000000);
    counter.call(stop), out.call(stop);
    EXPECT_EQ(readFile(file), "in1\n1\n2\n3\n4\n");
    // Slow steps: a row made half a second or more after the last write-out goes out at
    // once, though nothing was held before it.
    usleep(600000);
    counter.call(stop), out.call(stop);
    EXPECT_EQ(readFile(file), "in1\n1\n2\n3\n4\n5\n");
    counter.call(stop), out.call(stop);
    vireo_tools_write_pending();  // as the engine when the run pauses
    EXPECT_EQ(readFile(file), "in1\n1\n2\n3\n4\n5\n6\n");
    counter.call(stop), out.call(stop);
    stop = true;
    out.call(stop);
    EXPECT_EQ(readFile(file), "in1\n1\n2\n3\n4\n5\n6\n7\n");
    vireo_tools_process_ends();  // the block let its rows go at its last call
    EXPECT_EQ(readFile(file), "in1\n1\n2\n3\n4\n5\n6\n7\n");
    vireo_tools_run_begins();
}

// Through the real host and libraries: a check leaves the result file as it was, a block
// may not write the model's own text, and a file grown to the file-size limit is a
// reported write error that leaves whole rows (the process is not killed mid-row), as
// does a library that ends the process.
TEST(Csv, ChecksRefusalsAndFullFilesLeaveEveryFileWhole) {
    const std::string dir = vireo_test::scratchDirectory("csv-run");
    std::filesystem::create_directories(dir + "/no-user-blocks");
    vireo_test::RunOptions o;
    o.workingDirectory = dir;
    o.env = {{"VIREO_HOME", vireo_test::buildDir() + "/lib"}, {"VIREO_USER_BLOCKS", dir + "/no-user-blocks"}};
    // Many more rows than fit: the limit is met while the run steps, in a block of rows.
    const std::string model = "b 1 CALENDAR\np 1 2023 1 1 0 30000 0.1\nb 2 CSVOUT 1.1 1.6\np 2 'out.csv'\n";
    writeFile(dir + "/m.vireo", model);
    for (const char* option : {"-s", "-l"}) {
        writeFile(dir + "/out.csv", "a run before\n");
        const auto r = vireo_test::runVireo({"m.vireo", option}, o);
        EXPECT_EQ(r.exitStatus, 0) << option << r.out;
        EXPECT_EQ(readFile(dir + "/out.csv"), "a run before\n") << option;
    }

    // The model file and a file it includes, each named as the user wrote it.
    const std::string selfWriting = "b 1 CALENDAR\np 1 2023 1 1 0 3 1\ni 'parts.inc'\n";
    writeFile(dir + "/m2.vireo", selfWriting);
    for (const std::string target : {"./m2.vireo", "parts.inc"}) {
        const std::string parts = "b 2 CSVOUT 1.1\np 2 '" + target + "'\n";
        writeFile(dir + "/parts.inc", parts);
        const auto refused = vireo_test::runVireo({"m2.vireo"}, o);
        EXPECT_EQ(refused.exitStatus, 1);
        EXPECT_EQ(refused.codes(), (std::vector<int>{4001, 305939, 4007, 4004, 4999})) << target;
        const auto said =
            std::find_if(refused.trace.begin(), refused.trace.end(), [](auto& r) { return r.code() == 305939; });
        ASSERT_NE(said, refused.trace.end());
        EXPECT_EQ((*said)["s2"], target == "parts.inc" ? "parts.inc" : "m2.vireo");
        EXPECT_EQ(readFile(dir + "/m2.vireo"), selfWriting);
        EXPECT_EQ(readFile(dir + "/parts.inc"), parts);
    }

    o.fileSizeLimit = 8192;
    const auto full = vireo_test::runVireo({"m.vireo"}, o);
    EXPECT_EQ(full.exitStatus, 1) << full.out;  // an error, not the end by SIGXFSZ
    const auto codes = full.codes();
    EXPECT_NE(std::find(codes.begin(), codes.end(), 305912), codes.end()) << full.out;
    const std::string written = readFile(dir + "/out.csv");
    ASSERT_FALSE(written.empty());
    EXPECT_LE(written.size(), 8192u);
    EXPECT_EQ(written.back(), '\n');
    std::istringstream rows(written);
    std::string header, row;
    std::getline(rows, header);
    int count = 0;
    while (std::getline(rows, row)) {
        ++count;
        EXPECT_EQ(row, "2023," + std::to_string(count));  // each row whole, none lost
    }
    EXPECT_GT(count, 400);
    EXPECT_GT(8192 - written.size(), 0u);
    EXPECT_LT(8192 - written.size(), 12u);  // no more taken back than the row cut off

    // The water and steam routines end the process when the temperature, rising by a
    // degree a step, leaves their range: every row made before is in the file, whole.
    o.fileSizeLimit = 0;
    writeFile(dir + "/hot.vireo", "b 1 CALENDAR\np 1 2023 1 1 0 5000 1\nb 2 CONST\np 2 101325\n"
                                  "b 3 STEAM 1.6 2.1\nb 4 CSVOUT 1.6 3.1\np 4 'hot.csv'\n");
    const auto ended = vireo_test::runVireo({"hot.vireo"}, o);
    EXPECT_EQ(ended.exitStatus, 1) << ended.out;
    EXPECT_EQ(ended.out.find("End of VIREO run"), std::string::npos);  // not a run that closed its files
    std::istringstream hot(readFile(dir + "/hot.csv"));
    std::getline(hot, header);
    count = 0;
    while (std::getline(hot, row)) {
        ++count;
        EXPECT_EQ(row.substr(0, row.find(',') + 1), std::to_string(count) + ",");
        EXPECT_GT(row.size(), row.find(',') + 1);
    }
    EXPECT_GT(count, 500);
    // Every row: the one of each step before the step that ended it (its sixth output,
    // as 404902 gives the calendar's outputs).
    const auto named = std::find_if(ended.trace.begin(), ended.trace.end(), [](auto& t) { return t.code() == 404902; });
    ASSERT_NE(named, ended.trace.end());
    std::istringstream time((*named)["s3"].substr((*named)["s3"].find("gives ") + 6));
    std::string field;
    for (int k = 0; k < 6; ++k) std::getline(time, field, ',');
    EXPECT_EQ(count, std::stoi(field) - 1) << (*named)["s3"];
}
