#pragma once

#include <atomic>
#include <chrono>
#include <string_view>

namespace practice {

// Writes all of `bytes`, waiting while the client's receive window is full.
// False when the client has gone, or when the server is stopping and the
// client is not reading.
bool send_all(int fd, std::string_view bytes, const std::atomic<bool>& stopping);

// Ends a conversation without losing its last words: stops sending, then
// reads until the client closes too, for at most `linger`, so that input
// still unread cannot turn the close into a reset that would discard the
// output the client has not yet read. Closes the descriptor.
void close_gracefully(int fd, std::chrono::milliseconds linger);

}  // namespace practice
