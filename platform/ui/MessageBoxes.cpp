#include "platform/ui/MessageBoxes.h"

#include "platform/fb/FbError.h"
#include "platform/formats/ConvertError.h"

#include <QApplication>
#include <QMessageBox>

namespace ui {

namespace {

MessageHandler& handler()
{
    static MessageHandler h;
    return h;
}

bool showReal(const Message& m)
{
    const QString caption = m.caption.isEmpty() ? applicationTitle() : m.caption;
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(caption);
    box.setText(m.text);
    switch (m.kind) {
    case MessageKind::Plain:
        box.setIcon(QMessageBox::NoIcon);
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case MessageKind::Error:
        box.setIcon(QMessageBox::Critical);
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case MessageKind::Question:
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
        break;
    }
    return box.exec() == QMessageBox::Yes;
}

bool dispatch(const Message& m)
{
    if (handler())
        return handler()(m);
    return showReal(m);
}

} // namespace

MessageHandler setMessageHandler(MessageHandler h)
{
    MessageHandler old = std::move(handler());
    handler() = std::move(h);
    return old;
}

void showMessage(const QString& text)
{
    dispatch({ MessageKind::Plain, text, QString() });
}

void showError(const QString& text)
{
    dispatch({ MessageKind::Error, text, QString() });
}

bool askYesNo(const QString& text, const QString& caption)
{
    return dispatch({ MessageKind::Question, text, caption });
}

QString currentErrorText()
{
    try {
        throw;
    } catch (const fb::Error& e) {
        return e.message();
    } catch (const fmt::ConvertError& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Neznámá chyba");
    }
}

bool guarded(const std::function<void()>& operation)
{
    try {
        operation();
        return true;
    } catch (...) {
        showError(currentErrorText());
        return false;
    }
}

namespace {
QString& title()
{
    static QString t = QStringLiteral("IS Velsora");
    return t;
}
} // namespace

QString applicationTitle()
{
    return title();
}

void setApplicationTitle(const QString& t)
{
    title() = t;
}

} // namespace ui
