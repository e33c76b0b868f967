/*
 * Holds the shared message slots and the counts behind every engine message. Each overload fills
 * iarr, rarr and sarr, then send passes them to msg and counts the code. The library counts every
 * message written, and countBlockMessages reconciles that count with the engine's so block
 * messages join the totals. print and vprint split text into plain lines.
 */
#include "RootClass.h"

#include "String.h"
#include "vireo_tools.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

int RootClass::iarr[16];
float RootClass::rarr[16];
char RootClass::sarr[10][kRowLength];
int RootClass::_errors = 0;
int RootClass::_warnings = 0;
int RootClass::_progress = 0;
int RootClass::_progressMemo = 0;
std::int64_t RootClass::_totalNumberOfTimerCalls = 1;
std::int64_t RootClass::_leftNumberOfTimerCalls = 1;
int RootClass::sentErrors_ = 0;
int RootClass::sentWarnings_ = 0;
int RootClass::takenErrors_ = 0;
int RootClass::takenWarnings_ = 0;
int RootClass::takenSentErrors_ = 0;
int RootClass::takenSentWarnings_ = 0;

// If the library's error count rose from 5 to 9 since the last take while the engine sent 2 of its
// own, _errors grows by 2.
void RootClass::countBlockMessages() {
    const int errors = *vireo_tools_error_counter();
    const int warnings = *vireo_tools_warning_counter();
    // The utility library counts every message it writes, the engine's among them. (Fewer
    // than the engine sent: its count was reset, and nothing is taken up this time.)
    const int newErrors = (errors - takenErrors_) - (sentErrors_ - takenSentErrors_);
    const int newWarnings = (warnings - takenWarnings_) - (sentWarnings_ - takenSentWarnings_);
    if (newErrors > 0) _errors += newErrors;
    if (newWarnings > 0) _warnings += newWarnings;
    // Both marks move even when nothing was added, so a negative difference is not carried into
    // the next call.
    takenErrors_ = errors;
    takenWarnings_ = warnings;
    takenSentErrors_ = sentErrors_;
    takenSentWarnings_ = sentWarnings_;
}

void RootClass::resetCounts() {
    _errors = 0;
    _warnings = 0;
    // The marks start at the library's present counts, so only messages after the reset are taken
    // up.
    takenErrors_ = *vireo_tools_error_counter();
    takenWarnings_ = *vireo_tools_warning_counter();
    takenSentErrors_ = sentErrors_;
    takenSentWarnings_ = sentWarnings_;
}

// Rows are blank-padded to kRowLength, not NUL-terminated; strip turns one back into text.
void RootClass::setRow(int row, const char* text, std::size_t n) {
    // A text never reaches past its row: longer ones are cut.
    if (n > static_cast<std::size_t>(kRowLength)) n = kRowLength;
    if (n > 0) std::memcpy(sarr[row], text, n);
    std::memset(sarr[row] + n, ' ', kRowLength - n);
}

void RootClass::send(int code) {
    iarr[0] = code;
    msg(iarr, rarr, &sarr[0][0], kRowLength);
    // Codes above 299999 count as errors and 200000 to 299999 as warnings, such as 304009 and
    // 204471. Lower codes such as 4030 count as neither.
    if (code > 299999) {
        ++_errors;
        ++sentErrors_;
    } else if (code >= 200000) {
        ++_warnings;
        ++sentWarnings_;
    }
}

void RootClass::vireoMessage(int code) const { send(code); }

void RootClass::vireoMessage(int code, const std::string& text) const {
    setRow(0, text.data(), text.size());
    send(code);
}

void RootClass::vireoMessage(int code, int a) const {
    iarr[1] = a;
    send(code);
}

void RootClass::vireoMessage(int code, const String& text, int a) const {
    iarr[1] = a;
    setRow(0, text.buffer(), text.length());
    send(code);
}

void RootClass::vireoMessage(int code, const String& t1, const String& t2, int a, int b) const {
    iarr[1] = a;
    iarr[2] = b;
    setRow(0, t1.buffer(), t1.length());
    setRow(1, t2.buffer(), t2.length());
    send(code);
}

void RootClass::vireoMessage(int code, int a, int b) const {
    iarr[1] = a;
    iarr[2] = b;
    send(code);
}

void RootClass::vireoMessage(int code, int a, int b, int c) const {
    iarr[1] = a;
    iarr[2] = b;
    iarr[3] = c;
    send(code);
}

void RootClass::vireoMessage(int code, int a, int b, int c, int d) const {
    iarr[4] = d;
    vireoMessage(code, a, b, c);
}

void RootClass::vireoMessage(int code, const String& text, int a, int b, int c) const {
    iarr[1] = a;
    iarr[2] = b;
    iarr[3] = c;
    setRow(0, text.buffer(), text.length());
    send(code);
}

void RootClass::vireoMessage(int code, float x) const {
    rarr[0] = x;
    send(code);
}

void RootClass::vireoMessage(int code, std::initializer_list<std::string> texts, int a) const {
    iarr[1] = a;
    int row = 0;
    for (const std::string& t : texts) {
        // Texts past the tenth row are dropped, as ints past iarr[15] are below.
        if (row == 10) break;
        setRow(row++, t.data(), t.size());
    }
    send(code);
}

void RootClass::vireoMessage(int code, std::initializer_list<std::string> texts, std::initializer_list<int> ints) const {
    int slot = 1;
    for (const int v : ints) {
        if (slot == 16) break;
        iarr[slot++] = v;
    }
    int row = 0;
    for (const std::string& t : texts) {
        if (row == 10) break;
        setRow(row++, t.data(), t.size());
    }
    send(code);
}

// Sent straight to msg with code 4030, not through send, so lines are never counted. A
// 200-character text goes out as 78, 78 and 44 characters and returns 200; an empty one sends
// nothing and returns 0.
int RootClass::print(const char* text) {
    if (text == nullptr) return 0;
    const std::size_t total = std::strlen(text);
    std::size_t p = 0;
    while (p < total) {
        const std::size_t n = total - p <= static_cast<std::size_t>(kPrintWidth) ? total - p : kPrintWidth;
        setRow(0, text + p, n);
        iarr[0] = 4030;
        msg(iarr, rarr, &sarr[0][0], kRowLength);
        p += n;
    }
    return static_cast<int>(p);
}

int RootClass::vprint(const char* format, ...) {
    char text[255];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);  // cut at 254 characters
    va_end(args);
    return print(text);
}

// The last of the n characters gives way to the terminator, so at most n-1 survive, and blanks
// before it are cut: "AB  " with n 4 becomes "AB".
void RootClass::strip(char* row, int n) {
    if (row == nullptr || n <= 0) return;
    if (n == 1) {
        row[0] = '\0';
        return;
    }
    row[n - 1] = '\0';
    int end = n - 1;
    while (end > 0 && row[end - 1] == ' ') --end;
    row[end] = '\0';
}
