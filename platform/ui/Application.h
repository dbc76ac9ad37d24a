#pragma once

#include <QApplication>

namespace ui {

// The program's application object. An error that escapes an event handler ends that
// handler in the default error box instead of ending the program; handlers that run a
// user's operation catch their errors themselves (ui::guarded), this is the last net.
class Application : public QApplication {
    Q_OBJECT

public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    // Qt's own texts (Yes, No, Cancel in message boxes) in Czech.
    void loadCzechTranslations();
};

} // namespace ui
