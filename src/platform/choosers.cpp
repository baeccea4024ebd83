#include "platform/choosers.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QPrintDialog>
#include <QPrinter>

#include "formats/codec.h"
#include "platform/event_target.h"
#include "platform/printing.h"

namespace vp {

size_t choosers_initial_filter(const FileChoice& choice) {
    for (size_t i = 0; i < choice.filters.size(); ++i)
        if (choice.filters[i].second == choice.initial_name) return i;
    return 0;
}

std::string choosers_add_extension(const std::string& name, const std::string& pattern) {
    const size_t slash = name.find_last_of('/');
    const std::string file = slash == std::string::npos ? name : name.substr(slash + 1);
    if (file.find('.') != std::string::npos) return name;
    const size_t dot = pattern.find('.');
    if (dot == std::string::npos) return name;
    return name + pattern.substr(dot);
}

std::string choosers_name_filter(const std::string& description, const std::string& pattern) {
    if (description == pattern || description.find('(') != std::string::npos) return description;
    return description + " (" + pattern + ")";
}

std::optional<std::string> QtChoosers::choose_file(const FileChoice& choice) {
    QStringList filters;
    for (const auto& [text, pattern] : choice.filters) filters << to_qstring(choosers_name_filter(text, pattern));
    QFileDialog dialog(QApplication::activeWindow(), to_qstring(choice.title), path_to_qstring(choice.directory));
    dialog.setNameFilters(filters);
    const size_t first = choosers_initial_filter(choice);
    if (first < size_t(filters.size())) dialog.selectNameFilter(filters[int(first)]);
    if (choice.kind == FileChoice::Kind::save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    release_mouse_before_modal();
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    std::string name = path_from_qstring(dialog.selectedFiles().first());
    const int selected = filters.indexOf(dialog.selectedNameFilter());
    if (selected >= 0) name = choosers_add_extension(name, choice.filters[size_t(selected)].second);
    return name;
}

std::optional<int32_t> QtChoosers::choose_print_setup() {
    QPrinter& printer = program_printer();
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    dialog.setMinMax(1, 1);
    dialog.setFromTo(1, 1);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    release_mouse_before_modal();
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return int32_t(printer.copyCount());
}

std::optional<QFont> QtChoosers::choose_font(const QFont& initial) {
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, initial, QApplication::activeWindow(), QString(),
                                              QFontDialog::ScalableFonts | QFontDialog::NonScalableFonts);
    if (!ok) return std::nullopt;
    return chosen;
}

}  // namespace vp
