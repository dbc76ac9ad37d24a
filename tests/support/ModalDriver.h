#pragma once

#include <QList>
#include <QObject>
#include <QTimer>
#include <functional>

class QWidget;

// Answers modal windows as they appear: each appearance of a modal window runs the next
// queued action on it. A window left open longer than the watchdog allows is rejected,
// so that a test fails instead of hanging.
class ModalDriver : public QObject {
public:
    explicit ModalDriver(int watchdogMs = 15000);
    ~ModalDriver() override;

    void then(std::function<void(QWidget*)> action) { m_actions.append(std::move(action)); }
    bool done() const { return m_actions.isEmpty(); }
    // Modal windows that the watchdog had to close.
    int timeouts() const { return m_timeouts; }

private:
    void poll();

    QList<std::function<void(QWidget*)>> m_actions;
    QTimer m_timer;
    QWidget* m_current = nullptr;
    qint64 m_since = 0;
    int m_watchdogMs;
    int m_timeouts = 0;
};
