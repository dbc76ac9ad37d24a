#include "MessageRecorder.h"

MessageRecorder::MessageRecorder()
{
    m_previous = ui::setMessageHandler([this](const ui::Message& m) {
        messages.append(m);
        if (m.kind != ui::MessageKind::Question)
            return false;
        return m_answers.isEmpty() ? false : m_answers.takeFirst();
    });
}

MessageRecorder::~MessageRecorder()
{
    ui::setMessageHandler(std::move(m_previous));
}

QStringList MessageRecorder::texts() const
{
    QStringList out;
    for (const auto& m : messages)
        out << m.text;
    return out;
}
