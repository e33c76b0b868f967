// The files a run reads: held against writers while they are read, and watched, so that
// a file another run or program rewrites under a reader is an error that says so, never a
// row that reads as a fault of its own or an end of the file that comes early.
#include "vireo_tools.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <unordered_map>

namespace {

// The file as it stood when it was opened.
struct Input {
    int fd = -1;
    std::string path;
    bool watched = false;  // a regular file: pipes and devices have no size or times to keep
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};
    bool changedUnder = false;  // found changed: every later read fails too
};

bool same(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// Whether the file is still the one it was: its size, its content's time and its status
// time (a copy that keeps the old modification time still changes the status time), and
// the file its name leads to. One fstat and one stat: cheap beside a read of a buffer.
bool unchanged(const Input& in) {
    struct stat open {};
    if (fstat(in.fd, &open) != 0) return false;
    if (open.st_size != in.size || !same(open.st_mtim, in.modified) || !same(open.st_ctim, in.changed)) return false;
    struct stat named {};
    return stat(in.path.c_str(), &named) == 0 && named.st_dev == in.device && named.st_ino == in.inode;
}

// The streams made here, for the question why a read failed. Blocks read from the
// engine's one thread; the guard keeps a tool that reads from several safe all the same.
// Never destroyed: a stream still open when the process ends is still its stream.
std::mutex guard;
std::unordered_map<const FILE*, Input*>& streams = *new std::unordered_map<const FILE*, Input*>;

ssize_t readInput(void* cookie, char* buffer, size_t size) {
    Input& in = *static_cast<Input*>(cookie);
    if (in.changedUnder) {
        errno = ESTALE;
        return -1;
    }
    ssize_t n = 0;
    do n = read(in.fd, buffer, size);
    while (n < 0 && errno == EINTR);
    if (n < 0 || !in.watched) return n;
    // After the read, before its bytes are used: bytes read from a file that changed are
    // not handed on. An end of the file is checked as every refill is.
    if (!unchanged(in)) {
        in.changedUnder = true;
        errno = ESTALE;
        return -1;
    }
    return n;
}

int seekInput(void* cookie, off64_t* offset, int whence) {
    Input& in = *static_cast<Input*>(cookie);
    const off64_t at = lseek64(in.fd, *offset, whence);
    if (at < 0) return -1;
    *offset = at;
    return 0;
}

int closeInput(void* cookie) {
    Input* in = static_cast<Input*>(cookie);
    {
        const std::lock_guard<std::mutex> hold(guard);
        std::erase_if(streams, [in](const auto& s) { return s.second == in; });
    }
    const int result = close(in->fd);
    delete in;
    return result;
}

}  // namespace

extern "C" {

FILE* vireo_tools_open_input(const char* path) {
    if (path == nullptr || *path == '\0') {
        errno = ENOENT;
        return nullptr;
    }
    // Never waits in the open, which only a signal would end: a named pipe is waited on
    // below, where a stop ends the wait.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    const auto fail = [fd](int error) -> FILE* {
        close(fd);
        errno = error;
        return nullptr;
    };
    struct stat st {};
    if (fstat(fd, &st) != 0) return fail(errno);
    if (S_ISDIR(st.st_mode)) return fail(EISDIR);
    // A named pipe whose writer has not come yet would read as empty: its reader waits
    // until the writer has written, or come and gone.
    while (S_ISFIFO(st.st_mode)) {
        pollfd ready{fd, POLLIN, 0};
        const int n = poll(&ready, 1, 50);
        if (n > 0) break;
        if (n < 0 && errno != EINTR) return fail(errno);
        if (vireo_tools_run_stopped() != 0) return fail(ECANCELED);
    }
    // Reads wait for data again, as a reader of a pipe expects.
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return fail(errno);
    auto* in = new (std::nothrow) Input;
    if (in == nullptr) return fail(ENOMEM);
    in->fd = fd;
    in->watched = S_ISREG(st.st_mode);
    if (in->watched) {
        // The lock that a writer of any run asks for before it empties a file: while this
        // reader holds its share, no run starts writing the file.
        int locked = 0;
        do locked = flock(fd, LOCK_SH | LOCK_NB);
        while (locked != 0 && errno == EINTR);
        if (locked != 0 && errno == EWOULDBLOCK) {
            delete in;
            return fail(EWOULDBLOCK);
        }
        in->path = path;
        in->device = st.st_dev;
        in->inode = st.st_ino;
        in->size = st.st_size;
        in->modified = st.st_mtim;
        in->changed = st.st_ctim;
    }
    cookie_io_functions_t io{};
    io.read = readInput;
    io.seek = seekInput;
    io.close = closeInput;
    FILE* stream = fopencookie(in, "r", io);
    if (stream == nullptr) {
        const int error = errno;
        closeInput(in);
        errno = error;
        return nullptr;
    }
    // Fewer refills, and so fewer checks, than stdio's default buffer.
    setvbuf(stream, nullptr, _IOFBF, 64 * 1024);
    const std::lock_guard<std::mutex> hold(guard);
    streams[stream] = in;
    return stream;
}

int vireo_tools_input_changed(FILE* stream) {
    const std::lock_guard<std::mutex> hold(guard);
    const auto found = streams.find(stream);
    return found != streams.end() && found->second->changedUnder ? 1 : 0;
}

}  // extern "C"
