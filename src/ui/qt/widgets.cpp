#include "ui/qt/widgets.h"

#include <QCloseEvent>
#include <QPainter>

#include "ui/qt/qt_renderer.h"

namespace gt::qt {

FormWindow::FormWindow(QtRenderer& r, Form& f, Qt::WindowFlags flags)
    : QWidget(nullptr, flags), renderer_(r), form_(f) {
    setMouseTracking(true);
}

void FormWindow::paintEvent(QPaintEvent*) {
    if (picture_.isNull()) return;
    QPainter p(this);
    p.drawImage(QPoint(0, 0), picture_);
}

void FormWindow::closeEvent(QCloseEvent* e) {
    // The core decides: it unloads the window, and the renderer then takes
    // the widget away.
    e->ignore();
    renderer_.reportClose(form_);
}

LineWidget::LineWidget(QWidget* parent, QPoint from, QPoint to, QColor color)
    : QWidget(parent), color_(color) {
    const int x = std::min(from.x(), to.x()), y = std::min(from.y(), to.y());
    setGeometry(x, y, std::abs(to.x() - from.x()) + 1, std::abs(to.y() - from.y()) + 1);
    from_ = from - QPoint(x, y);
    to_ = to - QPoint(x, y);
    // A line takes no pointer events: they belong to what lies under it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void LineWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(QPen(color_, 1));
    p.drawLine(from_, to_);
}

PictureBox::PictureBox(QWidget* parent, QImage img, QColor back)
    : QWidget(parent), picture_(std::move(img)), back_(back) {
    setMouseTracking(true);
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), back_);
    if (!picture_.isNull()) p.drawImage(QPoint(0, 0), picture_);
}

}  // namespace gt::qt
