// The few widgets Qt has no ready equivalent for: the top-level window of a
// form, a straight line, a picture box, a frame and a text box that shows
// whole lines only.
#pragma once

#include <QColor>
#include <QImage>
#include <QPlainTextEdit>
#include <QWidget>

namespace gt {
class Form;
}

namespace gt::qt {

class QtRenderer;

// A form's top-level window. Its client area is the widget itself; the
// background picture, if any, is drawn at natural size from the top-left.
class FormWindow final : public QWidget {
public:
    FormWindow(QtRenderer& r, Form& f, Qt::WindowFlags flags);
    void setPicture(QImage img) { picture_ = std::move(img); }
    Form& form() const { return form_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void closeEvent(QCloseEvent* e) override;

private:
    QtRenderer& renderer_;
    Form& form_;
    QImage picture_;
};

// A straight line from one point to another, inside its bounding box.
class LineWidget final : public QWidget {
public:
    LineWidget(QWidget* parent, QPoint from, QPoint to, QColor color);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QPoint from_, to_;
    QColor color_;
};

// A box with a background colour and a picture at natural size from its
// top-left corner, clipped by the box.
class PictureBox final : public QWidget {
public:
    PictureBox(QWidget* parent, QImage img, QColor back);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QImage picture_;
    QColor back_;
};

// A frame as the designs draw it: an etched rectangle whose top edge runs
// through the middle of the caption, the caption on the frame's background.
class FrameBox final : public QWidget {
public:
    explicit FrameBox(QWidget* parent);
    void setTitle(const QString& t);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString title_;
};

// A multi-line text box. Without a vertical scroll bar it shows only the
// lines that fit whole: a line cut by the lower edge is not drawn at all.
class TextBox final : public QPlainTextEdit {
public:
    TextBox(QWidget* parent, bool wholeLinesOnly);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    bool wholeLinesOnly_;
};

}  // namespace gt::qt
