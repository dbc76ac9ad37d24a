#pragma once

#include <QList>
#include <QStatusBar>

class QLabel;

namespace ui {

// The status bar of a window: panels of fixed widths from the left, each showing one
// text, and the size grip at the right; with no panels it stays empty.
class StatusBar : public QStatusBar
{
    Q_OBJECT

public:
    explicit StatusBar(const QList<int>& panelWidths = {}, QWidget* parent = nullptr);

    int panelCount() const { return int(m_panels.size()); }
    QLabel* panel(int index) const { return m_panels.at(index); }
    QString panelText(int index) const;
    void setPanelText(int index, const QString& text);

private:
    QList<QLabel*> m_panels;
};

} // namespace ui
