#include "platform/ui/ControlLook.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QPalette>
#include <QProxyStyle>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QVariant>

namespace ui {

namespace {

const char* const tagProperty = "Tag";

// A block's layout is made when it is first shown; asking for its bounding rectangle
// makes it now, so that blocks out of sight count their wrapped lines too.
QTextLayout* laidOut(const QPlainTextEdit* edit, const QTextBlock& block)
{
    edit->document()->documentLayout()->blockBoundingRect(block);
    return block.layout();
}

class PasswordStarStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(
        StyleHint hint, const QStyleOption* option, const QWidget* widget, QStyleHintReturn* returnData) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return u'*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

int tag(const QObject* object)
{
    return object ? object->property(tagProperty).toInt() : 0;
}

void setTag(QObject* object, int value)
{
    if (object)
        object->setProperty(tagProperty, value);
}

QColor controlColor(const QWidget* control)
{
    return control->palette().color(QPalette::Active, QPalette::Base);
}

void setControlColor(QWidget* control, const QColor& color, bool alsoButton)
{
    QPalette p = control->palette();
    for (auto group : { QPalette::Active, QPalette::Inactive }) {
        p.setColor(group, QPalette::Base, color);
        if (alsoButton)
            p.setColor(group, QPalette::Button, color);
    }
    control->setPalette(p);
}

void showPasswordAsStars(QLineEdit* edit)
{
    auto* stars = new PasswordStarStyle(QApplication::style()->name());
    stars->setParent(edit); // a widget does not own the style it is given
    edit->setStyle(stars);
    edit->setEchoMode(QLineEdit::Password);
}

int displayLineAt(const QPlainTextEdit* edit, int position)
{
    const QTextDocument* doc = edit->document();
    const QTextBlock target = doc->findBlock(qBound(0, position, qMax(0, doc->characterCount() - 1)));
    int line = 0;
    for (QTextBlock b = doc->begin(); b.isValid() && b != target; b = b.next()) {
        if (b.isVisible())
            line += qMax(1, laidOut(edit, b)->lineCount());
    }
    if (!target.isValid())
        return line;
    const QTextLayout* layout = laidOut(edit, target);
    const QTextLine inBlock = layout->lineForTextPosition(position - target.position());
    return line + (inBlock.isValid() ? inBlock.lineNumber() : 0);
}

} // namespace ui
