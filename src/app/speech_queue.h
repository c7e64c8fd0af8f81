#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What a screen reader is given to say, and when, so that speech never
// falls behind the game.
//
// A screen reader queues what it is given and cannot be asked how far it
// has got, so the queue keeps its own estimate: each utterance is taken to
// last a moment plus its characters at a fast screen-reader rate. Game
// lines that come while the last utterance is still being said wait; when
// it ends they are said together, or, when more have gathered than can be
// said, the newest with a count of the rest ("40 more lines. ..."). A line
// sent right after a flood is then said within an utterance or two, never
// after the whole flood.
//
// What the player must not miss (alerts) and the answers to the player's
// own keys (replies) wait for nothing and are never skipped; the client's
// own notices wait their turn with the lines but are never skipped either.
enum class Urgency {
    line,    // the game's text: may be summed up in a flood
    notice,  // the client's notices: in order with the lines, never skipped
    alert,   // must not be missed: said at once, ahead of waiting lines
    reply,   // answers a key of the player's: said at once
};

class SpeechQueue {
  public:
    using Clock = std::chrono::steady_clock;

    struct Limits {
        // Waiting lines said in full; more are summed up.
        std::size_t most_lines = 4;
        // The newest lines said after the count of those skipped.
        std::size_t kept_lines = 1;
        // Characters said of one line; a longer one is cut at a word.
        std::size_t longest_line = 240;
        // The speech rate taken for the estimate: about 400 words a
        // minute, a blind gamer's usual speed.
        double characters_per_second = 35.0;
        std::chrono::milliseconds per_utterance{150};
        // Waiting lines go to the screen reader this long before the last
        // utterance is taken to end, to be said right after it: it keeps
        // no more than this queued, and a line waits no longer than needed.
        std::chrono::milliseconds lead{1500};
    };

    SpeechQueue() = default;
    explicit SpeechQueue(const Limits& limits) : limits_(limits) {}

    // Blank texts are never said.
    void add(std::string_view text, Urgency urgency);

    // What to say now, if anything: waiting alerts and replies at once,
    // waiting lines and notices once the last utterance is taken to be over.
    std::optional<std::string> take(Clock::time_point now);

    // When take() will next have something to say; none when nothing waits.
    std::optional<Clock::time_point> next_due(Clock::time_point now) const;

    // The screen reader stopped talking: it does at each key the player
    // presses. What was given to it before is not going to be said.
    void interrupted(Clock::time_point now) { busy_until_ = std::min(busy_until_, now); }

    bool empty() const { return urgent_.empty() && waiting_.empty(); }
    // Forgets what waits, and the estimate: nobody is listening any more.
    void clear();

    // How long `text` is taken to last.
    Clock::duration estimate(std::string_view text) const;

  private:
    struct Waiting {
        std::string text;
        Urgency urgency;
    };

    std::string take_waiting();
    void spoken(Clock::time_point now, std::string_view text);

    Limits limits_;
    // Lines kept waiting at most; older ones are only counted.
    static constexpr std::size_t most_waiting = 32;

    std::vector<std::string> urgent_;
    std::deque<Waiting> waiting_;
    std::size_t waiting_lines_ = 0;
    std::size_t skipped_ = 0;
    Clock::time_point busy_until_{};
};

// "1 more line", "40 more lines".
std::string more_lines_text(std::size_t count);

// Utterances joined, each ended as a sentence so that the voice pauses.
void append_sentence(std::string& said, std::string_view sentence);
