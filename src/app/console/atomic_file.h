#pragma once

#include <string>
#include <string_view>

// A file written beside its place under a temporary name and renamed into
// place only once it is whole and on the disk: a failed or abandoned write
// never leaves half a file where an older one was, nor a temporary file.
// A file replaced keeps its permissions; a new one gets those the umask
// allows.
class AtomicFile {
  public:
    explicit AtomicFile(std::string path);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // False once anything failed; later writes then do nothing.
    bool write(std::string_view bytes);
    // Syncs the file and renames it into place.
    bool commit();
    // Why it failed, as the system says it in English ("Permission denied"),
    // whatever language the desktop has.
    const std::string& error() const { return error_; }

  private:
    bool fail();
    void discard();

    std::string path_;
    std::string temporary_;
    int fd_ = -1;
    std::string error_;
};
