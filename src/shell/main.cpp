#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QSocketNotifier>
#include <QTranslator>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <clocale>

#include "files/autosave.h"

#include "platform/settings_path.h"
#include "shell/program.h"
#include "shell/qt_dialogs.h"
#include "views/main_window.h"

namespace {

int stop_fds[2] = {-1, -1};

void OnStopSignal(int) {
    const char sign = 1;
    [[maybe_unused]] const ssize_t written = write(stop_fds[0], &sign, 1);
}

// SIGTERM, SIGINT and SIGHUP (a logout, Ctrl-C, a closed terminal) end the
// program without questions; the autosave of unsaved data stays for the next start.
void StopOnSignals(QObject* owner, kestrovin::Program& program) {
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, stop_fds) != 0) return;
    auto* notifier = new QSocketNotifier(stop_fds[1], QSocketNotifier::Read, owner);
    QObject::connect(notifier, &QSocketNotifier::activated, owner, [&program] { program.StopBySignal(); });
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int stop : {SIGTERM, SIGINT, SIGHUP}) sigaction(stop, &action, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestrovin"));
    // The interface is Russian, so are the toolkit's own buttons and dialogs.
    QTranslator toolkit_texts;
    if (toolkit_texts.load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&toolkit_texts);
    // Qt has set the C locale from the environment; read what the user chose,
    // then keep the C library's own number formatting neutral.
    std::setlocale(LC_ALL, "");
    const kestrovin::LocaleFormat locale = kestrovin::SystemLocaleFormat();
    std::setlocale(LC_NUMERIC, "C");

    kestrovin::QtDialogs dialogs;
    kestrovin::Program program(dialogs, locale, kestrovin::DefaultSettingsPath(), kestrovin::DefaultAutosavePath());
    StopOnSignals(&application, program);
    dialogs.SetParent(&program.main_window());
    program.Start();
    return QApplication::exec();
}
