#include "net/server_link.h"

#include <cerrno>
#include <string>
#include <system_error>
#include <utility>

#include "net/error_text.h"

ServerLink::ServerLink(LinkHost host) : host_(std::move(host)), connector_(host_.resolve) {}

// Nothing of the link may go on once the window is gone, not even during the
// program's exit.
ServerLink::~ServerLink() {
    stop();
}

void ServerLink::open(const Endpoint& endpoint, Done done) {
    if (attempt_) {
        std::exchange(attempt_, nullptr)->abandon();
    }
    if (socket_) {
        socket_->stop();
    }
    const std::uint64_t attempt = ++attempts_;
    done_ = std::move(done);
    const std::weak_ptr<ServerLink*> self = self_;
    // The connect thread only posts the outcome to the UI thread; the attempt
    // is abandoned before the link goes away.
    attempt_ = std::make_shared<ConnectAttempt>(
        endpoint, [post = host_.post, self, attempt](std::shared_ptr<Connection> socket,
                                                     const Failure& failure) {
            post([self, attempt, socket = std::move(socket), failure] {
                if (const auto link = self.lock()) {
                    (*link)->finish(attempt, socket, failure);
                }
            });
        });
    try {
        connector_.submit(attempt_);
    } catch (const std::system_error& e) {
        finish(attempt, nullptr, std::string(e.what()));
        return;
    }
    host_.after(connect_timeout, [self, attempt] {
        if (const auto link = self.lock()) {
            (*link)->give_up(attempt);
        }
    });
}

std::optional<Endpoint> ServerLink::connecting_to() const {
    if (!attempt_) {
        return std::nullopt;
    }
    return attempt_->endpoint();
}

void ServerLink::give_up(std::uint64_t attempt) {
    if (attempt == attempts_ && attempt_) {
        finish(attempt, attempt_->abandon(), error_text(ETIMEDOUT));
    }
}

void ServerLink::finish(std::uint64_t attempt, const std::shared_ptr<Connection>& socket,
                        Failure failure) {
    if (attempt != attempts_ || !attempt_) {
        return;
    }
    attempt_.reset();
    // A lookup that failed made no socket; the last one stays.
    if (socket) {
        socket_ = socket;
    }
    if (!failure) {
        failure = socket_->set_timeout(socket_timeout);
    }
    if (!failure) {
        connected_->store(true);
        logged_in_ = false;
        failure = start_reader();
    }
    auto waiting = std::exchange(when_live_, {});
    std::exchange(done_, nullptr)(failure);
    if (!failure) {
        for (auto& task : waiting) {
            task();
        }
    }
}

// The new connection becomes the current one as its reader starts. Without a
// reader nothing would hand its end over, so it ends here.
Failure ServerLink::start_reader() {
    try {
        reader_thread_ = ::start_reader({socket_, queue_, connected_, poll_.make_current()});
    } catch (const std::system_error& e) {
        socket_->stop();
        connected_->store(false);
        return std::string(e.what());
    }
    return std::nullopt;
}

void ServerLink::when_live(std::function<void()> task) {
    if (attempt_) {
        when_live_.push_back(std::move(task));
    } else {
        task();
    }
}

ServerLink::CommandSend ServerLink::send_command(const SentCommand& command) {
    // Text the reader may still post, and events not yet handled, came
    // before the command: its echo follows them.
    const bool answered = socket_->mark_send(poll_.events_waiting());
    Failure failure = socket_->send_text(command.text + "\r\n");
    if (answered) {
        poll_.command_sent(failure ? std::nullopt : std::optional(command));
    }
    const bool echo_waits = answered && !failure;
    return {std::move(failure), echo_waits};
}

std::optional<std::chrono::milliseconds> ServerLink::run_pass(PollHandler& handler,
                                                              const QueuePoll::Clock& now) {
    poll_paces_stream_ = false;
    if (attempt_) {
        return QueuePoll::period;
    }
    if (socket_) {
        socket_->send_rest();
    }
    const auto next = poll_.run_pass(handler, now);
    if (poll_.handed_over()) {
        const auto at = now();
        wake_pacing_.handed_over(at);
        poll_paces_stream_ = next == QueuePoll::period && wake_pacing_.streaming(at);
    }
    return next;
}

void ServerLink::stop() {
    if (attempt_) {
        std::exchange(attempt_, nullptr)->abandon();
    }
    done_ = nullptr;
    when_live_.clear();
    connected_->store(false);
    if (socket_) {
        socket_->stop();
    }
}
