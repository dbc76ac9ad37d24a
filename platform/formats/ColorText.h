#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// A colour stored as text, the form the resources table keeps: one of twenty plain colour
// names ("clWhite"), else "$" and eight upper-case hex digits of the 00BBGGRR value. No
// widgets needed, so the database creation tool can use it too.
namespace fmt {

constexpr quint32 clGreen = 0x008000;
constexpr quint32 clWhite = 0xFFFFFF;

// The name when the value is one of the twenty, else "$" and eight hex digits.
QString colorToText(quint32 bgr);

// A name (any letter case), a decimal number or "$" and hex digits, within 32 bits.
// Nothing for a text that is none of these ("", "$", "$FFFFFFFFFF", "modrá"); never throws.
std::optional<quint32> colorFromText(const QString& text);

// As colorFromText, with `fallback` for an unreadable text.
quint32 colorFromTextOr(const QString& text, quint32 fallback);

} // namespace fmt
