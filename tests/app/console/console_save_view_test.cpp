// The console's context menu, saving from the window, and web addresses.
#include <gtest/gtest.h>

#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/console/console_save.h"
#include "app/console/console_styles.h"
#include "app/console/console_view.h"
#include "app/console/console_view_support.h"
#include "re2/re2.h"
#include "support/linked_client.h"

namespace {

namespace fs = std::filesystem;

// Binary, so the bytes compare as written. A missing file reads as empty, which shows up in these
// tests as a mismatch with the text they expect.
std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// A folder made anew for each test and removed with all it holds. It cannot be copied, because
// each copy would remove the same folder.
class SaveFolder {
  public:
    SaveFolder() {
        std::string name = (fs::temp_directory_path() / "console_save_view_XXXXXX").string();
        path_ = ::mkdtemp(name.data());
    }
    ~SaveFolder() { fs::remove_all(path_); }
    SaveFolder(const SaveFolder&) = delete;
    SaveFolder& operator=(const SaveFolder&) = delete;
    fs::path operator/(const char* name) const { return path_ / name; }

  private:
    fs::path path_;
};

// Opens the context menu, reads its entries and closes it again.
std::vector<std::pair<QString, QKeySequence>> context_menu_of(ConsoleView& view) {
    std::vector<std::pair<QString, QKeySequence>> entries;
    // Queued before the event is sent, because the menu holds up sendEvent while it is open and
    // runs an event loop of its own. The timer fires in that loop, while the locals it captures by
    // reference are still alive.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) {
            // With no menu open the list stays empty, and the comparison in the test fails.
            return;
        }
        for (const QAction* action : menu->actions()) {
            if (!action->isSeparator()) {
                entries.emplace_back(action->text(), action->shortcut());
            }
        }
        // Ends the menu's loop, so that sendEvent below can return.
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10),
                            view.viewport()->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(view.viewport(), &event);
    return entries;
}

// Opens the context menu and chooses the entry; whether it was ticked.
std::optional<bool> choose_from_menu(ConsoleView& view, const QString& entry) {
    // Stays empty when no menu opened or no entry has that text, which the tests can tell apart
    // from an entry that is not ticked.
    std::optional<bool> ticked;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) {
            return;
        }
        for (QAction* action : menu->actions()) {
            if (action->text() == entry) {
                // Read before the trigger, which switches the tick over: the result is the state
                // the menu showed when it opened.
                ticked = action->isChecked();
                action->trigger();
            }
        }
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10),
                            view.viewport()->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(view.viewport(), &event);
    return ticked;
}

class ConsoleSaving : public LinkedClient {
  protected:
    ConsoleSaving() {
        window->activateWindow();
        // Qt matches shortcuts only in the active window, so the key presses of these tests would
        // do nothing before this.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        // Takes the place of the error dialog, which would otherwise wait for somebody to close
        // it, and keeps its title and text for the tests to check.
        output()->saver().show_error = [this](const QString& title, const QString& text) {
            dialogs.emplace_back(title.toStdString(), text.toStdString());
        };
    }

    ConsoleView* output() const { return find<ConsoleView>("output"); }

    // Saves as Ctrl+S does, the dialog answered with `path`.
    void press_ctrl_s(const fs::path& path) {
        // The path is copied into the function, which outlives this call. It is set at each press,
        // so one test can save to several files.
        output()->saver().ask_path = [path] { return QString::fromStdString(path.string()); };
        // The key goes to the command line, where the player types, and has to reach the console's
        // save from there.
        QTest::keyClick(find("cmd_entry"), Qt::Key_S, Qt::ControlModifier);
    }

    // False when the save is still running as the wait gives up. Call it only after a save has
    // been started: before that nothing is being saved and it is true at once.
    bool saved() const {
        return wait_until([this] { return !output()->saver().saving(); });
    }

    SaveFolder folder;
};

TEST_F(ConsoleSaving, TheContextMenuOffersFindSaveAndTimes) {
    // Separators are left out, while the order of the entries and the shortcut shown beside each
    // one count.
    const auto entries = context_menu_of(*output());
    const std::vector<std::pair<QString, QKeySequence>> expected = {
        {"Copy", QKeySequence::Copy},
        {"Select All", QKeySequence::SelectAll},
        {"Find...", QKeySequence::Find},
        {"Save As...", QKeySequence::Save},
        {"Show Times", QKeySequence(Qt::CTRL | Qt::Key_T)}};
    EXPECT_EQ(entries, expected);
}

TEST_F(ConsoleSaving, FindInTheMenuOpensTheFindBar) {
    QWidget* bar = find("find_bar");
    ASSERT_FALSE(bar->isVisible());
    // Emits the signal directly, so what is tested is the window's answer to it, apart from the
    // menu.
    emit output()->find_requested();
    EXPECT_TRUE(bar->isVisible());
}

TEST_F(ConsoleSaving, CtrlSSavesTheWholeConsoleAsPlainText) {
    // The colour sequences are taken in as colours when the text arrives, so none of their bytes
    // appear in the plain file.
    client->add_output_ansi("\x1b[31mred\x1b[0m plain\n");
    client->add_output("[a notice]\n", ColourTag::debug);
    const fs::path path = folder / "session.txt";
    press_ctrl_s(path);
    ASSERT_TRUE(saved());
    EXPECT_TRUE(dialogs.empty());
    EXPECT_EQ(read_file(path), "red plain\n[a notice]\n");
}

// As the console shows them when the save starts: Ctrl+T from the command
// line shows them, and the menu's entry says so.
TEST_F(ConsoleSaving, ASaveWhileTimesAreShownWritesThemBeforeEachLine) {
    // A fixed clock makes the saved times predictable: 13 * 3600 + 4 * 60 + 5 is 47045 seconds,
    // written as 13:04:05.
    output()->arrival_clock = [] { return ArrivalTime{13 * 3600 + 4 * 60 + 5}; };
    client->add_output_ansi("\x1b[31mred\x1b[0m plain\n");
    client->add_output("[a notice]\n", ColourTag::debug);
    QTest::keyClick(find("cmd_entry"), Qt::Key_T, Qt::ControlModifier);
    ASSERT_TRUE(output()->times_shown());
    press_ctrl_s(folder / "session.txt");
    ASSERT_TRUE(saved());
    EXPECT_EQ(read_file(folder / "session.txt"), "13:04:05 red plain\n13:04:05 [a notice]\n");
    // The same key with another extension; that alone makes this save HTML.
    press_ctrl_s(folder / "session.html");
    ASSERT_TRUE(saved());
    EXPECT_NE(read_file(folder / "session.html")
                  .find("<span class=\"debug\">13:04:05 </span><span class=\"red\">red</span>"),
              std::string::npos);

    // Choosing the entry also switches the times. The first choice finds it ticked and hides them;
    // the second finds it unticked and shows them again, which leaves them on for the Ctrl+T
    // below.
    EXPECT_EQ(choose_from_menu(*output(), "Show Times"), true) << "not ticked while shown";
    EXPECT_FALSE(output()->times_shown());
    EXPECT_EQ(choose_from_menu(*output(), "Show Times"), false);
    EXPECT_TRUE(output()->times_shown());
    // The window is the active one again once the menu has gone.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(find("cmd_entry"), Qt::Key_T, Qt::ControlModifier);
    EXPECT_FALSE(output()->times_shown());
    // Saves over the file written with times, so the text read back must have replaced the earlier
    // text entirely.
    press_ctrl_s(folder / "session.txt");
    ASSERT_TRUE(saved());
    EXPECT_EQ(read_file(folder / "session.txt"), "red plain\n[a notice]\n");
}

// The HTML's colour of each piece of text is the colour the console shows
// it in, read from the console's own styles.
TEST_F(ConsoleSaving, HtmlShowsTheConsolesColours) {
    // Every named style; a server's own colours are checked without widgets.
    for (std::size_t i = 0; i < colour_tag_count; ++i) {
        const auto tag = static_cast<ColourTag>(i);
        // This tag stands for whatever colour a piece of text carries, so it has no single style
        // to compare.
        if (tag != ColourTag::rgb) {
            client->add_output(std::string(colour_tag_name(tag)) + " text\n", tag);
        }
    }
    // Capitals in the extension, to show that the window's save picks HTML for them too.
    const fs::path path = folder / "session.HTML";
    press_ctrl_s(path);
    ASSERT_TRUE(saved());
    const std::string html = read_file(path);

    std::map<std::string, std::string> class_colours;
    re2::StringPiece rest(html);
    std::string name;
    std::string colour;
    // Each match moves `rest` past itself, so the loop walks the style sheet rule by rule: ".red {
    // color: #ff4444" gives the name "red" and its colour. `rest` only refers to the text of
    // `html`, which has to stay unchanged meanwhile.
    while (RE2::FindAndConsume(&rest, R"(\.(\w+) \{ color: (#[0-9a-f]{6}))", &name, &colour)) {
        class_colours[name] = colour;
    }
    std::string page_colour;
    // The semicolon and space just before "color" keep a "background-color" from being taken for
    // the colour of the text.
    ASSERT_TRUE(RE2::PartialMatch(html, R"(body \{[^}]*; color: (#[0-9a-f]{6}))", &page_colour));

    const ConsoleStyles& styles = output()->styles();
    for (std::size_t i = 0; i < colour_tag_count; ++i) {
        const auto tag = static_cast<ColourTag>(i);
        if (tag == ColourTag::rgb) {
            continue;
        }
        const std::string tag_name(colour_tag_name(tag));
        const std::string text = tag_name + " text";
        const std::string shown = styles.style(tag).colour.name().toStdString();
        // Text without a span is shown in the page's own colour, so that is assumed until a span
        // is found.
        std::string html_colour = page_colour;
        std::string span = "<span class=\"";
        span += tag_name;
        span += "\">";
        span += text;
        span += "</span>";
        if (html.find(span) != std::string::npos) {
            html_colour = class_colours[tag_name];
        } else {
            // Without a span the text must stand bare on a line of its own. This tells a tag drawn
            // in the page's colour from one that was lost or written in some other form.
            EXPECT_NE(html.find("\n" + text + "\n"), std::string::npos) << tag_name << " missing";
        }
        EXPECT_EQ(html_colour, shown) << tag_name;
    }
}

TEST_F(ConsoleSaving, AFailedSaveSaysWhyAndLeavesNoFile) {
    client->add_output("something\n");
    // The folder in between is not created, so the file cannot be opened.
    const fs::path path = folder / "not-there" / "session.txt";
    press_ctrl_s(path);
    ASSERT_TRUE(saved());
    // Exactly one dialog: the failure is neither swallowed nor reported twice.
    ASSERT_EQ(dialogs.size(), 1U);
    EXPECT_EQ(dialogs[0].first, "Save failed");
    EXPECT_EQ(dialogs[0].second, "Could not save " + path.string() + ": No such file or directory");
}

TEST_F(ConsoleSaving, NothingIsSavedWhenThePlayerCancelsTheDialog) {
    client->add_output("something\n");
    // An empty path is what a cancelled dialog answers. No save may begin, so the checks follow at
    // once without a wait.
    output()->saver().ask_path = [] { return QString(); };
    output()->save_as();
    EXPECT_FALSE(output()->saver().saving());
    EXPECT_TRUE(dialogs.empty());
}

// The file holds the session up to the moment of the save, every line whole
// and in order, while the game's text goes on arriving.
TEST_F(ConsoleSaving, ASaveWhileAFloodArrives) {
    Peer server = connect_client();
    std::atomic<bool> stop{false};
    std::thread flood([&] {
        // At most 400 batches of 1000 lines, so the thread ends by itself even if nobody sets
        // `stop`.
        for (int batch = 0; batch < 400 && !stop; ++batch) {
            std::string lines;
            for (int i = 0; i < 1000; ++i) {
                lines += "\x1b[3" + std::to_string(1 + i % 6) + "mline " +
                         std::to_string(batch * 1000 + i) + " of the flood\r\n";
            }
            if (!server.send_unless(lines, stop)) {
                return;
            }
        }
    });
    // Waits for plenty of text, so that the save has real work to do while more lines arrive.
    ASSERT_TRUE(wait_until([&] { return output()->scrollback().end_line() > 50'000; }));
    const fs::path path = folder / "flood.txt";
    // Taken immediately before the save, with no events handled in between, so that it describes
    // the same moment as the snapshot.
    const std::uint64_t lines_at_save = output()->scrollback().end_line();
    output()->saver().save_to(QString::fromStdString(path.string()));
    // Whether a poll falls within the save depends on the machine's load;
    // what must hold is that the flood goes on and the file keeps only what
    // was there when the save began.
    const bool done = saved();
    const bool went_on =
        wait_until([&] { return output()->scrollback().end_line() > lines_at_save; });
    // The thread is stopped and joined before the assertions on the result: a failed ASSERT leaves
    // the test, and destroying a thread that is still joinable ends the whole program.
    stop = true;
    flood.join();
    ASSERT_TRUE(done);
    EXPECT_TRUE(dialogs.empty());
    EXPECT_TRUE(went_on) << "the flood stopped with the save";

    std::istringstream saved_lines(read_file(path));
    std::string line;
    int next = 0;
    std::uint64_t count = 0;
    while (std::getline(saved_lines, line)) {
        ++count;
        // Lines that are not the flood's, such as the client's own notices, count towards the
        // total but have no number to check.
        if (line.starts_with("line ")) {
            ASSERT_EQ(line, "line " + std::to_string(next) + " of the flood") << "line " << count;
            ++next;
        }
    }
    // The count at the save includes the open line, which is not written when it is empty. With
    // 50000 lines at the save the file may therefore hold 49999 or 50000, and nothing that came
    // later.
    EXPECT_GE(count + 1, lines_at_save);
    EXPECT_LE(count, lines_at_save);
}

// Two lines with addresses of several kinds, the second left open without an LF. Addresses that
// would be opened are recorded in `opened`, so no browser starts.
class ConsoleLinks : public ConsoleViewFixture {
  protected:
    ConsoleLinks() {
        view.append_text("see http://example.org/a?b=1 or ftp://example.org/x\n", ColourTag::white);
        view.append_text("javascript:alert(1) https://x.y/(z)", ColourTag::green);
        // The points are worked out from what is laid out on the screen, so the text has to be
        // shown first.
        wait_for_frame();
        view.open_url = [this](const QUrl& url) { opened.push_back(url.toString().toStdString()); };
    }

    // `line` counts from the first line the console holds, so the tests can write 0 and 1 whatever
    // the lines' own numbers are.
    QPoint at(std::uint64_t line, std::size_t column) {
        return point_before({view.scrollback().first_line() + line, column});
    }
    void hover(const QPoint& point) { mouse(QEvent::MouseMove, point, Qt::NoButton); }
    Qt::CursorShape cursor() const { return view.viewport()->cursor().shape(); }

    std::vector<std::string> opened;
};

TEST_F(ConsoleLinks, APointingHandOverWebAddressesOnly) {
    // In the first line the http address covers columns 4 to 27 and the ftp one columns 32 to 50.
    // In the second the https address begins at column 20. Columns 10 and 25 are thus inside web
    // addresses, 1 is in "see" and 40 is in the ftp address.
    hover(at(0, 10));
    EXPECT_EQ(cursor(), Qt::PointingHandCursor);
    hover(at(0, 1));
    EXPECT_EQ(cursor(), Qt::IBeamCursor);
    hover(at(0, 40));
    EXPECT_EQ(cursor(), Qt::IBeamCursor) << "ftp is not opened, so no hand";
    hover(at(1, 25));
    EXPECT_EQ(cursor(), Qt::PointingHandCursor);
}

TEST_F(ConsoleLinks, CtrlClickOpensHttpAndHttpsAndNothingElse) {
    press(at(0, 10), Qt::ControlModifier);
    release(at(0, 10));
    press(at(1, 25), Qt::ControlModifier);
    release(at(1, 25));
    // The query and the closing bracket belong to their addresses: cutting either off would open
    // another page.
    EXPECT_EQ(opened, (std::vector<std::string>{"http://example.org/a?b=1", "https://x.y/(z)"}));
    EXPECT_FALSE(view.selection()) << "a Ctrl+click on an address selects nothing";

    opened.clear();
    // A plain click on an address opens nothing; it takes Ctrl. The two presses after it have Ctrl
    // but land on the ftp address and on "javascript:", which are not web addresses.
    click(at(0, 10));
    press(at(0, 40), Qt::ControlModifier);
    release(at(0, 40));
    press(at(1, 3), Qt::ControlModifier);
    release(at(1, 3));
    EXPECT_TRUE(opened.empty());
}

// Every pixel of an address opens it, after wide characters too: the
// character whose cell holds the point decides, not the nearest edge
// between characters (which left the right part of each character to the
// next, so its right 3 px or so opened nothing). With the times shown the
// text, and so each address, starts right of their column.
TEST_F(ConsoleLinks, EveryPixelOfAnAddressOpensIt) {
    const std::string address = "https://example.org/path";
    // The LF at the start ends the line the fixture left open, so this text begins a line of its
    // own.
    view.append_text("\n\xe6\xbc\xa2\xe5\xad\x97 go " + address + " now\n", ColourTag::white);
    wait_for_frame();
    // The text ends in LF, so the last line is the empty one after it and the address is in the
    // line before.
    const std::uint64_t line = view.scrollback().last_line() - 1;
    for (const bool times : {false, true}) {
        SCOPED_TRACE(times ? "times shown" : "times hidden");
        view.set_times_shown(times);
        // The two wide characters take two cells each and " go " takes four: 4 + 4 = 8.
        const std::size_t cells_before = 8;  // two wide characters, " go "
        const double cell = pixels(view.styles().advance(ColourTag::white));
        // Measured from where the view places the line's first character, so the shift made by the
        // times' column is already included.
        const double left = view.character_rect({line, 0})->left() + cells_before * cell;
        const double right = left + static_cast<double>(address.size()) * cell;
        const int y = point_before({line, 0}).y();
        // The pixels whose middle lies in the address's cells.
        const int first = static_cast<int>(std::ceil(left - 0.5));
        // Pixel x has its middle at x + 0.5 and belongs to the address when left <= x + 0.5 <
        // right. With left at 60.3 the first is ceil(59.8) = 60. With right at 70.5 the last is
        // ceil(70.0) - 1 = 69, because the middle of pixel 70 already lies in the next cell.
        const int last = static_cast<int>(std::ceil(right - 0.5)) - 1;
        // Two pixels beyond each end are tried as well. They lie in the spaces around the address,
        // so an area that reaches too far fails just as one that is too narrow does.
        for (int x = first - 2; x <= last + 2; ++x) {
            // Emptied for every pixel, so that each press is judged by what it opened itself.
            opened.clear();
            press({x, y}, Qt::ControlModifier);
            release({x, y});
            if (x >= first && x <= last) {
                EXPECT_EQ(opened, std::vector<std::string>{address}) << "pixel " << x;
            } else {
                EXPECT_TRUE(opened.empty()) << "pixel " << x << " is a space's";
            }
        }
    }
}

}  // namespace
