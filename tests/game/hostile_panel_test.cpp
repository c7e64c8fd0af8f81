// A server that sends markup, or values far too long, in packets and
// recognised lines: the panel shows them as text, character for character,
// and the window keeps its size with the entry and the bars on screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QTextDocument>
#include <string>

#include "app/value_label.h"
#include "game_client_fixture.h"
#include "net/stream_framer.h"
#include "support/linked_client.h"

namespace {

std::string packet_line(const std::string& body) {
    return "\x1b[999z" + body + "\x1b[998z\r\n";
}

// Tables inside tables, `size` bytes in all: rich text lays these out in
// time that grows very fast with the depth.
std::string nested_tables(std::size_t size) {
    const std::string open = "<table><tr><td>";
    const std::string close = "</td></tr></table>";
    const std::size_t depth = size / (open.size() + close.size());
    std::string text;
    for (std::size_t i = 0; i < depth; ++i) {
        text += open;
    }
    text += std::string(size - depth * (open.size() + close.size()), 'x');
    for (std::size_t i = 0; i < depth; ++i) {
        text += close;
    }
    return text;
}

// Nearly a megabyte: as long as a packet's line can be, since the framer
// hands held text over as a line once it reaches a MiB.
const std::string megabyte(StreamFramer::default_held_limit - 64, 'x');

struct HostileCase {
    const char* name;
    std::string sent;      // what the server sends
    const char* label;     // the label it reaches
    std::string held;      // what the label holds
    std::string recorded;  // the room as player_state keeps it, when it is one
};

void PrintTo(const HostileCase& c, std::ostream* os) {
    *os << c.name;
}

// How the label looks if it draws `text` as plain characters, one line,
// with what does not fit elided.
QImage as_plain_text(const QWidget* label, const QString& text) {
    QImage image(label->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(label->palette().color(label->backgroundRole()));
    QPainter painter(&image);
    painter.setFont(label->font());
    painter.setPen(label->palette().color(label->foregroundRole()));
    const QRect room = label->contentsRect();
    painter.drawText(room, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     label->fontMetrics().elidedText(text, Qt::ElideRight, room.width()));
    return image;
}

QImage drawn(QWidget* label) {
    return label->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

class HostileValues : public LinkedClient, public testing::WithParamInterface<HostileCase> {};

TEST_P(HostileValues, AreShownAsTextWithoutMovingAnything) {
    const HostileCase& c = GetParam();
    const QSize window_size = window->size();
    QWidget* label = find(c.label);
    const QRect label_geometry = label->geometry();
    Peer server = connect_client();

    server.send(c.sent);
    ASSERT_TRUE(wait_until([&] { return text_of(c.label).toStdString() == c.held; }))
        << text_of(c.label).toStdString().substr(0, 200);
    // Lays out and paints the whole window, as the screen would.
    QApplication::processEvents();
    window->grab();

    if (!c.recorded.empty()) {
        EXPECT_EQ(client->player_state.room, c.recorded) << "the full value stays in the record";
    }
    EXPECT_TRUE(drawn(label) == as_plain_text(label, QString::fromStdString(c.held)))
        << "the label draws other than its characters";
    EXPECT_EQ(window->size(), window_size);
    EXPECT_EQ(label->geometry(), label_geometry);
    EXPECT_EQ(find("status_panel")->width(), 300);
    QWidget* bottom = find("bottom_bar");
    EXPECT_EQ(bottom->mapTo(window.get(), QPoint(0, bottom->height())).y(), window->height() - 5)
        << "the entry and the bars stay at the foot of the window";
}

std::string held_room(const std::string& value) {
    std::string text = "Room: " + value;
    if (text.size() <= static_cast<std::size_t>(ValueLabel::held_limit)) {
        return text;
    }
    return text.substr(0, ValueLabel::held_limit) + "\u2026";
}

const HostileCase hostile_cases[] = {
    {"bold_class", packet_line("CLASS:<b>Mage</b>"), "labels.class", "Class: <b>Mage</b>", ""},
    {"entities_stay_encoded", packet_line("ROOM:Hall &lt;east&gt;"), "room_label",
     "Room: Hall &lt;east&gt;", "Hall &lt;east&gt;"},
    {"struck_out_name", packet_line("HUNTING:<s>Bob</s>"), "hunt_label", "Hunting: <s>Bob</s>", ""},
    {"huge_image",
     packet_line(R"(TEAM:<img src="/usr/share/pixmaps/x.png" width=4000 height=4000>)"),
     "labels.team", R"(Team: <img src="/usr/share/pixmaps/x.png" width=4000 height=4000>)", ""},
    {"nested_tables", packet_line("ROOM:" + nested_tables(685)), "room_label",
     held_room(nested_tables(685)), nested_tables(685)},
    {"megabyte_value", packet_line("ROOM:" + megabyte), "room_label", held_room(megabyte),
     megabyte},
    {"markup_in_a_recognised_line", "You are in: <h1>The <i>Arena</i></h1>\r\n", "room_label",
     "Room: <h1>The <i>Arena</i></h1>", "<h1>The <i>Arena</i></h1>"},
};

INSTANTIATE_TEST_SUITE_P(Cases, HostileValues, testing::ValuesIn(hostile_cases),
                         [](const auto& info) { return std::string(info.param.name); });

using LongValues = GameClientFixture;

// What does not fit is elided; the whole value is read from the tooltip,
// as text, and screen readers get it as the label's value.
TEST_F(LongValues, AreElidedWithTheWholeValueInTheTooltip) {
    const std::string room = "The <b>Great</b> Hall of   the Red Team, east wing, upper floor";
    send_packet("ROOM:" + room);
    auto* label = find<ValueLabel>("room_label");
    EXPECT_EQ(label->text().toStdString(), "Room: " + room);
    EXPECT_TRUE(label->shown_text().endsWith(QChar(0x2026))) << label->shown_text().toStdString();
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->shown_text()), label->width());

    QTextDocument tooltip;
    tooltip.setHtml(label->tooltip_text());
    EXPECT_EQ(tooltip.toPlainText().toStdString(), "Room: " + room);
}

TEST_F(LongValues, ThatFitHaveNoTooltip) {
    send_packet("ROOM:Hall");
    EXPECT_EQ(find<ValueLabel>("room_label")->tooltip_text(), "");
}

}  // namespace
