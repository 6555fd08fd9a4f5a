#include "forms/notepad/frmQuests.h"

#include <algorithm>
#include <cstdio>

#include "forms/notepad/quests_codec.h"
#include "platform/api/app_folder.h"
#include "platform/api/message_box.h"
#include "runtime/app.h"
#include "runtime/look.h"
#include "base/cp1252.h"
#include "base/utf8.h"

namespace gt {

namespace {

constexpr const char* kOddUtf16 =
    "el archivo est\xC3\xA1 da\xC3\xB1"
    "ado: es Unicode (UTF-16) y su \xC3\xBAltimo byte est\xC3\xA1 de m\xC3\xA1s";

// "«ж» (U+0436), «😀» (U+1F600)"; at most a handful, then how many more.
std::string listCharacters(const std::vector<char32_t>& chars) {
    constexpr std::size_t kShown = 8;
    std::string out;
    for (std::size_t i = 0; i < chars.size() && i < kShown; ++i) {
        if (i) out += ", ";
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(chars[i]));
        out += "\xC2\xAB";  // «
        // Control characters would not show; the code names them.
        if (chars[i] >= 0x20 && !(chars[i] >= 0x7F && chars[i] < 0xA0)) utf8::append(out, chars[i]);
        out += "\xC2\xBB (";  // »
        out += code;
        out += ")";
    }
    if (chars.size() > kShown) out += " y " + std::to_string(chars.size() - kShown) + " m\xC3\xA1s";
    return out;
}

}  // namespace

const FormDesign& frmQuests::Design() {
    // clang-format off
    static const FormDesign d{
        .name = "frmQuests", .caption = "Quests / Torneos", .clientWidth = 4080, .clientHeight = 2415, .backColor = look::kBlack,
        .controls = {
            {.kind = ControlKind::Label, .name = "lblParticipan", .text = "Participantes:", .left = 120, .top = 120, .width = 1095, .height = 255, .tabIndex = 1, .foreColor = look::kWhite, .transparent = true},
            {.kind = ControlKind::TextBox, .name = "txtContenido", .left = 120, .top = 360, .width = 2415, .height = 1935, .tabIndex = 0, .multiLine = true, .hScroll = true, .vScroll = true},
            {.kind = ControlKind::Button, .name = "cmdAbrir", .text = "Abrir Personajes", .left = 2640, .top = 600, .width = 1335, .height = 495, .tabIndex = 2},
            {.kind = ControlKind::Button, .name = "cmdGuardar", .index = 0, .text = "Guardar", .left = 2640, .top = 1080, .width = 1335, .height = 495, .tabIndex = 3},
            {.kind = ControlKind::Button, .name = "cmdLimpiar", .index = 1, .text = "Limpiar", .left = 2640, .top = 1560, .width = 1335, .height = 495, .tabIndex = 4},
        },
    };
    // clang-format on
    return d;
}

void frmQuests::bindHandlers(HandlerTable& t) {
    t.on("Form", Event::QueryUnload, this, &frmQuests::Form_QueryUnload);
    t.on("Form", Event::Unload, this, &frmQuests::Form_Unload);
    t.on("cmdAbrir", Event::Click, this, &frmQuests::cmdAbrir_Click);
    t.on("cmdGuardar", Event::Click, this, &frmQuests::cmdGuardar_Click);
    t.on("cmdLimpiar", Event::Click, this, &frmQuests::cmdLimpiar_Click);
    t.on("txtContenido", Event::Change, this, &frmQuests::txtContenido_Change);
}

std::string frmQuests::reason(const FileStatus& s) {
    switch (s.fault) {
    case FileFault::None: return "";
    case FileFault::NotFound: return "el archivo no existe";
    case FileFault::AccessDenied: return "no hay permiso para usar el archivo o su carpeta";
    case FileFault::ReadOnly: return "el archivo o su carpeta son de solo lectura";
    case FileFault::NoSpace: return "no queda espacio en el disco";
    case FileFault::InUse: return "otro programa est\xC3\xA1 usando el archivo";
    case FileFault::NotAFile: return "ese nombre no es un archivo";
    case FileFault::BrokenLink: return "es un enlace a \"" + s.detail + "\", que no existe";
    case FileFault::FolderIsFile: return "una de sus carpetas es en realidad un archivo";
    case FileFault::LinkLoop: return "sus enlaces simb\xC3\xB3licos llevan de uno a otro sin llegar a un archivo";
    case FileFault::NameTooLong: return "el nombre es m\xC3\xA1s largo de lo que el sistema admite";
    case FileFault::BadName: return "el nombre tiene caracteres que el sistema no admite";
    case FileFault::DiskError: return "el disco fall\xC3\xB3 al leer o escribir";
    case FileFault::TooManyFiles: return "hay demasiados archivos abiertos en el sistema";
    case FileFault::NoMemory: return "no queda memoria libre";
    case FileFault::NetworkLost: return "la carpeta de red dej\xC3\xB3 de responder";
    case FileFault::Other: break;
    }
    return s.detail.empty() ? "error del sistema" : "error del sistema n\xC3\xBAmero " + s.detail;
}

void frmQuests::tell(const std::string& message) { app().services().messageBox->MsgBox(message, vbOKOnly, kTitle); }

// An "Abrir Personajes" in progress: the open file, where it stands, and
// the room for a part's bytes and text, kept from one part to the next (new
// memory costs more to touch the first time than the decoding into it).
struct frmQuests::Load {
    std::unique_ptr<FileReader> reader;
    quests::Decoder decoder;
    std::string bytes;
    std::string text;
    std::string folder;
    std::string path;
    Scheduler::TimerId timer = 0;
    std::size_t part = kLoadPart;
    bool first = true;
    Load(std::unique_ptr<FileReader> r, quests::Decoder d, std::string f, std::string p)
        : reader(std::move(r)), decoder(std::move(d)), folder(std::move(f)), path(std::move(p)) {}
};

// Where the program's folder can be written, both buttons use its
// quests.dat. Where it cannot, "Guardar" writes to the user's data folder,
// and "Abrir Personajes" reads the file there or, while there is none yet,
// the one in the program's folder, so a list kept there never seems lost.
// The file is read in parts (loadPart); a small one is read whole here.
void frmQuests::cmdAbrir_Click() {
    cancelLoad();
    FileStore& files = *app().services().files;
    AppFolder& folders = *app().services().appFolder;
    std::string folder = folders.dataPath();
    std::unique_ptr<FileReader> reader;
    FileStatus st = files.openRead(folder, kFileName, reader);
    if ((st.fault == FileFault::NotFound || st.fault == FileFault::FolderIsFile) && folder != folders.path()) {
        std::unique_ptr<FileReader> beside;
        if (files.openRead(folders.path(), kFileName, beside).ok()) {
            folder = folders.path();
            reader = std::move(beside);
            st = {};
        }
    }
    if (st.ok()) {
        noteStamp(folder);
        startLoad(std::move(reader), folder, quests::Decoder(files.codePage()));
    } else {
        tell("No se pudo abrir \"" + files.pathOf(folder, kFileName) + "\": " + reason(st) +
             ".\nEl texto de la ventana no se cambi\xC3\xB3.");
    }
    ctrl("txtContenido").SetFocus();
}

void frmQuests::startLoad(std::unique_ptr<FileReader> reader, std::string folder, quests::Decoder decoder) {
    std::string path = app().services().files->pathOf(folder, kFileName);
    load_ = std::make_unique<Load>(std::move(reader), std::move(decoder), std::move(folder), std::move(path));
    loadPart();
    if (load_) {
        load_->timer = app().scheduler().add(1, true, [this] { app().event([this] { loadPart(); }); });
    }
}

// One part of the file: read and decoded, then shown, or the reading stops
// with what it has to say; the next part is sized by how long this one took.
void frmQuests::loadPart() {
    if (!load_) return;
    if (!loaded()) {
        cancelLoad();
        return;
    }
    const TimePoint start = app().clock().now();
    bool end = false;
    bool decoded = false;
    FileStatus st = readPart(end, decoded);
    if (st.ok() && !decoded) {
        st = readAgain();
        if (st.ok()) return;  // the new reading has taken over
    }
    if (!st.ok()) {
        stopOnReadFault(st);
        return;
    }
    if (end && load_->decoder.damaged() && load_->first) {
        refuseDamagedFile();
        return;
    }
    showPart();
    if (end) {
        lastPartShown();
        return;
    }
    load_->part = nextPartSize(load_->part, app().clock().now() - start);
}

// The next part's bytes, and their text; `decoded` is false when they prove
// wrong what the text shown so far took the file for.
FileStatus frmQuests::readPart(bool& end, bool& decoded) {
    load_->bytes.clear();
    load_->text.clear();
    FileStatus st = load_->reader->read(load_->part, load_->bytes, end);
    decoded = st.ok() && load_->decoder.feed(load_->bytes, end, load_->text);
    return st;
}

// The file read again from its start (rare), the first part of the new
// reading replacing what is shown. A file that no longer opens is a fault of
// this reading.
FileStatus frmQuests::readAgain() {
    std::unique_ptr<FileReader> again;
    FileStatus st = app().services().files->openRead(load_->folder, kFileName, again);
    if (st.ok()) {
        quests::Decoder decoder = load_->decoder.restart();
        std::string folder = load_->folder;
        cancelLoad();
        startLoad(std::move(again), std::move(folder), std::move(decoder));
    }
    return st;
}

// A part could not be read: the reading stops, and the window keeps what it
// shows, as far as it got.
void frmQuests::stopOnReadFault(const FileStatus& st) {
    const std::string path = load_->path;
    const bool nothingShown = load_->first;
    if (!nothingShown) {
        format_ = load_->decoder.format();
        lines_ = ctrl("txtContenido").buffer().lines();
    }
    cancelLoad();
    tell("No se pudo leer \"" + path + "\": " + reason(st) +
         (nothingShown ? ".\nEl texto de la ventana no se cambi\xC3\xB3."
                       : ".\nLa ventana muestra solo la parte que se ley\xC3\xB3."));
}

// A UTF-16 list of an odd number of bytes is damaged: refused while nothing
// of it is shown yet.
void frmQuests::refuseDamagedFile() {
    const std::string path = load_->path;
    cancelLoad();
    tell("No se pudo abrir \"" + path + "\": " + kOddUtf16 + ".\nEl texto de la ventana no se cambi\xC3\xB3.");
}

// The part's text into the box. The text that was in the box goes only with
// the first part, once the file reads.
void frmQuests::showPart() {
    Control& box = ctrl("txtContenido");
    if (load_->first) {
        load_->first = false;
        box.setText(load_->text);
        unsaved_ = false;
    } else {
        box.appendPart(load_->text);
    }
    lines_ = box.buffer().lines();
}

// The whole file is shown: "Guardar" writes it back in the format it was
// found in. A damaged last byte was left out, and the user is told.
void frmQuests::lastPartShown() {
    format_ = load_->decoder.format();
    const bool damaged = load_->decoder.damaged();
    const std::string path = load_->path;
    cancelLoad();
    if (damaged)
        tell("\"" + path + "\": " + kOddUtf16 +
             ".\nLa ventana muestra el texto sin ese \xC3\xBAltimo byte, que no es un car\xC3\xA1"
             "cter; "
             "\"Guardar\" escribe la lista sin \xC3\xA9l.");
}

// As much as fits in the time a part should take, going by the last part (at
// most twice as much, so that one quick part does not make the next one
// long).
std::size_t frmQuests::nextPartSize(std::size_t part, Duration took) {
    std::size_t next = part * 2;
    if (took > Duration::zero())
        next = std::min<std::size_t>(next, static_cast<std::size_t>(static_cast<double>(part) *
                                                                    (std::chrono::duration<double>(kPartTime) / took)));
    return std::clamp(next, kLoadPartMin, kLoadPartMax);
}

void frmQuests::finishLoad() {
    while (load_) loadPart();
}

void frmQuests::cancelLoad() {
    if (!load_) return;
    if (load_->timer != 0) app().scheduler().remove(load_->timer);
    load_.reset();  // closes the file
}

// Closing the window with changes not saved asks first: "Sí" saves them
// (and a save that fails keeps the window), "Cancelar" keeps the window.
void frmQuests::Form_QueryUnload(const EventArgs& a) {
    if (!unsaved_ || !a.cancel) return;
    const std::string path = app().services().files->pathOf(app().services().appFolder->dataPath(), kFileName);
    const int answer = app().services().messageBox->MsgBox(
        "La lista tiene cambios sin guardar.\n\xC2\xBFGuardarlos en \"" + path + "\" antes de cerrar?",
        vbYesNoCancel | vbQuestion, kTitle);
    if (answer == vbCancel || (answer == vbYes && !save())) *a.cancel = true;
}

void frmQuests::Form_Unload() {
    cancelLoad();
    unsaved_ = false;
    stamp_.reset();
    format_ = quests::typedFormat();
    lines_ = 1;
}

// Where CR LF and lone CR are mixed, the file's lines keep their own breaks
// around an edit: the edit's lines are found from where it starts, the line
// breaks it typed, and how many lines the box has now.
void frmQuests::txtContenido_Change(const EventArgs& a) {
    unsaved_ = true;
    const TextBuffer& text = ctrl("txtContenido").buffer();
    const std::size_t before = lines_;
    lines_ = text.lines();
    // As many lines as before in a file whose breaks are all alike: every
    // break keeps the one it had (the common case of a key typed, which
    // then costs no walk through the text).
    if (lines_ == before && (load_ ? load_->decoder.format().others.empty() : format_.others.empty())) return;
    auto apply = [this](std::size_t first, std::size_t last, std::ptrdiff_t added) {
        if (load_) load_->decoder.edited(first, last, added);
        else format_.edited(first, last, added);
    };
    if (!a.change || a.change->pos > text.units()) {
        // Only the whole text is known: every line takes the main break.
        apply(0, before, static_cast<std::ptrdiff_t>(lines_) - static_cast<std::ptrdiff_t>(before));
        return;
    }
    // The line breaks the edit put in are those now inside its span.
    const std::size_t end = std::min(a.change->pos + a.change->inserted, text.units());
    const std::size_t typed = text.lineOf(end) - text.lineOf(a.change->pos);
    const auto added = static_cast<std::ptrdiff_t>(lines_) - static_cast<std::ptrdiff_t>(before);
    const std::ptrdiff_t removed = static_cast<std::ptrdiff_t>(typed) - added;
    const std::size_t first = text.lineOf(a.change->pos);
    if (removed < 0) {
        apply(0, before, added);
        return;
    }
    apply(first, first + static_cast<std::size_t>(removed), added);
}

frmQuests::frmQuests(App& app) : Form(app, Design()) {}
frmQuests::~frmQuests() = default;

// Saving replaces the file whole or not at all: on failure the old file is
// untouched and the text stays in the window. A file still being read is
// read to its end first, so that a save never cuts a list short.
void frmQuests::cmdGuardar_Click(const EventArgs&) {
    save();
    ctrl("txtContenido").SetFocus();
}

bool frmQuests::save() {
    finishLoad();
    FileStore& files = *app().services().files;
    AppFolder& folders = *app().services().appFolder;
    const std::string folder = folders.dataPath();
    const std::string path = files.pathOf(folder, kFileName);
    quests::FileFormat format = format_;
    quests::Encoded e = quests::encode(ctrl("txtContenido").buffer(), format, files.codePage());
    if (!e.ok() && format.encoding == quests::Encoding::Ansi) {
        // The way forward: the list in UTF-8, which holds every character
        // (with the mark where the system's own editor writes one).
        const int answer = app().services().messageBox->MsgBox(
            "Estos caracteres no se pueden guardar en \"" + path +
                "\" tal como est\xC3\xA1 escrito: " + listCharacters(e.unencodable) +
                ".\n\xC2\xBFGuardar la lista en UTF-8, que los admite todos? Con \"No\", el archivo no se cambia.",
            vbYesNo | vbQuestion, kTitle);
        if (answer != vbYes) return false;
        format.encoding = files.utf8WithMark() ? quests::Encoding::Utf8WithMark : quests::Encoding::Utf8;
        e = quests::encode(ctrl("txtContenido").buffer(), format, files.codePage());
    }
    if (!e.ok()) {
        tell("No se pudo guardar \"" + path +
             "\": estos caracteres no se pueden guardar en el archivo: " + listCharacters(e.unencodable) +
             ".\nQu\xC3\xADtelos o c\xC3\xA1mbielos y guarde de nuevo. El archivo no se cambi\xC3\xB3.");
        return false;
    }
    if (!replaceAnother(folder, path)) return false;
    if (const FileStatus st = files.replace(folder, kFileName, e.bytes); !st.ok()) {
        tell("No se pudo guardar \"" + path + "\": " + reason(st) +
             ".\nEl archivo qued\xC3\xB3 como estaba y el texto sigue en la ventana.");
        return false;
    }
    unsaved_ = false;
    format_.encoding = format.encoding;
    noteStamp(folder);
    if (folder != folders.path() && !toldWhereSaved_) {
        // The first save away from a list kept beside the program says where
        // it went, once.
        std::unique_ptr<FileReader> beside;
        if (files.openRead(folders.path(), kFileName, beside).ok()) {
            toldWhereSaved_ = true;
            tell("Se guard\xC3\xB3 en \"" + path + "\", porque en la carpeta del programa no se puede escribir.\n\"" +
                 files.pathOf(folders.path(), kFileName) +
                 "\" queda como estaba; \"Abrir Personajes\" abre desde ahora el archivo guardado.");
        }
    }
    return true;
}

void frmQuests::noteStamp(const std::string& folder) {
    FileStamp now;
    if (app().services().files->stamp(folder, kFileName, now).ok() && now.exists) {
        stamp_ = now;
        stampFolder_ = folder;
    } else {
        stamp_.reset();
    }
}

// Whether "Guardar" may write: the list on the disk is still the one that
// was opened or last saved, or the user says to replace what another
// program saved over it. A list taken away since is simply written again.
bool frmQuests::replaceAnother(const std::string& folder, const std::string& path) {
    if (!stamp_ || stampFolder_ != folder) return true;
    FileStamp now;
    if (!app().services().files->stamp(folder, kFileName, now).ok()) return true;  // the save will tell
    const DiskChange c = diskChange(*stamp_, now);
    if (c == DiskChange::Same || c == DiskChange::Deleted) return true;
    return app().services().messageBox->MsgBox(
               "\"" + path +
                   "\" cambi\xC3\xB3 desde que se abri\xC3\xB3 o se guard\xC3\xB3 por \xC3\xBAltima vez: "
                   "otro programa lo guard\xC3\xB3.\n\xC2\xBFReemplazarlo con el texto de la ventana? "
                   "Con \"No\", el archivo y el texto quedan como est\xC3\xA1n.",
               vbYesNo | vbExclamation | vbDefaultButton2, kTitle) == vbYes;
}

void frmQuests::cmdLimpiar_Click(const EventArgs&) {
    cancelLoad();
    if (!ctrl("txtContenido").buffer().empty()) unsaved_ = true;
    ctrl("txtContenido").setText("");
    format_ = quests::typedFormat();
    lines_ = 1;
    ctrl("txtContenido").SetFocus();
}

}  // namespace gt
