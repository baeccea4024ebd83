// A fresh thinking-aids context for each test, with its own empty program
// directory, and small helpers to lay files into it.
#pragma once

#include <QDir>
#include <QFile>

#include <string>
#include <string_view>

#include "aids/checklist_state.h"
#include "aids/checklists.h"
#include "aids/context.h"
#include "formats/whole_file.h"
#include "test_support.h"

namespace vp::test {

class AidsTest : public ContextTest<AidsContext> {
protected:
    void write(const std::string& name, std::string_view text) {
        const std::string full = path(name);
        QDir().mkpath(QString::fromStdString(full.substr(0, full.rfind('/'))));
        write_whole_file(full, text);
    }
    std::string read(const std::string& name) { return read_whole_file(path(name)); }
    bool exists(const std::string& name) { return QFile::exists(QString::fromStdString(path(name))); }
    ChecklistState& lists() { return *prog().checklists; }
    // Whether a box shown so far starts with text.
    bool shown(std::string_view text) {
        for (const std::string& t : boxes().texts())
            if (t.rfind(text, 0) == 0) return true;
        return false;
    }
};

}  // namespace vp::test
