// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/qt_dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QTranslator>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeView>
#include <algorithm>

#include "platform/translation.h"

namespace kestrovin {
namespace {

QString ToQt(const std::string& text) { return QString::fromStdString(text); }

// Set with the toolkit's Russian texts, before any dialog shows: the file
// list's sizes are given in Russian too. Otherwise the toolkit's own stay.
bool russian_toolkit = false;

QStringList FilterList(const std::vector<FileFilter>& filters) {
    QStringList list;
    for (const FileFilter& filter : filters) list << ToQt(filter.title) + QStringLiteral(" (") + ToQt(filter.pattern) + ')';
    return list;
}

// The file list's sizes in Russian. The toolkit counts them in units of 1024
// and names those units in English whatever the language; its Russian data
// have the names of the same units counted the traditional way.
class RussianSizes final : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::DisplayRole && index.column() == kSizeColumn) {
            const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
            const QModelIndex source = mapToSource(index);
            if (files != nullptr && source.isValid() && !files->isDir(source)) return SizeText(files->size(source));
        }
        return QIdentityProxyModel::data(index, role);
    }

    static constexpr int kSizeColumn = 1;

    // Below a kilobyte the locale data have one form of the word for every count.
    static QString SizeText(qint64 bytes) {
        if (bytes >= 1024 || bytes < 0)
            return QLocale(QLocale::Russian, QLocale::Russia).formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
        const char* word = RussianFormOf(bytes) == RussianForm::Few ? "байта" : "байт";
        return QString::number(bytes) + QLatin1Char(' ') + QString::fromUtf8(word);
    }
};

// The toolkit's own list of files (where the desktop offers no dialog of its
// own): sizes in Russian with the Russian texts, and room for the size, type and date columns whole.
void FitFileList(QFileDialog& dialog) {
    if (russian_toolkit) dialog.setProxyModel(new RussianSizes(&dialog));
    auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (list == nullptr) return;
    QHeaderView* header = list->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < header->count(); ++column)
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    const QRect screen = dialog.screen() != nullptr ? dialog.screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    dialog.resize(std::min(880, screen.width()), std::min(520, screen.height()));
}

}  // namespace

std::optional<FileChoice> QtDialogs::ChooseFile(QFileDialog& dialog, const std::vector<FileFilter>& filters,
                                                int filter_index) {
    const QStringList list = FilterList(filters);
    dialog.setNameFilters(list);
    if (const QString selected = list.value(filter_index); !selected.isEmpty()) dialog.selectNameFilter(selected);
    FitFileList(dialog);
    if (on_file_dialog) on_file_dialog(dialog);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QString path = dialog.selectedFiles().value(0);
    if (path.isEmpty()) return std::nullopt;
    return FileChoice{path.toStdString(), std::max(0, static_cast<int>(list.indexOf(dialog.selectedNameFilter())))};
}

QWidget* QtDialogs::BoxParent() const {
    QWidget* parent = nullptr;
    if (owner() != nullptr && owner()->isVisible())
        parent = owner()->window();
    else if (QApplication::activeModalWidget() != nullptr)
        parent = QApplication::activeModalWidget();
    else if (QApplication::activeWindow() != nullptr)
        parent = QApplication::activeWindow();
    else
        parent = parent_;
    // The window the box concerns comes to the front with it (it may have lost the focus).
    if (parent != nullptr && parent->isVisible()) parent->raise();
    return parent;
}

DialogResult QtDialogs::Message(const std::string& caption, const std::string& text, DialogIcon icon,
                                DialogButtons buttons) {
    QMessageBox box(BoxParent());
    box.setWindowTitle(ToQt(caption));
    box.setText(ToQt(text));
    switch (icon) {
        case DialogIcon::None: box.setIcon(QMessageBox::NoIcon); break;
        case DialogIcon::Information: box.setIcon(QMessageBox::Information); break;
        case DialogIcon::Warning: box.setIcon(QMessageBox::Warning); break;
        case DialogIcon::Error: box.setIcon(QMessageBox::Critical); break;
        case DialogIcon::Question: box.setIcon(QMessageBox::Question); break;
    }
    DialogResult on_close = DialogResult::Cancel;
    switch (buttons) {
        case DialogButtons::Ok:
            box.setStandardButtons(QMessageBox::Ok);
            on_close = DialogResult::Ok;
            break;
        case DialogButtons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
        case DialogButtons::YesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.setEscapeButton(QMessageBox::No);
            on_close = DialogResult::No;
            break;
        case DialogButtons::YesNoCancel:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            break;
    }
    // The program's language even where the toolkit's translations are not installed.
    const std::pair<QMessageBox::StandardButton, std::string> captions[] = {
        {QMessageBox::Ok, "OK"},
        {QMessageBox::Yes, Tr("Dialogs", "Да")},
        {QMessageBox::No, Tr("Dialogs", "Нет")},
        {QMessageBox::Cancel, Tr("Dialogs", "Отмена")}};
    for (const auto& [button, caption] : captions)
        if (QAbstractButton* shown = box.button(button)) shown->setText(ToQt(caption));
    switch (box.exec()) {
        case QMessageBox::Ok: return DialogResult::Ok;
        case QMessageBox::Yes: return DialogResult::Yes;
        case QMessageBox::No: return DialogResult::No;
        case QMessageBox::Cancel: return DialogResult::Cancel;
        default: return on_close;
    }
}

void QtDialogs::Error(const std::string& text) {
    QMessageBox::critical(BoxParent(), QStringLiteral("Kestrovin"), ToQt(text));
}

std::optional<FileChoice> QtDialogs::OpenFile(const std::vector<FileFilter>& filters, int filter_index) {
    QFileDialog dialog(BoxParent());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return ChooseFile(dialog, filters, filter_index);
}

std::optional<FileChoice> QtDialogs::SaveFile(const std::vector<FileFilter>& filters, int filter_index,
                                              const std::string& suggested_path) {
    // A path naming a file opens its folder with the name filled in.
    QFileDialog dialog(BoxParent(), QString(), ToQt(suggested_path));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The save command asks about the final name itself (the filter may change its extension).
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    return ChooseFile(dialog, filters, filter_index);
}

std::optional<WindowsColour> QtDialogs::ChooseColour(WindowsColour initial) {
    const QColor start(static_cast<int>(initial & 0xFF), static_cast<int>((initial >> 8) & 0xFF),
                       static_cast<int>((initial >> 16) & 0xFF));
    const QColor chosen = QColorDialog::getColor(start, BoxParent());
    if (!chosen.isValid()) return std::nullopt;
    return static_cast<WindowsColour>(chosen.red() + 256 * chosen.green() + 65536 * chosen.blue());
}

namespace {

// Texts of the toolkit that its Russian catalogue lacks (the type column of
// the file list).
class ToolkitGaps final : public QTranslator {
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override {
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0) return {};
        static const std::pair<const char*, const char*> texts[] = {
            {"Folder", "Папка"}, {"File Folder", "Папка"}, {"Drive", "Диск"},
            {"Shortcut", "Ярлык"}, {"Unknown", "Неизвестно"}};
        for (const auto& [english, russian] : texts)
            if (qstrcmp(source, english) == 0) return QString::fromUtf8(russian);
        return {};
    }
};

}  // namespace

void InstallRussianTexts(QCoreApplication& application) {
    russian_toolkit = true;
    auto* catalogue = new QTranslator(&application);
    if (catalogue->load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(catalogue);
    QCoreApplication::installTranslator(new ToolkitGaps(&application));
}

}  // namespace kestrovin
