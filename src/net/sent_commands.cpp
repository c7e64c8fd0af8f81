/*
 * Queues the sends of all connections together in send order; each answer takes its connection's
 * oldest entry, and the connection's end clears the rest.
 */
#include "net/sent_commands.h"

#include <algorithm>
#include <utility>

void SentCommands::sent(std::uint64_t connection, std::optional<SentCommand> echo) {
    sends_.push_back({connection, std::move(echo)});
}

std::optional<SentCommand> SentCommands::reached(std::uint64_t connection) {
    // An older connection's sends may still wait for its end, in front.
    const auto send = std::find_if(sends_.begin(), sends_.end(),
                                   [&](const Send& s) { return s.connection == connection; });
    if (send == sends_.end()) {
        return std::nullopt;
    }
    // May be empty, yet the entry still goes, or later answers would pair with the wrong command.
    std::optional<SentCommand> echo = std::move(send->echo);
    sends_.erase(send);
    return echo;
}

std::vector<SentCommand> SentCommands::ended(std::uint64_t connection) {
    std::vector<SentCommand> echoes;
    for (Send& send : sends_) {
        if (send.connection == connection && send.echo) {
            echoes.push_back(std::move(*send.echo));
        }
    }
    // Drops entries without an echo too, and only after the loop has moved the echoes out.
    std::erase_if(sends_, [&](const Send& s) { return s.connection == connection; });
    return echoes;
}
