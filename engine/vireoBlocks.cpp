/*
 * Answers the registry's questions from the Loader's records: getID and names read each record's
 * name list, and displayBlocks prints each list and where the block reference lies, found from the
 * path of the library holding this code.
 */
#include "vireoBlocks.h"

#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

std::shared_ptr<IDRecord> VireoBlocks::getID(const String& name) const {
    // The first record in discovery order whose getOpMode is positive wins, so a name held by two
    // blocks resolves to the earlier one.
    for (const auto& record : loader_->blocks())
        if (record->getOpMode(name) > 0) return record;
    return {};
}

std::vector<std::string> VireoBlocks::names() const {
    std::vector<std::string> all;
    for (const auto& record : loader_->blocks()) {
        // The name list is split on white space, so a record's names come out in their listed
        // order.
        std::istringstream words(record->nameList.str());
        for (std::string w; words >> w;) all.push_back(w);
    }
    return all;
}

int VireoBlocks::numOfBlocks() const { return static_cast<int>(loader_->blocks().size()); }

namespace {

// Where the block reference lies beside this engine library: in the build tree doc/ next
// to lib/, in an installed tree share/doc/vireo/ two levels above lib/vireo/. Empty when
// neither holds it (a build without pdflatex).
std::string blockReference() {
    Dl_info info{};
    // dladdr on a function of this file gives this library's path, not the executable's.
    if (dladdr(reinterpret_cast<void*>(&blockReference), &info) == 0 || info.dli_fname == nullptr) return {};
    std::error_code ec;
    // canonical resolves links first, so the parent paths lead into the real tree; a failure
    // leaves ec set.
    const std::filesystem::path lib = std::filesystem::canonical(info.dli_fname, ec).parent_path();
    if (ec) return {};
    for (const auto& candidate : {lib.parent_path() / "doc" / "vireo-block-reference.pdf",
                                  lib.parent_path().parent_path() / "share" / "doc" / "vireo" /
                                      "vireo-block-reference.pdf"})
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate.string();
    return {};
}

}  // namespace

void VireoBlocks::displayBlocks() const {
    std::printf("\nInstalled Vireo blocks [%d]\n\n", numOfBlocks());
    for (const auto& record : loader_->blocks()) std::printf("\t%s\n", record->nameList.buffer());
    const std::string reference = blockReference();
    if (reference.empty())
        std::printf("\nThe block reference, vireo-block-reference.pdf, is made by a build with pdflatex.\n");
    else
        std::printf("\nEvery block's inputs, outputs and parameters: %s\n", reference.c_str());
}
