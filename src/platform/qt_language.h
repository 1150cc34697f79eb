// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's translation, loaded with Qt's own tools: the compiled
// catalogue (kestrovin_en.qm) from the translations folder, made the one that
// Tr in the core and tr in the windows read. Russian needs none: the texts are
// written in it.
#include <QTranslator>
#include <string>

#include "platform/translation.h"

namespace kestrovin {

// Where the compiled catalogues are: beside an installed program
// (PREFIX/share/kestrovin/translations for PREFIX/bin/kestrovin) or in the
// build (build/translations for build/bin/kestrovin).
std::string TranslationFolder();

class LoadedLanguage {
public:
    // Loads the catalogue of `language` from `folder` and sets the core's
    // translator to it; Russian loads nothing.
    explicit LoadedLanguage(Language language, const std::string& folder = TranslationFolder());
    ~LoadedLanguage();
    LoadedLanguage(const LoadedLanguage&) = delete;
    LoadedLanguage& operator=(const LoadedLanguage&) = delete;

    Language language() const { return language_; }
    // False when the catalogue of a language other than Russian was not found:
    // the texts then stay Russian.
    bool loaded() const { return loaded_; }
    // The windows' tr() reads it too (the application must exist).
    void InstallInApplication();

private:
    Language language_;
    bool loaded_ = false;
    QTranslator program_;
};

}  // namespace kestrovin
