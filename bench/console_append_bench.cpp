// The console beside the QPlainTextEdit it replaced, in one run: the cost of
// appending a coloured line of about 80 characters as more lines are held,
// the memory each held line keeps, a resize with many lines held, a very
// long line (of ASCII or of UTF-8) shown, and finding text in a million
// lines.
//
// Both consoles take the client's path for a server line: SGR splitting, the
// append, the end shown. Appends come in passes of 64 with the event loop
// run (and the console painted) between them, as the poll does; with
// "pass_batched" each pass is one batch as in the poll.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "app/console/console_view.h"
#include "app/console/scrollback_find.h"
#include "app/console/sgr_colouring.h"
#include "app/tressil_mip_client.h"
#include "net/stream_framer.h"
#include "process_memory.h"

namespace {

const std::string line =
    "\x1b[31mThe orc swings at you and misses \x1b[32myou parry with your blade "
    "\x1b[0mand step back to the door\n";

constexpr int pass_size = 64;  // appends between two event-loop passes
constexpr QSize console_size(880, 700);

// The console as it was: a read-only QPlainTextEdit, one edit block per
// append (or per pass when batched), the scroll bar moved to its end.
class PlainTextConsole {
  public:
    PlainTextConsole() {
        edit_.setReadOnly(true);
        edit_.setUndoRedoEnabled(false);
        edit_.setLineWrapMode(QPlainTextEdit::WidgetWidth);
        edit_.setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        edit_.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        const ConsoleStyles styles;
        edit_.setFont(styles.console_font());
        for (std::size_t i = 0; i < colour_tag_count; ++i) {
            formats_[i].setForeground(styles.style(static_cast<ColourTag>(i)).colour);
            formats_[i].setFont(styles.style(static_cast<ColourTag>(i)).font);
        }
        edit_.resize(console_size);
        edit_.show();
        QApplication::processEvents();
    }

    void begin_pass() {
        cursor_.emplace(edit_.document());
        cursor_->beginEditBlock();
    }
    void end_pass() {
        if (cursor_) {
            cursor_->endEditBlock();
            cursor_.reset();
            scroll_to_end();
        }
    }

    void append_ansi(std::string_view text) {
        QTextCursor cursor(edit_.document());
        cursor.movePosition(QTextCursor::End);
        cursor.beginEditBlock();
        for (const ColourRun& run : split_sgr(text).runs) {
            cursor.insertText(
                QString::fromLatin1(run.text.data(), static_cast<qsizetype>(run.text.size())),
                formats_.at(static_cast<std::size_t>(run.tag)));
        }
        cursor.endEditBlock();
        if (!cursor_) {
            scroll_to_end();
        }
    }

  private:
    void scroll_to_end() {
        edit_.verticalScrollBar()->setValue(edit_.verticalScrollBar()->maximum());
    }

    QPlainTextEdit edit_;
    std::array<QTextCharFormat, colour_tag_count> formats_;
    std::optional<QTextCursor> cursor_;
};

// The console of our own, on its own like the reference.
class OwnConsole {
  public:
    OwnConsole() {
        view_.resize(console_size);
        view_.show();
        QApplication::processEvents();
    }

    void begin_pass() { batch_.emplace(view_); }
    void end_pass() { batch_.reset(); }
    void append_ansi(std::string_view text) {
        view_.append_runs(split_sgr(text).runs);
        view_.scroll_to_end();
    }
    ConsoleView& view() { return view_; }

  private:
    ConsoleView view_;
    std::optional<ConsoleView::Batch> batch_;
};

// Appends one line at a time, ending a pass (and starting the next) every
// pass_size appends.
template <typename Console>
class Passes {
  public:
    Passes(Console& console, bool batched) : console_(console), batched_(batched) {}

    void append() {
        if (count_++ % pass_size == 0) {
            end_pass();
            if (batched_) {
                console_.begin_pass();
            }
        }
        console_.append_ansi(line);
    }

    void end_pass() {
        console_.end_pass();
        QApplication::processEvents();
    }

  private:
    Console& console_;
    bool batched_;
    std::int64_t count_ = 0;
};

template <typename Console>
void append_lines(benchmark::State& state) {
    const std::int64_t held = state.range(0);
    const bool batched = state.range(1) != 0;
    // What the benchmarks before freed goes back to the system, so that
    // every benchmark touches fresh pages as a growing console does, and
    // the memory it keeps shows in the resident size.
    malloc_trim(0);
    auto console = std::make_unique<Console>();
    QApplication::processEvents();

    Passes passes(*console, batched);
    const std::int64_t before = resident_bytes();
    for (std::int64_t i = 0; i < held; ++i) {
        passes.append();
    }
    passes.end_pass();
    const std::int64_t after = resident_bytes();

    for (auto _ : state) {
        passes.append();
    }
    passes.end_pass();
    state.counters["bytes_per_line"] =
        static_cast<double>(after - before) / static_cast<double>(held);
}

void BM_PlainTextEditAppend(benchmark::State& state) {
    append_lines<PlainTextConsole>(state);
}

void BM_ConsoleAppend(benchmark::State& state) {
    append_lines<OwnConsole>(state);
}

// Filling takes long, so each size runs once with a fixed number of appends
// instead of being repeated to settle an iteration count; enough of them to
// span many frames of the console.
BENCHMARK(BM_PlainTextEditAppend)
    ->ArgNames({"lines_held", "pass_batched"})
    ->ArgsProduct({{10'000, 200'000}, {0, 1}})
    ->Iterations(20'000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConsoleAppend)
    ->ArgNames({"lines_held", "pass_batched"})
    ->ArgsProduct({{10'000, 2'000'000}, {0, 1}})
    ->Iterations(200'000)
    ->Unit(benchmark::kMicrosecond);

// A resize lays out only what is in sight, however much is held.
void BM_ConsoleResize(benchmark::State& state) {
    OwnConsole console;
    for (std::int64_t i = 0; i < state.range(0); ++i) {
        console.append_ansi(line);
    }
    int step = 0;
    for (auto _ : state) {
        console.view().resize(console_size.width() - 100 * (++step % 2), console_size.height());
        console.view().viewport()->repaint();
    }
}
BENCHMARK(BM_ConsoleResize)
    ->ArgName("lines_held")
    ->Arg(10'000)
    ->Arg(2'000'000)
    ->Iterations(200)
    ->Unit(benchmark::kMicrosecond);

// The lines of the end-to-end stream (bench/e2e_stream_server.py): 256 and
// 8-bit colours, words past ASCII whose glyphs meet ("W\xc3\xa4"), plain
// text and the panel's texts.
const std::array<std::string, 8> stream_lines{
    "\x1b[1;31mThe orc hits you with a crushing blow! (1024)\x1b[0m\n",
    "\x1b[38;5;208mA flame\x1b[0m licks at \x1b[48;5;17mthe walls\x1b[0m (1025)\n",
    "\xc3\x96"
    "ffne die T\xc3\xbcr \xe2\x80\x94 der W\xc3\xa4"
    "chter sagt \xc2\xab"
    "bonjour\xc2\xbb \xe2\x9c\x93 caf\xc3\xa9 se\xc3\xb1or (1026)\n",
    "\x1b[32mYou parry the blow and step back towards the door. (1027)\x1b[0m\n",
    "Rook says, 'anyone up for a hunt near the north gate?' (1028)\n",
    "\x1b[38;5;46mThe crowd\x1b[38;5;196m roars\x1b[0m as the teams meet. (1029)\n",
    "HP: 37/50  SP: 12/40\n",
    "\x1b[36mEve\x1b[0m has entered the arena from the east. (1031)\n",
};

// A frame of a paced stream of 5,000 lines a second: the 250 lines of one
// 50 ms poll appended in a batch, then every row in sight painted anew.
// With stream_lines, the lines are those of the end-to-end stream in turn,
// else one line of ASCII in three colours.
void BM_FrameOfNewRows(benchmark::State& state) {
    const bool mixed = state.range(0) != 0;
    OwnConsole console;
    std::size_t next = 0;
    for (auto _ : state) {
        console.begin_pass();
        for (int i = 0; i < 250; ++i) {
            console.append_ansi(mixed ? stream_lines.at(next++ % stream_lines.size()) : line);
        }
        console.end_pass();
        console.view().viewport()->repaint();
    }
}
BENCHMARK(BM_FrameOfNewRows)
    ->ArgName("stream_lines")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

// A frame of the end-to-end script's coloured stream, in colours drawn from
// a palette of `colours` 24-bit colours: 250 lines of 80 columns in three
// segments of colour each, then every row in sight painted anew. Only the
// painting is timed, and its cost must not grow with the colours in sight
// (tiles of glyphs kept per colour once made it do).
void BM_FrameOfDistinctColours(benchmark::State& state) {
    const auto colours = static_cast<std::size_t>(state.range(0));
    std::vector<std::string> lines;
    std::mt19937 random(5);
    const std::string words =
        "the orc swings at you and misses; a flame licks the walls of the arena while ";
    for (int i = 0; i < 2000; ++i) {
        std::string line;
        for (int segment = 0; segment < 3; ++segment) {
            const std::size_t colour = random() % colours;
            line += "\x1b[38;2;" + std::to_string(colour % 256) + ";" +
                    std::to_string(colour / 256 % 256) + ";" + std::to_string(255 - colour % 97) +
                    "m" + words.substr(static_cast<std::size_t>(segment) * 26, 26);
        }
        lines.push_back(line + "(" + std::to_string(i) + ")\n");
    }
    OwnConsole console;
    std::size_t next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        console.begin_pass();
        for (int i = 0; i < 250; ++i) {
            console.append_ansi(lines[next++ % lines.size()]);
        }
        console.end_pass();
        state.ResumeTiming();
        console.view().viewport()->repaint();
    }
}
BENCHMARK(BM_FrameOfDistinctColours)
    ->ArgName("colours")
    ->Arg(1)
    ->Arg(16)
    ->Arg(4096)
    ->Arg(1 << 20)
    ->Unit(benchmark::kMicrosecond);

// Prompts without line ends make one line that grows: each piece appended
// and painted costs its own length, however long the line has grown.
void BM_GrowingLineShown(benchmark::State& state) {
    OwnConsole console;
    const std::string piece = "HP: 60/60 SP: 40/40 > ";
    for (std::int64_t size = 0; size < state.range(0);
         size += static_cast<std::int64_t>(piece.size())) {
        console.view().append_text(piece, ColourTag::white);
    }
    for (auto _ : state) {
        console.view().append_text(piece, ColourTag::white);
        console.view().viewport()->repaint();
    }
}
BENCHMARK(BM_GrowingLineShown)
    ->ArgName("line_bytes")
    ->Arg(1 << 16)
    ->Arg(1 << 23)
    ->Iterations(500)
    ->Unit(benchmark::kMicrosecond);

// A line of 1 MiB shown by the client: the line handlers (text handling
// included) and the window painted.
void BM_HugeLineShown(benchmark::State& state) {
    auto window = std::make_unique<QWidget>();
    auto client = std::make_unique<TressilMIPClient>(window.get());
    window->show();
    QApplication::processEvents();
    const std::size_t size = std::size_t{1} << 20;
    std::string text;
    if (state.range(0) == 0) {
        text.assign(size, 'x');
    } else {
        while (text.size() < size) {
            text += "Hunt: ";
        }
    }
    for (auto _ : state) {
        client->process_line(text);
        window->repaint();
    }
}
BENCHMARK(BM_HugeLineShown)
    ->ArgName("hunt_repeated")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

// A line of 1 MiB of UTF-8 (accented words, box drawing, signs) shown by
// the client, as BM_HugeLineShown; with it framed from the received bytes
// first, in 4 KiB chunks as the reader takes them, when asked.
void BM_HugeUtf8LineShown(benchmark::State& state) {
    auto window = std::make_unique<QWidget>();
    auto client = std::make_unique<TressilMIPClient>(window.get());
    window->show();
    QApplication::processEvents();
    std::string text;
    while (text.size() < (std::size_t{1} << 20)) {
        text +=
            "caf\xc3\xa9 \xe2\x94\x80\xe2\x94\x80 \xe2\x82\xac"
            "5 ";
    }
    const std::string received = text + "\r\n";
    const bool framed = state.range(0) != 0;
    for (auto _ : state) {
        if (framed) {
            StreamFramer framer;
            for (std::size_t at = 0; at < received.size(); at += 4096) {
                for (const EventView event :
                     framer.feed(std::string_view(received).substr(at, 4096))) {
                    client->process_line(event.text);
                }
            }
        } else {
            client->process_line(text);
        }
        window->repaint();
    }
}
BENCHMARK(BM_HugeUtf8LineShown)
    ->ArgName("framed")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

// Finding in a million held lines: a needle that is nowhere (the whole text
// is searched) and one found only in the first line, searched back from the
// end.
void BM_FindInScrollback(benchmark::State& state) {
    Scrollback text;
    text.append("the first line holds the hunter's mark\n", ColourTag::white);
    const std::vector<ColourRun> runs = split_sgr(line).runs;
    for (int i = 0; i < 1'000'000; ++i) {
        for (const ColourRun& run : runs) {
            text.append(run.text, run.tag);
        }
    }
    const CaselessSearch nowhere("dragonslayer");
    const CaselessSearch first("HUNTER'S MARK");
    const TextPosition end{text.last_line(), 0};
    for (auto _ : state) {
        benchmark::DoNotOptimize(state.range(0) == 0 ? find_next(text, nowhere, {0, 0})
                                                     : find_previous(text, first, end));
    }
}
BENCHMARK(BM_FindInScrollback)
    ->ArgName("found_in_first_line")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

// Text made of the needle's own repeats sends the search to its second
// way; the time stays in proportion to the text.
void BM_FindInRepeats(benchmark::State& state) {
    const auto size = static_cast<std::size_t>(state.range(0));
    const std::string text(size, 'a');
    const CaselessSearch needle(std::string(40, 'a') + "b" + std::string(40, 'a'));
    for (auto _ : state) {
        benchmark::DoNotOptimize(needle.find(text));
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FindInRepeats)
    ->ArgName("bytes")
    ->Arg(1 << 16)
    ->Arg(1 << 22)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
