#include "files/file_commands.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "files/table_export.h"
#include "platform/atomic_file.h"
#include "platform/codec_1251.h"

namespace kestrovin {

FileCommands::FileCommands(FrameStore& store, Recording& recording, RecordingHost& views, RecordingMarks& marks,
                           Dialogs& dialogs, const LocaleFormat& locale, FileCommandsHost& host)
    : store_(store),
      recording_(recording),
      views_(views),
      marks_(marks),
      dialogs_(dialogs),
      locale_(locale),
      host_(host) {}

void FileCommands::Save() {
    if (!DescriptionComplete(host_.DescriptionFields())) {
        dialogs_.Message("Kestrovin", "Заполните коментарии к данным!", DialogIcon::None, DialogButtons::Ok);
        if (!host_.EditDescription()) return;
        if (!DescriptionComplete(host_.DescriptionFields())) {
            dialogs_.Message("Kestrovin", "Коментарии не были заполнены!", DialogIcon::None, DialogButtons::Ok);
            return;
        }
    }
    host_.ReturnToIdle();
    host_.FinishStartUp();  // frame 1 of the start-up belongs to the file
    const std::string suggested = host_.HasFile() ? last_open_path_ : std::string();
    const std::optional<FileChoice> choice =
        dialogs_.SaveFile({{"Kes Trovin 1.0", "*.kvr"}, {"Excel", "*.csv"}}, 0, suggested);
    if (!choice || choice->path.empty()) return;
    const bool table = choice->filter_index == 1;
    const std::string path = ReplaceExtension(choice->path, table ? ".csv" : ".kvr");
    try {
        const RecordingExtras extras{marks_.samples, marks_.bookmarks, host_.DescriptionFields()};
        WriteFileAtomically(path, table ? WriteTableExport(store_, extras.samples, extras.description.additional, locale_)
                                        : WriteRecordFile(store_, extras, locale_));
        host_.SetInfo("Данные в: " + ShortFileName(path));
        host_.MarkSaved(path);
    } catch (const FileWriteError& error) {
        // The previous file of that name, if any, is untouched.
        if (error.stage() == FileWriteError::Stage::Create) {
            host_.SetInfo(error.what());
            dialogs_.Message("Kestrovin", "Ошибка записи в файл.", DialogIcon::None, DialogButtons::Ok);
        } else {
            dialogs_.Error(error.what());
        }
    } catch (const CodecError& error) {
        dialogs_.Error(error.what());
    }
}

void FileCommands::Load(const std::string& requested) {
    host_.ReturnToIdle();
    std::string path = requested;
    if (path.empty()) {
        const std::optional<FileChoice> choice = dialogs_.OpenFile({{"Kes Trovin 1.0", "*.kvr"}}, 0);
        if (!choice) return;
        path = last_open_path_ = choice->path;
    }
    std::error_code error;
    std::string bytes;
    if (path.empty() || !std::filesystem::is_regular_file(path, error) || !ReadWholeFile(path, bytes)) return;
    const RecordLoad load = ReadRecordFile(bytes);
    if (load.status == RecordLoad::Status::Damaged) {
        // The recording in memory stays as it was.
        dialogs_.Error("Файл " + ShortFileName(path) + " повреждён и не загружен: " + load.error);
        return;
    }
    if (load.status == RecordLoad::Status::NotOurs) {
        host_.SetInfo("Файл не этой программы");
    } else {
        const LoadedRecording& loaded = load.recording;
        PutIntoStore(loaded, store_);
        marks_.samples = loaded.samples;
        host_.SetDescription(loaded.description);
        if (loaded.bookmarks) marks_.bookmarks = *loaded.bookmarks;
        host_.MarksChanged();
        host_.MarkSaved(path);
        const int count = static_cast<int>(loaded.frames.size());
        views_.MemoDraw(count);
        // Idle since the start of the load: the bar change redraws the middle frame even when it is current.
        recording_.ScrollBar1Change(std::max(1, count / 2));
        store_.next_frame_number = count + 1;
        host_.SetInfo("Данные из: " + ShortFileName(path));
    }
    // Closing steps, after a foreign file too.
    if (!host_.DescriptionFields().additional.empty()) host_.ShowDescription();
    for (const std::vector<std::string>& sample : marks_.samples) {
        if (sample.empty()) continue;
        if (!sample.front().empty()) host_.ToggleSamplesView();
        break;
    }
}

}  // namespace kestrovin
