#pragma once

#include <QList>
#include <QPixmap>
#include <QToolBar>

class QAction;
class QToolButton;

namespace ui {

// The toolbar of a list window, as the platform's action toolbar drew it: one flat
// button per action with its image from the window's image list and its caption beside
// it, the "&" of the caption underlined and Alt with that letter pressing the button.
// A button follows its action: enabled, caption and image.
class ActionToolBar : public QToolBar
{
    Q_OBJECT

public:
    explicit ActionToolBar(QWidget* parent = nullptr);

    // The images that `addButton` takes by index.
    void setImages(const QList<QPixmap>& images) { m_images = images; }
    const QList<QPixmap>& images() const { return m_images; }

    // Adds a button for `action` with the image at `imageIndex` (none for -1 or an index
    // the list does not hold). The action's caption keeps its "&".
    QToolButton* addButton(QAction* action, int imageIndex);
    QToolButton* button(const QAction* action) const;

private:
    QList<QPixmap> m_images;
};

} // namespace ui
