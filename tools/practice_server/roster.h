#pragma once

#include <mutex>
#include <set>
#include <string>

namespace practice {

// The names that have logged in since the server started, shared by the
// sessions of every client, each on a thread of its own: a name's first login
// is greeted as new, a later one as a return. Only names are kept; every
// login starts a fresh character.
class Roster {
  public:
    // Records a login; true when the name had not logged in before.
    bool first_login(const std::string& name);

  private:
    std::mutex mutex_;
    std::set<std::string> names_;
};

}  // namespace practice
