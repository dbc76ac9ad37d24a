#include "platform/report/DataSource.h"

#include "platform/data/DataSet.h"
#include "platform/formats/DateTime.h"

namespace report {

int DataSetSource::rowCount() const
{
    if (!m_dataSet || !m_dataSet->active())
        return 0;
    if (!m_oneRow)
        return m_dataSet->recordCount();
    return m_row >= 0 && m_row < m_dataSet->recordCount() ? 1 : 0;
}

int DataSetSource::fieldIndex(const QString& name) const
{
    return m_dataSet ? m_dataSet->fieldIndex(name) : -1;
}

QVariant DataSetSource::value(int row, int field) const
{
    if (row < 0 || row >= rowCount())
        return QVariant();
    return m_dataSet->valueAt(m_oneRow ? m_row : row, field);
}

QString printedText(const QVariant& value)
{
    switch (value.isNull() ? QMetaType::UnknownType : value.typeId()) {
    case QMetaType::UnknownType:
        return QString();
    case QMetaType::QDate:
        return fmt::formatDateTime(QStringLiteral("d.m.yyyy"), value.toDate());
    case QMetaType::QTime:
        return fmt::formatDateTime(QStringLiteral("h:nn"), value.toTime());
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        if (dt.time() == QTime(0, 0))
            return fmt::formatDateTime(QStringLiteral("d.m.yyyy"), dt.date());
        return fmt::formatDateTime(QStringLiteral("d.m.yyyy h:nn"), dt);
    }
    default:
        return ds::displayText(value);
    }
}

} // namespace report
