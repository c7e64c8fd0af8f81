// The printers are what a failing comparison shows: a printer GoogleTest does
// not find (wrong namespace, header not included) falls back to a dump of the
// value's bytes without a word of warning.
#include "support/game_printers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing::HasSubstr;
using testing::PrintToString;

// `name` becomes part of the test's name, so it has to be unique and made of letters, digits and
// underscores. `printed` is the finished text, not the value, which lets rows of different types
// share one table.
struct Printed {
    const char* name;
    std::string printed;
    std::string shows;
};

class GamePrinters : public testing::TestWithParam<Printed> {};

// A substring is enough because a list carries more than the text looked for: in the
// `findings_in_a_list` row, GoogleTest's own braces and the other finding stand around "HpSp{1/2,
// 3/4}".
TEST_P(GamePrinters, ShowTheValue) {
    EXPECT_THAT(GetParam().printed, HasSubstr(GetParam().shows));
}

// PrintToString picks its printer from the static type of each value, so the `Finding{...}` and
// `std::vector<Finding>` rows try other overloads than a bare RoomFound or HpSp does.
const Printed printed[] = {
    {"hp_sp", PrintToString(HpSp{37, 50, 12, 40}), "HpSp{37/50, 12/40}"},
    {"stat_with_control_characters", PrintToString(StatFound{Stat::kills, "5\r", 5}),
     R"(StatFound{kills, "5\r", 5})"},
    {"war_started", PrintToString(WarStarted{}), "WarStarted{}"},
    {"war_ended", PrintToString(WarEnded{}), "WarEnded{}"},
    {"room", PrintToString(RoomFound{"\x1b[1mArena"}), R"(RoomFound{"\e[1mArena"})"},
    {"hunt", PrintToString(HuntFound{{"Bob", ""}, {}}),
     R"(HuntFound{hunting ["Bob", ""], hunted by []})"},
    {"finding_shows_its_alternative", PrintToString(Finding{RoomFound{"Hall"}}),
     R"(RoomFound{"Hall"})"},
    {"findings_in_a_list", PrintToString(std::vector<Finding>{WarEnded{}, HpSp{1, 2, 3, 4}}),
     "HpSp{1/2, 3/4}"},
    {"panel_edit", PrintToString(PanelEdit{PanelLabel::poison_globs, "Poison Globs: 2"}),
     R"(PanelEdit{items_labels.poison_globs, "Poison Globs: 2"})"},
    {"bar_reading", PrintToString(BarReading{12.5, "1/8"}), R"(BarReading{12.5%, "1/8"})"},
    {"mip_field", PrintToString(MipField{"ROOM", "Hall: east"}),
     R"(MipField{"ROOM", "Hall: east"})"},
};

INSTANTIATE_TEST_SUITE_P(Values, GamePrinters, testing::ValuesIn(printed),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
