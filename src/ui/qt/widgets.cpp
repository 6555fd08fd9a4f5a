#include "ui/qt/widgets.h"

#include <QCloseEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextLayout>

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

LineWidget::LineWidget(QWidget* parent, QPoint from, QPoint to, QColor color) : QWidget(parent), color_(color) {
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

FrameBox::FrameBox(QWidget* parent) : QWidget(parent) { setMouseTracking(true); }

void FrameBox::setTitle(const QString& t) {
    if (t == title_) return;
    title_ = t;
    setAccessibleName(t);  // a screen reader's name of the group
    update();
}

void FrameBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QFontMetrics fm = fontMetrics();
    const int top = fm.height() / 2;
    const QRect r(0, top, width() - 2, height() - top - 2);
    // Etched: a shadow line with a light line one pixel below and right.
    p.setPen(palette().color(QPalette::Light));
    p.drawRect(r.translated(1, 1));
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(r);
    if (title_.isEmpty()) return;
    const int x = 8;
    const int w = fm.horizontalAdvance(title_) + 4;
    p.fillRect(QRect(x - 2, 0, w, fm.height()), palette().color(QPalette::Window));
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(QRect(x, 0, w, fm.height()), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, title_);
}

TextBox::TextBox(QWidget* parent, bool wholeLinesOnly) : QPlainTextEdit(parent), wholeLinesOnly_(wholeLinesOnly) {}

void TextBox::paintEvent(QPaintEvent* e) {
    QPlainTextEdit::paintEvent(e);
    if (!wholeLinesOnly_) return;
    // Find the first line whose lower edge falls below the visible area and
    // cover it, and everything under it, with the box's background.
    const int bottom = viewport()->height();
    int cut = -1;
    const QPointF offset = contentOffset();
    bool first = true;  // the top line is always drawn, cut or not
    for (QTextBlock b = firstVisibleBlock(); b.isValid() && cut < 0; b = b.next()) {
        const QRectF g = blockBoundingGeometry(b).translated(offset);
        if (g.top() >= bottom) break;
        const QTextLayout* layout = b.layout();
        for (int i = 0; layout && i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const qreal lineTop = g.top() + line.y();
            if (lineTop + line.height() > bottom && !first) {
                cut = static_cast<int>(lineTop);
                break;
            }
            first = false;
        }
    }
    if (cut < 0) return;
    // One pixel further down than the viewport's height: under a fractional
    // scale its last row of device pixels lies partly below that.
    QPainter p(viewport());
    p.fillRect(QRect(0, cut, viewport()->width(), bottom - cut + 1), palette().color(QPalette::Base));
}

}  // namespace gt::qt
