// TressilMIPClient glue: construction, and the window's title, size and background.

#include "app/tressil_mip_client.h"

#include <QMessageBox>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include "app/window_title.h"
#include "build_config.h"
#include "net/endpoint.h"

namespace {

constexpr int window_width = 1200;
constexpr int window_height = 800;

void apply_window_settings(QWidget* window) {
    window->setWindowTitle(QString::fromStdString(
        window_title(build_config::server_host, default_port, build_config::contact_email)));
    window->resize(window_width, window_height);
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, QColor("#0a0a0a"));
    window->setPalette(palette);
    window->setAutoFillBackground(true);
}

}  // namespace

TressilMIPClient::TressilMIPClient(QWidget* master_window)
    : master(master_window),
      link(link_host()),
      socket(link.socket()),
      connected(link.connected()),
      reader_thread(link.reader_thread()),
      logged_in(link.logged_in()),
      message_queue(link.message_queue()),
      show_error([this](const QString& title, const QString& text) {
          QMessageBox::critical(master, title, text);
      }) {
    apply_window_settings(master);
    // A repeating timer: an idle poll leaves it running, where restarting
    // one would register it anew with the event loop on every pass.
    poll_timer = new QTimer(this);
    QObject::connect(poll_timer, &QTimer::timeout, this, [this] { process_queue(); });
    war_tick = new QTimer(this);
    war_tick->setSingleShot(true);
    // Each tick aims at a whole second of the war; a coarse timer may come
    // early and show a second twice.
    war_tick->setTimerType(Qt::PreciseTimer);
    QObject::connect(war_tick, &QTimer::timeout, this, [this] { update_war_timer(); });
    create_ui();
    // Qt would hand the focus to the first control when the window appears;
    // the program starts with none: what is typed then goes to the command
    // line, which takes the focus (TypingRedirect).
    master->setFocus();
}

// The reader must not go on receiving once the window is gone, not even
// during the program's exit; the link stops before the widgets go. The
// queue's wake may close with the link, so its notifier goes first.
TressilMIPClient::~TressilMIPClient() {
    link.stop();
    delete queue_wake;
}
