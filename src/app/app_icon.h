#pragma once

#include <QIcon>

// The program's icon in every size it is installed in, from the program's
// own resources, so the window shows it whether or not the icon theme has it.
QIcon app_icon();
