#include "platform/fb/SqlParameters.h"

namespace fb {

namespace {

bool isNameStart(QChar c)
{
    return c.isLetter() || c == u'_';
}

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// Closing delimiter of a q'<open>...<close>' literal.
QChar closingFor(QChar open)
{
    switch (open.unicode()) {
    case u'(':
        return u')';
    case u'[':
        return u']';
    case u'{':
        return u'}';
    case u'<':
        return u'>';
    default:
        return open;
    }
}

} // namespace

PositionalSql toPositional(const QString& sql)
{
    PositionalSql out;
    out.text.reserve(sql.size());
    const qsizetype n = sql.size();
    qsizetype i = 0;
    auto copyUntil = [&](qsizetype end) {
        out.text += QStringView(sql).mid(i, end - i);
        i = end;
    };
    while (i < n) {
        const QChar c = sql[i];
        if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            const qsizetype eol = sql.indexOf(u'\n', i);
            copyUntil(eol < 0 ? n : eol);
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
            copyUntil(end < 0 ? n : end + 2);
        } else if ((c == u'q' || c == u'Q') && i + 2 < n && sql[i + 1] == u'\'') {
            const QChar close = closingFor(sql[i + 2]);
            qsizetype end = i + 3;
            while (end < n && !(sql[end] == close && end + 1 < n && sql[end + 1] == u'\''))
                ++end;
            copyUntil(end + 1 < n ? end + 2 : n);
        } else if (c == u'\'' || c == u'"') {
            // A doubled quote inside stays inside: scanning on finds the real end.
            qsizetype end = i + 1;
            while (end < n) {
                if (sql[end] == c) {
                    if (end + 1 < n && sql[end + 1] == c) {
                        end += 2;
                        continue;
                    }
                    break;
                }
                ++end;
            }
            copyUntil(end < n ? end + 1 : n);
        } else if (c == u':' && i + 1 < n && isNameStart(sql[i + 1])) {
            qsizetype end = i + 1;
            while (end < n && isNameChar(sql[end]))
                ++end;
            out.names << sql.mid(i + 1, end - i - 1).toUpper();
            out.text += u'?';
            i = end;
        } else {
            if (isNameChar(c)) {
                // A whole identifier at once, so that q in "seq'..." is never taken for a q-literal.
                qsizetype end = i + 1;
                while (end < n && isNameChar(sql[end]))
                    ++end;
                copyUntil(end);
            } else {
                out.text += c;
                ++i;
            }
        }
    }
    return out;
}

} // namespace fb
