#include "ModalDriver.h"

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QPointer>
#include <QWidget>

ModalDriver::ModalDriver(int watchdogMs)
    : m_watchdogMs(watchdogMs)
{
    m_timer.setInterval(10);
    connect(&m_timer, &QTimer::timeout, this, &ModalDriver::poll);
    m_timer.start();
}

ModalDriver::~ModalDriver() = default;

void ModalDriver::poll()
{
    QWidget* w = QApplication::activeModalWidget();
    if (!w) {
        m_current = nullptr;
        return;
    }
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (w != m_current) {
        m_current = w;
        m_since = now;
        if (!m_actions.isEmpty()) {
            auto action = m_actions.takeFirst();
            QPointer<QWidget> guard(w);
            action(w);
            if (guard && guard->isVisible())
                return;
            m_current = nullptr;
        }
        return;
    }
    if (now - m_since > m_watchdogMs) {
        qWarning("ModalDriver: closing %s left open", qPrintable(w->objectName()));
        ++m_timeouts;
        m_since = now;
        if (auto* d = qobject_cast<QDialog*>(w))
            d->reject();
        else
            w->close();
    }
}
