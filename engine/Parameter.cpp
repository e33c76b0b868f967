/*
 * Parameters that hold a real or a text of their own, or refer to a Constant that they read
 * through at every query. Also here are per-block parameter lists, a list of those lists with a
 * count per block number, and input references parsed from text. BlockParameters and InputList
 * delete what they hold. InsInOut reads each number with leadingInt, which clamps it to the int
 * range.
 */
#include "Parameter.h"

#include <climits>

namespace {

// A lasting empty String, so stringValue can return a reference when a constant reference has no
// handle.
const String& emptyText() {
    static const String empty;
    return empty;
}

}  // namespace

Parameter::Parameter() = default;

Parameter::Parameter(const float& value) : kind_(kReal) { slot_.value = value; }

Parameter::Parameter(const String& text) : kind_(kString), text_(text) {}

Parameter::Parameter(const Constant* constant) { *this = constant; }

Parameter::Parameter(const Constant& constant) { *this = &constant; }

// The handle shares the slot with the real value, and the own kind and text are dropped; a null
// pointer makes a reference that reads as undefined.
Parameter& Parameter::operator=(const Constant* constant) {
    kind_ = kUndefined;
    constant_ = 1;
    slot_.handle = constant;
    text_ = "";
    return *this;
}

Parameter& Parameter::operator=(const Constant& constant) { return *this = &constant; }

int Parameter::type() const {
    if (constant_ == 0) return kind_;
    return slot_.handle != nullptr ? slot_.handle->type() : kUndefined;
}

const float* Parameter::realValue() const {
    if (constant_ == 0) return &slot_.value;
    return slot_.handle != nullptr ? slot_.handle->realValue() : nullptr;
}

const String& Parameter::stringValue() const {
    if (constant_ == 0) return text_;
    return slot_.handle != nullptr ? slot_.handle->stringValue() : emptyText();
}

Constant::Constant(const String& name) : name_(name) {}

Constant::Constant(const String& name, const float& value) : name_(name) { *this = value; }

Constant::Constant(const String& name, const String& text) : name_(name) { *this = text; }

Constant& Constant::operator=(const float& value) {
    kind_ = kReal;
    slot_.value = value;
    return *this;
}

Constant& Constant::operator=(const String& text) {
    kind_ = kString;
    text_ = text;
    return *this;
}

// The list owns its parameters; clear() after the deletes leaves it holding no freed pointers.
BlockParameters::~BlockParameters() {
    for (Parameter* p = first(); p != nullptr; p = next()) delete p;
    clear();
}

void BlockParameterList::insert(BlockParameters* p) {
    TList<BlockParameters>::insert(p);
    if (p != nullptr) ++numbers_[p->blockNumber];
}

// The count falls only when the list really removed p, and a number whose count reaches 0 is
// erased so exists() turns false.
int BlockParameterList::remove(BlockParameters* p) {
    if (TList<BlockParameters>::remove(p) == 0) return 0;
    if (p != nullptr) {
        const auto n = numbers_.find(p->blockNumber);
        if (n != numbers_.end() && --n->second == 0) numbers_.erase(n);
    }
    return 1;
}

void BlockParameterList::clear() {
    TList<BlockParameters>::clear();
    numbers_.clear();
}

// exists() answers from the counts, so an absent number costs no walk; the walk moves the list's
// own cursor, hence the save and restore. With duplicates the first in statement order is found.
BlockParameters* BlockParameterList::get(int number) {
    if (!exists(number)) return nullptr;
    savePos();
    BlockParameters* found = nullptr;
    for (BlockParameters* p = first(); p != nullptr; p = next()) {
        if (p->blockNumber == number) {
            found = p;
            break;
        }
    }
    restorePos();
    return found;
}

// Digits accumulate in a long long clamped at INT_MAX+1, which cannot overflow and still lets
// "-2147483648" give INT_MIN and true. By contrast "2147483648" gives INT_MAX and false, and
// "-99999999999" gives INT_MIN and false. A text with no digits gives 0 and true.
bool leadingInt(const char* text, int& value) {
    const char* s = text;
    while (*s == ' ' || (*s >= '\t' && *s <= '\r')) ++s;
    bool negative = false;
    if (*s == '+' || *s == '-') negative = *s++ == '-';
    long long v = 0;
    bool inRange = true;
    for (; *s >= '0' && *s <= '9'; ++s) {
        v = v * 10 + (*s - '0');
        if (v > static_cast<long long>(INT_MAX) + 1) {
            inRange = false;
            v = static_cast<long long>(INT_MAX) + 1;
        }
    }
    if (negative) v = -v;
    if (v > INT_MAX) {
        inRange = false;
        v = INT_MAX;
    }
    value = static_cast<int>(v);
    return inRange;
}

std::string Input::text() const {
    if (!written_.empty()) return written_;
    return (negate_ != 0 ? "-" : "") + std::to_string(blockNumber_) + "." + std::to_string(outputNumber_);
}

// "2.5" gives block 2, output 5. "2." or "2.0" reads output 0, which is noted and made 1. Without
// a dot the whole text is the block and the output is 1. "-3.1" sets negate_ and keeps block 3.
InsInOut::InsInOut(const String& text) {
    written_ = text.str();
    int n = 0;
    int m = 0;
    const unsigned point = text.charPos('.', 1);
    if (point > 0) {
        inRange_ = leadingInt(text.left(point - 1).buffer(), n);
        inRange_ = leadingInt(text.mid(point + 1, text.length()).buffer(), m) && inRange_;
        outputZero_ = m == 0;
        if (m == 0) m = 1;
    } else {
        inRange_ = leadingInt(text.buffer(), n);
        m = 1;
    }
    if (n < 0) {
        negate_ = 1;
        // -2147483648 reads as an int, but its block number would not.
        if (n == INT_MIN) {
            inRange_ = false;
            n = -INT_MAX;
        }
        blockNumber_ = -n;
    } else {
        blockNumber_ = n;
    }
    outputNumber_ = m;
}

InputList::~InputList() {
    for (Input* i = first(); i != nullptr; i = next()) delete i;
    clear();
}
