#include "platform/data/QueryDataSet.h"

namespace ds {

QueryDataSet::QueryDataSet(fb::Connection* connection, fb::Transaction* transaction, QObject* parent)
    : DataSet(parent)
    , m_query(connection, transaction)
{
}

QueryDataSet::~QueryDataSet() = default;

void QueryDataSet::doOpen()
{
    m_query.open();
    try {
        QList<FieldDef> defs;
        for (const QString& name : m_query.fieldNames())
            defs.append(FieldDef { name, FieldType::Any, 0 });
        setStructure(defs);
        m_rows.clear();
        for (; !m_query.eof(); m_query.next()) {
            QVariantList row;
            row.reserve(defs.size());
            for (int i = 0; i < defs.size(); ++i)
                row.append(m_query.value(i));
            m_rows.append(row);
        }
    } catch (...) {
        m_query.close();
        throw;
    }
    m_query.close();
}

} // namespace ds
