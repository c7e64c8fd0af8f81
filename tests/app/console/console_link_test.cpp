// The console against a scripted game server on loopback: the player reads
// back while connected, a CR inside a line stays inside it, and what servers
// of other families send shows as their players expect.
#include <gtest/gtest.h>

#include <QClipboard>

#include "app/console/console_printers.h"
#include "app/console/console_view.h"
#include "support/linked_client.h"
#include "support/qt_printers.h"

namespace {

class ConsoleOnline : public LinkedClient {
  protected:
    ConsoleView* output() const { return find<ConsoleView>("output"); }

    void send_lines(Peer& server, int first, int count) {
        std::string lines;
        for (int i = first; i < first + count; ++i) {
            lines += "\x1b[32mline " + std::to_string(i) + "\r\n";
        }
        server.send(lines);
    }

    bool shows_line(int number) const {
        return console_has("line " + std::to_string(number) + "\n");
    }
};

// Every poll pass used to scroll to the end, text or not: the player could
// not read back while connected.
TEST_F(ConsoleOnline, ThePlayerReadsBackWhileConnected) {
    Peer server = connect_client();
    send_lines(server, 0, 300);
    ASSERT_TRUE(wait_until([&] { return shows_line(299); }));

    output()->scroll_by_rows(-40);
    ASSERT_TRUE(output()->is_split());
    const RowPosition reading = output()->reading_top();
    run_events_for(std::chrono::milliseconds(300));
    EXPECT_EQ(output()->reading_top(), reading) << "moved by passes without text";

    send_lines(server, 300, 100);
    ASSERT_TRUE(wait_until([&] { return shows_line(399); }));
    EXPECT_TRUE(output()->is_split());
    EXPECT_EQ(output()->reading_top(), reading) << "moved by passes with text";
    const QRect end = output()->end_area();
    const std::uint64_t last = output()->scrollback().last_line();
    EXPECT_EQ(output()->position_at({5, end.bottom() - 2}).line, last);
}

TEST_F(ConsoleOnline, ACrInsideALineStaysInsideIt) {
    Peer server = connect_client();
    server.send("a\rb\r\nnext\r\n");
    ASSERT_TRUE(wait_until([&] { return console_has("next"); }));
    EXPECT_TRUE(console().ends_with("<white>a\rb\nnext\n")) << console();
    const Scrollback& text = output()->scrollback();
    const std::uint64_t line = text.last_line() - 2;
    EXPECT_EQ(text.line(line).text, "a\rb");
    output()->select({{line, 0}, {line + 1, 0}});
    output()->copy();
    EXPECT_EQ(QApplication::clipboard()->text(), "a\rb\n");
}

// A server that ends lines LF CR, sets the window title, clears the screen,
// rings, colours in 256 and 24-bit colours and writes UTF-8, a character
// cut between two sends.
TEST_F(ConsoleOnline, ProtocolBytesDrawNothingAndCharactersShowWhole) {
    int rings = 0;
    client->sound_bell = [&rings] { ++rings; };
    Peer server = connect_client();
    server.send("\x1b]0;Tressil\x07\x1b[H\x1b[JWelcome, caf\xc3");
    server.send(
        "\xa9 \xe2\x82\xac\n\r\x1b[38;5;34mgrass\x1b[0m and \x1b[38;2;31;31;31mshadow\x07\n\r"
        "\xe2\x94\x8c\xe2\x94\x80\xe2\x94\x90\n\rend\n\r");
    ASSERT_TRUE(wait_until([&] { return console_has("end"); }));
    EXPECT_TRUE(console().ends_with(
        "<white>Welcome, caf\xc3\xa9 \xe2\x82\xac\n\r<rgb(0,175,0)>grass<white> and "
        "<rgb(31,31,31)>shadow\n<white>\r\xe2\x94\x8c\xe2\x94\x80\xe2\x94\x90\n\rend\n"))
        << console();
    EXPECT_EQ(rings, 1);
}

}  // namespace
