// Test doubles and a fixture for the document files: a main window that
// records its caption and menu texts, a recording shell that carries out
// the few menu commands the document files rely on, and file choosers that
// answer from a queue.
#pragma once

#include <QFile>

#include <map>
#include <string>
#include <vector>

#include "dialog_driver.h"
#include "files/context.h"
#include "files/file_names.h"
#include "files/main_window_service.h"
#include "files/open.h"
#include "files/save.h"
#include "files/settings.h"
#include "store/menu_state.h"
#include "fakes/shell.h"
#include "test_support.h"

namespace vp::test {

class RecordingMainWindow : public MainWindowService {
public:
    void app_set_caption(const std::string& text) override { captions.push_back(text); }
    void app_set_menu_text(int32_t id, const std::string& text) override { menu_texts[id] = text; }
    void app_show_menu_item(int32_t id, bool shown) override { menu_shown[id] = shown; }
    std::string caption() const { return captions.empty() ? std::string() : captions.back(); }

    std::vector<std::string> captions;
    std::map<int32_t, std::string> menu_texts;
    std::map<int32_t, bool> menu_shown;
};

// The menu commands the document files rely on, as the main menu carries
// them out: Save, and the switches and choices of the settings.
inline void run_file_menu_command(FilesContext& p, int32_t id) {
    if (id == 10746) {  // File > Save
        if (auto cur = file_current_document(p)) doc_save_or_export(p, cur->name);
    } else if (id == 10894 || id == 10895 || id == 10827) {
        menu_toggle(p, id);
    } else if (id >= 10885 && id <= 10887) {
        for (int32_t t = 10885; t <= 10887; ++t) menu_check(p, t, t == id);
    } else if (id >= 10879 && id <= 10881) {
        for (int32_t t = 10879; t <= 10881; ++t) menu_check(p, t, t == id);
    }
}

// A shell that records the menu commands sent and carries out those above.
inline void run_file_menu_commands(RecordingShell& shell, FilesContext& p) {
    shell.action_answer = false;
    shell.on_command = [&p](int32_t id) { run_file_menu_command(p, id); };
}

template <class Context>
class FilesTestOn : public ContextTest<Context> {
protected:
    FilesTestOn() {
        run_file_menu_commands(shell_, this->prog());
        this->prog().services.main_window = &window_;
        this->prog().services.shell = &shell_;
        auto c = std::make_unique<QueuedChoosers>();
        choosers_ = c.get();
        this->prog().file_dialogs.choosers = std::move(c);
        // The error texts that numbered reports add.
        QFile::copy(QString(VORNPAD_DATA_DIR) + "/error.txt", path_to_qstring(this->path("error.txt")));
    }

    static std::string read_bytes(const std::string& name) {
        QFile f(path_to_qstring(name));
        if (!f.open(QIODevice::ReadOnly)) return "<missing>";
        return f.readAll().toStdString();
    }
    static void write_bytes(const std::string& name, const std::string& bytes) {
        QFile f(path_to_qstring(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes.data(), qint64(bytes.size()));
    }
    // A document file holding one object with the ID text id.
    void write_document(const std::string& name, const std::string& id = "Idea") {
        write_bytes(name, "p_(1,1)\r\np_(350,20010)\r\nj_(1,\"" + id + "\",1,0,0,3,0,161,15,1,0,0,\"\")\r\n");
    }
    std::string current_name() {
        auto cur = file_current_document(this->prog());
        return cur ? cur->name : std::string("<none>");
    }
    // A start with index.vrn and the given documents on disk: the settings
    // are loaded and the view loads the current document.
    void start(const std::vector<std::string>& docs = {}) {
        write_document(this->path("index.vrn"), "Home");
        for (const std::string& d : docs) write_document(this->path(d), d);
        file_load_settings(this->prog());
        ASSERT_TRUE(file_switch_document(this->prog(), current_name()));
        this->boxes().shown.clear();
    }

    RecordingMainWindow window_;
    RecordingShell shell_;
    QueuedChoosers* choosers_ = nullptr;
};

using FilesTest = FilesTestOn<FilesContext>;

}  // namespace vp::test
