// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt_language.h"

#include <QCoreApplication>
#include <filesystem>
#include <system_error>

namespace kestrovin {

// The program's real path comes from /proc/self/exe. The installed layout is tried before the
// build layout, and if neither folder exists the build one is returned anyway. When the link
// cannot be read, the relative "translations" is used.
std::string TranslationFolder() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return "translations";
    const std::filesystem::path above = program.parent_path().parent_path();
    for (const std::filesystem::path& folder : {above / "share" / "kestrovin" / "translations", above / "translations"})
        if (std::filesystem::is_directory(folder, error)) return folder.string();
    return (above / "translations").string();
}

// Russian counts as loaded without a catalogue. Otherwise the translator is set only after the
// load succeeds. The lambda captures this, so the object must outlive its use.
LoadedLanguage::LoadedLanguage(Language language, const std::string& folder) : language_(language) {
    if (language == Language::Russian) {
        loaded_ = true;
        return;
    }
    loaded_ = program_.load(QStringLiteral("kestrovin_en"), QString::fromStdString(folder));
    if (!loaded_) return;
    SetTranslator([this](const char* context, const char* text) {
        return program_.translate(context, text).toStdString();
    });
}

// Resets the core translator so that Tr no longer calls into this object once it is destroyed.
LoadedLanguage::~LoadedLanguage() {
    if (loaded_ && language_ != Language::Russian) SetTranslator({});
}

void LoadedLanguage::InstallInApplication() {
    if (loaded_ && language_ != Language::Russian) QCoreApplication::installTranslator(&program_);
}

}  // namespace kestrovin
