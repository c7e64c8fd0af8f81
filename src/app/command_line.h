#pragma once

#include <iosfwd>
#include <optional>
#include <span>
#include <string_view>

// The client takes no options: it starts with none, and only --help (-h) and
// --version answer for themselves, as users and bug reports expect of a
// program. Anything else is refused rather than ignored, so a mistyped option
// never starts a client that seems to have taken it.
//
// Returns the exit status when the arguments were answered here (0 after
// --help or --version on `out`, 2 after a usage error on `err`), nothing when
// there are no arguments and the client should start.
std::optional<int> answer_command_line(std::span<const std::string_view> args, std::ostream& out,
                                       std::ostream& err);
