/*
 * Registers a block's use of a file in the utility library's list of the run's files, and turns a
 * refused claim into a counted error whose code depends on what the call says about the file's
 * holder. releaseFiles gives up the claims made under the same block name and number.
 */
#include "Files.h"

#include "Messages.h"
#include "vireo_tools.h"

#include <string>

namespace vireo::block {

bool claimFile(BlockView& b, std::string_view name, int fd, FileUse use) {
    const std::string self(b.name());
    const std::string path(name);
    char other[protocol::kRow] = {};
    int otherNumber = 0;
    int otherWrites = 0;
    // The use goes to the library as a number: 0 for reads, 1 for writes, 2 for writesAfresh.
    const int writes = use == FileUse::reads ? 0 : use == FileUse::writes ? 1 : 2;
    // Only a zero return accepts the claim; any other return is reported from other, otherNumber
    // and otherWrites as the call fills them.
    if (vireo_tools_claim_file(path.c_str(), fd, self.c_str(), b.blockNumber(), writes, other, sizeof other,
                               &otherNumber, &otherWrites) == 0)
        return true;
    const Values said{.text = name, .ints = {otherNumber}, .detail = other};
    // A holder number of zero or below picks the code by its value alone; a positive one picks it
    // by whether this block and the holder write.
    if (otherNumber == 0) b.report(frameCode::writesTheModel, said);
    else if (otherNumber == -1) b.report(frameCode::writesALibrary, said);
    else if (otherNumber == -3) b.report(frameCode::writesTheDatabase, said);
    else if (otherNumber < 0) b.report(frameCode::writesTheMessages, said);
    else if (writes == 0) b.report(frameCode::readsWhatIsWritten, said);
    else b.report(otherWrites != 0 ? frameCode::writtenTwice : frameCode::writesWhatIsRead, said);
    return false;
}

void releaseFiles(BlockView& b) { vireo_tools_release_files(std::string(b.name()).c_str(), b.blockNumber()); }

}  // namespace vireo::block
