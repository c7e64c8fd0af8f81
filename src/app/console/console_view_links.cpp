// ConsoleView: web addresses, opened on Ctrl+click, a pointing hand over them.
#include <QDesktopServices>
#include <QMouseEvent>
#include <QUrl>

#include "app/console/console_view.h"
#include "app/console/web_address.h"

std::optional<std::string> ConsoleView::web_address_under(const QPoint& viewport_point) const {
    const TextPosition at = position_at(viewport_point);
    const std::optional<QRect> cell = character_rect(at);
    if (!cell || !cell->contains(viewport_point)) {
        return std::nullopt;
    }
    const std::string_view line = text_.line(at.line).text;
    const std::optional<WebAddress> found = web_address_at(line, at.column);
    if (!found) {
        return std::nullopt;
    }
    return std::string(line.substr(found->begin, found->end - found->begin));
}

// Only an address that Qt reads as http or https with a host is opened:
// nothing else in the text is ever handed to the desktop.
bool ConsoleView::open_link_at(const QMouseEvent& event) {
    if (event.button() != Qt::LeftButton || !(event.modifiers() & Qt::ControlModifier)) {
        return false;
    }
    const std::optional<std::string> address = web_address_under(event.position().toPoint());
    if (!address) {
        return false;
    }
    const QUrl url(QString::fromStdString(*address), QUrl::StrictMode);
    const bool web = url.scheme() == "http" || url.scheme() == "https";
    if (url.isValid() && web && !url.host().isEmpty()) {
        if (open_url) {
            open_url(url);
        } else {
            QDesktopServices::openUrl(url);
        }
    }
    return true;
}

void ConsoleView::show_link_cursor(const QPoint& viewport_point) {
    const Qt::CursorShape shape =
        web_address_under(viewport_point) ? Qt::PointingHandCursor : Qt::IBeamCursor;
    if (viewport()->cursor().shape() != shape) {
        viewport()->setCursor(shape);
    }
}
