// Saving a console of coloured lines, as the window does it: the copy a step
// at a time (each step is what the UI thread spends at once) while the job
// writes on its thread. Prints the time, the longest copy step, the file's
// size and the process's peak memory during the save beside its memory
// before it.
//
// Usage: console_save_bench [LINES] [html|text]   (1,000,000 and html by default)
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "app/console/console_save.h"
#include "app/console/console_save_job.h"
#include "app/console/console_snapshot.h"
#include "process_memory.h"

namespace {

using Clock = std::chrono::steady_clock;

// Reads the status file word by word until the VmHWM label, whose value is the peak resident size
// in kB: "VmHWM: 2048 kB" gives 2,097,152 bytes. Returns 0 when the file can't be opened or has no
// such label.
std::int64_t peak_resident_bytes() {
    std::ifstream status("/proc/self/status");
    std::string field;
    while (status >> field) {
        if (field == "VmHWM:") {
            std::int64_t kib = 0;
            status >> kib;
            return kib * 1024;
        }
    }
    return 0;
}

// From here on the peak counts anew.
void reset_peak() {
    // Writing 5 makes Linux set VmHWM back to the current resident size. The temporary stream is
    // closed at the end of the statement, so the write has been made before the function returns.
    std::ofstream("/proc/self/clear_refs") << "5";
}

double ms(Clock::duration span) {
    return std::chrono::duration<double, std::milli>(span).count();
}

// Only the last of the four pieces ends the line, so each pass adds one line of four colours. The
// <, > and & are characters that HTML has to escape.
void fill(Scrollback& text, long lines) {
    for (long i = 0; i < lines; ++i) {
        text.append("[12:34] ", ColourTag::white);
        text.append("Rook", ColourTag::red);
        text.append(" hits the orc for 12 damage <" + std::to_string(i) + ">", ColourTag::green);
        text.append(" & runs\n", ColourTag::yellow);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const long lines = argc > 1 ? std::atol(argv[1]) : 1'000'000;
    // Any second argument other than "html" selects plain text.
    const bool html = argc <= 2 || std::string(argv[2]) == "html";
    Scrollback text;
    fill(text, lines);
    // Measured after the fill, so the held text is part of the figure and the growth printed at
    // the end leaves it out.
    const std::int64_t before = resident_bytes();
    // The process id keeps runs at the same time from writing to one file.
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("console_save_bench." + std::to_string(::getpid()) + (html ? ".html" : ".txt"));

    reset_peak();
    const Clock::time_point start = Clock::now();
    Clock::duration longest_step{};
    Clock::duration all_steps{};
    long steps = 0;
    {
        ConsoleSaveJob job(path.string(),
                           ConsoleExport(html ? ExportFormat::html : ExportFormat::plain_text));
        SnapshotCursor cursor(text, {text.last_line(), text.line_length(text.last_line())});
        while (!cursor.done()) {
            // Copying pauses while the job has this much still to write, which bounds the copied
            // text in memory when the disk is slower. The sleep counts in the total time but not
            // in a step.
            if (job.waiting_bytes() >= ConsoleSaver::most_waiting_bytes) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                continue;
            }
            // A step covers both the copy and its handover to the job.
            const Clock::time_point step = Clock::now();
            job.push(cursor.copy_step(text, ConsoleSaver::copy_step_bytes));
            const Clock::duration spent = Clock::now() - step;
            longest_step = std::max(longest_step, spent);
            all_steps += spent;
            ++steps;
        }
        job.finish();
        while (!job.done()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The error is looked at only once the job is done.
        if (!job.error().empty()) {
            std::fprintf(stderr, "save failed: %s\n", job.error().c_str());
            return 1;
        }
    }
    // Taken after the block, so destroying the job counts too.
    const Clock::duration took = Clock::now() - start;
    const std::int64_t peak = peak_resident_bytes();
    const auto file_size = std::filesystem::file_size(path);
    std::filesystem::remove(path);

    constexpr double mib = 1 << 20;
    std::printf("%ld coloured lines as %s: %.0f MiB held, file %.0f MiB\n", lines,
                html ? "HTML" : "plain text", static_cast<double>(text.storage_bytes()) / mib,
                static_cast<double>(file_size) / mib);
    // With no steps the divisor is 1, and the average prints as 0.
    std::printf(
        "save: %.0f ms; copy steps on the UI side: %ld, %.1f ms on average, %.1f ms at "
        "most\n",
        ms(took), steps, ms(all_steps) / static_cast<double>(std::max(1L, steps)),
        ms(longest_step));
    std::printf("memory: %.0f MiB before, peak %.0f MiB during the save (+%.0f MiB)\n",
                static_cast<double>(before) / mib, static_cast<double>(peak) / mib,
                static_cast<double>(peak - before) / mib);
    return 0;
}
