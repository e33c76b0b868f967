#include "FileAccess.h"

#include "Locations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <chrono>
#include <system_error>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zenova {

QString fromLatin1(std::string_view bytes) {
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string toLatin1(const QString& text) { return text.toLatin1().toStdString(); }

std::optional<char32_t> beyondLatin1(const QString& text) {
    for (const char32_t c : text.toUcs4()) {
        if (c > 0xff) {
            return c;
        }
    }
    return std::nullopt;
}

QString beyondLatin1Message(const QString& text, char32_t character) {
    return QString("\"%1\" cannot be stored: the character \"%2\" (U+%3) is not one of the Western European "
                   "(Latin-1) characters the files hold. Please write it without that character.")
        .arg(text, QString::fromUcs4(&character, 1),
             QString::number(static_cast<uint>(character), 16).toUpper().rightJustified(4, '0'));
}

QString findLocationFile(const QString& folder) {
    const QDir dir(folder);
    const QString exact = fromLatin1(kLocationFileName);
    if (QFileInfo(dir.filePath(exact)).isFile()) {
        return dir.filePath(exact);
    }
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        if (name.compare(exact, Qt::CaseInsensitive) == 0) {
            return dir.filePath(name);
        }
    }
    return {};
}

namespace {

// How long a replacement waits for another to let go of the folder: 5 s in steps of 10 ms.
constexpr int kLockWaits = 500;
constexpr std::chrono::milliseconds kLockWait{10};

QString systemError(int error) { return QString::fromStdString(std::generic_category().message(error)); }

// The file a path finally names: a link is followed, so that the file it points to is
// replaced and the link stays a link.
QString finalTarget(const QString& path) {
    QString target = QFileInfo(path).absoluteFilePath();
    for (int links = 0; links < 40 && QFileInfo(target).isSymLink(); ++links) {
        target = QFileInfo(target).symLinkTarget();
    }
    return target;
}

// A new file gets what the user's umask allows.
mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

void takeStatus(FileStamp& stamp, const struct stat& status) {
    stamp.exists = true;
    stamp.device = static_cast<std::uint64_t>(status.st_dev);
    stamp.inode = static_cast<std::uint64_t>(status.st_ino);
    stamp.size = static_cast<std::int64_t>(status.st_size);
    stamp.modifiedNs = static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec;
}

// Closes a descriptor when it goes, which also lets go of a lock taken on it.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// The old contents of a file written in place stand beside it under its name, this and six
// characters, so that a write cut off midway never loses them.
constexpr char kOldCopyInfix[] = ".old-";

QString oldCopyPrefix(const QFileInfo& file) { return file.absolutePath() + '/' + file.fileName() + kOldCopyInfix; }

// Writes all of bytes at the start of an open file and cuts it there, synchronised: 0, or
// the error.
int overwrite(int fd, const QByteArray& bytes) {
    const char* next = bytes.constData();
    off_t at = 0;
    for (qsizetype left = bytes.size(); left > 0;) {
        const ssize_t written = ::pwrite(fd, next, static_cast<std::size_t>(left), at);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        if (written == 0) {
            return ENOSPC;
        }
        next += written;
        at += written;
        left -= written;
    }
    if (::ftruncate(fd, at) != 0) {
        return errno;
    }
    if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) {
        return errno;
    }
    return 0;
}

void syncFolder(const QString& folder) {
    if (const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// A file of more than one name is one file under each: putting a new file in its place would
// leave the other names with the old contents. It is written in place instead, after its old
// contents are in a synchronised copy beside it: a failed write puts them back, a crash midway
// leaves the copy, and a write done removes it.
void writeInPlace(const QString& target, const QByteArray& bytes, Replacement& result) {
    const Descriptor file(::open(QFile::encodeName(target).constData(), O_RDWR | O_CLOEXEC));
    if (file.get() < 0) {
        result.error = systemError(errno);
        return;
    }
    QByteArray old;
    char buffer[16384];
    for (off_t at = 0;;) {
        const ssize_t got = ::pread(file.get(), buffer, sizeof buffer, at);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            result.error = systemError(errno);
            return;
        }
        if (got == 0) {
            break;
        }
        old.append(buffer, static_cast<qsizetype>(got));
        at += got;
    }
    const QFileInfo info(target);
    QByteArray copyName = QFile::encodeName(oldCopyPrefix(info) + "XXXXXX");
    {
        const Descriptor copy(::mkostemp(copyName.data(), O_CLOEXEC));
        const int error = copy.get() < 0 ? errno : overwrite(copy.get(), old);
        if (error != 0) {
            if (copy.get() >= 0) {
                ::unlink(copyName.constData());
            }
            result.error = systemError(error);
            return;
        }
    }
    syncFolder(info.absolutePath());
    if (const int error = overwrite(file.get(), bytes); error != 0) {
        result.error = systemError(error);
        if (overwrite(file.get(), old) == 0) {
            ::unlink(copyName.constData());
        } else {
            result.keptCopy = QFile::decodeName(copyName);
        }
        return;
    }
    if (struct stat status {}; ::fstat(file.get(), &status) == 0) {
        takeStatus(result.stamp, status);
        result.stamp.bytes = bytes;
    }
    ::unlink(copyName.constData());
    result.written = true;
}

// Writes into a new file beside the file a path finally names and puts it in that file's
// place, or into that file itself when it has more than one name.
void writeReplacing(const QString& path, const QByteArray& bytes, Replacement& result) {
    if (path.isEmpty()) {
        result.error = systemError(ENOENT);
        return;
    }
    const QString target = finalTarget(path);
    const QFileInfo info(target);
    const QByteArray finalName = QFile::encodeName(target);
    // A file the user made read-only stays as it is, though its folder would let it be
    // replaced.
    if (::faccessat(AT_FDCWD, finalName.constData(), W_OK, AT_EACCESS) != 0 && errno != ENOENT) {
        result.error = systemError(errno);
        return;
    }
    if (struct stat status {}; ::stat(finalName.constData(), &status) == 0 && S_ISREG(status.st_mode) &&
                               status.st_nlink > 1) {
        writeInPlace(target, bytes, result);
        return;
    }
    QByteArray temporary = QFile::encodeName(info.absolutePath() + "/." + info.fileName() + ".XXXXXX");
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        result.error = systemError(errno);
        return;
    }
    const auto fail = [&](int error, bool open) {
        if (open) {
            ::close(fd);
        }
        ::unlink(temporary.constData());
        result.error = systemError(error);
    };
    // The old file's owner and mode go over to the new one where the file system keeps
    // them; one that has neither still keeps the contents.
    struct stat old {};
    if (::stat(finalName.constData(), &old) == 0) {
        if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
            [[maybe_unused]] const int ignored = ::fchown(fd, old.st_uid, old.st_gid);
        }
        ::fchmod(fd, old.st_mode & 07777);
    } else {
        ::fchmod(fd, newFileMode());
    }

    // Every step is checked: a short write, a full disk or a file-size limit may show at the
    // write, at the sync or at the close, and then the old file must stay in place.
    const char* next = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, next, static_cast<std::size_t>(left));
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return fail(errno, true);
        }
        if (written == 0) {
            return fail(ENOSPC, true);
        }
        next += written;
        left -= written;
    }
    if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) {
        return fail(errno, true);  // EINVAL, EROFS: a file that cannot be synchronised at all
    }
    // Taken from the new file itself: the rename keeps its identity, size and time.
    FileStamp stamp;
    if (struct stat status {}; ::fstat(fd, &status) == 0) {
        takeStatus(stamp, status);
        stamp.bytes = bytes;
    }
    if (::close(fd) != 0) {
        return fail(errno, false);
    }
    if (::rename(temporary.constData(), finalName.constData()) != 0) {
        return fail(errno, false);
    }
    // The new name lasts through a power cut once the folder is synchronised too; the file
    // is in place either way.
    syncFolder(info.absolutePath());
    result.stamp = std::move(stamp);
    result.written = true;
}

}  // namespace

FileStamp stampFile(const QString& path) {
    FileStamp stamp;
    const QByteArray name = QFile::encodeName(finalTarget(path));
    // Not blocking: a pipe under the name must not hold the program up.
    const Descriptor file(::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat status {};
    if (file.get() < 0) {
        const int error = errno;
        if (::stat(name.constData(), &status) == 0) {
            takeStatus(stamp, status);
            stamp.readError = systemError(error);
        }
        return stamp;  // none there, or one that cannot be opened
    }
    if (::fstat(file.get(), &status) != 0) {
        stamp.exists = true;
        stamp.readError = systemError(errno);
        return stamp;
    }
    takeStatus(stamp, status);
    if (!S_ISREG(status.st_mode)) {
        stamp.readError = S_ISDIR(status.st_mode) ? systemError(EISDIR) : QString("not a regular file");
        return stamp;
    }
    char buffer[16384];
    for (;;) {
        const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
        if (got > 0) {
            stamp.bytes.append(buffer, static_cast<qsizetype>(got));
        } else if (got == 0) {
            break;
        } else if (errno != EINTR) {
            stamp.readError = systemError(errno);
            stamp.bytes.clear();
            break;
        }
    }
    return stamp;
}

Replacement writeWholeFile(const QString& path, const QByteArray& bytes) {
    Replacement result;
    writeReplacing(path, bytes, result);
    return result;
}

namespace {

// Takes an exclusive lock on a descriptor, waiting a few seconds for another holder to let go.
void lockWaiting(int fd) {
    for (int wait = 0; fd >= 0 && wait < kLockWaits && ::flock(fd, LOCK_EX | LOCK_NB) != 0 &&
                       (errno == EWOULDBLOCK || errno == EINTR);
         ++wait) {
        std::this_thread::sleep_for(kLockWait);
    }
}

}  // namespace

Replacement replaceFile(const QString& path,
                        const std::function<std::optional<QByteArray>(const FileStamp& now)>& compose) {
    Replacement result;
    if (path.isEmpty()) {
        result.error = systemError(ENOENT);
        return result;
    }
    const QString target = finalTarget(path);
    // Held until the new file is in place. Another window holds it for a look and a write; one
    // that does not let go (a program stuck on a lost disk) is waited for a few seconds, and
    // on a file system without locks the look before the write has to do.
    const Descriptor folder(
        ::open(QFile::encodeName(QFileInfo(target).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    lockWaiting(folder.get());
    // A file of several names is written in place, and another window may reach it through a
    // name in another folder: the file's own lock keeps the two apart.
    const Descriptor file(::open(QFile::encodeName(target).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (struct stat status {}; file.get() >= 0 && ::fstat(file.get(), &status) == 0 && S_ISREG(status.st_mode) &&
                               status.st_nlink > 1) {
        lockWaiting(file.get());
    }
    if (const std::optional<QByteArray> bytes = compose(stampFile(target))) {
        writeReplacing(target, *bytes, result);
    }
    return result;
}

QString copiesLeftNotice(const QString& path, const QString& what, const QString& amiss) {
    const QFileInfo file(finalTarget(path));
    const QString prefix = file.fileName() + kOldCopyInfix;
    QStringList copies;
    for (const QString& name : QDir(file.absolutePath()).entryList({prefix + "??????"}, QDir::Files | QDir::Hidden,
                                                                   QDir::Name)) {
        copies << '"' + QDir::toNativeSeparators(QDir(file.absolutePath()).filePath(name)) + '"';
    }
    if (copies.isEmpty()) {
        return {};
    }
    // Only a file of several names leaves such a copy: moved into place, the copy would take
    // that name away from the others, which keep what the cut write left.
    return QString("%1 holds %2 as it stood before a change was written into it, a write that was cut off (the "
                   "program or the computer stopped during it). If \"%3\" %4, copy the copy's contents over it "
                   "(moving the copy into its place would part it from the file's other names); otherwise the "
                   "copy can be removed.")
        .arg(copies.join(", "), what, QDir::toNativeSeparators(path), amiss);
}

QString writeFailureMessage(const QString& path, const Replacement& failed) {
    if (!failed.keptCopy.isEmpty()) {
        return QString("\"%1\" could not be written (%2), nor put back as it was. Its former contents are kept in "
                       "\"%3\".")
            .arg(QDir::toNativeSeparators(path), failed.error, QDir::toNativeSeparators(failed.keptCopy));
    }
    return QString("\"%1\" could not be written (%2). The file was left as it was.")
        .arg(QDir::toNativeSeparators(path), failed.error);
}

}  // namespace zenova
