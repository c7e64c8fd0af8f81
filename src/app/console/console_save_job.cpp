/*
 * Runs a save on a worker thread fed through a queue. The UI thread pushes chunks, then calls
 * finish or cancel; the worker takes them in order through next_chunk, formats their lines into a
 * buffer and writes that to an AtomicFile. One mutex guards the queue, its byte count, both flags
 * and the error text; the line count and the done flag are atomics.
 */
#include "app/console/console_save_job.h"

#include <utility>

#include "app/console/atomic_file.h"

namespace {

// Written in pieces of about this much.
constexpr std::size_t write_size = std::size_t{1} << 20;

}  // namespace

// thread_ is the last member declared, so the mutex, queue and flags exist before the worker
// touches them.
ConsoleSaveJob::ConsoleSaveJob(std::string path, ConsoleExport exporter)
    : thread_(
          [this, path = std::move(path), exporter]() mutable { run(std::move(path), exporter); }) {}

ConsoleSaveJob::~ConsoleSaveJob() {
    // Wakes a worker asleep in next_chunk; without this the join could wait forever.
    cancel();
    thread_.join();
}

void ConsoleSaveJob::push(SnapshotChunk chunk) {
    {
        const std::lock_guard lock(mutex_);
        // Counted before the move below takes the contents away.
        waiting_bytes_ += chunk.bytes();
        chunks_.push_back(std::move(chunk));
    }
    wake_.notify_one();
}

void ConsoleSaveJob::finish() {
    {
        const std::lock_guard lock(mutex_);
        finished_ = true;
    }
    wake_.notify_one();
}

void ConsoleSaveJob::cancel() {
    {
        const std::lock_guard lock(mutex_);
        cancelled_ = true;
    }
    wake_.notify_one();
}

std::size_t ConsoleSaveJob::waiting_bytes() const {
    const std::lock_guard lock(mutex_);
    return waiting_bytes_;
}

std::string ConsoleSaveJob::error() const {
    const std::lock_guard lock(mutex_);
    return error_;
}

// Empty once every chunk is written and no more come, or on a cancel.
std::optional<SnapshotChunk> ConsoleSaveJob::next_chunk() {
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [this] { return cancelled_ || finished_ || !chunks_.empty(); });
    // finish alone does not end the queue: chunks still waiting are returned first, while a cancel
    // leaves them unwritten.
    if (cancelled_ || chunks_.empty()) {
        return std::nullopt;
    }
    SnapshotChunk chunk = std::move(chunks_.front());
    chunks_.pop_front();
    waiting_bytes_ -= chunk.bytes();
    return chunk;
}

void ConsoleSaveJob::end(std::string error) {
    {
        const std::lock_guard lock(mutex_);
        error_ = std::move(error);
        chunks_.clear();
        waiting_bytes_ = 0;
    }
    // Set last, so whoever sees done() true finds the error already stored.
    done_.store(true);
}

void ConsoleSaveJob::run(std::string path, const ConsoleExport& exporter) {
    end(write_all(std::move(path), exporter));
}

// The file is gone from its temporary place before the job says it is done.
std::string ConsoleSaveJob::write_all(std::string path, const ConsoleExport& exporter) {
    AtomicFile file(std::move(path));
    std::string out = exporter.head();
    while (std::optional<SnapshotChunk> chunk = next_chunk()) {
        for (std::size_t i = 0; i < chunk->line_count(); ++i) {
            exporter.append_line(out, chunk->line(i), chunk->arrival(i));
            if (out.size() >= write_size) {
                file.write(out);
                out.clear();
            }
        }
        lines_written_ += chunk->line_count();
        if (!file.error().empty()) {
            return file.error();
        }
    }
    {
        // next_chunk returns empty on a cancel too; this check keeps a cancelled save from being
        // committed.
        const std::lock_guard lock(mutex_);
        if (cancelled_) {
            return {};
        }
    }
    out += exporter.tail();
    if (!file.write(out) || !file.commit()) {
        return file.error();
    }
    return {};
}
