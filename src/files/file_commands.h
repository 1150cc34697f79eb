// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The save and load commands of the "Файл" menu, without a window: they ask
// through Dialogs, read and write the recording's state, and tell the host
// what to show. The main window and tests call them alike.
#include <string>

#include "files/autosave.h"
#include "files/description.h"
#include "files/record_file.h"
#include "platform/dialogs.h"
#include "platform/locale_format.h"
#include "record/frame_store.h"
#include "record/recording.h"

namespace kestrovin {

// Whether a file may be written at `path`: there is none, or the user agreed
// to replace it. A save dialog can ask only about the name as typed; the
// commands ask this about the name they write, once they have given it its
// extension.
bool MayReplace(Dialogs& dialogs, const std::string& path);

// What a load makes of the record file at `path`, with the texts it shows;
// reads only, changes nothing. A look at a second recording refuses a file
// with the same words as the load.
struct RecordFileRead {
    enum class Outcome { Loaded, Unreadable, Damaged, NotOurs };
    Outcome outcome = Outcome::Unreadable;
    // Unreadable, Damaged: the error box's text. NotOurs: the info field's text.
    // Loaded: the warning about a file cut short, or empty.
    std::string message;
    LoadedRecording recording;  // when Loaded
};
RecordFileRead ReadRecordFileAt(const std::string& path);

// The recording's marks besides its frames: the three samples and the ten
// bookmarks (frame numbers as text, "0" for an empty one).
struct RecordingMarks {
    Samples samples;
    Bookmarks bookmarks{"0", "0", "0", "0", "0", "0", "0", "0", "0", "0"};
};

class FileCommandsHost {
public:
    virtual ~FileCommandsHost() = default;
    virtual Description DescriptionFields() const = 0;
    virtual void SetDescription(const Description& description) = 0;
    // Opens the description window modally; false when the user cancelled.
    virtual bool EditDescription() = 0;
    // Shows the description window with the focus on its OK button.
    virtual void ShowDescription() = 0;
    // Frame 1 of the start-up, when still pending, goes into the store now.
    virtual void FinishStartUp() = 0;
    virtual void SetInfo(const std::string& text) = 0;
    // The recording now has this file and nothing unsaved.
    virtual void MarkSaved(const std::string& path) = 0;
    virtual bool HasFile() const = 0;
    // Samples or bookmarks were replaced.
    virtual void MarksChanged() = 0;
    // Switches the view option "Три отсчёта" on, as its menu entry does; on already: nothing.
    virtual void ShowSamplesView() = 0;
    // After a load, also of a foreign file: an open graph window is closed and
    // opened again for the new recording, its series lists refreshed.
    virtual void RebuildGraph() = 0;
    // A recording that no reading run of this session made replaced the store
    // (a load, a restored autosave): the last run's frame counts no longer speak of it.
    virtual void ForgetReadingRun() = 0;
};

class FileCommands {
public:
    FileCommands(FrameStore& store, Recording& recording, RecordingViews& views, RunControl& run,
                 RecordingMarks& marks, Dialogs& dialogs, const LocaleFormat& locale, FileCommandsHost& host);

    // "Сохранить как...": a record file or, with the second filter, a table export.
    // Asks for the description first when it is incomplete, and before replacing a
    // file of the final name (its extension set by the filter). The previous file
    // of that name survives any failure. Only a record file marks the recording
    // saved: a table export cannot be opened again.
    void Save();
    // Loads a record file; an empty path asks with the open dialog. A damaged file
    // is refused with a message and leaves the recording as it was.
    void Load(const std::string& path);
    // Puts a lost run's autosave back as an unsaved recording, with its time
    // stamps, marks and description, through the same steps as a load. The
    // recording's file name is the host's to clear.
    void Restore(const RecordingSnapshot& snapshot);

private:
    // A loaded or restored recording into the store, the marks and the views.
    void ShowLoaded(const LoadedRecording& loaded);
    // The closing steps of a load, after a foreign file too.
    void AfterLoad();

    FrameStore& store_;
    Recording& recording_;
    RecordingViews& views_;
    RunControl& run_;
    RecordingMarks& marks_;
    Dialogs& dialogs_;
    const LocaleFormat& locale_;
    FileCommandsHost& host_;
    std::string last_open_path_;  // the file last chosen in the open dialog
};

}  // namespace kestrovin
