// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The info field shows the beginning of its text, where a message says what
// happened; a text too long for the field is shown whole in its tooltip,
// otherwise the tooltip keeps the field's own hint.
class QLineEdit;

namespace kestrovin {

// Watches `field` for as long as it lives; the hint is its tooltip now.
void KeepInfoTextStartInView(QLineEdit* field);

// True when the field's text is wider than the room it has.
bool InfoTextClipped(const QLineEdit* field);

}  // namespace kestrovin
