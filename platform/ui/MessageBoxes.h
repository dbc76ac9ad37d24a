#pragma once

#include <QString>
#include <functional>

namespace ui {

// Every message box of the program goes through this one seam, so that tests can read
// and answer them without a modal loop.
enum class MessageKind {
    Plain,    // text and OK, no icon, the application title as caption
    Question, // Yes and No, question icon, No the default button
    Error,    // the default error box: error icon, the application title as caption
};

struct Message {
    MessageKind kind;
    QString text;
    QString caption; // empty: the application title
};

// Returns true for Yes; the value is ignored for other kinds.
using MessageHandler = std::function<bool(const Message&)>;

// Replaces the handler; an empty function restores the real message boxes. Returns the
// handler that was set before.
MessageHandler setMessageHandler(MessageHandler handler);

void showMessage(const QString& text);
void showError(const QString& text);
bool askYesNo(const QString& text, const QString& caption);

// Runs an operation the user started; a database, conversion or other error that ends
// it is shown in the error box. Returns false when it ended with an error.
bool guarded(const std::function<void()>& operation);

// The text an error box shows for the exception being handled.
QString currentErrorText();

// The title of plain and error boxes (the application title).
QString applicationTitle();
void setApplicationTitle(const QString& title);

} // namespace ui
