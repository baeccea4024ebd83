#include "platform/choosers.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>
#include <dirent.h>

#include "formats/codec.h"
#include "platform/event_target.h"
#include "platform/message_box.h"
#include "platform/printing.h"
#include "platform/window_help.h"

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

namespace {

// The names in the folder whose bytes are not valid UTF-8, in order: files
// that Qt leaves out of the dialog's list and cannot open.
std::vector<std::string> names_not_utf8(const QString& folder) {
    std::vector<std::string> names;
    DIR* d = ::opendir(QFile::encodeName(folder).constData());
    if (!d) return names;
    while (const struct dirent* e = ::readdir(d))
        if (!native_name_is_utf8(e->d_name)) names.emplace_back(e->d_name);
    ::closedir(d);
    std::sort(names.begin(), names.end());
    return names;
}

// The line under the dialog's list that names the files of the folder
// shown that the list leaves out; empty when there are none.
QString left_out_line(const QString& folder) {
    const std::vector<std::string> names = names_not_utf8(folder);
    if (names.empty()) return {};
    constexpr size_t named = 5;
    QString line = QStringLiteral(u"Not listed, since their names are not valid UTF-8 (\\xNN stands for a byte "
                                  u"that is not), and so cannot be opened until renamed: ");
    for (size_t i = 0; i < names.size() && i < named; ++i)
        line += (i ? QStringLiteral(u", ") : QString()) + from_utf8(native_name_shown(names[i]));
    if (names.size() > named) line += QStringLiteral(u" and %1 more").arg(names.size() - named);
    return line;
}

// Shows under the widgets of the dialog (Qt's own, not the desktop's) the
// files of each folder it enters that its list leaves out.
void show_left_out_files(QFileDialog& dialog) {
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    if (!grid) return;
    auto* line = new QLabel(&dialog);
    line->setWordWrap(true);
    line->setTextFormat(Qt::PlainText);
    grid->addWidget(line, grid->rowCount(), 0, 1, grid->columnCount());
    const auto follow = [line](const QString& folder) {
        line->setText(left_out_line(folder));
        line->setVisible(!line->text().isEmpty());
    };
    follow(dialog.directory().absolutePath());
    // The dialog's model moves to each folder shown, however the user got
    // there (a click, a typed path, the history buttons).
    if (auto* model = dialog.findChild<QFileSystemModel*>())
        QObject::connect(model, &QFileSystemModel::rootPathChanged, line, follow);
    else
        QObject::connect(&dialog, &QFileDialog::directoryEntered, line, follow);
}

// A desktop's own dialog lists every file, but hands back the name of one
// whose name is not UTF-8 as another name: the file it stands for, as the
// system names it, when no file bears the name handed back.
std::optional<std::string> file_meant(const QString& chosen) {
    if (!chosen.contains(QChar::ReplacementCharacter) || QFileInfo::exists(chosen)) return std::nullopt;
    const QFileInfo info(chosen);
    for (const std::string& name : names_not_utf8(info.absolutePath()))
        if (QFile::decodeName(QByteArray::fromStdString(name)) == info.fileName())
            return QFile::encodeName(info.absolutePath()).toStdString() + '/' + name;
    return std::nullopt;
}

}  // namespace

std::optional<std::string> QtChoosers::choose_file(const FileChoice& choice) {
    QStringList filters;
    for (const auto& [text, pattern] : choice.filters) filters << to_qstring(choosers_name_filter(text, pattern));
    QFileDialog dialog(QApplication::activeWindow(), to_qstring(choice.title), path_to_qstring(choice.directory));
    help_set_window_topic(&dialog, file_chooser_help_topic);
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
    show_left_out_files(dialog);
    release_mouse_before_modal();
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    if (const std::optional<std::string> meant = file_meant(dialog.selectedFiles().first())) {
        msgbox_note_utf8(path_not_utf8_note(*meant));
        return std::nullopt;
    }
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
    help_set_window_topic(&dialog, print_setup_help_topic);
    release_mouse_before_modal();
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return int32_t(printer.copyCount());
}

std::optional<QFont> QtChoosers::choose_font(const QFont& initial) {
    QFontDialog dialog(initial, QApplication::activeWindow());
    dialog.setOptions(QFontDialog::ScalableFonts | QFontDialog::NonScalableFonts);
    help_set_window_topic(&dialog, font_chooser_help_topic);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.selectedFont();
}

}  // namespace vp
