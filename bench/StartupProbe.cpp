// Loaded into the program by the benchmark (LD_PRELOAD): says when the login window first
// paints and ends the program right there. A message box shown instead is said with its text.

#include "bench/Clock.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMessageBox>
#include <QWidget>
#include <cstdio>
#include <unistd.h>

namespace {

class Probe : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::Paint && widget->isWindow() && widget->inherits("TFLogin")) {
            std::printf("velsora-bench-probe login %lld\n", static_cast<long long>(bench::monotonicNs()));
            std::fflush(stdout);
            _exit(0);
        }
        if (event->type() == QEvent::Show) {
            if (auto* box = qobject_cast<QMessageBox*>(widget)) {
                std::printf("velsora-bench-probe message %s\n", box->text().simplified().toUtf8().constData());
                std::fflush(stdout);
                _exit(3);
            }
        }
        return false;
    }
};

void installProbe()
{
    QCoreApplication::instance()->installEventFilter(new Probe(QCoreApplication::instance()));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installProbe)
