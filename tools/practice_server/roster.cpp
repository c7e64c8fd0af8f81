/*
 * Tests and records a name under one lock, so simultaneous logins cannot both be first.
 */
#include "practice_server/roster.h"

namespace practice {

bool Roster::first_login(const std::string& name) {
    const std::lock_guard lock(mutex_);
    return names_.insert(name).second;
}

}  // namespace practice
