// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/report_command.h"

#include <QGuiApplication>
#include <optional>
#include <stdexcept>

#include "platform/atomic_file.h"
#include "platform/translation.h"

namespace kestrovin::cli {
namespace {

// The fonts and the painting need a QGuiApplication. The command line has no
// display: its own application draws on the offscreen platform (asked on its
// command line, which wins over QT_QPA_PLATFORM). One that already exists
// (the tests') is used as it is.
class DrawingApplication {
public:
    DrawingApplication() {
        if (QCoreApplication::instance() == nullptr) {
            // Its start speaks of the session it does not use (no runtime folder, ...): not the user's concern.
            const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
            application_.emplace(argc_, argv_);
            qInstallMessageHandler(previous);
        } else if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
            throw std::logic_error(Tr("Cli", "отчёт рисуется только в приложении с графикой"));
    }

private:
    static inline char name_[] = "kestrovin-cli";
    static inline char platform_option_[] = "-platform";
    static inline char platform_[] = "offscreen";
    int argc_ = 3;
    char* argv_[4] = {name_, platform_option_, platform_, nullptr};
    std::optional<QGuiApplication> application_;
};

}  // namespace

void WriteDriveReport(const DriveInput& input, ReportFormat format, const std::string& out_path) {
    std::string bytes;
    {
        const DrawingApplication application;
        bytes = ReportBytes(AnalyseDrive(input), format, input.locale.decimal_separator);
    }
    WriteFileAtomically(out_path, bytes);
}

}  // namespace kestrovin::cli
