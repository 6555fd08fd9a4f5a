#include "ui/qt/qt_renderer.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <cmath>

#include <QTextCursor>
#include <QTextDocument>

#include "assets/assets.h"
#include "base/twips.h"
#include "runtime/accessible_name.h"
#include "runtime/tab_order.h"
#include "runtime/text_display.h"
#include "runtime/text_editor.h"
#include "runtime/text_fit.h"
#include "ui/qt/box_accessible.h"
#include "ui/qt/text_view.h"
#include "ui/qt/text_view_accessible.h"
#include "ui/qt/widgets.h"

#include "platform/x11/x11_window.h"

namespace gt::qt {

namespace {

QColor fromBgr(Color c) {
    return QColor(static_cast<int>(c & 0xff), static_cast<int>((c >> 8) & 0xff), static_cast<int>((c >> 16) & 0xff));
}

QString q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// The core keeps CR LF between lines; Qt's text widgets keep LF.
QString toDisplay(const std::string& s) {
    QString t = q(s);
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return t;
}

// A multi-line text box shows the program's text through the core's display
// rule (line breaks as the document's own, lone CR, LF and NUL as symbols);
// one QChar per UTF-16 unit, so positions are the core's.
QString shown(std::string_view utf8) {
    const std::u16string u = display::toDisplay(utf8, u"\n");
    return QString(reinterpret_cast<const QChar*>(u.data()), static_cast<qsizetype>(u.size()));
}

QString shown(const TextBuffer& text) {
    QString out;
    out.reserve(static_cast<qsizetype>(text.units()));
    text.forEachPiece([&out](std::string_view piece) { out += shown(piece); });
    return out;
}

std::string unshown(const QString& s) {
    return display::fromDisplay(
        std::u16string_view(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<std::size_t>(s.size())));
}

Qt::Alignment alignmentOf(Alignment a) {
    switch (a) {
    case Alignment::Center: return Qt::AlignHCenter;
    case Alignment::Right: return Qt::AlignRight;
    default: return Qt::AlignLeft;
    }
}

// Every window is an ordinary top-level window of its own: Qt makes its tool
// windows and splash screens transient for a hidden 1x1 window, under which
// some window managers (xfwm4) place them all at one corner and keep them
// below each other. What the design says of the title bar goes in Qt's flags
// (the window manager reads them as Motif hints); the window's kind and its
// task-bar entry are written on the X window (roleOf).
Qt::WindowFlags flagsOf(const FormDesign& d) {
    if (d.border == BorderKind::None) return Qt::Window | Qt::FramelessWindowHint;
    return Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
}

x11::WindowRole roleOf(const FormDesign& d) {
    x11::WindowRole r;
    // Tool windows too are normal ones to the window manager: xfwm4 places
    // no utility window (it opens where the last one did), and the title bar
    // and the task bar are said apart.
    switch (d.border) {
    case BorderKind::FixedToolWindow:
    case BorderKind::SizableToolWindow:
    case BorderKind::FixedSingle: r.kind = x11::WindowKind::Normal; break;
    case BorderKind::None: r.kind = x11::WindowKind::Splash; break;
    }
    r.skipTaskbar = !d.showInTaskbar;
    return r;
}

_XDisplay* xDisplay() {
    auto* x = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x ? x->display() : nullptr;
}

int vbButtons(Qt::MouseButtons b) {
    return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) | (b & Qt::MiddleButton ? 4 : 0);
}

int vbShift(Qt::KeyboardModifiers m) {
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

}  // namespace

double twipsPerPixelOfScreen() {
    QScreen* s = QGuiApplication::primaryScreen();
    return twipsPerPixelAt(s ? s->logicalDotsPerInchX() : 96.0);
}

QtRenderer::QtRenderer(App& app) : app_(app) {
    // Twips become Qt's logical pixels by the screen's logical resolution:
    // 15 twips per pixel at 96 dpi, 12 at 120, 7.5 at 192. Pointer positions
    // go back with the very factor the screen service reports.
    twipsPerPixel_ = twipsPerPixelOfScreen();
    pxPerTwip_ = 1.0 / twipsPerPixel_;
    // The program's icon, every size the .ico holds.
    auto ico = assets::find("icon/gm-tolvane.ico");
    if (!ico.empty()) {
        QByteArray bytes(reinterpret_cast<const char*>(ico.data()), static_cast<qsizetype>(ico.size()));
        QBuffer buf(&bytes);
        buf.open(QIODevice::ReadOnly);
        QImageReader reader(&buf, "ICO");
        do {
            QImage img = reader.read();
            if (!img.isNull()) icon_.addPixmap(QPixmap::fromImage(img));
        } while (reader.jumpToNextImage());
    }
    QObject::connect(qApp, &QApplication::focusChanged, this,
                     [this](QWidget* old, QWidget* now) { onFocusChanged(old, now); });
    // Screen readers name a text view after the label the design puts before it.
    auto nameOf = [this](QWidget* w) {
        View* v = nullptr;
        int slot = -1;
        if (!locate(w, v, slot) || slot < 0) return QString();
        const int label = labelSlotOf(v->form->design(), slot);
        return label < 0 ? QString() : q(v->form->at(label).text());
    };
    installTextViewAccessibility(nameOf);
    installBoxAccessibility(nameOf, [this](QWidget* w) {
        auto* fw = dynamic_cast<FormWindow*>(w);
        return fw && viewOf(fw->form()) && readWholeWhenShown(fw->form().design());
    });
}

QtRenderer::~QtRenderer() {
    installTextViewAccessibility({});
    installBoxAccessibility({}, {});
    for (auto& [f, v] : views_) delete v.window;
}

int QtRenderer::px(int twips) const { return static_cast<int>(std::lround(twips * pxPerTwip_)); }

QImage QtRenderer::picture(const std::string& asset) {
    const QString key = q(asset);
    auto it = pictures_.find(key);
    if (it != pictures_.end()) return *it;
    QImage img;
    auto bytes = assets::find(asset);
    if (!bytes.empty()) img.loadFromData(bytes.data(), static_cast<int>(bytes.size()));
    // Pictures are drawn at their natural size in pixels of the screen; on a
    // screen of more than 96 dpi they grow with the windows around them, so
    // that the controls laid over a picture keep their place on it.
    if (!img.isNull()) {
        img.setDevicePixelRatio(1.0);
        const double scale = 15.0 / twipsPerPixel_;
        if (std::abs(scale - 1.0) > 1e-6)
            img = img.scaled(static_cast<int>(std::lround(img.width() * scale)),
                             static_cast<int>(std::lround(img.height() * scale)), Qt::IgnoreAspectRatio,
                             Qt::SmoothTransformation);
    }
    pictures_.insert(key, img);
    return img;
}

void QtRenderer::dispatch(const std::function<void()>& fn) {
    fn();
    if (afterEvent_) afterEvent_();
}

QtRenderer::View* QtRenderer::viewOf(const Form& f) {
    auto it = views_.find(&f);
    return it == views_.end() ? nullptr : &it->second;
}

QWidget* QtRenderer::widgetOf(const Form& f, int slot) const {
    auto it = views_.find(&f);
    if (it == views_.end() || slot < 0 || slot >= static_cast<int>(it->second.widgets.size())) return nullptr;
    return it->second.widgets[static_cast<std::size_t>(slot)];
}

QWidget* QtRenderer::windowOf(const Form& f) const {
    auto it = views_.find(&f);
    return it == views_.end() ? nullptr : it->second.window;
}

// ------------------------------------------------------------ building

void QtRenderer::formLoaded(Form& f) {
    if (View* old = viewOf(f)) formUnloaded(*old->form);
    View& v = views_[&f];
    v.form = &f;
    v.window = makeWindow(f);
    ++applying_;
    buildControls(v);
    placeInContainers(v);
    stackControls(v);
    chainTabOrder(v);
    for (std::size_t i = 0; i < v.widgets.size(); ++i)
        if (v.widgets[i]) apply(v, static_cast<int>(i));
    --applying_;
    // The native window exists from now on; the core records its handle.
    f.setNativeHandles(static_cast<std::uint64_t>(v.window->winId()), icon_.isNull() ? 0 : 1);
}

// The top-level window with the design's caption, icon, colour, picture,
// size and place.
FormWindow* QtRenderer::makeWindow(Form& f) {
    const FormDesign& d = f.design();
    auto* w = new FormWindow(*this, f, flagsOf(d));
    w->setWindowTitle(q(d.caption));
    if (d.hasIcon && !icon_.isNull()) w->setWindowIcon(icon_);
    QPalette pal = w->palette();
    if (d.backColor) pal.setColor(QPalette::Window, fromBgr(*d.backColor));
    w->setPalette(pal);
    w->setAutoFillBackground(true);
    if (!d.picture.empty()) w->setPicture(picture(d.picture));
    const QSize client(px(d.clientWidth), px(d.clientHeight));
    if (d.border == BorderKind::SizableToolWindow) w->resize(client);
    else w->setFixedSize(client);
    if (d.startPosition == StartPosition::Manual) w->move(px(d.left), px(d.top));
    w->installEventFilter(this);
    return w;
}

// A widget for every control, all on the window for now.
void QtRenderer::buildControls(View& v) {
    v.widgets.assign(v.form->design().controls.size(), nullptr);
    for (std::size_t i = 0; i < v.widgets.size(); ++i) buildControl(v, static_cast<int>(i));
}

// Controls inside a frame or picture box move into it, keeping their place.
void QtRenderer::placeInContainers(View& v) {
    const FormDesign& d = v.form->design();
    for (std::size_t i = 0; i < d.controls.size(); ++i) {
        const ControlDesign& c = d.controls[i];
        QWidget* cw = v.widgets[i];
        if (!cw || c.container.empty()) continue;
        const int parentSlot = d.slotOf(c.container);
        if (parentSlot < 0 || !v.widgets[static_cast<std::size_t>(parentSlot)]) continue;
        const QRect g = cw->geometry();
        cw->setParent(v.widgets[static_cast<std::size_t>(parentSlot)]);
        cw->setGeometry(g);
    }
}

// A frame lies under the controls beside it that it overlaps (a button
// reaching one pixel into its top edge); lines stay lowest of all.
void QtRenderer::stackControls(View& v) {
    const FormDesign& d = v.form->design();
    for (std::size_t i = 0; i < d.controls.size(); ++i)
        if (d.controls[i].kind == ControlKind::Frame && v.widgets[i]) v.widgets[i]->lower();
    for (std::size_t i = 0; i < d.controls.size(); ++i)
        if (d.controls[i].kind == ControlKind::Line && v.widgets[i] && d.controls[i].container.empty())
            v.widgets[i]->lower();
}

// Qt's focus chain in the core's walk of the window.
void QtRenderer::chainTabOrder(View& v) {
    QWidget* previous = nullptr;
    for (const int slot : tabWalk(v.form->design())) {
        QWidget* w = v.widgets[static_cast<std::size_t>(slot)];
        if (!w) continue;
        if (previous) QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

void QtRenderer::buildControl(View& v, int slot) {
    const ControlDesign& c = v.form->design().controls[static_cast<std::size_t>(slot)];
    QWidget* parent = v.window;
    Form& form = *v.form;
    QWidget* w = nullptr;
    switch (c.kind) {
    case ControlKind::Timer: return;
    case ControlKind::Line: {
        // Lines are drawn on the window's background, under every control.
        QWidget* l = makeLine(parent, c);
        v.widgets[static_cast<std::size_t>(slot)] = l;
        owners_.insert(l, {&form, slot});
        return;
    }
    case ControlKind::Button: w = makeButton(parent, form, slot); break;
    case ControlKind::Label: w = makeLabel(parent, c); break;
    case ControlKind::TextBox: w = makeTextBox(parent, c, form, slot); break;
    case ControlKind::CheckBox: w = makeCheckBox(parent, form, slot); break;
    case ControlKind::Frame: w = makeFrame(parent); break;
    case ControlKind::PictureBox: {
        const QColor back = c.backColor ? fromBgr(*c.backColor) : parent->palette().color(QPalette::Base);
        w = new PictureBox(parent, c.picture.empty() ? QImage() : picture(c.picture), back);
        break;
    }
    case ControlKind::ProgressBar: w = makeProgressBar(parent); break;
    }
    w->setGeometry(QRect(px(c.left), px(c.top), px(c.width), px(c.height)));
    dress(w, c);
    // In a window with nothing else to focus (a key legend) Tab walks its
    // lines, which a screen reader reads as the focus reaches each.
    if (c.kind == ControlKind::Label && readWholeWhenShown(form.design())) w->setFocusPolicy(Qt::TabFocus);
    w->setMouseTracking(true);
    w->installEventFilter(this);
    v.widgets[static_cast<std::size_t>(slot)] = w;
    owners_.insert(w, {&form, slot});
}

QWidget* QtRenderer::makeLine(QWidget* parent, const ControlDesign& c) {
    const QColor col = c.foreColor ? fromBgr(*c.foreColor) : QColor(Qt::black);
    auto* l = new LineWidget(parent, QPoint(px(c.left), px(c.top)), QPoint(px(c.width), px(c.height)), col);
    l->lower();
    return l;
}

QWidget* QtRenderer::makeButton(QWidget* parent, Form& form, int slot) {
    auto* b = new QPushButton(parent);
    // Enter presses the focused button, as Space does (as in a dialog, on
    // Windows and in GTK).
    b->setAutoDefault(true);
    // What the pointer shows in the help box, for the keyboard and screen readers too.
    if (const std::string d = form.description(slot); !d.empty()) b->setAccessibleDescription(q(d));
    QObject::connect(b, &QPushButton::clicked, this,
                     [this, f = &form, slot] { dispatch([&] { app_.click(*f, slot); }); });
    return b;
}

QWidget* QtRenderer::makeLabel(QWidget* parent, const ControlDesign& c) {
    auto* l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(c.wordWrap);
    l->setAlignment(alignmentOf(c.alignment) | Qt::AlignTop);
    l->setAutoFillBackground(!c.transparent);
    return l;
}

QWidget* QtRenderer::makeTextBox(QWidget* parent, const ControlDesign& c, Form& form, int slot) {
    if (c.editedAtLength()) return makeTextView(parent, c);
    if (c.multiLine) return makeMultiLineBox(parent, c, form, slot);
    return makeLineEdit(parent, c, form, slot);
}

// A box whose lines do not wrap (the notepad) shows the core's text itself
// and lays out only the lines in sight.
QWidget* QtRenderer::makeTextView(QWidget* parent, const ControlDesign& c) {
    auto* t = new TextView(parent);
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    t->setVerticalScrollBarPolicy(c.vScroll ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    t->viewport()->setMouseTracking(true);
    t->viewport()->installEventFilter(this);
    return t;
}

QWidget* QtRenderer::makeMultiLineBox(QWidget* parent, const ControlDesign& c, Form& form, int slot) {
    auto* t = new TextBox(parent, !c.vScroll);
    t->setHorizontalScrollBarPolicy(c.hScroll ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    t->setVerticalScrollBarPolicy(c.vScroll ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // Without a horizontal scroll bar long lines wrap at words.
    t->setLineWrapMode(c.hScroll ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
    t->setTabChangesFocus(false);
    t->document()->setDocumentMargin(1);
    t->setReadOnly(c.readOnly);
    if (c.readOnly) t->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    t->viewport()->setMouseTracking(true);
    t->viewport()->installEventFilter(this);
    // Each edit reaches the core as the part that changed, so a keystroke
    // costs the same in a line as in a 200 MB list.
    QObject::connect(t->document(), &QTextDocument::contentsChange, this,
                     [this, f = &form, slot, t](int pos, int removed, int added) {
                         if (applying_) return;
                         reportTextChange(*f, slot, t, pos, removed, added);
                     });
    return t;
}

QWidget* QtRenderer::makeLineEdit(QWidget* parent, const ControlDesign& c, Form& form, int slot) {
    auto* t = new QLineEdit(parent);
    t->setReadOnly(c.readOnly);
    t->setTextMargins(0, 0, 0, 0);
    t->setAlignment(alignmentOf(c.alignment) | Qt::AlignVCenter);
    announceLineEdit(t);
    // textEdited comes from the user only, never from setText.
    QObject::connect(t, &QLineEdit::textEdited, this, [this, f = &form, slot](const QString& s) {
        if (applying_) return;
        std::string text = s.toStdString();
        dispatch([&] { app_.textEdited(*f, slot, std::move(text)); });
    });
    return t;
}

QWidget* QtRenderer::makeCheckBox(QWidget* parent, Form& form, int slot) {
    auto* b = new QCheckBox(parent);
    b->setBackgroundRole(QPalette::Window);
    b->setAutoFillBackground(true);
    QObject::connect(b, &QCheckBox::clicked, this, [this, f = &form, slot] {
        dispatch([&] { app_.checkBoxClicked(*f, slot); });
        // The core owns the value; show what it decided.
        if (View* vv = viewOf(*f); vv && f->loaded()) apply(*vv, slot);
    });
    return b;
}

QWidget* QtRenderer::makeFrame(QWidget* parent) {
    auto* g = new FrameBox(parent);
    g->setAutoFillBackground(true);
    return g;
}

QWidget* QtRenderer::makeProgressBar(QWidget* parent) {
    auto* p = new QProgressBar(parent);
    p->setTextVisible(false);
    p->setOrientation(Qt::Horizontal);
    return p;
}

// The design's colours, font and focus.
void QtRenderer::dress(QWidget* w, const ControlDesign& c) {
    QPalette pal = w->palette();
    const bool isText = c.kind == ControlKind::TextBox;
    if (c.backColor) {
        pal.setColor(isText ? QPalette::Base : QPalette::Window, fromBgr(*c.backColor));
        if (c.kind == ControlKind::Button) pal.setColor(QPalette::Button, fromBgr(*c.backColor));
    }
    if (isText) {
        // A box keeps the system's colours around its text (frame, scroll
        // bars, their corner) whatever the window's background.
        const QPalette sys = QApplication::palette();
        for (QPalette::ColorRole r : {QPalette::Window, QPalette::Light, QPalette::Midlight, QPalette::Mid,
                                      QPalette::Dark, QPalette::Shadow, QPalette::Button})
            pal.setColor(r, sys.color(r));
        // The corner between two scroll bars is the box's own background.
        if (c.multiLine && c.hScroll && c.vScroll) w->setAutoFillBackground(true);
    }
    if (c.foreColor) {
        pal.setColor(isText ? QPalette::Text : QPalette::WindowText, fromBgr(*c.foreColor));
        if (c.kind == ControlKind::Button) pal.setColor(QPalette::ButtonText, fromBgr(*c.foreColor));
    }
    w->setPalette(pal);
    if (!c.fontName.empty() || c.fontSize > 0) {
        QFont font = w->font();
        if (!c.fontName.empty()) font.setFamily(q(c.fontName));
        if (c.fontSize > 0) font.setPointSizeF(c.fontSize);
        w->setFont(font);
    }
    if (!c.takesFocus()) w->setFocusPolicy(Qt::NoFocus);
}

// ------------------------------------------------------------ mirroring

QFont QtRenderer::designedFont(const ControlDesign& c) {
    QFont font = QApplication::font();
    if (!c.fontName.empty()) font.setFamily(q(c.fontName));
    if (c.fontSize > 0) font.setPointSizeF(c.fontSize);
    return font;
}

TextExtent QtRenderer::roomFor(const ControlDesign& c) const {
    // What a button's frame and a check box's box leave of the control.
    TextExtent room{px(c.width), c.kind == ControlKind::Label && c.wordWrap ? px(c.height) : 0};
    if (c.kind == ControlKind::Button) room.width -= 8;
    if (c.kind == ControlKind::CheckBox) room.width -= 20;
    return room;
}

TextExtent QtRenderer::extentOf(const ControlDesign& c, const QFont& font, const QString& text) const {
    const QFontMetrics fm(font);
    if (c.kind == ControlKind::Label && c.wordWrap) {
        const QRect r = fm.boundingRect(QRect(0, 0, px(c.width), 1 << 20), Qt::TextWordWrap, text);
        return {r.width(), r.height()};
    }
    if (text.contains(QLatin1Char('\n'))) {
        const QRect r = fm.boundingRect(QRect(0, 0, 1 << 20, 1 << 20), 0, text);
        return {r.width(), r.height()};
    }
    return {fm.horizontalAdvance(text), fm.height()};
}

// A caption the font draws wider than its control (a button's, a check
// box's), or a wrapped label taller, gets the font a step smaller, as
// fittedFontSize says, rather than lose letters or lines.
void QtRenderer::fitFont(QWidget* w, const ControlDesign& c, const QString& text) {
    const QFont designed = designedFont(c);
    const TextExtent room = roomFor(c);
    const double size =
        text.isEmpty() ? designed.pointSizeF() : fittedFontSize(designed.pointSizeF(), room, [&](double pt) {
            QFont f = designed;
            f.setPointSizeF(pt);
            return extentOf(c, f, text);
        });
    QFont f = designed;
    f.setPointSizeF(size);
    if (w->font() != f) w->setFont(f);
}

void QtRenderer::apply(View& v, int slot) {
    QWidget* w = v.widgets[static_cast<std::size_t>(slot)];
    if (!w) return;
    Control& ctl = v.form->at(slot);
    const ControlDesign& c = ctl.design();
    ++applying_;
    switch (c.kind) {
    case ControlKind::Button:
        static_cast<QPushButton*>(w)->setText(q(ctl.text()));
        fitFont(w, c, q(ctl.text()));
        break;
    case ControlKind::Label: {
        auto* l = static_cast<QLabel*>(w);
        const QString t = toDisplay(ctl.text());
        l->setText(t);
        // A one-line caption a little wider in this font than in the one
        // the window was laid out for grows out of its box rather than
        // lose its last letters.
        QRect g(px(c.left), px(c.top), px(c.width), px(c.height));
        if (!c.wordWrap && !t.contains(QLatin1Char('\n'))) {
            const int need = l->fontMetrics().horizontalAdvance(t) + 1;
            if (need > g.width()) {
                const int extra = need - g.width();
                if (c.alignment == Alignment::Center) g.adjust(-extra / 2, 0, extra - extra / 2, 0);
                else if (c.alignment == Alignment::Right) g.adjust(-extra, 0, 0, 0);
                else g.setWidth(need);
            }
        }
        l->setGeometry(g);
        if (c.wordWrap) fitFont(w, c, t);
        break;
    }
    case ControlKind::Frame: static_cast<FrameBox*>(w)->setTitle(q(ctl.text())); break;
    case ControlKind::CheckBox: {
        auto* b = static_cast<QCheckBox*>(w);
        b->setText(q(ctl.text()));
        fitFont(w, c, b->text());
        const int val = static_cast<int>(ctl.value());
        b->setTristate(val == 2);
        b->setCheckState(val == 1 ? Qt::Checked : val == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
        break;
    }
    case ControlKind::TextBox: {
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            const QString t = toDisplay(ctl.text());
            // An unchanged value leaves the caret and selection alone.
            if (e->text() != t) setLineEditText(e, t);
        } else if (auto* tv = dynamic_cast<TextView*>(w)) {
            Form* const form = v.form;
            tv->setEditor(&ctl.editor(), [this, form, slot](const std::function<void(TextEditor&)>& input) {
                dispatch([&] { app_.editText(*form, slot, input); });
            });
            if (ctl.editor().shown() != TextShown::Current) tv->showText();
        } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
            if (ctl.editor().shown() != TextShown::Current) {
                p->setPlainText(shown(ctl.buffer()));
                ctl.editor().markShown();
            }
        }
        break;
    }
    case ControlKind::ProgressBar: {
        auto* p = static_cast<QProgressBar*>(w);
        p->setRange(static_cast<int>(ctl.min()), static_cast<int>(ctl.max()));
        p->setValue(static_cast<int>(ctl.value()));
        break;
    }
    default: break;
    }
    w->setVisible(ctl.visible());
    // A button's description may tell a box's text (the macro's profile):
    // when a box changes, the buttons' descriptions are told again.
    if (c.kind == ControlKind::TextBox) {
        for (std::size_t i = 0; i < v.widgets.size(); ++i) {
            if (v.form->design().controls[i].kind != ControlKind::Button || !v.widgets[i]) continue;
            const QString d = q(v.form->description(static_cast<int>(i)));
            setAccessibleDescription(v.widgets[i], d);
        }
    }
    --applying_;
}

void QtRenderer::applyFocus(View& v) {
    const int slot = v.form->focusSlot();
    if (slot < 0) return;
    QWidget* w = v.widgets[static_cast<std::size_t>(slot)];
    if (!w) return;
    ++applying_;
    w->setFocus(Qt::OtherFocusReason);
    --applying_;
}

void QtRenderer::formShown(Form& f) {
    View* v = viewOf(f);
    if (!v) return;
    applyFocus(*v);
    // Every way back to a window ends here: one the user minimised (these
    // windows have no task-bar entry to bring it back) is restored, and it
    // comes to the front with the focus. Qt would map a hidden minimised
    // window iconic again.
    QWidget* w = v->window;
    if (w->windowState() & Qt::WindowMinimized) w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
    if (!w->isVisible()) {
        x11::setWindowRole(xDisplay(), static_cast<unsigned long>(w->winId()), roleOf(f.design()));
        w->show();
    } else {
        // One the user rolled up comes back unrolled, as a minimised one.
        x11::unshade(xDisplay(), static_cast<unsigned long>(w->winId()));
    }
    w->raise();
    w->activateWindow();
}

void QtRenderer::focusReturned(Form& f) { focusReturnedFrom(f, lastClosed_); }

void QtRenderer::focusReturnedFrom(Form& f, unsigned long closed) {
    View* v = viewOf(f);
    if (!v || !v->window->isVisible()) return;
    v->window->raise();
    focusBack_ = &f;
    letGo_ = closed;
    focusBackSince_.start();
    if (!focusBackPending_) activateWhenLetGo();
}

// Asked of the window manager as the user's own choice: the focus was in our
// window a moment ago, and would otherwise go to another program's (openbox
// and xfwm4 both pick one, and refuse an ordinary program's request made
// before they have). Asked once the window manager has let go of the window
// just closed: it moves the focus on from that window when it does, and a
// busy xfwm4 does so after a request that came first. Half a second at most,
// for a window manager that is stopped or keeps no list.
void QtRenderer::activateWhenLetGo() {
    focusBackPending_ = false;
    View* v = focusBack_ ? viewOf(*focusBack_) : nullptr;
    if (!v || !v->window->isVisible()) {
        focusBack_ = nullptr;
        return;
    }
    if (letGo_ && focusBackSince_.elapsed() < 500 && x11::managed(xDisplay(), letGo_)) {
        focusBackPending_ = true;
        QTimer::singleShot(5, this, [this] { activateWhenLetGo(); });
        return;
    }
    focusBack_ = nullptr;
    letGo_ = 0;
    x11::activateWindow(xDisplay(), static_cast<unsigned long>(v->window->winId()), 0);
}

void QtRenderer::formHidden(Form& f) {
    if (View* v = viewOf(f)) v->window->hide();
}

void QtRenderer::formUnloaded(Form& f) {
    auto it = views_.find(&f);
    if (it == views_.end()) return;
    View& v = it->second;
    for (QWidget* w : v.widgets) {
        if (!w) continue;
        owners_.remove(w);
        // The controls go with the window; the view must not read them.
        if (auto* tv = dynamic_cast<TextView*>(w)) tv->setEditor(nullptr, nullptr);
    }
    v.window->removeEventFilter(this);
    lastClosed_ = static_cast<unsigned long>(v.window->internalWinId());
    v.window->hide();
    // This may run inside one of the window's own signals.
    v.window->deleteLater();
    views_.erase(it);
}

void QtRenderer::controlChanged(Form& f, int slot) {
    if (View* v = viewOf(f); v && slot >= 0 && slot < static_cast<int>(v->widgets.size())) apply(*v, slot);
}

void QtRenderer::controlTextReplaced(Form& f, int slot, const TextChange& c) {
    View* v = viewOf(f);
    if (!v || slot < 0 || slot >= static_cast<int>(v->widgets.size())) return;
    QWidget* w = v->widgets[static_cast<std::size_t>(slot)];
    Control& ctl = f.at(slot);
    if (dynamic_cast<TextView*>(w)) {
        apply(*v, slot);
        return;
    }
    auto* p = qobject_cast<QPlainTextEdit*>(w);
    // A box that missed an earlier change gets the whole text instead.
    if (!p || ctl.editor().shown() != TextShown::OneBehind) {
        apply(*v, slot);
        return;
    }
    ++applying_;
    QTextDocument* doc = p->document();
    // What the program puts there is not the user's to undo (and recording
    // it would cost a command per line).
    doc->setUndoRedoEnabled(false);
    QTextCursor cur(doc);
    cur.setPosition(static_cast<int>(c.pos));
    cur.setPosition(static_cast<int>(c.pos + c.removed), QTextCursor::KeepAnchor);
    cur.insertText(shown(c.inserted));
    doc->setUndoRedoEnabled(true);
    ctl.editor().markShown();
    --applying_;
}

void QtRenderer::reportTextChange(Form& f, int slot, QPlainTextEdit* t, int pos, int removed, int added) {
    QTextDocument* doc = t->document();
    const auto before = static_cast<long long>(f.at(slot).buffer().units());
    const long long after = doc->characterCount() - 1;  // without the document's closing separator
    long long r = removed, a = added;
    // Qt counts the closing separator in both figures when an edit reaches
    // the end of the document.
    if (pos + r > before) {
        const long long over = pos + r - before;
        r -= over;
        a -= over;
    }
    bool applied = false;
    if (pos >= 0 && r >= 0 && a >= 0 && after - before == a - r) {
        QTextCursor cur(doc);
        cur.setPosition(pos);
        cur.setPosition(static_cast<int>(pos + a), QTextCursor::KeepAnchor);
        TextChange c;
        c.pos = static_cast<std::size_t>(pos);
        c.removed = static_cast<std::size_t>(r);
        c.inserted = unshown(cur.selectedText());
        dispatch([&] { applied = app_.textChanged(f, slot, c); });
    }
    if (!f.loaded() || viewOf(f) == nullptr) return;
    const Control& ctl = f.at(slot);
    if (applied && static_cast<long long>(ctl.buffer().units()) == after) return;
    // Refused: the core has put its own text back. Applied but out of step
    // (never expected): the box's whole text is the user's.
    if (!applied) return;
    std::string text = unshown(doc->toRawText());
    dispatch([&] { app_.textEdited(f, slot, std::move(text)); });
}

void QtRenderer::focusChanged(Form& f, int) {
    if (View* v = viewOf(f)) applyFocus(*v);
}

void QtRenderer::programEnded() { QCoreApplication::exit(0); }

// ------------------------------------------------------------ user events

bool QtRenderer::locate(QWidget* w, View*& view, int& slot) {
    // The analyzer takes a dynamic_cast that fails for a sign that p is null.
    for (QWidget* p = w; p; p = p->parentWidget()) {  // NOLINT(clang-analyzer-core.CallAndMessage)
        auto it = owners_.find(p);
        if (it != owners_.end()) {
            view = viewOf(*it->first);
            slot = it->second;
            return view != nullptr;
        }
        if (auto* fw = dynamic_cast<FormWindow*>(p)) {
            view = viewOf(fw->form());
            slot = -1;
            return view != nullptr;
        }
    }
    return false;
}

bool QtRenderer::eventFilter(QObject* obj, QEvent* ev) {
    if (ev->type() == QEvent::MouseMove) {
        auto* me = static_cast<QMouseEvent*>(ev);
        // A movement that a child ignored reaches its parents as well; it is
        // reported once, for the control the pointer is really over.
        if (me->timestamp() == lastMoveTime_ && me->globalPosition() == lastMovePos_) return false;
        lastMoveTime_ = me->timestamp();
        lastMovePos_ = me->globalPosition();
        View* v = nullptr;
        int slot = -1;
        auto* w = qobject_cast<QWidget*>(obj);
        if (w && locate(w, v, slot)) {
            QWidget* target = slot >= 0 ? v->widgets[static_cast<std::size_t>(slot)] : v->window;
            reportMouseMove(*v->form, slot, target, me);
        }
    }
    return false;
}

void QtRenderer::reportMouseMove(Form& f, int slot, QWidget* w, QMouseEvent* e) {
    const QPointF p = w->mapFromGlobal(e->globalPosition());
    const float x = pixelsToTwips(p.x(), twipsPerPixel_);
    const float y = pixelsToTwips(p.y(), twipsPerPixel_);
    const int buttons = vbButtons(e->buttons());
    const int shift = vbShift(e->modifiers());
    dispatch([&] { app_.mouseMove(f, slot, buttons, shift, x, y); });
}

void QtRenderer::reportClose(Form& f) {
    dispatch([&] { app_.closeRequested(f); });
}

void QtRenderer::onFocusChanged(QWidget*, QWidget* now) {
    if (applying_ || !now) return;
    View* v = nullptr;
    int slot = -1;
    if (!locate(now, v, slot) || slot < 0) return;
    Form* f = v->form;
    dispatch([&] { app_.focusMoved(*f, slot); });
}

}  // namespace gt::qt
