// The console's font on whatever fonts the machine has: tests/app runs these
// once with the system's fonts and once with Noto Sans Mono alone, a font
// that fontconfig's "monospace" picks when installed and that Qt does not
// report as fixed-pitch.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>

#include "app/console/console_styles.h"
#include "app/fonts.h"

namespace {

// What the console relies on: every character it draws from the font takes
// the same width, so its layout is arithmetic.
TEST(ConsoleFont, EveryAsciiCharacterIsAsWideAsTheNext) {
    if (QFontDatabase::families().isEmpty()) {
        GTEST_SKIP() << "no fonts in this font set";
    }
    for (const double size : {8.0, 10.0, 11.0, 20.0}) {
        const QFont font = console_font(size);
        const QFontMetricsF metrics(font);
        const qreal m = metrics.horizontalAdvance(QLatin1Char('M'));
        for (char c = ' '; c <= '~'; ++c) {
            EXPECT_EQ(metrics.horizontalAdvance(QLatin1Char(c)), m)
                << "'" << c << "' in " << QFontInfo(font).family().toStdString() << " " << size;
        }
        EXPECT_EQ(font.pointSizeF(), size);
    }
}

TEST(ConsoleFont, ConsolasOrElseDejaVuSansMono) {
    const QFontInfo chosen(console_font(ConsoleStyles::default_point_size));
    if (QFontDatabase::hasFamily("Consolas")) {
        EXPECT_EQ(chosen.family(), "Consolas");
    } else if (QFontDatabase::hasFamily("DejaVu Sans Mono")) {
        EXPECT_EQ(chosen.family(), "DejaVu Sans Mono");
        EXPECT_TRUE(chosen.fixedPitch());
    } else {
        GTEST_SKIP() << "neither is installed: the system's fixed font serves";
    }
}

}  // namespace
