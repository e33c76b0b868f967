/*
 * Opens block libraries with dlopen and calls their block functions as the engine would, with each
 * of the seven arrays sized from the identification answer. A BlockLibrary hands out a function
 * only when its symbol lies in that library's own link map. identify makes the identification call
 * and packs the answer into an Identity. A BlockInstance allocates IN, OUT, IP, RP, DP, BP and SP
 * once from that identity. Every call checks that no array was resized, then writes the protocol
 * slots into IP before calling; init(Counts&) instead passes a copy of IP four slots longer and
 * copies back only the block's own part.
 */
#include "block_harness.h"

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace vireo_test {

namespace {

// Slots of IP during a run.
constexpr int kStatus = 0, kCallMode = 1, kOpMode = 2, kBlockNumber = 3, kInputCount = 4, kBranch = 5,
              kDebugFlag = 6, kParameterState = 9, kProtocolSlots = 10;
// changeParameter ORs this bit into IP[kParameterState]; init(Counts&) uses the bits 0x100, 0x200
// and 0x400 of the same slot, so the two never overlap.
constexpr int kParameterChanged = 1;  // the bit the engine adds to the parameter slot
// Values written to IP[kCallMode]; identify tells an answer from silence by whether kIdentify is
// still there afterwards.
constexpr int kIdentify = -1, kStep = 0, kInit = 1, kLastCall = 2;

// An empty vector becomes null, so a size-0 array reaches the block as null whatever data() would
// return for it.
template <class T>
T* orNull(std::vector<T>& v) {
    return v.empty() ? nullptr : v.data();
}

}  // namespace

BlockLibrary::BlockLibrary(const std::string& path) : path_(path) {
    // RTLD_NOW: a symbol the library cannot resolve fails here, not in the middle of a test.
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
    // dlerror is read straight after the failing dlopen, so its text describes this failure.
    if (handle_ == nullptr) throw std::runtime_error("cannot open " + path + ": " + dlerror());
}

void* BlockLibrary::symbol(const std::string& name) const {
    void* sym = dlsym(handle_, name.c_str());
    // A name not found at all gives null without the link-map check.
    if (sym == nullptr) return nullptr;
    // A lookup through a handle also finds what the library's own dependencies define;
    // the loader registers only what the library itself holds.
    Dl_info where{};
    link_map* owner = nullptr;
    link_map* self = nullptr;
    // dladdr1 with RTLD_DL_LINKMAP gives the link map of the object holding sym, and dlinfo gives
    // the handle's own map. Different maps mean a dependency defined the symbol, and a failure of
    // either call also yields null.
    if (dladdr1(sym, &where, reinterpret_cast<void**>(&owner), RTLD_DL_LINKMAP) == 0 ||
        dlinfo(handle_, RTLD_DI_LINKMAP, &self) != 0 || owner != self)
        return nullptr;
    return sym;
}

BlockFunction BlockLibrary::block(const std::string& routine) const {
    void* sym = symbol(routine);
    if (sym == nullptr) throw std::runtime_error("no block function " + routine + " in " + path_);
    return reinterpret_cast<BlockFunction>(sym);
}

// The function-local map opens each name once and never destroys its libraries before exit. A
// failed open throws from make_unique and leaves the slot null, so a later call with that name
// tries again.
const BlockLibrary& library(const std::string& name) {
    static std::map<std::string, std::unique_ptr<BlockLibrary>> opened;
    auto& slot = opened[name];
    if (!slot) slot = std::make_unique<BlockLibrary>(std::string(VIREO_BUILD_DIR) + "/lib/lib" + name + ".so");
    return *slot;
}

std::vector<std::string> Identity::names() const {
    std::vector<std::string> list;
    std::istringstream words(nameList);
    // Splits at whitespace: runs of blanks give no empty names, and an empty list gives an empty
    // vector.
    for (std::string w; words >> w;) list.push_back(w);
    return list;
}

Identity identify(BlockFunction f) {
    // Only the call mode is set; the block writes its counts into IP, IN[0] and OUT[0], and its
    // names into the single row.
    float in[1] = {0.0f}, out[1] = {0.0f};
    int ip[kProtocolSlots] = {};
    ip[kCallMode] = kIdentify;
    char row[1][kRow] = {};
    f(in, out, ip, nullptr, nullptr, nullptr, row);
    Identity id;
    // A block function that identifies itself overwrites IP[1]; a value still at -1 means no
    // answer.
    id.answered = ip[kCallMode] != kIdentify;
    // strnlen stops at a NUL or at kRow, so a row filled without a terminator stays bounded. An
    // all-blank row ends empty: find_last_not_of gives npos, and npos + 1 is 0.
    id.nameList.assign(row[0], strnlen(row[0], kRow));
    id.nameList.erase(id.nameList.find_last_not_of(' ') + 1);
    // The loader's answer slots; the two counts that come as floats are whole numbers.
    id.ints = {ip[0], ip[1], static_cast<int>(in[0]), static_cast<int>(out[0]), ip[2], ip[7],
               ip[8], ip[3], ip[9], ip[4], ip[5], ip[6]};
    return id;
}

namespace {

// Runs inside the delegating constructor's initialiser, so a null or silent function throws before
// any member is built.
Identity answered(BlockFunction f) {
    if (f == nullptr) throw std::runtime_error("no block function");
    Identity id = identify(f);
    if (!id.answered) throw std::runtime_error("the function answers no identity");
    return id;
}

}  // namespace

BlockInstance::BlockInstance(BlockFunction f, const Placement& placement)
    : BlockInstance(f, answered(f), placement) {}

BlockInstance::BlockInstance(BlockFunction f, const Identity& identity, const Placement& placement)
    : function_(f),
      identity_(identity),
      inputs_(placement.inputs),
      opMode_(placement.opMode),
      number_(placement.number),
      parametersGiven_(static_cast<int>(placement.parameters.size())) {
    const Identity& id = identity_;
    const std::string who = id.nameList.empty() ? std::string("block") : id.nameList;
    // ipSize must reach kProtocolSlots because call writes IP up to index 6 and init(Counts&) and
    // changeParameter touch index 9.
    if (id.outputCount() < 0 || id.ipSize() < kProtocolSlots || id.rpSize() < 0 || id.dpSize() < 0 ||
        id.maxParameters() < 0 || id.maxStrings() < 0 || placement.inputs < 0)
        throw std::runtime_error(who + ": sizes the engine would refuse");
    // This check keeps the copy of the parameters into BP below within BP.
    if (placement.parameters.size() > static_cast<std::size_t>(id.maxParameters()))
        throw std::runtime_error(who + ": more real parameters than it takes");
    if (placement.strings.size() > static_cast<std::size_t>(id.maxStrings()))
        throw std::runtime_error(who + ": more string parameters than it takes");
    if (!placement.name.empty()) {
        const auto names = id.names();
        const auto it = std::find(names.begin(), names.end(), placement.name);
        if (it == names.end()) throw std::runtime_error(who + " has no name " + placement.name);
        // The model's name picks opMode as its 1-based position and overrides placement.opMode;
        // with names "A B C", name "B" gives 2.
        opMode_ = static_cast<int>(it - names.begin()) + 1;
    }

    // Each vector is made at its final size once, so its storage ends where the array does.
    IN = std::vector<float>(static_cast<std::size_t>(placement.inputs), 0.0f);
    OUT = std::vector<float>(static_cast<std::size_t>(id.outputCount()), 0.0f);
    IP = std::vector<int>(static_cast<std::size_t>(id.ipSize()), 0);
    RP = std::vector<float>(static_cast<std::size_t>(id.rpSize()), 0.0f);
    DP = std::vector<double>(static_cast<std::size_t>(id.dpSize()), 0.0);
    BP = std::vector<float>(static_cast<std::size_t>(id.maxParameters()), 0.0f);
    // Given parameters fill BP from index 0; the rest up to maxParameters stays 0.
    std::copy(placement.parameters.begin(), placement.parameters.end(), BP.begin());
    std::array<char, kRow> blank;
    blank.fill(' ');
    // Rows start all blank, not NUL-filled, so a shorter text is followed by blanks and has no
    // terminator.
    SP = std::vector<std::array<char, kRow>>(static_cast<std::size_t>(id.maxStrings()), blank);
    for (std::size_t k = 0; k < placement.strings.size(); ++k) {
        const std::string& s = placement.strings[k];
        std::memcpy(SP[k].data(), s.data(), std::min(s.size(), kRow));  // longer texts are cut, as the engine cuts them
    }
}

// Runs before every call, so a test that resized a public array gets std::logic_error before the
// block sees sizes the engine would not pass.
void BlockInstance::checkSizes() const {
    const Identity& id = identity_;
    auto is = [](const auto& v, int size) { return v.size() == static_cast<std::size_t>(size); };
    if (!is(IN, inputs_) || !is(OUT, id.outputCount()) || !is(IP, id.ipSize()) || !is(RP, id.rpSize()) ||
        !is(DP, id.dpSize()) || !is(BP, id.maxParameters()) || !is(SP, id.maxStrings()))
        throw std::logic_error(id.nameList + ": an array was resized; the engine would pass other sizes");
}

BlockInstance::Arrays BlockInstance::arrays() {
    return {orNull(IN), orNull(OUT), orNull(IP), orNull(RP), orNull(DP), orNull(BP),
            SP.empty() ? nullptr : reinterpret_cast<char(*)[kRow]>(SP.data())};
}

void BlockInstance::call(int callMode) {
    checkSizes();
    // Status is cleared before each call, so the value init returns comes from this call alone.
    IP[kStatus] = 0;
    IP[kCallMode] = callMode;
    // Steps keep the opMode, block number and input count that the last init or last call wrote.
    if (callMode != kStep) {
        IP[kOpMode] = opMode_;
        IP[kBlockNumber] = number_;
        IP[kInputCount] = inputs_;
    }
    // Init leaves branch and debugFlag as they were; a step or last call sets IP[5] = 2 and IP[6]
    // = 0.
    if (callMode != kInit) {
        IP[kBranch] = 2;
        IP[kDebugFlag] = 0;
    }
    // Without a function the call only sets the slots, for a block the test computes itself.
    if (function_ == nullptr) return;
    const Arrays a = arrays();
    function_(a.IN, a.OUT, a.IP, a.RP, a.DP, a.BP, a.SP);
}

int BlockInstance::init() {
    call(kInit);
    return IP[kStatus];
}

int BlockInstance::init(Counts& counts) {
    // Written here on their own, as the other slots are: 0x100 announces the first two,
    // 0x200 the third (the outputs not given), 0x400 the fourth.
    constexpr int kCountSlots = 0x100, kNotGivenSlot = 0x200, kPassesSlot = 0x400, kSlots = 4;
    checkSizes();
    std::vector<int> ip(IP);
    // The block sees four slots past its declared ipSize while IP itself keeps its size, so
    // checkSizes still holds.
    ip.resize(IP.size() + kSlots);
    ip[kStatus] = 0;
    ip[kCallMode] = kInit;
    ip[kOpMode] = opMode_;
    ip[kBlockNumber] = number_;
    ip[kInputCount] = inputs_;
    ip[kParameterState] |= kCountSlots | kNotGivenSlot | kPassesSlot;
    const std::size_t own = IP.size();
    ip[own] = parametersGiven_;
    // Starts at -1, so outputsInUse stays -1 when the block leaves this slot unwritten.
    ip[own + 1] = -1;
    ip[own + 2] = 0;
    ip[own + 3] = 0;
    if (function_ != nullptr) {
        Arrays a = arrays();
        function_(a.IN, a.OUT, ip.data(), a.RP, a.DP, a.BP, a.SP);
    }
    // The announcing bits are cleared before the copy back, so later calls do not see them; other
    // bits, such as kParameterChanged, are kept.
    ip[kParameterState] &= ~(kCountSlots | kNotGivenSlot | kPassesSlot);
    std::copy_n(ip.begin(), own, IP.begin());
    counts.outputsInUse = ip[own + 1];
    // Only exactly 1 in the fourth added slot counts as advancing per call.
    counts.advancesPerCall = ip[own + 3] == 1;
    return IP[kStatus];
}

const std::vector<float>& BlockInstance::step() {
    call(kStep);
    return OUT;
}

const std::vector<float>& BlockInstance::step(const std::vector<float>& inputs) {
    // The lengths must match, so the copy never resizes IN; connectInputs is the way to change its
    // length.
    if (inputs.size() != IN.size())
        throw std::runtime_error(identity_.nameList + ": " + std::to_string(inputs.size()) + " inputs for " +
                                 std::to_string(IN.size()) + " connected");
    std::copy(inputs.begin(), inputs.end(), IN.begin());
    return step();
}

void BlockInstance::last() { call(kLastCall); }

void BlockInstance::changeParameter(int i, float value) {
    // at() throws std::out_of_range for an index past BP. The flag is ORed in, so the slot's other
    // bits stay, and nothing here clears it again.
    BP.at(static_cast<std::size_t>(i)) = value;
    IP.at(kParameterState) |= kParameterChanged;
}

void BlockInstance::connectInputs(int count) {
    if (count < 0) throw std::runtime_error("a negative input count");
    inputs_ = count;
    // IN and inputs_ change together, so checkSizes still agrees; the new count reaches
    // IP[kInputCount] at the next init or last call.
    IN = std::vector<float>(static_cast<std::size_t>(count), 0.0f);
}

}  // namespace vireo_test
