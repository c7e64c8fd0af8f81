/*
 * Builds the find bar and drives the console's search from it. Typing sends the whole text to the
 * console, while Return, Shift+Return and the buttons step between matches; the results go through
 * show_found to the status label. Closing empties the console's find text but keeps the bar's own,
 * which opening sends again.
 */
#include "app/console/console_find_bar.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

#include "app/console/console_view.h"
#include "app/theme.h"

namespace {

// A selection longer than this is not what anyone wants to find.
constexpr std::size_t longest_selection_to_find = 200;

QPushButton* bar_button(const char* text, const char* object_name, const char* accessible_name) {
    auto* button = new QPushButton(text);
    button->setObjectName(object_name);
    button->setAccessibleName(accessible_name);
    // Reached by Tab but not by a click, so clicking a button leaves the focus where it was,
    // usually in the text.
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

}  // namespace

ConsoleFindBar::ConsoleFindBar(ConsoleView& console, QObject* owner,
                               std::function<void()> give_focus_back, QWidget* parent)
    : QWidget(parent),
      console_(console),
      owner_(owner),
      give_focus_back_(std::move(give_focus_back)),
      text_(new QLineEdit),
      status_(new QLabel) {
    setObjectName("find_bar");
    setAccessibleName("Find in the game output");
    use_theme_colours(this);
    text_->setObjectName("find_text");
    text_->setAccessibleName("Text to find");
    // Lets eventFilter see Return and Escape before the line edit does.
    text_->installEventFilter(this);
    status_->setObjectName("find_status");
    status_->setTextFormat(Qt::PlainText);
    // Described, not named: a name would hide the result from screen readers.
    status_->setAccessibleDescription("Find result");

    auto* previous = bar_button("Previous", "find_previous", "Previous match");
    auto* next = bar_button("Next", "find_next", "Next match");
    auto* close = bar_button("Close", "find_close", "Close the find bar");
    connect(previous, &QPushButton::clicked, this,
            [this] { show_found(console_.find_previous()); });
    connect(next, &QPushButton::clicked, this, [this] { show_found(console_.find_next()); });
    connect(close, &QPushButton::clicked, this, [this] { close_bar(); });
    connect(text_, &QLineEdit::textChanged, this, [this](const QString& text) {
        show_found(console_.set_find_text(text.toStdString()));
    });

    // The layout makes the bar the parent of each widget added, which gives the fields and buttons
    // created without a parent their owner.
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 2, 0, 2);
    auto* caption = new QLabel("Find:");
    caption->setTextFormat(Qt::PlainText);
    row->addWidget(caption);
    row->addWidget(text_, 1);
    row->addWidget(previous);
    row->addWidget(next);
    row->addWidget(status_);
    row->addWidget(close);
    // Hidden explicitly, so that showing the parent does not bring the bar up with it.
    hide();
}

void ConsoleFindBar::open() {
    const std::string selected = console_.selected_text();
    // The limit counts UTF-8 bytes. A selection that is empty, too long or spans lines leaves the
    // text of the last search in place.
    if (!selected.empty() && selected.size() <= longest_selection_to_find &&
        selected.find('\n') == std::string::npos) {
        text_->setText(QString::fromUtf8(selected.data(), static_cast<qsizetype>(selected.size())));
    }
    show();
    text_->setFocus();
    text_->selectAll();
    // Needed even when the text has not changed: setText then emits no textChanged, and close_bar
    // has emptied the console's find text.
    if (!text_->text().isEmpty()) {
        show_found(console_.set_find_text(text_->text().toStdString()));
    }
}

void ConsoleFindBar::close_bar() {
    hide();
    console_.set_find_text({});
    // Clears a "No matches" left from the last search.
    show_found(true);
    // The pointer turns null when the owner is destroyed, which keeps the callback from running
    // after that.
    if (owner_ && give_focus_back_) {
        give_focus_back_();
    }
}

void ConsoleFindBar::show_found(bool found) {
    // An empty text is not a miss, so it shows no message.
    const QString status = found || text_->text().isEmpty() ? QString() : QString("No matches");
    status_->setText(status);
    // The name carries the value, so a screen reader hears it.
    status_->setAccessibleName(status.isEmpty() ? QString("Find result")
                                                : QString("Find result: ") + status);
}

// Returning true uses the key up, so the line edit never gets it; false lets other keys be typed
// as usual.
bool ConsoleFindBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched != text_ || event->type() != QEvent::KeyPress) {
        return QWidget::eventFilter(watched, event);
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            show_found((key->modifiers() & Qt::ShiftModifier) ? console_.find_previous()
                                                              : console_.find_next());
            return true;
        case Qt::Key_Escape:
            close_bar();
            return true;
        default:
            return false;
    }
}

QWidget* console_with_find_bar(ConsoleView* console, QObject* owner,
                               std::function<void()> give_focus_back) {
    // Returned without a parent, so the caller must give it one or delete it. The layout makes the
    // console and the bar its children.
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The stretch gives the console the spare height.
    layout->addWidget(console, 1);
    auto* bar = new ConsoleFindBar(*console, owner, std::move(give_focus_back));
    layout->addWidget(bar);
    auto* find = new QShortcut(QKeySequence::Find, column);
    find->setContext(Qt::WindowShortcut);
    // With the bar as context, the connection ends when the bar is destroyed.
    QObject::connect(find, &QShortcut::activated, bar, [bar] { bar->open(); });
    QObject::connect(console, &ConsoleView::find_requested, bar, [bar] { bar->open(); });
    return column;
}
