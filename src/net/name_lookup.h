#pragma once

#include <netinet/in.h>

#include <functional>
#include <string>

#include "net/connection.h"

// A host's first IPv4 address with the port, or why there is none.
struct LookupResult {
    sockaddr_in address{};
    Failure failure;
};

// Looks a host name up; blocks for as long as the system's resolver takes,
// which nothing can cut short.
using Resolver = std::function<LookupResult(const std::string& host, int port)>;

LookupResult lookup_ipv4(const std::string& host, int port);
