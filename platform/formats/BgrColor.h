#pragma once

// Colours are written the platform's way: 00BBGGRR, red in the low byte. A value with
// the high byte FF names a system colour (its low byte the index), which we take from
// the application's palette. Header only, so that the Qt-Core-only part of the platform
// layer does not need Qt Gui.

#include <QColor>
#include <QGuiApplication>
#include <QPalette>
#include <QtGlobal>

namespace fmt {

constexpr quint32 clSystemColor = 0xFF000000u;
constexpr quint32 clWindow = clSystemColor | 5;
constexpr quint32 clWindowText = clSystemColor | 8;
constexpr quint32 clBtnFace = clSystemColor | 15;

inline QColor systemColor(quint32 index)
{
    const QPalette p = QGuiApplication::palette();
    switch (index) {
    case 5:
        return p.color(QPalette::Active, QPalette::Base);
    case 8:
        return p.color(QPalette::Active, QPalette::Text);
    case 13:
        return p.color(QPalette::Active, QPalette::Highlight);
    case 14:
        return p.color(QPalette::Active, QPalette::HighlightedText);
    case 15:
        return p.color(QPalette::Active, QPalette::Button);
    case 16:
        return p.color(QPalette::Active, QPalette::Dark);
    case 17:
        return p.color(QPalette::Disabled, QPalette::Text);
    case 18:
        return p.color(QPalette::Active, QPalette::ButtonText);
    case 20:
        return p.color(QPalette::Active, QPalette::Light);
    case 23:
        return p.color(QPalette::Active, QPalette::ToolTipText);
    case 24:
        return p.color(QPalette::Active, QPalette::ToolTipBase);
    default:
        return p.color(QPalette::Active, QPalette::Window);
    }
}

inline QColor colorFromBgr(quint32 bgr)
{
    if ((bgr & 0xFF000000u) == clSystemColor)
        return systemColor(bgr & 0xFFu);
    return QColor(int(bgr & 0xFFu), int((bgr >> 8) & 0xFFu), int((bgr >> 16) & 0xFFu));
}

inline quint32 bgrFromColor(const QColor& color)
{
    const QColor c = color.toRgb();
    return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16);
}

} // namespace fmt
