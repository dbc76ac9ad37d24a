#include "platform/ui/StatusBar.h"

#include <QLabel>

namespace ui {

StatusBar::StatusBar(const QList<int>& panelWidths, QWidget* parent)
    : QStatusBar(parent)
{
    for (int width : panelWidths) {
        auto* panel = new QLabel(this);
        panel->setFixedWidth(width);
        panel->setIndent(2);
        addWidget(panel);
        m_panels.append(panel);
    }
}

QString StatusBar::panelText(int index) const
{
    return m_panels.at(index)->text();
}

void StatusBar::setPanelText(int index, const QString& text)
{
    m_panels.at(index)->setText(text);
}

} // namespace ui
