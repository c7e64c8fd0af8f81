/*
 * Runs QueuePoll against a real ReaderQueue with a clock the tests control, and checks which
 * handler calls come out, in what order, and when the poll asks to run again. A test plays the
 * reader by posting batches and ReaderEnded messages, and plays the sender by giving echoes to
 * command_sent; run_pass then joins the two and calls the Recorder. The result of a pass is 0ms
 * when work is left, 50ms when the queue is drained and the connection lives, and nullopt when
 * there is no connection to wait for. The queue's waiting_bytes shows whether handled batches have
 * been released.
 */
#include "net/queue_poll.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Next = std::optional<std::chrono::milliseconds>;

// Writes down every call as "line:text", "prompt:text", "error:text" or
// "ended"; throws from the line handler on the text `fails_on`.
class Recorder final : public PollHandler {
  public:
    // The call is written down before the throw, so a text that fails still appears in `calls`,
    // and tests can tell a handler that failed from one that was not reached.
    void line(std::string_view text) override {
        calls.push_back("line:" + std::string(text));
        if (text == fails_on) {
            throw std::runtime_error("no such room");
        }
    }
    void prompt(std::string_view text) override { calls.push_back("prompt:" + std::string(text)); }
    void error(std::string_view text) override { calls.push_back("error:" + std::string(text)); }
    void server_echo(bool on) override { calls.emplace_back(on ? "echo:on" : "echo:off"); }
    void command_sent(const SentCommand& command) override {
        calls.push_back((command.hidden ? "sent hidden:" : "sent:") + command.text);
    }
    void connection_ended() override { calls.emplace_back("ended"); }

    std::vector<std::string> calls;
    // No test posts this text, so the line handler throws only where a test sets another.
    std::string fails_on = "\x01never";
};

// Events as a reader posts them; those of the current connection (2, see
// Poll) unless it says otherwise.
ConnectionEvents batch(std::initializer_list<std::pair<EventKind, const char*>> events,
                       std::uint64_t connection = 2) {
    ConnectionEvents made{connection, {}};
    for (const auto& [kind, text] : events) {
        made.events.add(kind, text);
    }
    return made;
}

constexpr auto line = EventKind::line;
constexpr auto prompt = EventKind::prompt;
constexpr auto error = EventKind::error;
// Marks only the place of a command among the events. Its text is empty in the batches here; what
// the handler gets comes from the echo given to command_sent.
constexpr auto sent = EventKind::command_sent;

// A queue and a poll whose clock moves on by `step` each time it is read.
class Poll : public testing::Test {
  protected:
    // Two calls to make_current give the ids 1 and 2, in that order. The default of batch() and
    // the ReaderEnded{1} and ReaderEnded{2} in the table rely on this, so another call here would
    // turn the current connection into an older one.
    Poll() {
        connected->store(true);
        older_connection = poll.make_current();
        current_connection = poll.make_current();
    }

    // The clock moves before it is read, so even the first reading is one step on. With the
    // default step of zero, time stands still and a pass cannot run out of it.
    Next pass() {
        return poll.run_pass(handler, [this] { return now += step; });
    }

    // The queue and the flag must be declared before the poll, which is built from them. Tests
    // share both with the poll, to post messages and to see the flag change.
    std::shared_ptr<ReaderQueue> queue = std::make_shared<ReaderQueue>();
    std::shared_ptr<std::atomic<bool>> connected = std::make_shared<std::atomic<bool>>(false);
    QueuePoll poll{queue, connected, HandlerFailure::give_up_event};
    Recorder handler;
    std::uint64_t older_connection = 0;
    std::uint64_t current_connection = 0;
    std::chrono::steady_clock::time_point now{};
    std::chrono::milliseconds step{0};
};

struct PassCase {
    const char* name;
    // Messages as the readers post them; 1 is the older connection, 2 the
    // current one.
    std::vector<ReaderMessage> posted;
    bool connected;
    std::vector<std::string> calls;
    // How long to wait before the next pass, or nullopt to stop polling.
    Next next;
    bool connected_after;
    // Commands sent on the current connection before the pass, which its
    // reader answers, each with its echo (none: the send failed).
    std::vector<std::optional<SentCommand>> sent_before = {};
};

class OnePass : public Poll, public testing::WithParamInterface<PassCase> {};

TEST_P(OnePass, HandsEventsOverAndSaysWhenToRunNext) {
    const PassCase& c = GetParam();
    // Replaces the true set by the fixture, for the case that starts without a connection.
    connected->store(c.connected);
    // The echoes must be with the poll before the pass, because a place in the queue takes the
    // oldest echo waiting on its connection. A failed send is passed on too, as nullopt, since the
    // reader posts a place for it all the same.
    for (const auto& echo : c.sent_before) {
        poll.command_sent(echo);
    }
    for (const ReaderMessage& message : c.posted) {
        queue->post(message);
    }
    EXPECT_EQ(pass(), c.next);
    EXPECT_EQ(handler.calls, c.calls);
    EXPECT_EQ(connected->load(), c.connected_after);
    EXPECT_TRUE(queue->empty());
    EXPECT_EQ(queue->waiting_bytes(), 0u) << "handled batches still count";
}

// In the failed send case the first place uses up the nullopt and shows nothing, so "secret" waits
// for the second place, after the prompt; without the nullopt it would come before "Name: ". Where
// no place ever comes, "look" is shown when ReaderEnded is taken, just before "ended". A place
// from connection 1 leaves the echo of connection 2 waiting. The case names become test names, so
// they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, OnePass,
    testing::Values(
        PassCase{"nothing_waiting_runs_again_after_a_period", {}, true, {}, 50ms, true},
        PassCase{"nothing_waiting_and_not_connected_stops", {}, false, {}, std::nullopt, false},
        PassCase{
            "events_by_kind_in_arrival_order",
            {batch({{line, "Hello"}, {prompt, "> "}}), batch({{line, "World"}}),
             batch({{EventKind::server_echo_on, ""}, {prompt, "Password: "}}),
             batch({{EventKind::server_echo_off, ""}})},
            true,
            {"line:Hello", "prompt:> ", "line:World", "echo:on", "prompt:Password: ", "echo:off"},
            50ms,
            true},
        PassCase{"end_of_the_current_connection_after_its_last_event",
                 {batch({{line, "Bye"}}), batch({{error, "Disconnected"}}), ReaderEnded{2}},
                 true,
                 {"line:Bye", "error:Disconnected", "ended"},
                 std::nullopt,
                 false},
        PassCase{"end_of_an_older_connection_changes_nothing",
                 {batch({{error, "Connection error"}}), ReaderEnded{1}, batch({{line, "new"}})},
                 true,
                 {"error:Connection error", "line:new"},
                 50ms,
                 true},
        PassCase{"error_of_a_replaced_connection_is_not_shown_but_its_text_is",
                 {batch({{line, "old"}, {error, "Connection error"}}, 1), ReaderEnded{1},
                  batch({{line, "new"}})},
                 true,
                 {"line:old", "line:new"},
                 50ms,
                 true},
        PassCase{"echo_of_an_older_connection_is_ignored",
                 {batch({{EventKind::server_echo_on, ""}, {prompt, "Password: "}}, 1),
                  batch({{line, "new"}})},
                 true,
                 {"prompt:Password: ", "line:new"},
                 50ms,
                 true},
        PassCase{"events_after_the_end_are_still_shown",
                 {ReaderEnded{2}, batch({{line, "late"}})},
                 true,
                 {"ended", "line:late"},
                 std::nullopt,
                 false},
        PassCase{"echo_that_waited_is_shown_in_its_place",
                 {batch({{prompt, "Class: "}, {sent, ""}}), batch({{line, "Welcome"}})},
                 true,
                 {"prompt:Class: ", "sent:Mage", "line:Welcome"},
                 50ms,
                 true,
                 {SentCommand{"Mage"}}},
        PassCase{"a_send_that_failed_shows_nothing_in_its_place",
                 {batch({{sent, ""}, {prompt, "Name: "}, {sent, ""}})},
                 true,
                 {"prompt:Name: ", "sent hidden:secret"},
                 50ms,
                 true,
                 {std::nullopt, SentCommand{"secret", true}}},
        PassCase{"echoes_whose_place_never_came_follow_the_end",
                 {batch({{line, "Bye"}}), batch({{error, "Disconnected"}}), ReaderEnded{2}},
                 true,
                 {"line:Bye", "error:Disconnected", "sent:look", "ended"},
                 std::nullopt,
                 false,
                 {SentCommand{"look"}}},
        PassCase{"an_older_connections_place_is_not_the_current_ones",
                 {batch({{sent, ""}}, 1), batch({{line, "new"}}), batch({{sent, ""}})},
                 true,
                 {"line:new", "sent:look"},
                 50ms,
                 true,
                 {SentCommand{"look"}}}),
    [](const testing::TestParamInfo<PassCase>& info) { return info.param.name; });

// Echoes wait with the connection they were sent on: an older one's are
// shown at its reader's end, which changes nothing else.
TEST_F(Poll, EchoesWaitingOnAnOlderConnectionFollowItsEnd) {
    // A poll of its own on the fixture's queue, so that echoes can be sent between its two
    // make_current calls. The messages below use the ids it returns, not the fixed 1 and 2.
    QueuePoll two_connections(queue, connected, HandlerFailure::give_up_event);
    const std::uint64_t older = two_connections.make_current();
    two_connections.command_sent(SentCommand{"north"});
    const std::uint64_t newer = two_connections.make_current();
    two_connections.command_sent(SentCommand{"south"});
    queue->post(batch({{sent, ""}}, newer));
    queue->post(ReaderEnded{older});
    two_connections.run_pass(handler, [this] { return now; });
    // "north" was sent first but has no place in the queue, so it comes out only at the older
    // reader's end. There is no "ended", and the flag stays true, because that connection is not
    // the current one.
    EXPECT_EQ(handler.calls, (std::vector<std::string>{"sent:south", "sent:north"}));
    EXPECT_TRUE(connected->load());
}

// A clock that moves on a millisecond each time it is read ends a pass after
// some thirty events, inside a batch: the next pass goes on where it stopped.
TEST_F(Poll, PassesThatRunOutOfTimeGoOnWhereTheyStopped) {
    step = 1ms;
    ConnectionEvents burst = batch({});
    std::vector<std::string> expected;
    for (int i = 0; i < 1000; ++i) {
        const std::string text = "line " + std::to_string(i);
        burst.events.add(line, text);
        expected.push_back("line:" + text);
    }
    queue->post(std::move(burst));
    // A second batch behind the long one shows that the poll moves on to the next message once the
    // interrupted batch is finished.
    queue->post(batch({{prompt, "> "}}));
    expected.emplace_back("prompt:> ");

    int passes = 0;
    Next next = 0ms;
    // A result of 0ms means that events are left. The limit of 1000 passes makes a poll that gets
    // nowhere fail the test instead of hanging it.
    while (next == 0ms && passes < 1000) {
        next = pass();
        ++passes;
        // The bound is on the running total, so no backlog of calls can build up unseen. The 1001
        // events at 30 a pass need at least 34 passes, which is why more than 30 are expected
        // below.
        EXPECT_LE(handler.calls.size(), static_cast<std::size_t>(passes) * 30);
    }
    EXPECT_EQ(handler.calls, expected);
    EXPECT_GT(passes, 30);
    EXPECT_EQ(next, 50ms);
}

// The backlog that holds readers back counts a batch until its last event
// has been handled, not only while it is in the queue.
TEST_F(Poll, BatchCountsAgainstTheBacklogUntilItsLastEventIsHandled) {
    ConnectionEvents events = batch({{line, "a"}, {line, "b"}, {line, "c"}});
    // Read before the move, which leaves nothing dependable to measure in `events`.
    const std::size_t bytes = events.events.footprint();
    queue->post(std::move(events));
    EXPECT_EQ(queue->waiting_bytes(), bytes);

    step = 10ms;  // two events per pass
    EXPECT_EQ(pass(), 0ms);
    EXPECT_EQ(handler.calls, (std::vector<std::string>{"line:a", "line:b"}));
    // Two of the three events are done, yet the full size still counts: a batch is released as a
    // whole, not event by event.
    EXPECT_EQ(queue->waiting_bytes(), bytes) << "released before it was handled";

    EXPECT_EQ(pass(), 50ms);
    EXPECT_EQ(queue->waiting_bytes(), 0u);
}

TEST_F(Poll, FailingHandlerGivesUpItsOneEventInReleaseBuilds) {
    handler.fails_on = "look east";
    queue->post(batch({{line, "before"}, {line, "look east"}, {prompt, "> "}}));
    queue->post(batch({{error, "Disconnected"}}));
    queue->post(ReaderEnded{current_connection});

    // The throw costs only "look east" itself: the prompt behind it in the same batch, the next
    // batch and the end of the connection are still handled, and the end gives nullopt.
    EXPECT_EQ(pass(), std::nullopt);
    EXPECT_EQ(handler.calls, (std::vector<std::string>{"line:before", "line:look east", "prompt:> ",
                                                       "error:Disconnected", "ended"}));
    // A batch with a failed event must be released like any other, or its bytes would hold readers
    // back for good.
    EXPECT_EQ(queue->waiting_bytes(), 0u);
}

TEST_F(Poll, FailingHandlerStopsTheProgramInDebugAndTestBuilds) {
    // In this style the child process runs the test again from its start instead of going on from
    // a bare fork, which matters when other threads may exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QueuePoll strict(queue, connected, HandlerFailure::stop_program);
    handler.fails_on = "look east";
    queue->post(batch({{line, "look east"}}));
    // The message must name the handler, the text and the exception's own words, "no such room",
    // which come from the Recorder.
    EXPECT_DEATH(strict.run_pass(handler, [] { return std::chrono::steady_clock::now(); }),
                 "The line handler failed on \"look east\": no such room");
}

// A program chooses for the polls it makes afterwards: the test programs of
// the client choose to stop, so no handler's fault hides from them.
TEST_F(Poll, PollsMadeAfterAChoiceFollowIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The default outlives this test, so it is saved here and put back once both polls are made.
    const HandlerFailure before = default_handler_failure();
    set_default_handler_failure(HandlerFailure::stop_program);
    // Built without a policy, so it takes the default of this moment. It must still stop the
    // program below, although the default has changed twice by then.
    QueuePoll strict(queue, connected);
    set_default_handler_failure(HandlerFailure::give_up_event);
    QueuePoll lenient(queue, connected);
    set_default_handler_failure(before);

    handler.fails_on = "look east";
    queue->post(batch({{line, "look east"}}));
    EXPECT_DEATH(strict.run_pass(handler, [] { return std::chrono::steady_clock::now(); }),
                 "The line handler failed");
    // The strict poll ran, and died, in a child process, so in this one the batch is still queued
    // and `calls` still empty. The lenient poll therefore finds the same event and records it
    // once.
    lenient.run_pass(handler, [] { return std::chrono::steady_clock::now(); });
    EXPECT_EQ(handler.calls, (std::vector<std::string>{"line:look east"}));
}

}  // namespace
