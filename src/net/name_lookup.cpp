/*
 * Asks the system resolver for IPv4 stream addresses and returns the first, or the error as text.
 */
#include "net/name_lookup.h"

#include <netdb.h>
#include <sys/socket.h>

#include <cstring>
#include <memory>

#include "net/error_text.h"

namespace {

struct AddrinfoFree {
    void operator()(addrinfo* info) const { freeaddrinfo(info); }
};

}  // namespace

LookupResult lookup_ipv4(const std::string& host, int port) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int code = ::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
    if (code != 0) {
        return {{}, lookup_error_text(code)};
    }
    const std::unique_ptr<addrinfo, AddrinfoFree> first(found);
    LookupResult result;
    // The AF_INET hint makes this a sockaddr_in, so the size fits; it is copied because the list
    // is freed on return.
    std::memcpy(&result.address, first->ai_addr, sizeof result.address);
    return result;
}
