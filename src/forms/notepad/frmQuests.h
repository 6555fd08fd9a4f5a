// Window frmQuests: "Quests / Torneos", the participants notepad. Its whole
// content is the text of txtContenido; "Abrir Personajes" and "Guardar" read
// and write quests.dat in the program's data folder.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "forms/notepad/quests_codec.h"
#include "platform/api/file_store.h"
#include "runtime/form.h"

namespace gt {

class frmQuests final : public Form {
public:
    explicit frmQuests(App& app);
    ~frmQuests() override;
    static const FormDesign& Design();

    static constexpr const char* kFileName = "quests.dat";
    static constexpr const char* kTitle = "Gm_tolvane";

    // A file is read and shown in parts, one part per turn of the event
    // loop, so that a large file never holds up the hotkeys or the
    // stopwatch for long: the first part has kLoadPart bytes, and each next
    // one is sized from how long the last took, to take about kPartTime
    // (the text box's own work on a part is most of it).
    static constexpr std::size_t kLoadPart = 64 * 1024;
    static constexpr std::size_t kLoadPartMax = 4 << 20;
    static constexpr std::size_t kLoadPartMin = 8 * 1024;
    static constexpr Duration kPartTime = std::chrono::milliseconds(15);
    // The size of the part after one of `part` bytes that took `took`.
    static std::size_t nextPartSize(std::size_t part, Duration took);

    void cmdAbrir_Click();
    void cmdGuardar_Click(const EventArgs& a);
    void cmdLimpiar_Click(const EventArgs& a);
    void txtContenido_Change(const EventArgs& a);
    void Form_QueryUnload(const EventArgs& a);
    void Form_Unload();

    // Whether the text holds changes not saved since the window opened or
    // the list was last opened or saved.
    bool unsaved() const { return unsaved_; }

    // Whether a file is still being read into the window.
    bool loading() const { return load_ != nullptr; }

    // The Spanish wording of a file fault, for the messages.
    static std::string reason(const FileStatus& s);

protected:
    void bindHandlers(HandlerTable& t) override;

private:
    struct Load;
    void tell(const std::string& message);
    bool save();
    void noteStamp(const std::string& folder);
    bool replaceAnother(const std::string& folder, const std::string& path);
    void startLoad(std::unique_ptr<FileReader> reader, std::string folder, quests::Decoder decoder);
    void loadPart();
    // loadPart()'s steps.
    FileStatus readPart(bool& end, bool& decoded);
    FileStatus readAgain();
    void stopOnReadFault(const FileStatus& st);
    void refuseDamagedFile();
    void showPart();
    void lastPartShown();
    void finishLoad();
    void cancelLoad();

    std::unique_ptr<Load> load_;
    // What "Guardar" writes the text as: the format of the file it was
    // opened from, or that of a list typed into the box.
    quests::FileFormat format_;
    std::size_t lines_ = 1;  // the box's lines as the format last knew them
    bool toldWhereSaved_ = false;
    bool unsaved_ = false;
    // How the list stood on the disk when it was opened or last saved, and
    // in which folder: "Guardar" asks before it writes over another
    // program's save.
    std::optional<FileStamp> stamp_;
    std::string stampFolder_;
};

}  // namespace gt
