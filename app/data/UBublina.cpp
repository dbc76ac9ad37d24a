#include "app/data/UBublina.h"

#include "app/data/Udm.h"
#include "platform/formats/BgrColor.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

TFBublina* FBublina = nullptr;

TFBublina::TFBublina(QWidget* parent)
    // Not kept on top: a question or an error box opened while it is shown must stay
    // readable above it.
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(451, 87);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Panel1 = new QLabel(QStringLiteral("Komunikuji se serverem ..."), this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Raised);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(19);
    Panel1->setFont(font);
    Panel1->setAutoFillBackground(true);
    QPalette pal = Panel1->palette();
    pal.setColor(QPalette::Window, fmt::colorFromBgr(0xB7FFFF));
    pal.setColor(QPalette::WindowText, fmt::colorFromBgr(0x408080));
    Panel1->setPalette(pal);
    layout->addWidget(Panel1);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void zobraz_bublinu(bool zobrazit)
{
    if (!FBublina)
        FBublina = new TFBublina;
    if (zobrazit) {
        FBublina->show();
        FBublina->repaint();
        // Painted before the caller blocks on the server; the user's clicks wait until the
        // work is done, so nothing can start a second operation meanwhile.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    } else {
        FBublina->hide();
    }
}
