#include "app/announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <utility>
#include <vector>

#include "app/accessible_factory.h"

namespace {

class AnnouncerAccessible : public QAccessibleWidget {
  public:
    explicit AnnouncerAccessible(Announcer* announcer)
        : QAccessibleWidget(announcer, QAccessible::Notification) {}

    QString text(QAccessible::Text kind) const override {
        // What it is for, until it has something to say.
        if (kind == QAccessible::Name && !announcer()->said().isEmpty()) {
            return announcer()->said();
        }
        return QAccessibleWidget::text(kind);
    }

  private:
    const Announcer* announcer() const { return static_cast<const Announcer*>(widget()); }
};

}  // namespace

Announcer::Announcer(QWidget* parent) : QWidget(parent) {
    install_accessible<Announcer, AnnouncerAccessible>();
    // Nothing to see: it takes no room and no focus.
    setFixedSize(0, 0);
    setFocusPolicy(Qt::NoFocus);
}

void Announcer::start(AnnouncementTopic topic, std::string state) {
    noted_.start(topic, std::move(state));
}

void Announcer::note(AnnouncementTopic topic, Announcement announcement) {
    noted_.note(topic, std::move(announcement));
    if (open_batches_ == 0) {
        say_noted();
    }
}

void Announcer::note_event(AnnouncementTopic topic, std::string text) {
    noted_.note_event(topic, std::move(text));
    if (open_batches_ == 0) {
        say_noted();
    }
}

void Announcer::note_news(AnnouncementTopic topic, Announcement announcement) {
    noted_.note_news(topic, std::move(announcement));
    if (open_batches_ == 0) {
        say_noted();
    }
}

Announcer::Batch::Batch(Announcer& announcer) : announcer_(announcer) {
    ++announcer_.open_batches_;
}

Announcer::Batch::~Batch() {
    if (--announcer_.open_batches_ == 0) {
        announcer_.say_noted();
    }
}

void Announcer::say_noted() {
    const std::vector<Said> said = noted_.take_each();
    if (said.empty()) {
        return;
    }
    said_ = QString::fromStdString(joined(said));
    // The new name first, so a screen reader that reads the notification
    // on its showing reads the new words, not those it kept from before.
    QAccessibleEvent renamed(this, QAccessible::NameChanged);
    send(renamed);
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    send(shown);
    if (on_said) {
        for (const Said& one : said) {
            on_said(one);
        }
    }
}

void Announcer::send(QAccessibleEvent& event) {
    if (accessibility_events) {
        accessibility_events(event);
    } else if (QAccessible::isActive()) {
        QAccessible::updateAccessibility(&event);
    }
}
