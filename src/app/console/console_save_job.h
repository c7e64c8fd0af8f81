#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "app/console/console_export.h"
#include "app/console/console_snapshot.h"

// Writes a snapshot of the console to a file on a thread of its own, chunk
// by chunk as the UI thread copies them, so the window goes on meanwhile.
// The file appears whole, or not at all (AtomicFile).
class ConsoleSaveJob {
  public:
    ConsoleSaveJob(std::string path, ConsoleExport exporter);
    // Cancels a save not finished.
    ~ConsoleSaveJob();
    ConsoleSaveJob(const ConsoleSaveJob&) = delete;
    ConsoleSaveJob& operator=(const ConsoleSaveJob&) = delete;

    void push(SnapshotChunk chunk);
    // Nothing more comes: the file is put in place once written.
    void finish();
    // Stops; the file is not written, an older one stays.
    void cancel();

    // Handed over and not written yet: the copy waits while this is large.
    std::size_t waiting_bytes() const;
    std::uint64_t lines_written() const { return lines_written_.load(); }
    bool done() const { return done_.load(); }
    // Once done: why the save failed; empty when it did not (or was cancelled).
    std::string error() const;

  private:
    void run(std::string path, const ConsoleExport& exporter);
    std::string write_all(std::string path, const ConsoleExport& exporter);
    std::optional<SnapshotChunk> next_chunk();
    void end(std::string error);

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<SnapshotChunk> chunks_;
    std::size_t waiting_bytes_ = 0;
    bool finished_ = false;
    bool cancelled_ = false;
    std::string error_;
    std::atomic<std::uint64_t> lines_written_{0};
    std::atomic<bool> done_{false};
    std::thread thread_;
};
