/*
 * Keeps a block's own pointers, such as an open file, in its DP slots as raw bits. It also turns a
 * failed open into a reason a user can act on, using stat and access on the name and on its
 * folder.
 */
#include "blocks.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>

namespace ub {

// pointerAt and keepPointer copy sizeof(std::uintptr_t) bytes into one double slot, so the build
// stops where the two sizes differ.
static_assert(sizeof(double) == sizeof(std::uintptr_t), "a pointer is kept in one DP slot");

void* pointerAt(BlockView& b, int slot) {
    std::uintptr_t bits = 0;
    // memcpy moves the bits without converting them; a cast from double would read the pointer's
    // bits as a number.
    std::memcpy(&bits, &b.dp(slot), sizeof bits);
    return reinterpret_cast<void*>(bits);
}

void keepPointer(BlockView& b, int slot, void* p) {
    const auto bits = reinterpret_cast<std::uintptr_t>(p);
    std::memcpy(&b.dp(slot), &bits, sizeof bits);
}

std::string whyNotOpened(const std::string& name, bool forWriting) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // When absolute() fails, the message shows the name as given and the folder checks use ".".
    const fs::path path = fs::absolute(name, ec).lexically_normal();
    const std::string where = ec ? name : path.string();
    struct stat st {};
    if (stat(name.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return where + " is a folder, not a file";
        if (access(name.c_str(), forWriting ? W_OK : R_OK) != 0)
            return where + (forWriting ? " may not be written" : " may not be read") + " (" + std::strerror(errno) + ")";
        // The file exists and may be opened, so the reason is the current errno, or EIO when errno
        // is 0.
        return where + ": " + std::strerror(errno != 0 ? errno : EIO);
    }
    // Saved here because the stat of the folder below may overwrite errno.
    const int error = errno;
    const std::string folder = ec ? std::string(".") : path.parent_path().string();
    struct stat parent {};
    // The checks run in order: a missing folder, a folder that is not a directory, a missing file
    // for reading, then a folder that may not be written. For example, writing "out/a.csv" with no
    // "out" gives "there is no folder" and the absolute path of out.
    if (error == ENOENT && stat(folder.c_str(), &parent) != 0) return "there is no folder " + folder;
    if (error == ENOENT && !S_ISDIR(parent.st_mode)) return folder + " is no folder";
    if (error == ENOENT && !forWriting) return "there is no file " + where;
    if (forWriting && access(folder.c_str(), W_OK | X_OK) != 0) return "the folder " + folder + " may not be written";
    return where + ": " + std::strerror(error);
}

}  // namespace ub
