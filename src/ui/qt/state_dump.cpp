#include "ui/qt/state_dump.h"

#include <QFile>
#include <QSaveFile>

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

void StateDump::writeNow() {
    std::string out;
    for (const Form* f : app_.forms()) {
        out += "form " + f->name() + " loaded=" + (f->loaded() ? "1" : "0") +
               " visible=" + (f->visible() ? "1" : "0") + "\n";
        if (!f->loaded()) continue;
        const auto& ds = f->design().controls;
        for (std::size_t i = 0; i < ds.size(); ++i) {
            const Control& c = *f->controls()[i];
            std::string name = f->name() + "." + ds[i].name;
            if (ds[i].index >= 0) name += "(" + std::to_string(ds[i].index) + ")";
            out += name + ".text=" + escape(c.text()) + "\n";
            if (ds[i].kind == ControlKind::ProgressBar || ds[i].kind == ControlKind::CheckBox)
                out += name + ".value=" + std::to_string(static_cast<int>(c.value())) + "\n";
            if (ds[i].kind == ControlKind::Timer)
                out += name + ".enabled=" + (c.enabled() ? "1" : "0") + "\n";
        }
    }
    out += std::string("ended=") + (app_.ended() ? "1" : "0") + "\n";
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly)) return;
    file.write(out.data(), static_cast<qint64>(out.size()));
    file.commit();
}

}  // namespace gt::qt
