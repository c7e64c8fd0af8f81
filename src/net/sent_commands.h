#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

// What the console shows of a command the player sent: "> {text}", or for a
// password (the server echoes it) or an empty line only the end of the
// console's line.
struct SentCommand {
    std::string text;
    bool hidden = false;

    friend bool operator==(const SentCommand&, const SentCommand&) = default;
};

// The commands sent on each connection while text from before them was
// still to be shown, oldest first, with their echoes. The reader answers
// each with a command_sent event after that text; the echo is shown there,
// or at the connection's end if the reader ends first. A send that failed
// waits with no echo, for its answer alone.
class SentCommands {
  public:
    void sent(std::uint64_t connection, std::optional<SentCommand> echo);
    // The connection's stream reached its oldest such send: its echo.
    std::optional<SentCommand> reached(std::uint64_t connection);
    // The connection has ended: the echoes of it that still wait, oldest first.
    std::vector<SentCommand> ended(std::uint64_t connection);

  private:
    struct Send {
        std::uint64_t connection;
        std::optional<SentCommand> echo;
    };
    std::deque<Send> sends_;
};
