#pragma once

class QLineEdit;

// What Qt 6.4 tells screen readers of a line edit that hides what is typed
// (a password): its text interface and value give '*' for each character,
// but QLineEdit's own text-changed events carry the characters typed, and
// any program on the accessibility bus can read them. Once installed, every
// such event of a line edit whose echo mode is not Normal goes out with one
// '*' for each character instead, as the text interface reads; with the
// echo mode NoEcho it does not go out at all.
//
// The same filter drops the value-changed events of the status bars
// (PercentBar): a screen reader says them as a bare "75 percent", without
// the bar's name; the bars' quarter crossings are announced by name, and
// the bars read by name on demand.
//
// Once per program; costs a type check per event while a screen reader
// listens, nothing otherwise (Qt sends no events then).
void install_masked_entry_events();

// Tells screen readers at once that the entry's role changed with its echo
// mode (a password field or not), so that they stop or start echoing keys:
// Qt tells nothing of it, and a screen reader goes on with the role it had.
// The entry is given a new accessible object, onto which the focus moves.
void tell_echo_mode_changed(QLineEdit* entry);
