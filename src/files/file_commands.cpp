// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/file_commands.h"

#include <algorithm>
#include <filesystem>
#include <utility>
#include <system_error>

#include "files/table_export.h"
#include "platform/atomic_file.h"
#include "platform/codec_1251.h"
#include "platform/translation.h"

namespace kestrovin {

bool MayReplace(Dialogs& dialogs, const std::string& path) {
    std::error_code exists_error;
    return !std::filesystem::exists(path, exists_error) ||
           dialogs.Message(Tr("FileCommands", "Внимание!"),
                           Fill(Tr("FileCommands", "Файл %1 уже существует. Заменить его?"), {ShortFileName(path)}),
                           DialogIcon::Warning, DialogButtons::YesNo) == DialogResult::Yes;
}

RecordFileRead ReadRecordFileAt(const std::string& path) {
    RecordFileRead read;
    std::string bytes;
    std::string why;
    if (!ReadWholeFile(path, bytes, &why)) {
        read.message = Fill(Tr("FileCommands", "Файл %1 не загружен: %2"), {ShortFileName(path), why});
        return read;
    }
    RecordLoad load = ReadRecordFile(bytes);
    switch (load.status) {
        case RecordLoad::Status::Damaged:
            read.outcome = RecordFileRead::Outcome::Damaged;
            read.message = Fill(Tr("FileCommands", "Файл %1 повреждён и не загружен: %2"), {ShortFileName(path), load.error});
            break;
        case RecordLoad::Status::NotOurs:
            read.outcome = RecordFileRead::Outcome::NotOurs;
            read.message = Tr("FileCommands", "Файл не этой программы");
            break;
        case RecordLoad::Status::Loaded:
            read.outcome = RecordFileRead::Outcome::Loaded;
            if (!load.warning.empty())
                read.message = Fill(Tr("FileCommands", "Файл %1 загружен не полностью: %2"), {ShortFileName(path), load.warning});
            read.recording = std::move(load.recording);
            break;
    }
    return read;
}

FileCommands::FileCommands(FrameStore& store, Recording& recording, RecordingViews& views, RunControl& run,
                           RecordingMarks& marks, Dialogs& dialogs, const LocaleFormat& locale, FileCommandsHost& host)
    : store_(store),
      recording_(recording),
      views_(views),
      run_(run),
      marks_(marks),
      dialogs_(dialogs),
      locale_(locale),
      host_(host) {}

void FileCommands::Save() {
    if (!DescriptionComplete(host_.DescriptionFields())) {
        dialogs_.Message("Kestrovin", Tr("FileCommands", "Заполните коментарии к данным!"), DialogIcon::None, DialogButtons::Ok);
        if (!host_.EditDescription()) return;
        if (!DescriptionComplete(host_.DescriptionFields())) {
            dialogs_.Message("Kestrovin", Tr("FileCommands", "Коментарии не были заполнены!"), DialogIcon::None, DialogButtons::Ok);
            return;
        }
    }
    run_.SetIdle(true);
    host_.FinishStartUp();  // frame 1 of the start-up belongs to the file
    const std::string suggested = host_.HasFile() ? last_open_path_ : std::string();
    const std::optional<FileChoice> choice =
        dialogs_.SaveFile({{"Kes Trovin 1.0", "*.kvr"}, {"Excel", "*.csv"}}, 0, suggested);
    if (!choice || choice->path.empty()) return;
    const bool table = choice->filter_index == 1;
    const std::string path = ReplaceExtension(choice->path, table ? ".csv" : ".kvr");
    // The file replaced is the one with the filter's extension.
    if (!MayReplace(dialogs_, path)) return;
    try {
        const RecordingExtras extras{marks_.samples, marks_.bookmarks, host_.DescriptionFields()};
        WriteFileAtomically(path, table ? WriteTableExport(store_, extras.samples, extras.description.additional, locale_)
                                        : WriteRecordFile(store_, extras, locale_));
        if (table) {
            // The recording itself is no safer than before: its unsaved flag and file stay.
            host_.SetInfo(Fill(Tr("FileCommands", "Экспорт в таблицу: %1"), {ShortFileName(path)}));
        } else {
            host_.SetInfo(Fill(Tr("FileCommands", "Данные в: %1"), {ShortFileName(path)}));
            host_.MarkSaved(path);
        }
    } catch (const FileWriteError& error) {
        // The previous file of that name, if any, is untouched.
        if (error.stage() == FileWriteError::Stage::Create) {
            host_.SetInfo(error.what());
            dialogs_.Message("Kestrovin", Tr("FileCommands", "Ошибка записи в файл."), DialogIcon::None, DialogButtons::Ok);
        } else {
            dialogs_.Error(error.what());
        }
    } catch (const CodecError& error) {
        // Nothing was written: the text must change before the recording can be saved.
        dialogs_.Error(Fill(Tr("FileCommands", "Файл %1 не сохранён: %2"), {ShortFileName(path), error.what()}));
    }
}

void FileCommands::Load(const std::string& requested) {
    run_.SetIdle(true);
    std::string path = requested;
    if (path.empty()) {
        const std::optional<FileChoice> choice = dialogs_.OpenFile({{"Kes Trovin 1.0", "*.kvr"}}, 0);
        if (!choice) return;
        path = last_open_path_ = choice->path;
    }
    // A path that does not exist opens nothing and says nothing; anything else
    // that cannot be read is named with the reason.
    std::error_code error;
    if (path.empty() || !std::filesystem::exists(path, error)) return;
    const RecordFileRead read = ReadRecordFileAt(path);
    if (read.outcome == RecordFileRead::Outcome::Unreadable || read.outcome == RecordFileRead::Outcome::Damaged) {
        // The recording in memory stays as it was.
        dialogs_.Error(read.message);
        return;
    }
    if (read.outcome == RecordFileRead::Outcome::NotOurs) {
        host_.SetInfo(read.message);
    } else {
        ShowLoaded(read.recording);
        host_.MarkSaved(path);
        host_.SetInfo(Fill(Tr("FileCommands", "Данные из: %1"), {ShortFileName(path)}));
        if (!read.message.empty()) dialogs_.Message("Kestrovin", read.message, DialogIcon::Warning, DialogButtons::Ok);
    }
    AfterLoad();  // after a foreign file too
}

void FileCommands::Restore(const RecordingSnapshot& snapshot) {
    run_.StopInitialTimer();  // the start-up frame would land behind the restored ones
    run_.SetIdle(true);
    const LoadedRecording loaded{snapshot.frames, snapshot.extras.samples, snapshot.extras.bookmarks,
                                 snapshot.extras.description};
    ShowLoaded(loaded);
    store_.unsaved = true;  // the autosave stays its only copy until a save
    host_.SetInfo(Fill(Tr("FileCommands", "Восстановлена несохранённая запись, кадров: %1"),
                       {std::to_string(snapshot.frames.size())}));
    AfterLoad();
}

void FileCommands::ShowLoaded(const LoadedRecording& loaded) {
    PutIntoStore(loaded, store_);
    host_.ForgetReadingRun();
    marks_.samples = loaded.samples;
    host_.SetDescription(loaded.description);
    if (loaded.bookmarks) marks_.bookmarks = *loaded.bookmarks;
    host_.MarksChanged();
    const int count = static_cast<int>(loaded.frames.size());
    views_.DrawFrame(count);
    // Idle since the start of the load: the bar change redraws the middle frame even when it is current.
    recording_.MoveTo(std::max(1, count / 2));
    store_.next_frame_number = count + 1;
}

void FileCommands::AfterLoad() {
    host_.RebuildGraph();
    if (!host_.DescriptionFields().additional.empty()) host_.ShowDescription();
    // Loaded samples are shown, whatever the option was.
    for (const std::vector<std::string>& sample : marks_.samples) {
        if (sample.empty()) continue;
        if (!sample.front().empty()) host_.ShowSamplesView();
        break;
    }
}

}  // namespace kestrovin
