/*
 * Reads and writes record files in two ways. SequentialFile wraps a stdio stream and hands out one
 * line per call to next, counting records from 1 after open, adopt or rewind. DirectFile addresses
 * fixed-length records by number with pread and pwrite; each record is recordChars characters
 * followed by the line end chosen at open (none, LF or CR LF). The Format overloads convert
 * between that record text and items or values through the library's read and writeRecord. Until
 * open succeeds, or after close, the record calls return notOpen.
 */
#include "vireo/format/RecordFiles.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace vireo::format {

namespace {

// Value 1 gives LF, 2 gives CR LF and anything else gives nothing; DirectFile::open rejects values
// outside 0 to 2, so the default only serves 0.
std::string_view lineEndChars(int lineEnd) {
    switch (lineEnd) {
    case 1: return "\n";
    case 2: return "\r\n";
    default: return "";
    }
}

// Reads errno at the moment of the call, so callers build the status before ::close, which could
// change errno.
Status systemError() { return {Code::ioError, errno}; }

}  // namespace

bool fileExists(const std::string& path) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    // An error from status, such as a missing file, counts as not existing; directories are
    // excluded, but other kinds such as pipes count.
    return !ec && std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

std::optional<std::uintmax_t> fileSize(const std::string& path) {
    std::error_code ec;
    // Fails for directories and other non-regular files, giving nullopt rather than a size of 0.
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) return std::nullopt;
    return size;
}

// ---- sequential text files ----

Status SequentialFile::open(const std::string& path) {
    close();
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return systemError();
    struct stat info {};
    const int flags = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode) || flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        // info starts zeroed, so when fstat itself fails, S_ISDIR is false and errno is reported.
        const Status s = S_ISDIR(info.st_mode) ? Status{Code::ioError, EISDIR} : systemError();
        ::close(fd);
        return s;
    }
    std::FILE* stream = ::fdopen(fd, "rb");
    if (stream == nullptr) {
        const Status s = systemError();
        ::close(fd);
        return s;
    }
    // The stream now owns fd; close's fclose releases it.
    return adopt(stream, path);
}

Status SequentialFile::adopt(std::FILE* stream, const std::string& path) {
    close();
    if (stream == nullptr) return systemError();
    file_ = stream;
    path_ = path;
    recordNumber_ = 0;
    return {};
}

void SequentialFile::close() {
    if (file_ != nullptr) std::fclose(file_);
    file_ = nullptr;
}

Status SequentialFile::rewind() {
    if (file_ == nullptr) return {Code::notOpen, 0};
    if (std::fseek(file_, 0, SEEK_SET) != 0) return systemError();
    // Clears the end-of-file flag as well, so next reads again from the first line.
    std::clearerr(file_);
    recordNumber_ = 0;
    return {};
}

Status SequentialFile::next(std::string& record) {
    if (file_ == nullptr) return {Code::notOpen, 0};
    record.clear();
    int c = std::getc(file_);
    // With nothing left, this returns endOfFile; a last line without '\n' is still returned as a
    // record first.
    if (c == EOF) return std::ferror(file_) ? systemError() : Status{Code::endOfFile, 0};
    bool tooLong = false;
    for (; c != EOF && c != '\n'; c = std::getc(file_)) {
        if (record.size() < kMaxRecordLength) record.push_back(static_cast<char>(c));
        else tooLong = true;  // read on to the line end, so the next record is the next line
    }
    if (c == EOF && std::ferror(file_)) return systemError();
    // Only one trailing CR is removed, so CR LF files yield the same records as LF files.
    if (!record.empty() && record.back() == '\r') record.pop_back();
    ++recordNumber_;
    // The record keeps its first kMaxRecordLength characters, and the status carries its number.
    if (tooLong) return {Code::recordTooLong, recordNumber_};
    return {};
}

// ---- direct-access files ----

Status DirectFile::open(const std::string& path, int recordChars, int lineEnd, Access access) {
    close();
    if (recordChars < 1 || static_cast<std::size_t>(recordChars) > kMaxRecordLength)
        return {Code::recordTooLong, recordChars};
    if (lineEnd < 0 || lineEnd > 2) return {Code::badLineEnd, lineEnd};
    // An installed database may be read-only: reading it must still work.
    bool writable = access == Access::readWrite;
    int fd = ::open(path.c_str(), (writable ? O_RDWR : O_RDONLY) | O_CLOEXEC);
    // A read-write open refused for permission falls back to read-only; write then returns EBADF.
    if (fd < 0 && writable && (errno == EACCES || errno == EROFS || errno == EPERM)) {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        writable = false;
    }
    if (fd < 0) return systemError();
    struct stat info {};
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        const Status s = S_ISDIR(info.st_mode) ? Status{Code::ioError, EISDIR} : systemError();
        ::close(fd);
        return s;
    }
    fd_ = fd;
    writable_ = writable;
    chars_ = recordChars;
    lineEnd_ = lineEnd;
    return {};
}

void DirectFile::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

long DirectFile::recordCount() const {
    if (fd_ < 0) return 0;
    struct stat info {};
    if (::fstat(fd_, &info) != 0) return 0;
    // Integer division drops a trailing partial record: for example, 25 bytes with a record length
    // of 10 gives 2.
    return static_cast<long>(info.st_size / recordLength());
}

Status DirectFile::read(long record, std::string& chars) const {
    if (fd_ < 0) return {Code::notOpen, 0};
    const long length = recordLength();
    // The upper bound keeps (record - 1) * length within off_t.
    if (record < 1 || record > std::numeric_limits<off_t>::max() / length) return {Code::badRecordNumber, record};
    std::string buffer(static_cast<std::size_t>(length), '\0');
    std::size_t done = 0;
    const off_t offset = static_cast<off_t>(record - 1) * length;
    while (done < buffer.size()) {
        const ssize_t n = ::pread(fd_, buffer.data() + done, buffer.size() - done, offset + static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return systemError();
        }
        // A file that ends inside the record, including a partial last record, reads as endOfFile
        // for that record.
        if (n == 0) return {Code::endOfFile, record};
        done += static_cast<std::size_t>(n);
    }
    // The bytes after the text must match the line end exactly; with lineEnd 2, the last two bytes
    // must be CR LF.
    if (std::string_view(buffer).substr(static_cast<std::size_t>(chars_)) != lineEndChars(lineEnd_))
        return {Code::badLineEnd, record};
    buffer.resize(static_cast<std::size_t>(chars_));
    chars = std::move(buffer);
    return {};
}

Status DirectFile::read(long record, const Format& format, std::span<const Item> items) const {
    std::string chars;
    if (Status s = read(record, chars); !s.ok()) return s;
    SingleRecord source(chars);
    return vireo::format::read(source, format, items);
}

Status DirectFile::read(long record, const Format& format, std::initializer_list<Item> items) const {
    return read(record, format, std::span<const Item>(items.begin(), items.size()));
}

Status DirectFile::write(long record, std::string_view chars) {
    if (fd_ < 0) return {Code::notOpen, 0};
    if (chars.size() > static_cast<std::size_t>(chars_)) return {Code::recordTooLong, static_cast<long>(chars.size())};
    // Allows overwriting any record or appending exactly one: with 3 records, 4 appends and 5 is
    // refused.
    if (record < 1 || record > recordCount() + 1) return {Code::badRecordNumber, record};
    if (!writable_) return {Code::ioError, EBADF};
    std::string buffer(chars);
    // Short text is padded with spaces: "ab" with recordChars 5 becomes "ab   " followed by the
    // line end.
    buffer.resize(static_cast<std::size_t>(chars_), ' ');
    buffer += lineEndChars(lineEnd_);
    const off_t offset = static_cast<off_t>(record - 1) * recordLength();
    struct stat before {};
    if (::fstat(fd_, &before) != 0) return systemError();
    // A record that grows the file and fails part-way (a full disk, a size limit) is cut
    // off again: a partial record at the end would shift nothing but would never read.
    const auto failed = [&](int error) {
        // Truncation happens only when the record reached past the old end; a failed overwrite
        // inside the file is left as written.
        if (offset + static_cast<off_t>(buffer.size()) > before.st_size) {
            while (::ftruncate(fd_, before.st_size) != 0 && errno == EINTR) {
            }
        }
        return Status{Code::ioError, error};
    };
    std::size_t done = 0;
    while (done < buffer.size()) {
        const ssize_t n = ::pwrite(fd_, buffer.data() + done, buffer.size() - done, offset + static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return failed(errno);
        }
        // A write of zero bytes is treated as EIO so that the loop cannot spin forever.
        if (n == 0) return failed(EIO);
        done += static_cast<std::size_t>(n);
    }
    return {};
}

bool DirectFile::isFileAt(const std::string& path) const {
    struct stat open {}, named {};
    // Compares device and inode, so a file renamed away from path or replaced at it gives false.
    return fd_ >= 0 && ::fstat(fd_, &open) == 0 && ::stat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
}

Status DirectFile::write(long record, const Format& format, std::span<const Value> values) {
    std::string chars;
    if (Status s = writeRecord(format, values, chars, WriteOptions{true}); !s.ok()) return s;
    return write(record, chars);
}

Status DirectFile::write(long record, const Format& format, std::initializer_list<Value> values) {
    return write(record, format, std::span<const Value>(values.begin(), values.size()));
}

}  // namespace vireo::format
