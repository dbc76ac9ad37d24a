#pragma once

#include <QApplication>

namespace ui {

// The program's application object. An error that escapes an event handler ends that
// handler in the default error box instead of ending the program; handlers that run a
// user's operation catch their errors themselves (ui::guarded), this is the last net. A
// write past the size limit of files fails as on a full disk rather than ending it.
class Application : public QApplication {
    Q_OBJECT

public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    // Qt's own texts in Czech whatever locale the environment names: its buttons and
    // dialogs (Yes, No, Cancel), and in the file dialog the types of files and folders.
    // Dates and sizes there follow the workstation, as the time format does: Qt takes the
    // system's locale for them. The program's own date and number formats are fixed
    // apart from both (fmt::fixProgramFormats). Called before any window is made.
    static void useCzech();
};

} // namespace ui
