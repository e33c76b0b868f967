/*
 * Reads a model file through the scanner and parser, which call back into addSimulatorBlock and
 * addConstant, then binds every block's input references to the blocks that feed them. Blocks are
 * owned by owned_ and found by number through byNumber_, while blocks_ keeps their model order.
 * Constants live in constants_ as raw pointers, indexed by name in byName_. The binding pass runs
 * only after a parse without errors.
 */
#include "Compiler.h"

#include "vireoParser.hpp"
#include "vireoScanner.h"

namespace {

constexpr int kConstantRedefined = 204024;
constexpr int kNoSuchBlock = 304021;
constexpr int kNoSuchOutput = 304022;
constexpr int kWhere = 5312;
constexpr int kOutputZero = 204470;

}  // namespace

Compiler::Compiler() = default;

// Called by its qualified name, because a derived override of clear cannot be reached during
// destruction.
Compiler::~Compiler() { Compiler::clear(); }

void Compiler::addSimulatorBlock(SimulatorBlock* block) {
    if (block == nullptr) return;
    owned_.emplace_back(block);
    // emplace leaves an existing entry alone, so a repeated number keeps its first block.
    byNumber_.emplace(block->number(), block);
    blocks_.last();
    blocks_.insert(block);
}

SimulatorBlock* Compiler::getSimulatorBlock(int number) const {
    const auto found = byNumber_.find(number);
    return found != byNumber_.end() ? found->second : nullptr;
}

void Compiler::clear() {
    // The list holds raw pointers, so each constant is deleted here. Blocks are freed only at
    // owned_.clear(), after the lists and map that point at them are emptied.
    for (Constant* c = constants_.first(); c != nullptr; c = constants_.next()) delete c;
    constants_.clear();
    byName_.clear();
    blocks_.clear();
    byNumber_.clear();
    owned_.clear();
    resetCounts();
}

void Compiler::compile(std::string fileName, std::string openAs) {
    // The parser runs only when newfile returns non-zero.
    if (vireoScanner::newfile(fileName.c_str(), openAs.empty() ? nullptr : openAs.c_str()) != 0) {
        yy::VireoParser parser(*this);
        parser.parse();
    }
    // A parse that stopped early leaves its files open, and the parameter lists read
    // before the stop never reached their blocks.
    vireoScanner::closeFiles();
    vireoParser::discardPendingParameters();
    if (_errors == 0) checkInputsAndParameters();
}

Constant* Compiler::findConstant(const String& name) {
    const auto found = byName_.find(name.str());
    return found != byName_.end() ? found->second : nullptr;
}

void Compiler::appendConstant(Constant* c) {
    constants_.last();
    constants_.insert(c);
    byName_.emplace(c->name().str(), c);
}

void Compiler::addConstant(const String& name, float value) {
    Constant* c = findConstant(name);
    if (c == nullptr) {
        appendConstant(new Constant(name, value));
    } else if (c->type() == Parameter::kUndefined) {
        *c = value;
    } else {
        vireoMessage(kConstantRedefined, name.str());
    }
}

void Compiler::addConstant(const String& name, const String& text) {
    Constant* c = findConstant(name);
    if (c == nullptr) {
        appendConstant(new Constant(name, text));
    } else if (c->type() == Parameter::kUndefined) {
        *c = text;
    } else {
        vireoMessage(kConstantRedefined, name.str());
    }
}

Constant* Compiler::getConstHandle(const String& name) {
    Constant* c = findConstant(name);
    if (c != nullptr) return c;
    c = new Constant(name);
    appendConstant(c);
    return c;
}

void Compiler::reportPlace(const SimulatorBlock& reader, const Input& reference) const {
    if (reference.line > 0) vireoMessage(kWhere, String(reference.file), reference.line);
    else reader.reportPlace();
}

void Compiler::checkInputsAndParameters() {
    for (SimulatorBlock* b = blocks_.first(); b != nullptr; b = blocks_.next()) {
        // The position is saved before the block's own check and the input walk, and restored at
        // the end so that next() continues from this block.
        blocks_.savePos();
        b->checkInputsAndParameters();
        if (InputList* inputs = b->getInputs()) {
            for (Input* r = inputs->first(); r != nullptr; r = inputs->next()) {
                SimulatorBlock* s = getSimulatorBlock(r->blkNum());
                if (s == nullptr) {
                    vireoMessage(kNoSuchBlock, b->number(), r->blkNum());
                    reportPlace(*b, *r);
                    continue;
                }
                // This is checked only when the source has a record. With outputCount 3, output 3
                // passes and output 4 is refused.
                if (s->record() != nullptr && r->ioNum() > s->record()->outputCount) {
                    vireoMessage(kNoSuchOutput, {b->name().str(), s->name().str(), r->text()},
                                 {b->number(), r->blkNum(), r->ioNum(), s->record()->outputCount});
                    reportPlace(*b, *r);
                    continue;
                }
                r->source = s;
                // Constant sources get no successors.
                if (s->group() != group::kConstantSource) s->addSuccessor(b);
                // Legal, and the first output; but a model that counts outputs from 0 reads
                // every other reference one output early.
                if (r->outputWrittenAsZero()) {
                    // For example, a reference written as -7.0 is suggested as "-7.1".
                    const std::string same = (r->negate() != 0 ? "-" : "") + std::to_string(r->blkNum()) + ".1";
                    vireoMessage(kOutputZero, {b->name().str(), s->name().str(), r->text(), same},
                                 {b->number(), r->blkNum()});
                    reportPlace(*b, *r);
                }
            }
        }
        blocks_.restorePos();
    }
}
