/*
 * Makes a new block object of the class its registered group calls for, from a block name in the
 * model. When no registered name matches, it offers the nearest one by an edit distance that also
 * counts swapped neighbours. Every function answers empty or null when no block registry is
 * present.
 */
#include "ParseRoot.h"

#include "SimulatorBlock.h"
#include "vireoBlocks.h"
#include "vireoEngine.h"

#include <algorithm>
#include <string>
#include <vector>

std::string ParseRoot::firstBlockDirectory() { return vireoBlocks ? vireoBlocks->firstDirectory() : std::string(); }
std::string ParseRoot::secondBlockDirectory() { return vireoBlocks ? vireoBlocks->secondDirectory() : std::string(); }

namespace {

// Edits from one name to the other: a letter left out, added or changed, or two
// neighbours swapped (optimal string alignment).
std::size_t editDistance(const std::string& a, const std::string& b) {
    // d[i][j] is the distance between the first i letters of a and the first j of b. The extra
    // test takes a swap of two neighbours as one edit, so "ABCD" to "ACBD" costs 1, not 2.
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[a.size()][b.size()];
}

}  // namespace

std::string ParseRoot::nearestBlockName(const String& name) {
    if (!vireoBlocks) return {};
    String upper(name);
    upper.toUpper();
    const std::string wanted = upper.str();
    // A quarter of the name's length, at least 1: an 8-letter name allows 2 edits, a 5-letter one
    // 1. The strict < keeps the first of equally near names.
    const std::size_t allowed = std::max<std::size_t>(1, wanted.size() / 4);
    std::string best;
    std::size_t bestDistance = allowed + 1;
    for (const std::string& candidate : vireoBlocks->names()) {
        const std::size_t d = editDistance(wanted, candidate);
        if (d < bestDistance) {
            bestDistance = d;
            best = candidate;
        }
    }
    return best;
}

// Upper-cased before the lookup; the caller takes the new block.
SimulatorBlock* ParseRoot::createBlock(int number, String name) {
    name.toUpper();
    if (!vireoBlocks) return nullptr;
    std::shared_ptr<IDRecord> record = vireoBlocks->getID(name);
    if (!record) return nullptr;
    switch (record->group) {
        case group::kLoopTop:
        case group::kTimerNoProgress:
        case group::kTimer:
        case group::kIteration: return new SubModel(number, name, std::move(record));
        case group::kLoop: return new LoopBlock(number, name, std::move(record));
        case group::kDelay: return new DelayBlock(number, name, std::move(record));
        default: return new SimulatorBlock(number, name, std::move(record));
    }
}
