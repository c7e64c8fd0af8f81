#pragma once

#include <QObject>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class GameSpeech;
class QWidget;
class Scrollback;

// The keys that read, on demand, what a player who cannot see the window
// wants to know, as blind players know them from other clients; none of them
// moves the focus, and each answer is said at once (a reply):
// - Alt+1 to Alt+9 and Alt+0: the newest line of the console to the tenth
//   newest (blank lines not counted); pressed twice, the line is spelled;
//   three times, it is copied to the clipboard;
// - Alt+H: the HP and SP readings ("HP 45 of 60, 75 percent. SP ...");
// - Alt+W: the war status, with its clock while a war goes on;
// - Alt+T: who the player hunts and who hunts the player.
class ReviewKeys : public QObject {
  public:
    enum class Key { line_1, line_10 = 9, health, war, hunt };

    // What the readings say now; each is asked when its key is pressed.
    struct Readings {
        std::function<std::string()> health;
        std::function<std::string()> war;
        std::function<std::string()> hunt;
    };

    using Clock = std::chrono::steady_clock;
    // A press of the same key within this counts as a repeat.
    static constexpr std::chrono::milliseconds repeat_interval{600};
    // Lines looked at back from the newest for the tenth that is not blank.
    static constexpr std::uint64_t lines_looked_at = 200;

    // Shortcuts on `window`, wherever the focus is inside it.
    ReviewKeys(QWidget* window, GameSpeech& speech, const Scrollback& text, Readings readings);

    // What a press of the key says (and does); the shortcuts call it.
    void press(Key key);

    // The clock for repeats; tests put their own here.
    std::function<Clock::time_point()> clock = [] { return Clock::now(); };

  private:
    void read_line(int newest, int presses);

    GameSpeech& speech_;
    const Scrollback& text_;
    Readings readings_;
    std::optional<Key> last_key_;
    Clock::time_point last_press_{};
    int presses_ = 0;
};

// The console's `newest`th newest line that is not blank (1 for the newest),
// as it is said; none when there are fewer.
std::optional<std::string> newest_line(const Scrollback& text, int newest,
                                       std::uint64_t looked_at = ReviewKeys::lines_looked_at);
