// What the game speech, the review keys and the masked entry tell screen
// readers, as the events they are sent.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleEvent>
#include <QApplication>
#include <QClipboard>
#include <chrono>
#include <string>
#include <vector>

#include "app/game_speech.h"
#include "app/review_keys.h"
#include "app/console/console_view.h"
#include "support/qt_printers.h"
#include "support/wait.h"

namespace {

using namespace std::chrono_literals;

// A screen reader's view of the speech: what each notice said when shown.
class Heard {
  public:
    // Both hooks capture this, so the object must stay where it is while the speech runs.
    explicit Heard(GameSpeech& speech) : speech_(speech) {
        speech.accessibility_events = [this](QAccessibleEvent& event) {
            events.push_back(event.type());
            if (event.type() == QAccessible::ObjectShow) {
                // The text is read through the accessibility interface at the moment of showing,
                // as a screen reader would get it, and not from the speech itself.
                QAccessibleInterface* notice = QAccessible::queryAccessibleInterface(event.object());
                said.push_back(notice->text(QAccessible::Name).toStdString());
                EXPECT_EQ(notice->role(), QAccessible::Notification);
                EXPECT_EQ(notice->parent()->role(), QAccessible::StatusBar);
            }
        };
        speech.clock = [this] { return now; };
    }

    // Runs the event loop until something is said, or for a while.
    std::vector<std::string> take() {
        // Speech comes out of the event loop, so it has to run before the list is taken. The swap
        // leaves said empty, and the next call returns only what is new.
        run_events_for(50ms);
        std::vector<std::string> taken;
        taken.swap(said);
        return taken;
    }

    // Stands still until a test moves it, so how long an utterance lasts does not depend on real
    // time.
    SpeechQueue::Clock::time_point now{};
    // Not emptied by take: it holds the events since the start of the test.
    std::vector<QAccessible::Event> events;
    std::vector<std::string> said;

  private:
    GameSpeech& speech_;
};

TEST(GameSpeech, LinesOfAPassAreSaidTogetherOnANewNotice) {
    GameSpeech speech;
    Heard heard(speech);
    speech.say_line("\x1b[31mThe orc\x1b[0m hits you.");
    speech.say_line("You parry.");
    // A bare prompt adds nothing to the utterance, just as the colour codes above leave no trace
    // in it.
    speech.say_line("> ");
    EXPECT_EQ(heard.take(), std::vector<std::string>{"The orc hits you. You parry."});
    EXPECT_EQ(heard.events,
              (std::vector<QAccessible::Event>{QAccessible::NameChanged, QAccessible::ObjectShow}));
    // Long enough for the first utterance to count as finished; otherwise the next line would have
    // to wait.
    heard.now += 10s;
    speech.say_line("Next.");
    EXPECT_EQ(heard.take(), std::vector<std::string>{"Next."});
    // Each utterance on the next notice of the ring: none is renamed while
    // a screen reader may still be coming to it.
    EXPECT_EQ(speech.ring()[0]->said(), "The orc hits you. You parry.");
    EXPECT_EQ(speech.ring()[1]->said(), "Next.");
}

TEST(GameSpeech, LinesWaitWhileTheLastIsSaidAndAFloodIsSummedUp) {
    GameSpeech speech;
    Heard heard(speech);
    speech.say_line("A long line that takes the best part of two seconds to be said.");
    EXPECT_EQ(heard.take().size(), 1U);
    for (int i = 0; i < 2000; ++i) {
        speech.say_line("flood line " + std::to_string(i));
    }
    speech.say_line("After the flood.");
    // The clock has not moved, so the long line is still being said and everything after it waits.
    EXPECT_EQ(heard.take(), std::vector<std::string>{});
    heard.now += 2s;
    // Waits for the utterance to arrive instead of counting on the 50 ms in take.
    ASSERT_TRUE(wait_until([&] { return !heard.said.empty(); }));
    // Of the 2001 waiting lines the flood becomes a number, while the last line is still said in
    // words.
    EXPECT_EQ(heard.take(), std::vector<std::string>{"2000 more lines. After the flood."});
}

TEST(GameSpeech, RepliesAreSaidAtOnce) {
    GameSpeech speech;
    Heard heard(speech);
    speech.say_line("A long line that takes the best part of two seconds to be said.");
    EXPECT_EQ(heard.take().size(), 1U);
    // Comes with the clock still where the long line began: an ordinary line would wait here, a
    // reply does not.
    speech.say("HP 5 of 60, 8 percent", Urgency::reply);
    EXPECT_EQ(heard.take(), std::vector<std::string>{"HP 5 of 60, 8 percent"});
}

TEST(GameSpeech, NothingIsKeptWhileNobodyListens) {
    GameSpeech speech;
    // The test proves something only with no screen reader active; no Heard is made either, so no
    // hook listens in its place.
    ASSERT_FALSE(QAccessible::isActive());
    speech.say_line("Nobody hears this.");
    run_events_for(50ms);
    EXPECT_EQ(speech.said(), "");
}

// Review keys

class Reviewing : public testing::Test {
  protected:
    Reviewing()
        : heard(speech),
          keys(&window, speech, console.scrollback(),
               {[] { return std::string("HP 45 of 60, 75 percent"); },
                [] { return std::string("War: Peace"); },
                [] { return std::string("Hunting: Nobody. Hunted by: Thorn"); }}) {
        keys.clock = [this] { return now; };
        for (const char* line : {"The Arena\n", "\n", "Sand covers the floor.\n", "> look\n",
                                 "An orc is here.\n", "HP: 45/60 SP: 20/30> "}) {
            console.append_text(line, ColourTag::white);
        }
    }

    // The order matters: heard is built from speech, and keys from window, speech and the
    // console's scrollback, so those must be declared first.
    QWidget window;
    ConsoleView console;
    GameSpeech speech;
    Heard heard;
    ReviewKeys keys;
    // Times the key presses only. The clock in heard is a separate one and stands still in these
    // tests, yet each press is heard without waiting.
    ReviewKeys::Clock::time_point now{};
};

TEST_F(Reviewing, EachLineKeyReadsItsLineOnceThenSpellsItThenCopiesIt) {
    keys.press(ReviewKeys::Key::line_1);
    EXPECT_EQ(heard.take(), std::vector<std::string>{"HP: 45/60 SP: 20/30>"});
    now += 5s;
    keys.press(static_cast<ReviewKeys::Key>(1));
    EXPECT_EQ(heard.take(), std::vector<std::string>{"An orc is here."});
    now += 5s;
    // Blank lines do not count.
    keys.press(static_cast<ReviewKeys::Key>(4));
    EXPECT_EQ(heard.take(), std::vector<std::string>{"The Arena"});
    now += 100ms;
    // The same key again after 100 ms counts as a repeat: the second press spells the line and the
    // third copies it. The gaps of 5 s elsewhere make a press a first one again.
    keys.press(static_cast<ReviewKeys::Key>(4));
    EXPECT_EQ(heard.take(), std::vector<std::string>{"T h e space A r e n a"});
    now += 100ms;
    keys.press(static_cast<ReviewKeys::Key>(4));
    EXPECT_EQ(heard.take(), std::vector<std::string>{"Copied line 5"});
    EXPECT_EQ(QApplication::clipboard()->text(), "The Arena");
    now += 5s;
    // Only five lines have text, so the key says that there is no such line.
    keys.press(ReviewKeys::Key::line_10);
    EXPECT_EQ(heard.take(), std::vector<std::string>{"No line 10"});
}

TEST_F(Reviewing, TheReadingKeysSayTheReadingsNow) {
    keys.press(ReviewKeys::Key::health);
    keys.press(ReviewKeys::Key::war);
    keys.press(ReviewKeys::Key::hunt);
    // Different keys pressed at the same moment are not repeats of each other. Their readings are
    // joined into one utterance, with a full stop put between those that lack one.
    EXPECT_EQ(heard.take(), std::vector<std::string>{
                                "HP 45 of 60, 75 percent. War: Peace. Hunting: Nobody. Hunted by: "
                                "Thorn"});
}

}  // namespace
