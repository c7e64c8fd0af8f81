// Tab completion's cost:
//  - finding the candidates once the words of a thousand lines are held
//    (after a million lines of play, or of lines packed with short words
//    that all match, the worst case), for a name, a common letter and a
//    prefix nothing has;
//  - Tab and Escape pressed in the client's command line with a full
//    console, what the player waits for: the key handled and the entry
//    shown again;
//  - gathering a line's words, which every server line pays.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>
#include <array>
#include <memory>
#include <random>
#include <string>

#include "app/console/console_view.h"
#include "app/tressil_mip_client.h"
#include "input/recent_words.h"

namespace {

const std::array<std::string, 8> play_lines{
    "The orc swings at you and misses.",
    "Beezlebub says, 'anyone up for a hunt near the north gate?'",
    "You see a rusty sword lying here.",
    "Eve has entered the arena from the east.",
    "The crowd roars as the two teams meet in the middle of the sand.",
    "Thorn hits Beelzebub with a crushing blow! (1024)",
    "Exits: north, east, down.",
    "Rook is hunting you!",
};

// A kilobyte of three-letter names, all starting with "A": for "a_" every
// word of every line is looked at and none is taken, the longest search.
std::string packed_line(std::mt19937& random) {
    std::string line;
    std::uniform_int_distribution<int> letter('a', 'z');
    while (line.size() < RecentWords::most_bytes_per_line) {
        line += 'A';
        line += static_cast<char>(letter(random));
        line += static_cast<char>(letter(random));
        line += ' ';
    }
    return line;
}

const char* const prefixes[] = {"Bee", "t", "Zq", "a", "a_"};

void BM_Candidates(benchmark::State& state) {
    const bool packed = state.range(0) != 0;
    const char* prefix = prefixes[state.range(1)];
    RecentWords words;
    std::mt19937 random(1);
    const std::size_t lines = packed ? RecentWords::lines_kept : 1'000'000;
    for (std::size_t i = 0; i < lines; ++i) {
        words.add_line(packed ? packed_line(random) : play_lines.at(i % play_lines.size()));
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(words.candidates(prefix));
    }
}
BENCHMARK(BM_Candidates)
    ->ArgNames({"packed", "prefix"})
    ->ArgsProduct({{0, 1}, {0, 1, 2, 3, 4}})
    ->Unit(benchmark::kMicrosecond);

void BM_GatherALinesWords(benchmark::State& state) {
    RecentWords words;
    std::size_t next = 0;
    for (auto _ : state) {
        words.add_line(play_lines.at(next++ % play_lines.size()));
    }
}
BENCHMARK(BM_GatherALinesWords);

void press(QWidget* widget, Qt::Key key) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &up);
}

// The console filled past its bound (it has dropped lines), as after weeks
// of play; "kill Bee" waits in the command line.
void BM_TabInAFullConsole(benchmark::State& state) {
    auto window = std::make_unique<QWidget>();
    auto client = std::make_unique<TressilMIPClient>(window.get());
    window->show();
    QApplication::processEvents();
    for (std::size_t i = 0; client->output->scrollback().dropped_lines() == 0; ++i) {
        const ConsoleView::Batch batch(*client->output);
        for (int j = 0; j < 250; ++j, ++i) {
            client->process_line(play_lines.at(i % play_lines.size()));
        }
    }
    QApplication::processEvents();
    client->cmd_entry->setFocus();
    client->cmd_entry->setText("kill Bee");
    press(client->cmd_entry, Qt::Key_Tab);
    const QString completed = client->cmd_entry->text();
    if (completed != "kill Beelzebub" && completed != "kill Beezlebub") {
        state.SkipWithError("Tab did not complete");
        return;
    }
    press(client->cmd_entry, Qt::Key_Escape);
    for (auto _ : state) {
        press(client->cmd_entry, Qt::Key_Tab);
        press(client->cmd_entry, Qt::Key_Escape);
    }
    if (client->cmd_entry->text() != "kill Bee") {
        state.SkipWithError("Tab and Escape did not complete and restore");
    }
    state.counters["lines_held"] = static_cast<double>(client->output->scrollback().end_line() -
                                                       client->output->scrollback().first_line());
}
BENCHMARK(BM_TabInAFullConsole)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace
