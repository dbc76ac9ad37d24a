#include "app/data/Hlavicka.h"

#include "app/data/Udm.h"
#include "platform/formats/BgrColor.h"

#include <QLabel>

THlavicka::THlavicka(QWidget* parent, int vyska, quint32 barva, const QString& titulek, const QString& pismo,
    int velikost)
    : QFrame(parent)
{
    setFixedHeight(vyska);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, fmt::colorFromBgr(barva));
    setPalette(pal);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);

    Label1 = new QLabel(titulek, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont font(pismo);
    font.setPixelSize(velikost);
    Label1->setFont(font);
    QPalette textPal = Label1->palette();
    textPal.setColor(QPalette::WindowText, Qt::white);
    Label1->setPalette(textPal);
    Label1->adjustSize();
    Label1->move(12, (vyska - Label1->height()) / 2);
    nacti_obrazek();
}

void THlavicka::nacti_obrazek()
{
    if (dm && !dm->zahlavi.isNull())
        Image1->setPixmap(dm->zahlavi);
}

void THlavicka::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    Image1->setGeometry(rect());
}
