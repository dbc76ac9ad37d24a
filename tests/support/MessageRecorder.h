#pragma once

#include "platform/ui/MessageBoxes.h"

#include <QList>
#include <QStringList>

// Installs itself as the message seam for its lifetime: records every box and answers
// questions from a queue (No when the queue is empty).
class MessageRecorder {
public:
    MessageRecorder();
    ~MessageRecorder();

    void answerNext(bool yes) { m_answers.append(yes); }
    QList<ui::Message> messages;
    QStringList texts() const;
    void clear() { messages.clear(); }

private:
    QList<bool> m_answers;
    ui::MessageHandler m_previous;
};
