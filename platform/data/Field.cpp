#include "platform/data/Field.h"

#include "platform/data/DataSet.h"
#include "platform/formats/DateTime.h"
#include "platform/formats/Numbers.h"
#include "platform/formats/Text.h"

#include <QLocale>
#include <limits>

namespace ds {

namespace {

bool isText(const QVariant& v)
{
    return v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QChar || v.typeId() == QMetaType::QByteArray;
}

// What a field converts as a number: a Boolean counts as 0 or 1.
bool isNumber(const QVariant& v)
{
    return isNumberValue(v) || v.typeId() == QMetaType::Bool;
}

[[noreturn]] void invalidValue(const FieldDef& def, const QVariant& value)
{
    throw Error(QStringLiteral("'%1' is not a valid value for field '%2'").arg(displayText(value), def.name));
}

QVariant toInteger(const FieldDef& def, const QVariant& value, qint64 low, qint64 high)
{
    qint64 n = 0;
    if (isText(value))
        n = fmt::strToInt64(value.toString());
    else if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        n = qRound64(value.toDouble());
    else if (isNumber(value))
        n = value.toLongLong();
    else
        invalidValue(def, value);
    if (n < low || n > high)
        throw Error(QStringLiteral("%1 is not a valid value for field '%2'. The allowed range is %3 to %4")
                        .arg(n)
                        .arg(def.name)
                        .arg(low)
                        .arg(high));
    return QVariant(int(n));
}

QVariant toDate(const FieldDef& def, const QVariant& value)
{
    if (value.typeId() == QMetaType::QDate)
        return value;
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    if (isText(value))
        return fmt::strToDate(value.toString());
    invalidValue(def, value);
}

QVariant toTime(const FieldDef& def, const QVariant& value)
{
    if (value.typeId() == QMetaType::QTime)
        return value;
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().time();
    if (isText(value))
        return fmt::strToTime(value.toString());
    invalidValue(def, value);
}

QVariant toDateTime(const FieldDef& def, const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QDateTime: {
        // A value made with a time zone is taken by its wall clock, as every other is held.
        const QDateTime dt = value.toDateTime();
        return dt.timeSpec() == Qt::UTC || !dt.isValid() ? value : QVariant(fmt::makeDateTime(dt.date(), dt.time()));
    }
    case QMetaType::QDate:
        return fmt::makeDateTime(value.toDate(), QTime(0, 0));
    case QMetaType::QTime:
        return fmt::makeDateTime(fmt::dayZero(), value.toTime());
    default:
        if (isText(value))
            return fmt::strToDateTime(value.toString());
        invalidValue(def, value);
    }
}

} // namespace

QVariant toFieldValue(const FieldDef& def, const QVariant& value)
{
    if (value.isNull())
        return QVariant();
    if (def.type == FieldType::Any)
        return value;
    if (def.type == FieldType::String) {
        const QString text = displayText(value);
        return def.size > 0 ? fmt::cutToLength(text, def.size) : text;
    }
    if (isText(value) && value.toString().isEmpty())
        return QVariant();
    switch (def.type) {
    case FieldType::SmallInt:
        return toInteger(def, value, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max());
    case FieldType::Integer:
        return toInteger(def, value, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
    case FieldType::Float:
        if (isText(value))
            return fmt::strToFloat(value.toString());
        if (!isNumber(value))
            invalidValue(def, value);
        return value.toDouble();
    case FieldType::Date:
        return toDate(def, value);
    case FieldType::Time:
        return toTime(def, value);
    case FieldType::DateTime:
        return toDateTime(def, value);
    default:
        return value;
    }
}

bool isNumberValue(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

QString displayText(const QVariant& value)
{
    if (value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::QDate:
        return fmt::dateToStr(value.toDate());
    case QMetaType::QTime:
        return fmt::timeToStr(value.toTime());
    case QMetaType::QDateTime:
        return fmt::dateTimeToStr(value.toDateTime());
    case QMetaType::Double:
    case QMetaType::Float:
        return fmt::floatToStr(value.toDouble());
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return value.toString();
    }
}

bool valuesMatch(const QVariant& stored, const QVariant& wanted, Qt::CaseSensitivity cs)
{
    if (isText(wanted) || isText(stored))
        return displayText(stored).compare(displayText(wanted), cs) == 0;
    if (wanted.isNull() || stored.isNull())
        return wanted.isNull() && stored.isNull();
    return QPartialOrdering::Equivalent == QVariant::compare(stored, wanted);
}

const FieldDef& Field::def() const
{
    return m_dataSet->fieldDef(m_index);
}

QVariant Field::value() const
{
    const int stored = m_dataSet->currentStoredRow();
    return stored < 0 ? QVariant() : m_dataSet->m_rows.at(stored).value(m_index);
}

void Field::accessError(const char* type) const
{
    throw Error(QStringLiteral("Cannot access field '%1' as type %2").arg(name(), QLatin1String(type)));
}

int Field::asInteger() const
{
    const QVariant v = value();
    if (v.isNull())
        return 0;
    if (isText(v))
        return fmt::strToInt(v.toString());
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return int(qRound64(v.toDouble()));
    if (!isNumber(v))
        accessError("Integer");
    return v.toInt();
}

double Field::asFloat() const
{
    const QVariant v = value();
    if (v.isNull())
        return 0.0;
    if (isText(v))
        return fmt::strToFloat(v.toString());
    if (!isNumber(v))
        accessError("Float");
    return v.toDouble();
}

QDateTime Field::asDateTime() const
{
    const QVariant v = value();
    if (v.isNull())
        return fmt::makeDateTime(fmt::dayZero(), QTime(0, 0));
    if (isNumber(v))
        accessError("DateTime");
    return toDateTime(def(), v).toDateTime();
}

void Field::setValue(const QVariant& value) const
{
    m_dataSet->setFieldValue(m_index, value);
}

QCollator czechCollator()
{
    return QCollator(QLocale(QLocale::Czech, QLocale::Czechia));
}

const QCollator& czechOrder()
{
    static const QCollator collator = czechCollator();
    return collator;
}

bool valueBefore(const QVariant& x, const QVariant& y)
{
    if (x.isNull() || y.isNull())
        return x.isNull() && !y.isNull();
    if (x.typeId() == QMetaType::QString && y.typeId() == QMetaType::QString)
        return czechOrder().compare(x.toString(), y.toString()) < 0;
    return QVariant::compare(x, y) == QPartialOrdering::Less;
}

} // namespace ds
