#include "ui/qt/state_dump.h"

#include <cstdio>

#include <QApplication>
#include <QFile>
#include <QSaveFile>
#include <QScrollBar>

#include "ui/qt/text_view.h"

namespace gt::qt {

namespace {
// One line per value: CR, LF and backslash escaped.
std::string escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '\r') out += "\\r";
        else if (c == '\n') out += "\\n";
        else if (c == '\\') out += "\\\\";
        else out += c;
    }
    return out;
}
}  // namespace

StateDump::StateDump(App& app, QString path) : app_(app), path_(std::move(path)) {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { writeNow(); });
}

void StateDump::touch() {
    if (!timer_.isActive()) timer_.start(20);
}

void StateDump::trace(const char* what, const Form& f) {
    QFile log(path_ + ".log");
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append)) return;
    log.write((std::string(what) + " " + f.name() + "\n").c_str());
}

void StateDump::traceFits(const Form& f, const QtRenderer& r) {
    if (!f.loaded()) return;
    QFile log(path_ + ".log");
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append)) return;
    const auto& ds = f.design().controls;
    for (std::size_t i = 0; i < ds.size(); ++i) {
        const ControlDesign& c = ds[i];
        if (c.kind != ControlKind::Label && c.kind != ControlKind::Button && c.kind != ControlKind::CheckBox) continue;
        const QWidget* w = r.widgetOf(f, static_cast<int>(i));
        const std::string& t = f.controls()[i]->text();
        if (!w || t.empty()) continue;
        QString text = QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        TextExtent room = r.roomFor(c);
        // A one-line label grows out of its box rather than cut its text.
        if (c.kind == ControlKind::Label && !c.wordWrap) room.width = w->width();
        const TextExtent need = r.extentOf(c, w->font(), text);
        char line[256];
        std::snprintf(line, sizeof line, "fit %s.%s[%d] %d/%d %d/%d %.1fpt\n", f.name().c_str(), c.name.c_str(),
                      c.index, need.width, room.width, need.height, room.height, w->font().pointSizeF());
        log.write(line);
    }
}

void StateDump::writeNow() {
    std::string out;
    for (const Form* f : app_.forms()) {
        out += "form " + f->name() + " loaded=" + (f->loaded() ? "1" : "0") + " visible=" + (f->visible() ? "1" : "0") +
               "\n";
        if (!f->loaded()) continue;
        const auto& ds = f->design().controls;
        for (std::size_t i = 0; i < ds.size(); ++i) {
            const Control& c = *f->controls()[i];
            std::string name = f->name() + "." + ds[i].name;
            if (ds[i].index >= 0) name += "(" + std::to_string(ds[i].index) + ")";
            // A large text is summed up by its size: writing it whole every
            // few milliseconds would be the test's own load.
            if (c.buffered() && c.buffer().bytes() > 64 * 1024)
                out += name + ".text=(" + std::to_string(c.buffer().bytes()) + " bytes)\n";
            else out += name + ".text=" + escape(c.text()) + "\n";
            if (c.buffered()) {
                out += name + ".bytes=" + std::to_string(c.buffer().bytes()) + "\n";
                // The view that shows it: its horizontal scroll position and
                // range, and where the caret is drawn against its width.
                for (QWidget* w : QApplication::allWidgets()) {
                    const auto* v = dynamic_cast<const TextView*>(w);
                    if (!v || v->buffer() != &c.buffer()) continue;
                    const QScrollBar* h = v->horizontalScrollBar();
                    out += name + ".hscroll=" + std::to_string(h->value()) + " " + std::to_string(h->maximum()) + "\n";
                    out += name + ".caretx=" + std::to_string(v->characterRect(v->caret()).left()) + " " +
                           std::to_string(v->viewport()->width()) + "\n";
                }
            }
            if (ds[i].kind == ControlKind::ProgressBar || ds[i].kind == ControlKind::CheckBox)
                out += name + ".value=" + std::to_string(static_cast<int>(c.value())) + "\n";
            if (ds[i].kind == ControlKind::Timer) out += name + ".enabled=" + (c.enabled() ? "1" : "0") + "\n";
        }
    }
    out += std::string("ended=") + (app_.ended() ? "1" : "0") + "\n";
    // What a test's click waits for: that the program has had it.
    if (const auto* timed = dynamic_cast<const TimedApplication*>(QCoreApplication::instance()))
        out += "pointer.releases=" + std::to_string(timed->releases()) + "\n";
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly)) return;
    file.write(out.data(), static_cast<qint64>(out.size()));
    file.commit();
}

}  // namespace gt::qt

namespace gt::qt {

TimedApplication::TimedApplication(int& argc, char** argv) : QApplication(argc, argv) {
    if (const QByteArray path = qgetenv("GT_E2E_TIMES"); !path.isEmpty()) out_ = std::fopen(path.constData(), "a");
}

TimedApplication::~TimedApplication() {
    if (out_) std::fclose(out_);
}

bool TimedApplication::notify(QObject* receiver, QEvent* event) {
    // Counted as it arrives: a release that opens a modal box is handled
    // inside it. The dump is written from the event loop, after the handler.
    if (event->type() == QEvent::MouseButtonRelease && receiver->isWindowType()) ++releases_;
    if (!out_ || depth_ > 0) return QApplication::notify(receiver, event);
    const auto t0 = std::chrono::steady_clock::now();
    const int type = static_cast<int>(event->type());
    ++depth_;
    const bool r = QApplication::notify(receiver, event);
    --depth_;
    const auto t1 = std::chrono::steady_clock::now();
    const double start = std::chrono::duration<double, std::milli>(t0 - origin_).count();
    const double took = std::chrono::duration<double, std::milli>(t1 - t0).count();
    if (took >= 1.0 || type == QEvent::KeyPress || type == QEvent::MouseButtonPress ||
        type == QEvent::MouseButtonRelease) {
        std::fprintf(out_, "%.3f %d %.3f\n", start, type, took);
        std::fflush(out_);
    }
    noteTextChanges(start + took);
    return r;
}

void TimedApplication::noteTextChanges(double now) {
    if (!app_) return;
    for (const Form* f : app_->forms()) {
        if (!f->loaded()) continue;
        for (const auto& c : f->controls()) {
            if (!c->buffered()) continue;
            std::uint64_t& seen = versions_[c.get()];
            if (seen == c->textVersion() + 1) continue;
            seen = c->textVersion() + 1;
            std::fprintf(out_, "change %.3f %s.%s %zu\n", now, f->name().c_str(), c->design().name.c_str(),
                         c->buffer().bytes());
            std::fflush(out_);
        }
    }
}

}  // namespace gt::qt
