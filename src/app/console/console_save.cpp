/*
 * Saves the console's text to a file in small steps run by a timer, so the event loop keeps
 * turning meanwhile. save_to fixes where the text ends, creates the job and starts the timer. Each
 * step then copies a piece from the cursor to the job, or waits while the job holds too much
 * unwritten; when the cursor runs out, it tells the job to finish and polls until it is done.
 * Cancelling only asks the job to stop: a later step finds it done and calls end, which clears up
 * and reports an error.
 */
#include "app/console/console_save.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QProgressDialog>
#include <algorithm>
#include <limits>

#include "app/console/console_view.h"

void ConsoleView::save_as() {
    saver().ask_and_save();
}

ConsoleSaver& ConsoleView::saver() {
    // Made on first use and owned by the console as its QObject parent, so nothing here deletes
    // it.
    if (saver_ == nullptr) {
        saver_ = new ConsoleSaver(*this);
    }
    return *saver_;
}

namespace {

constexpr std::chrono::milliseconds wait_for_writer{5};
constexpr std::chrono::milliseconds poll_writer{20};
// A save quicker than this shows no progress at all.
constexpr int progress_after_ms = 500;
const char* const text_filter = "Plain text (*.txt)";
const char* const html_filter = "HTML with colours (*.html *.htm)";

QString ask_with_dialog(QWidget* parent) {
    QFileDialog dialog(parent, "Save the game's text");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({text_filter, html_filter});
    dialog.setDirectory(QDir::home());
    dialog.setDefaultSuffix("txt");
    // A name typed without an extension gets that of the chosen kind.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog](const QString& filter) {
                         dialog.setDefaultSuffix(filter == html_filter ? "html" : "txt");
                     });
    dialog.selectFile("tressil-session.txt");
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().constFirst();
}

}  // namespace

ConsoleSaver::ConsoleSaver(ConsoleView& console) : QObject(&console), console_(console) {
    ask_path = [this] { return ask_with_dialog(&console_); };
    show_error = [this](const QString& title, const QString& text) {
        QMessageBox::warning(&console_, title, text);
    };
    connect(&step_timer_, &QTimer::timeout, this, [this] { step(); });
}

ConsoleSaver::~ConsoleSaver() = default;

void ConsoleSaver::ask_and_save() {
    if (saving()) {
        return;
    }
    const QString path = ask_path();
    if (!path.isEmpty()) {
        save_to(path);
    }
}

void ConsoleSaver::save_to(const QString& path) {
    // Checked again after ask_and_save: its dialog runs an event loop, in which another save can
    // start.
    if (saving()) {
        return;
    }
    const Scrollback& text = console_.scrollback();
    const std::string file = path.toStdString();
    path_ = path;
    cursor_.emplace(text, TextPosition{text.last_line(), text.line_length(text.last_line())});
    // Times go before the lines as the console shows them when the save starts.
    job_ = std::make_unique<ConsoleSaveJob>(
        file,
        ConsoleExport(export_format_for(file),
                      console_.times_shown() ? ExportTimes::before_lines : ExportTimes::left_out));
    // The dialog counts in int, so a longer text is capped here, and step caps the lines written
    // to the same maximum.
    const auto lines = static_cast<int>(std::min<std::uint64_t>(text.end_line() - text.first_line(),
                                                                std::numeric_limits<int>::max()));
    progress_ =
        new QProgressDialog("Saving the game's text to " + path, "Cancel", 0, lines, &console_);
    progress_->setAttribute(Qt::WA_DeleteOnClose);
    progress_->setMinimumDuration(progress_after_ms);
    // Otherwise the dialog would reset and hide on reaching its maximum, while the job may still
    // be finishing.
    progress_->setAutoClose(false);
    progress_->setAutoReset(false);
    connect(progress_, &QProgressDialog::canceled, this, [this] {
        // Closing the dialog emits canceled too, so this also runs from end, which has let the job
        // go by then.
        if (job_) {
            job_->cancel();
        }
    });
    step_timer_.start(0);
}

void ConsoleSaver::step() {
    if (job_->done()) {
        end();
        return;
    }
    if (cursor_ && !cursor_->done()) {
        // Tested before the copy, so the bytes waiting can pass the limit by about one step's
        // worth. When there is no room the timer slows to 5 ms instead of spinning at 0.
        const bool room = job_->waiting_bytes() < most_waiting_bytes;
        if (room) {
            job_->push(cursor_->copy_step(console_.scrollback(), copy_step_bytes));
        }
        step_timer_.setInterval(room ? std::chrono::milliseconds(0) : wait_for_writer);
    } else if (cursor_) {
        // With the cursor gone neither branch runs again, so finish is called once and later steps
        // just poll.
        cursor_.reset();
        job_->finish();
        step_timer_.setInterval(poll_writer);
    }
    if (progress_) {
        progress_->setValue(static_cast<int>(std::min<std::uint64_t>(
            job_->lines_written(), static_cast<std::uint64_t>(progress_->maximum()))));
    }
}

void ConsoleSaver::end() {
    step_timer_.stop();
    // Copied out before the job goes. The message comes last because its box runs an event loop of
    // its own, and by then the timer is stopped and the job released.
    const std::string error = job_->error();
    job_.reset();
    cursor_.reset();
    if (progress_) {
        progress_->close();
    }
    if (!error.empty()) {
        show_error("Save failed", "Could not save " + path_ + ": " + QString::fromStdString(error));
    }
}
