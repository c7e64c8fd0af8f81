/*
 * Writes a file through a hidden sibling: the constructor creates it, write() fills it, and
 * commit() syncs, closes and renames it over the target. `fd_` and `temporary_` hold what is still
 * to be undone; a failed step goes through fail(), which discards both, so later calls return
 * false. Destruction without a commit removes the sibling too.
 */
#include "app/console/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <utility>

#include "net/error_text.h"

namespace {

constexpr int name_attempts = 100;

std::string folder_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Hidden, beside the file, so the rename stays on one file system.
std::string temporary_name(const std::string& path, std::mt19937_64& random) {
    const std::size_t slash = path.rfind('/');
    const std::size_t name = slash == std::string::npos ? 0 : slash + 1;
    return path.substr(0, name) + "." + path.substr(name) + "." +
           std::to_string(random() % 1'000'000'000) + ".part";
}

}  // namespace

AtomicFile::AtomicFile(std::string path) : path_(std::move(path)) {
    std::mt19937_64 random{std::random_device{}()};
    for (int attempt = 0; attempt < name_attempts && fd_ < 0; ++attempt) {
        temporary_ = temporary_name(path_, random);
        // O_EXCL refuses a name already taken, and only that refusal (EEXIST) earns another random
        // name.
        fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0 && errno != EEXIST) {
            break;
        }
    }
    if (fd_ < 0) {
        // Nothing was created here, so the name is forgotten before fail() could unlink a file
        // that belongs to someone else.
        temporary_.clear();
        fail();
        return;
    }
    struct stat existing {};
    if (::stat(path_.c_str(), &existing) == 0 && ::fchmod(fd_, existing.st_mode & 07777) != 0) {
        fail();
    }
}

AtomicFile::~AtomicFile() {
    discard();
}

bool AtomicFile::fail() {
    // Keeps the first error, and reads errno before the close and unlink in discard() can change
    // it.
    if (error_.empty()) {
        error_ = error_text(errno);
    }
    discard();
    return false;
}

void AtomicFile::discard() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
}

bool AtomicFile::write(std::string_view bytes) {
    while (fd_ >= 0 && !bytes.empty()) {
        const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            // A write of zero bytes sets no errno, so one is supplied for the message.
            errno = written == 0 ? EIO : errno;
            return fail();
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return fd_ >= 0;
}

bool AtomicFile::commit() {
    if (fd_ < 0) {
        return false;
    }
    if (::fsync(fd_) != 0) {
        return fail();
    }
    // `fd_` is given up before the close, so fail() can't close the descriptor twice; `temporary_`
    // stays set until the rename succeeds, so fail() still unlinks it.
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0 || ::rename(temporary_.c_str(), path_.c_str()) != 0) {
        return fail();
    }
    temporary_.clear();
    // The rename itself on the disk too.
    const int folder = ::open(folder_of(path_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}
