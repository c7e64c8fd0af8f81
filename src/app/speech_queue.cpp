/*
 * Decides which text goes to the screen reader and when, against an estimated end of speech,
 * busy_until_. add() sorts texts into an urgent list and a waiting queue; take() empties one of
 * them into a single utterance and moves the estimate on by its length. waiting_lines_ must equal
 * the number of game lines in waiting_, since both the trimming and the summing up rely on it.
 */
#include "app/speech_queue.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

bool is_space(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && is_space(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && is_space(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Cut at the last space within `most` characters, or at `most` when there
// is none, without splitting a UTF-8 sequence.
std::string cut(std::string_view text, std::size_t most) {
    if (text.size() <= most) {
        return std::string(text);
    }
    std::size_t end = most;
    // Steps back while the first byte left out is a continuation byte, so a character is dropped
    // whole. The index is valid because the text is longer than `most`.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        --end;
    }
    const std::size_t space = text.substr(0, end).find_last_of(' ');
    // A space in the first half is passed over: with `most` at 240, one at 100 is ignored and the
    // cut falls at 240.
    if (space != std::string_view::npos && space > most / 2) {
        end = space;
    }
    return std::string(trimmed(text.substr(0, end))) + " ...";
}

}  // namespace

std::string more_lines_text(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " more line" : " more lines");
}

void append_sentence(std::string& said, std::string_view sentence) {
    if (sentence.empty()) {
        return;
    }
    if (!said.empty()) {
        const char last = said.back();
        const bool ended = last == '.' || last == '!' || last == '?' || last == ':' ||
                           last == ';' || last == ',';
        said += ended ? " " : ". ";
    }
    said += sentence;
}

void SpeechQueue::add(std::string_view text, Urgency urgency) {
    const std::string_view said = trimmed(text);
    if (said.empty()) {
        return;
    }
    switch (urgency) {
        case Urgency::alert:
        case Urgency::reply:
            urgent_.emplace_back(said);
            break;
        case Urgency::line:
            ++waiting_lines_;
            [[fallthrough]];
        case Urgency::notice:
            waiting_.push_back({cut(said, limits_.longest_line), urgency});
            break;
    }
    // A flood keeps no more than it can say: the oldest line goes.
    if (waiting_lines_ > most_waiting) {
        // The count is above zero, so a line is found and erase() gets a valid position. Notices
        // are stepped over and do not count towards the limit.
        const auto oldest = std::find_if(waiting_.begin(), waiting_.end(), [](const Waiting& w) {
            return w.urgency == Urgency::line;
        });
        waiting_.erase(oldest);
        --waiting_lines_;
        ++skipped_;
    }
}

SpeechQueue::Clock::duration SpeechQueue::estimate(std::string_view text) const {
    const double seconds = static_cast<double>(text.size()) / limits_.characters_per_second;
    return limits_.per_utterance + std::chrono::duration_cast<Clock::duration>(
                                       std::chrono::duration<double>(seconds));
}

void SpeechQueue::spoken(Clock::time_point now, std::string_view text) {
    // Speech given while the voice is busy is taken to follow on from busy_until_. By default 35
    // bytes add 1.15 seconds.
    busy_until_ = std::max(busy_until_, now) + estimate(text);
}

std::optional<std::string> SpeechQueue::take(Clock::time_point now) {
    std::string said;
    // Urgent texts do not wait for busy_until_ but still push it back, so waiting lines are held
    // behind them.
    if (!urgent_.empty()) {
        for (const std::string& text : urgent_) {
            append_sentence(said, text);
        }
        urgent_.clear();
    } else if (!waiting_.empty() && now + limits_.lead >= busy_until_) {
        said = take_waiting();
    } else {
        return std::nullopt;
    }
    spoken(now, said);
    return said;
}

// All that waits when it is little; else the notices, the newest lines and
// a count of the lines left out, which comes first.
std::string SpeechQueue::take_waiting() {
    std::string said;
    const bool flood = skipped_ + waiting_lines_ > limits_.most_lines;
    const std::size_t kept = flood ? std::min(limits_.kept_lines, waiting_lines_) : waiting_lines_;
    if (flood) {
        said = more_lines_text(skipped_ + waiting_lines_ - kept);
    }
    std::size_t lines_seen = 0;
    for (const Waiting& waiting : waiting_) {
        // With 32 lines waiting and 8 skipped, one is kept, "39 more lines" is said and the first
        // 31 are passed over. The urgency is tested first so that notices do not raise lines_seen.
        if (waiting.urgency == Urgency::line && ++lines_seen <= waiting_lines_ - kept) {
            continue;
        }
        append_sentence(said, waiting.text);
    }
    waiting_.clear();
    waiting_lines_ = 0;
    skipped_ = 0;
    return said;
}

std::optional<SpeechQueue::Clock::time_point> SpeechQueue::next_due(Clock::time_point now) const {
    if (!urgent_.empty()) {
        return now;
    }
    if (!waiting_.empty()) {
        // The earliest moment that passes the test in take(), so a call at that time does not come
        // back empty.
        return std::max(now, busy_until_ - limits_.lead);
    }
    return std::nullopt;
}

void SpeechQueue::clear() {
    urgent_.clear();
    waiting_.clear();
    waiting_lines_ = 0;
    skipped_ = 0;
    busy_until_ = {};
}
