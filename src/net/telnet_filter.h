#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

// Takes telnet commands out of the stream whole, even when one is cut across
// chunks: IAC with WILL, WONT, DO or DONT and an option, IAC SB ... IAC SE,
// and the two-byte commands. IAC IAC stands for a data byte 255. The client
// negotiates nothing; it only notes the few commands that change what the
// player sees.
class TelnetFilter {
  public:
    enum class Command {
        // GA or EOR: the text before it is a prompt.
        prompt_end,
        // WILL ECHO: the server echoes what is typed, so typing is hidden.
        will_echo,
        // WONT ECHO: the client echoes again.
        wont_echo,
    };

    // Calls on_data with each run of data bytes of `chunk` and on_command
    // with each command that matters, in stream order.
    template <typename OnData, typename OnCommand>
    void split(std::string_view chunk, OnData&& on_data, OnCommand&& on_command) {
        std::size_t at = 0;
        while (at < chunk.size()) {
            if (state_ == State::data) {
                const void* iac = std::memchr(chunk.data() + at, iac_byte, chunk.size() - at);
                const std::size_t end =
                    iac == nullptr
                        ? chunk.size()
                        : static_cast<std::size_t>(static_cast<const char*>(iac) - chunk.data());
                if (end > at) {
                    on_data(chunk.substr(at, end - at));
                }
                if (iac == nullptr) {
                    return;
                }
                state_ = State::command;
                at = end + 1;
                continue;
            }
            switch (step(static_cast<unsigned char>(chunk[at++]))) {
                case Outcome::nothing:
                    break;
                case Outcome::data_255:
                    on_data(std::string_view("\xff", 1));
                    break;
                case Outcome::prompt_end:
                    on_command(Command::prompt_end);
                    break;
                case Outcome::will_echo:
                    on_command(Command::will_echo);
                    break;
                case Outcome::wont_echo:
                    on_command(Command::wont_echo);
                    break;
            }
        }
    }

  private:
    static constexpr int iac_byte = 0xFF;
    enum class State { data, command, option, subnegotiation, subnegotiation_iac };
    enum class Outcome { nothing, data_255, prompt_end, will_echo, wont_echo };

    // One byte of a command, after its IAC.
    Outcome step(unsigned char byte);

    State state_ = State::data;
    // WILL, WONT, DO or DONT, while its option byte is awaited.
    unsigned char verb_ = 0;
};
