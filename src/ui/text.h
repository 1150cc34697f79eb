// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text between the core (UTF-8 std::string) and the widgets (QString).
#include <QString>
#include <string>

namespace kestrovin {

inline QString Q(const std::string& text) { return QString::fromStdString(text); }
inline std::string S(const QString& text) { return text.toStdString(); }

// The property of a menu or an entry that keeps its Russian text, by which the
// program finds it whatever the language shown.
inline constexpr const char* kSourceText = "sourceText";

}  // namespace kestrovin
