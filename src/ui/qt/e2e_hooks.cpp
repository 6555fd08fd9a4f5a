// Test build only (see e2e_hooks.h).
#include "ui/qt/e2e_hooks.h"

#include <QTimer>

namespace gt::qt::e2e {

namespace {

// Notes each window loaded, shown, hidden or unloaded in the record, then
// passes everything on to the renderer.
class TracingObserver final : public FormObserver {
public:
    TracingObserver(QtRenderer& renderer, StateDump& dump) : renderer_(renderer), dump_(dump) {}

    void formLoaded(Form& f) override {
        dump_.trace("loaded", f);
        renderer_.formLoaded(f);
    }
    void formShown(Form& f) override {
        dump_.trace("shown", f);
        renderer_.formShown(f);
        dump_.traceFits(f, renderer_);
    }
    void formHidden(Form& f) override {
        dump_.trace("hidden", f);
        renderer_.formHidden(f);
    }
    void formUnloaded(Form& f) override {
        dump_.trace("unloaded", f);
        renderer_.formUnloaded(f);
    }
    void controlChanged(Form& f, int slot) override { renderer_.controlChanged(f, slot); }
    void controlTextReplaced(Form& f, int slot, const TextChange& c) override {
        renderer_.controlTextReplaced(f, slot, c);
    }
    void focusChanged(Form& f, int slot) override { renderer_.focusChanged(f, slot); }
    void focusReturned(Form& f) override { renderer_.focusReturned(f); }
    void programEnded() override { renderer_.programEnded(); }

private:
    QtRenderer& renderer_;
    StateDump& dump_;
};

}  // namespace

struct Hooks::Dump {
    Dump(App& app, QtRenderer& renderer, const QString& path) : state(app, path), tracer(renderer, state) {
        // Timer ticks change the windows without an event of the renderer's.
        QObject::connect(&ticker, &QTimer::timeout, [this] { state.touch(); });
        ticker.start(100);
    }

    StateDump state;
    TracingObserver tracer;
    QTimer ticker;
};

Hooks::Hooks(Application& qapp, App& app, QtRenderer& renderer) : app_(app), renderer_(renderer) {
    qapp.watch(&app);
    const QByteArray path = qgetenv("GT_E2E_STATE");
    if (path.isEmpty()) return;
    dump_ = std::make_unique<Dump>(app, renderer, QString::fromLocal8Bit(path));
    app.setObserver(&dump_->tracer);
}

Hooks::~Hooks() {
    if (dump_) app_.setObserver(&renderer_);
}

void Hooks::afterEvent() {
    if (dump_) dump_->state.touch();
}

void Hooks::finish() {
    if (dump_) dump_->state.writeNow();
}

}  // namespace gt::qt::e2e
