#include "app/console/console_links.h"

#include <QAbstractScrollArea>
#include <QDesktopServices>
#include <QMouseEvent>
#include <QUrl>

#include "app/console/web_address.h"

std::optional<std::string> ConsoleLinks::address_under(const QPoint& viewport_point) const {
    // The character whose cells hold the point: the nearest edge between
    // characters, as selecting takes, would leave the right part of each
    // character to the one after it.
    const std::optional<TextPosition> at = panes_.cluster_under(viewport_point);
    if (!at) {
        return std::nullopt;
    }
    const std::string_view line = text_.line(at->line).text;
    const std::optional<WebAddress> found = web_address_at(line, at->column);
    if (!found) {
        return std::nullopt;
    }
    return std::string(line.substr(found->begin, found->end - found->begin));
}

// Only an address that Qt reads as http or https with a host is opened:
// nothing else in the text is ever handed to the desktop.
bool ConsoleLinks::open_at(const QMouseEvent& event,
                           const std::function<void(const QUrl&)>& open) const {
    if (event.button() != Qt::LeftButton || !(event.modifiers() & Qt::ControlModifier)) {
        return false;
    }
    const std::optional<std::string> address = address_under(event.position().toPoint());
    if (!address) {
        return false;
    }
    // Strict parsing makes a malformed address invalid instead of mending it.
    const QUrl url(QString::fromStdString(*address), QUrl::StrictMode);
    const bool web = url.scheme() == "http" || url.scheme() == "https";
    if (url.isValid() && web && !url.host().isEmpty()) {
        if (open) {
            open(url);
        } else {
            QDesktopServices::openUrl(url);
        }
    }
    // An address that fails the test is not opened, yet the press still counts as used.
    return true;
}

void ConsoleLinks::show_cursor(const QPoint& viewport_point) {
    const Qt::CursorShape shape =
        address_under(viewport_point) ? Qt::PointingHandCursor : Qt::IBeamCursor;
    QWidget& viewport = *area_.viewport();
    if (viewport.cursor().shape() != shape) {
        viewport.setCursor(shape);
    }
}
