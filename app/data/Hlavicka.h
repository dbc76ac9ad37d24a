#pragma once

#include <QFrame>

class QLabel;

// The coloured panel at the top of a window: the data module's header picture stretched
// over it (`Image1`) and the window's title (`Label1`) over the picture.
class THlavicka : public QFrame {
    Q_OBJECT

public:
    // `barva` is a $BBGGRR value; the title is white, `pismo` at `velikost` pixels.
    THlavicka(QWidget* parent, int vyska, quint32 barva, const QString& titulek,
        const QString& pismo = QStringLiteral("Times New Roman"), int velikost = 24);

    // Copies the data module's header picture into `Image1`; without a data module (or
    // a picture) the panel keeps its colour.
    void nacti_obrazek();

    QLabel* Image1;
    QLabel* Label1;

protected:
    void resizeEvent(QResizeEvent* event) override;
};
