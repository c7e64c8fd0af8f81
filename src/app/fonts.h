#pragma once

#include <QFont>

// Consolas and Arial where they are installed; otherwise the fontconfig
// "monospace" and "sans-serif" aliases, so the console stays fixed-width.
QFont console_font(int point_size);
QFont title_font(int point_size);
