/*
 * Works through telnet commands one byte per call and reports an outcome on the byte that
 * completes one. The position is kept in state_ and verb_, so a command cut between two chunks
 * resumes where it stopped.
 */
#include "net/telnet_filter.h"

namespace {

constexpr unsigned char iac = 255;
constexpr unsigned char dont = 254;
constexpr unsigned char will = 251;
constexpr unsigned char wont = 252;
constexpr unsigned char sb = 250;
constexpr unsigned char ga = 249;
constexpr unsigned char se = 240;
constexpr unsigned char eor = 239;
constexpr unsigned char echo_option = 1;

}  // namespace

TelnetFilter::Outcome TelnetFilter::step(unsigned char byte) {
    switch (state_) {
        case State::data:
            break;
        case State::command:
            // Set first, so a two-byte command ends here unless a branch below expects more bytes.
            state_ = State::data;
            if (byte == iac) {
                return Outcome::data_255;
            }
            // The range 251 to 254 also takes in DO (253); all four verbs are followed by an
            // option byte.
            if (byte >= will && byte <= dont) {
                verb_ = byte;
                state_ = State::option;
            } else if (byte == sb) {
                state_ = State::subnegotiation;
            } else if (byte == ga || byte == eor) {
                return Outcome::prompt_end;
            }
            break;
        case State::option:
            state_ = State::data;
            // 255 251 1 gives will_echo, while 255 253 1 is consumed as nothing.
            if (byte == echo_option && verb_ == will) {
                return Outcome::will_echo;
            }
            if (byte == echo_option && verb_ == wont) {
                return Outcome::wont_echo;
            }
            break;
        case State::subnegotiation:
            // Other bytes are swallowed, so a 249 in here ends no prompt.
            if (byte == iac) {
                state_ = State::subnegotiation_iac;
            }
            break;
        case State::subnegotiation_iac:
            // IAC IAC inside is a data byte of the subnegotiation; only
            // IAC SE ends it.
            state_ = byte == se ? State::data : State::subnegotiation;
            break;
    }
    return Outcome::nothing;
}
