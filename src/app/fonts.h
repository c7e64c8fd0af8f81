#pragma once

#include <QFont>

// The console's font: Consolas where it is installed; otherwise DejaVu Sans
// Mono, which the scripts install; otherwise the system's fixed-pitch font.
// Never a family alias such as "monospace", which can resolve to a font whose
// characters are not all of one width.
QFont console_font(double point_size);
// Arial where it is installed, otherwise the fontconfig "sans-serif" alias.
QFont title_font(int point_size);
