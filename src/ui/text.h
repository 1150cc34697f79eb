#pragma once
// Text between the core (UTF-8 std::string) and the widgets (QString).
#include <QString>
#include <string>

namespace kestrovin {

inline QString Q(const std::string& text) { return QString::fromStdString(text); }
inline std::string S(const QString& text) { return text.toStdString(); }

}  // namespace kestrovin
