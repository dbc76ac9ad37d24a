#pragma once

#include <QWidget>

namespace ui {

// A rectangle filled with one colour and outlined in black, as the platform's shape
// showed a colour. The colour is kept as the 00BBGGRR value it was given, so that a
// value read from text is written back unchanged (a system colour included).
class ColorSwatch : public QWidget
{
    Q_OBJECT

public:
    explicit ColorSwatch(QWidget* parent = nullptr);

    quint32 brushColor() const { return m_bgr; }
    void setBrushColor(quint32 bgr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    quint32 m_bgr = 0xFFFFFF;
};

} // namespace ui
