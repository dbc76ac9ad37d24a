#pragma once

#include <QCollator>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>
#include <stdexcept>

namespace ds {

// A misuse of a dataset that the platform reports in its error box, such as an unknown
// field name or writing outside the edit state. The texts are the platform's own.
class Error : public std::runtime_error
{
public:
    explicit Error(const QString& message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {
    }
    QString message() const { return m_message; }

private:
    QString m_message;
};

// Any: the value as the database delivered it (fields of a query).
enum class FieldType
{
    Any,
    String,
    SmallInt,
    Integer,
    Float,
    Date,
    Time,
    DateTime
};

struct FieldDef
{
    QString name;
    FieldType type = FieldType::Any;
    // String fields: the most characters the field holds; a longer text is cut. 0: no limit.
    int size = 0;
};

// The value a field stores for `value`: converted to the field's type and, for text, cut to
// its width. An empty text stores NULL in a field that is not text. Throws fmt::ConvertError
// for a text that does not read as the field's type and ds::Error for a value out of range.
QVariant toFieldValue(const FieldDef& def, const QVariant& value);

// The text a grid or AsString shows: dates in the short date format, times in the long
// time format, numbers with the process-wide decimal separator, "" for NULL.
QString displayText(const QVariant& value);

// True for the numeric kinds of value (integers of every width, floating point); a Boolean
// is no number here.
bool isNumberValue(const QVariant& value);

// True when a field's value equals a value looked for: as texts when either is text
// (NULL reads as ""), else as values.
bool valuesMatch(const QVariant& stored, const QVariant& wanted, Qt::CaseSensitivity cs);

// The order in which datasets sort a field: NULL first, texts in Czech alphabetical order
// ("Č" after "C", "Ch" after "H"; letter case counts only between otherwise equal texts),
// everything else by value.
bool valueBefore(const QVariant& x, const QVariant& y);
// The Czech order of texts, for sorting many rows by precomputed keys.
const QCollator& czechOrder();
// A collator of that order of its own, for a thread that makes keys beside another.
QCollator czechCollator();

class DataSet;

// A field of a dataset's current row, the way the windows read it (FieldByName(...).AsString).
// Reading with no current row gives NULL.
class Field
{
public:
    Field(DataSet* dataSet, int index)
        : m_dataSet(dataSet)
        , m_index(index)
    {
    }

    const FieldDef& def() const;
    QString name() const { return def().name; }
    int index() const { return m_index; }

    QVariant value() const;
    bool isNull() const { return value().isNull(); }
    QString asString() const { return displayText(value()); }
    // NULL reads as 0; a text is read as a number (fmt::ConvertError when it is none).
    int asInteger() const;
    double asFloat() const;
    // NULL reads as the platform's day zero, 30.12.1899, at midnight.
    QDateTime asDateTime() const;
    QDate asDate() const { return asDateTime().date(); }
    QTime asTime() const { return asDateTime().time(); }

    // Only while the dataset is in the edit or insert state.
    void setValue(const QVariant& value) const;

private:
    [[noreturn]] void accessError(const char* type) const;
    DataSet* m_dataSet;
    int m_index;
};

} // namespace ds
