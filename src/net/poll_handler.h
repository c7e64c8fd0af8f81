#pragma once

#include <string_view>

#include "net/sent_commands.h"

// Where the queue poll hands what the readers posted: the client's line,
// prompt and error handlers, the server's echo, the echo of a command that
// waited for the text before it, and the end of its current connection.
class PollHandler {
  public:
    virtual void line(std::string_view text) = 0;
    virtual void prompt(std::string_view text) = 0;
    virtual void error(std::string_view text) = 0;
    // The server echoes what is typed from now on (a password follows), or
    // no longer does.
    virtual void server_echo(bool on) = 0;
    // The text the server sent before the command has been handed over.
    virtual void command_sent(const SentCommand& command) = 0;
    // The current connection's reader has ended; the client is already
    // marked not connected.
    virtual void connection_ended() = 0;

  protected:
    PollHandler() = default;
    ~PollHandler() = default;
    PollHandler(const PollHandler&) = default;
    PollHandler& operator=(const PollHandler&) = default;
};
