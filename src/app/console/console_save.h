#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

#include "app/console/console_save_job.h"
#include "app/console/console_snapshot.h"

class ConsoleView;
class QProgressDialog;

// Saves the whole console where the player asks, as plain text or HTML by
// the file's extension. The UI thread copies the text a step at a time
// while a ConsoleSaveJob writes it on its own thread, so the window goes
// on whatever the size; a save that takes a while shows its progress and
// can be cancelled; a failure is shown in a dialog. One save at a time.
class ConsoleSaver : public QObject {
  public:
    explicit ConsoleSaver(ConsoleView& console);
    ~ConsoleSaver() override;
    ConsoleSaver(const ConsoleSaver&) = delete;
    ConsoleSaver& operator=(const ConsoleSaver&) = delete;

    void ask_and_save();
    // Saves the console as it is now.
    void save_to(const QString& path);
    bool saving() const { return job_ != nullptr; }

    // Asks the player for a file; empty when the player cancels. Tests put
    // their own function here.
    std::function<QString()> ask_path;
    // Shows a failed save; tests put their own function here.
    std::function<void(const QString& title, const QString& text)> show_error;

    // Copied per step of the event loop, and handed over to the writer at
    // most: a step costs a few milliseconds, and the copy never holds much
    // more than this beyond the console.
    static constexpr std::size_t copy_step_bytes = std::size_t{1} << 20;
    static constexpr std::size_t most_waiting_bytes = std::size_t{32} << 20;

  private:
    void step();
    void end();

    ConsoleView& console_;
    std::unique_ptr<ConsoleSaveJob> job_;
    std::optional<SnapshotCursor> cursor_;
    QString path_;
    QTimer step_timer_;
    QPointer<QProgressDialog> progress_;
};
