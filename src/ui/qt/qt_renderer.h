// The Linux renderer: native Qt widgets for every window of the core.
//
// It builds each window from its design when the core loads it, mirrors the
// state the core changes, and reports what the user does (clicks, edits,
// pointer movements in twips, check box clicks, focus moves, close requests)
// back to the App as events. What a window does lives in the core, never here.
#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <vector>

#include "runtime/app.h"
#include "runtime/text_fit.h"

class QMouseEvent;
class QPlainTextEdit;

namespace gt::qt {

class FormWindow;

// Twips per logical pixel of the primary screen: 15 at 96 dpi, 12 at 120,
// 7.5 at 192.
double twipsPerPixelOfScreen();

class QtRenderer final : public QObject, public FormObserver {
    Q_OBJECT
public:
    explicit QtRenderer(App& app);
    ~QtRenderer() override;

    // Runs after every event the renderer hands to the App (the event loop
    // re-arms its timer there).
    void setAfterEvent(std::function<void()> fn) { afterEvent_ = std::move(fn); }
    // Runs `fn` as one event of the App, then the after-event step.
    void dispatch(const std::function<void()>& fn);

    // Screen geometry: logical pixels per twip and the real twips per pixel.
    double pixelsPerTwip() const { return pxPerTwip_; }
    double twipsPerPixel() const { return twipsPerPixel_; }
    int px(int twips) const;

    const QIcon& programIcon() const { return icon_; }
    QImage picture(const std::string& asset);

    // The X window of a loaded form, 0 when it has none.
    QWidget* windowOf(const Form& f) const;
    // A control's widget, null for one that has none (timers).
    QWidget* widgetOf(const Form& f, int slot) const;

    // A caption against its control, as the renderer measures and fits it
    // (fitFont): the room the control leaves for its text (0: no limit that
    // way) and the text's extent in a font.
    TextExtent roomFor(const ControlDesign& c) const;
    TextExtent extentOf(const ControlDesign& c, const QFont& font, const QString& text) const;

    // FormObserver
    void formLoaded(Form& f) override;
    void formShown(Form& f) override;
    void formHidden(Form& f) override;
    void formUnloaded(Form& f) override;
    void controlChanged(Form& f, int slot) override;
    void controlTextReplaced(Form& f, int slot, const TextChange& c) override;
    void focusChanged(Form& f, int slot) override;
    void focusReturned(Form& f) override;
    // The same after the X window `closed` (a message box, say) went away.
    void focusReturnedFrom(Form& f, unsigned long closed);
    void programEnded() override;

    // From the widgets.
    void reportMouseMove(Form& f, int slot, QWidget* w, QMouseEvent* e);
    void reportClose(Form& f);

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    struct View {
        Form* form = nullptr;
        FormWindow* window = nullptr;
        std::vector<QWidget*> widgets;  // by slot; nullptr for timers
    };
    View* viewOf(const Form& f);
    // The steps of building a window, in the order formLoaded takes them.
    FormWindow* makeWindow(Form& f);
    void buildControls(View& v);
    void buildControl(View& v, int slot);
    void placeInContainers(View& v);
    void stackControls(View& v);
    void chainTabOrder(View& v);
    // A widget for each kind of control, its events connected.
    QWidget* makeLine(QWidget* parent, const ControlDesign& c);
    QWidget* makeButton(QWidget* parent, Form& form, int slot);
    QWidget* makeLabel(QWidget* parent, const ControlDesign& c);
    QWidget* makeTextBox(QWidget* parent, const ControlDesign& c, Form& form, int slot);
    QWidget* makeTextView(QWidget* parent, const ControlDesign& c);
    QWidget* makeMultiLineBox(QWidget* parent, const ControlDesign& c, Form& form, int slot);
    QWidget* makeLineEdit(QWidget* parent, const ControlDesign& c, Form& form, int slot);
    QWidget* makeCheckBox(QWidget* parent, Form& form, int slot);
    QWidget* makeFrame(QWidget* parent);
    QWidget* makeProgressBar(QWidget* parent);
    void dress(QWidget* w, const ControlDesign& c);
    static QFont designedFont(const ControlDesign& c);
    void fitFont(QWidget* w, const ControlDesign& c, const QString& text);
    void apply(View& v, int slot);
    void applyFocus(View& v);
    void onFocusChanged(QWidget* old, QWidget* now);
    bool locate(QWidget* w, View*& view, int& slot);
    void reportTextChange(Form& f, int slot, QPlainTextEdit* t, int pos, int removed, int added);
    void activateWhenLetGo();

    // Where the focus goes back to once the window manager has let go of
    // the window just closed, and since when it waits for that.
    Form* focusBack_ = nullptr;
    unsigned long letGo_ = 0;
    bool focusBackPending_ = false;
    QElapsedTimer focusBackSince_;
    unsigned long lastClosed_ = 0;  // the X window of the form unloaded last

    App& app_;
    std::function<void()> afterEvent_;
    std::map<const Form*, View> views_;
    QHash<QWidget*, std::pair<Form*, int>> owners_;  // control widget -> form, slot
    QHash<QString, QImage> pictures_;
    QIcon icon_;
    double pxPerTwip_ = 1.0 / 15;
    double twipsPerPixel_ = 15;
    int applying_ = 0;  // > 0 while the core's state is being copied to widgets
    ulong lastMoveTime_ = 0;
    QPointF lastMovePos_;
};

}  // namespace gt::qt
