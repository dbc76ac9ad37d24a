#include "platform/fb/Query.h"

#include "platform/fb/CharacterSets.h"
#include "platform/fb/Connection.h"
#include "platform/fb/FbStatus.h"
#include "platform/fb/SqlParameters.h"
#include "platform/fb/Transaction.h"
#include "platform/formats/DateTime.h"
#include "platform/formats/Windows1250.h"

#include <QDateTime>
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace fb {

using namespace Firebird;

namespace {

constexpr unsigned charsetNone = 0;
constexpr unsigned charsetOctets = 1;
constexpr unsigned charsetUtf8 = 4;
// Text up to this many bytes goes as VARCHAR; longer text only fits a blob.
constexpr int maxVarcharBytes = 32765;

// How the bytes of a text travel. Under our UTF8 connection Firebird hands over every
// text of a real character set as UTF-8; a column of character set NONE gives its bytes as
// stored, which Czech Windows workstations wrote in their code page.
enum class TextCodec : unsigned char
{
    Utf8,
    Windows1250,
    Bytes
};

struct Column {
    QString name; // upper-cased alias
    unsigned type = 0;
    int subType = 0;
    unsigned length = 0;
    int scale = 0;
    unsigned charSet = 0;
    unsigned offset = 0;
    unsigned nullOffset = 0;
    TextCodec codec = TextCodec::Utf8;
};

bool isText(const Column& c)
{
    return c.type == SQL_TEXT || c.type == SQL_VARYING || (c.type == SQL_BLOB && c.subType == 1);
}

TextCodec codecOf(const Column& c)
{
    if (c.type == SQL_BLOB && c.subType != 1)
        return TextCodec::Bytes;
    if (!isText(c))
        return TextCodec::Utf8;
    switch (c.charSet) {
    case charsetNone:
        return TextCodec::Windows1250;
    case charsetOctets:
        return TextCodec::Bytes;
    default:
        return TextCodec::Utf8;
    }
}

std::vector<Column> describe(IMessageMetadata* meta, detail::Status& status)
{
    std::vector<Column> columns;
    if (!meta)
        return columns;
    const unsigned count = meta->getCount(&status);
    status.check();
    for (unsigned i = 0; i < count; ++i) {
        Column c;
        c.name = QString::fromUtf8(meta->getAlias(&status, i)).toUpper();
        c.type = meta->getType(&status, i) & ~1u;
        c.subType = meta->getSubType(&status, i);
        c.length = meta->getLength(&status, i);
        c.scale = meta->getScale(&status, i);
        c.charSet = meta->getCharSet(&status, i) & 0xFF; // without a collation, should one come along
        c.offset = meta->getOffset(&status, i);
        c.nullOffset = meta->getNullOffset(&status, i);
        status.check();
        c.codec = codecOf(c);
        columns.push_back(c);
    }
    return columns;
}

double scaled(qint64 v, int scale)
{
    double d = double(v);
    for (int s = scale; s < 0; ++s)
        d /= 10.0;
    return d;
}

// How a parameter value travels to the server: each value in its natural type, and the
// server converts it to the parameter's type, so a date may come as "1.3.2021" text.
enum class Carrier
{
    Null,
    Blob,
    Boolean,
    Integer,
    Double,
    Date,
    Time,
    Timestamp,
    Text
};

Carrier carrierOf(const QVariant& v, const Column& described)
{
    if (v.isNull() || !v.isValid())
        return Carrier::Null;
    if (described.type == SQL_BLOB)
        return Carrier::Blob;
    switch (v.typeId()) {
    case QMetaType::Bool:
        return Carrier::Boolean;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return Carrier::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return Carrier::Double;
    case QMetaType::QDate:
        return Carrier::Date;
    case QMetaType::QTime:
        return Carrier::Time;
    case QMetaType::QDateTime:
        return Carrier::Timestamp;
    default:
        return Carrier::Text;
    }
}

} // namespace

struct Query::Impl {
    ClientLibrary* client = nullptr;
    IStatement* statement = nullptr;
    IResultSet* cursor = nullptr;
    IMessageMetadata* inputMeta = nullptr;  // as the server described the parameters
    IMessageMetadata* outputMeta = nullptr;
    QStringList paramNames;                 // one per `?`
    std::vector<Column> params;             // inputMeta, read once
    std::vector<Column> columns;
    std::vector<unsigned char> row;         // the current row's buffer
    bool hasRow = false;
    bool returnsRows = false;
    // Every fetch reports into this one: a status made per call would be an allocation per row.
    std::unique_ptr<detail::Status> fetchStatus;

    // Our input message: the layout of the last execute, kept while each value travels the
    // same way and each text fits the room its layout gives it, so that a statement run
    // again and again (a loop, a count on every OK) does not build its metadata every time.
    IMessageMetadata* input = nullptr;
    std::vector<Carrier> inputCarriers;
    std::vector<unsigned> inputRoom;        // bytes a text may take
    std::vector<unsigned> inputOffsets;
    std::vector<unsigned> inputNullOffsets;
    std::vector<unsigned char> inputBuffer;
    // The values of the last execute, for the refusal of a text that a fetch finds its
    // column cannot hold.
    std::vector<QVariant> values;

    QDate decodeDate(ISC_DATE d) const
    {
        unsigned y, m, day;
        client->util()->decodeDate(d, &y, &m, &day);
        return QDate(int(y), int(m), int(day));
    }
    QTime decodeTime(ISC_TIME t) const
    {
        unsigned h, m, s, f;
        client->util()->decodeTime(t, &h, &m, &s, &f);
        return QTime(int(h), int(m), int(s), int(f / 10));
    }
    ISC_DATE encodeDate(const QDate& d) const
    {
        return client->util()->encodeDate(unsigned(d.year()), unsigned(d.month()), unsigned(d.day()));
    }
    ISC_TIME encodeTime(const QTime& t) const
    {
        return client->util()->encodeTime(unsigned(t.hour()), unsigned(t.minute()), unsigned(t.second()),
            unsigned(t.msec()) * 10);
    }

    void releaseCursor()
    {
        if (!cursor)
            return;
        detail::Status status(*client);
        cursor->close(&status);
        if (status.failed())
            cursor->release(); // its transaction has ended already
        cursor = nullptr;
    }
    void releaseStatement(bool serverAlive)
    {
        releaseCursor();
        if (inputMeta)
            inputMeta->release();
        if (outputMeta)
            outputMeta->release();
        if (input)
            input->release();
        inputMeta = outputMeta = input = nullptr;
        inputCarriers.clear();
        fetchStatus.reset();
        if (statement) {
            if (serverAlive) {
                detail::Status status(*client);
                statement->free(&status);
                if (status.failed())
                    statement->release();
            } else {
                statement->release();
            }
        }
        statement = nullptr;
        columns.clear();
        params.clear();
        paramNames.clear();
        hasRow = false;
    }

    bool inputFits(const std::vector<Carrier>& carriers, const std::vector<QByteArray>& texts) const
    {
        if (!input || carriers != inputCarriers)
            return false;
        for (size_t i = 0; i < texts.size(); ++i)
            if (carriers[i] == Carrier::Text && unsigned(texts[i].size()) > inputRoom[i])
                return false;
        return true;
    }

    QByteArray readBlob(IAttachment* attachment, ITransaction* transaction, ISC_QUAD id) const
    {
        detail::Status status(*client);
        IBlob* blob = attachment->openBlob(&status, transaction, &id, 0, nullptr);
        status.check();
        QByteArray bytes;
        char buffer[16384];
        for (;;) {
            unsigned got = 0;
            const int r = blob->getSegment(&status, sizeof buffer, buffer, &got);
            if (r == IStatus::RESULT_OK || r == IStatus::RESULT_SEGMENT) {
                bytes.append(buffer, int(got));
                continue;
            }
            if (r == IStatus::RESULT_NO_DATA)
                break;
            const QString text = status.text();
            blob->release();
            throw Error(text);
        }
        closeBlob(blob, status);
        return bytes;
    }

    ISC_QUAD writeBlob(IAttachment* attachment, ITransaction* transaction, const QByteArray& bytes) const
    {
        detail::Status status(*client);
        ISC_QUAD id {};
        IBlob* blob = attachment->createBlob(&status, transaction, &id, 0, nullptr);
        status.check();
        for (qsizetype pos = 0; pos < bytes.size(); pos += 32768) {
            const qsizetype len = std::min<qsizetype>(32768, bytes.size() - pos);
            blob->putSegment(&status, unsigned(len), bytes.constData() + pos);
            if (status.failed()) {
                const QString text = status.text();
                status.reset();
                blob->cancel(&status);
                if (status.failed())
                    blob->release();
                throw Error(text);
            }
        }
        closeBlob(blob, status);
        return id;
    }

    // A blob that closes is released with it; one the server refuses to close is released
    // by hand, so that its handle is not lost.
    static void closeBlob(IBlob* blob, detail::Status& status)
    {
        blob->close(&status);
        if (status.failed()) {
            const QString text = status.text();
            blob->release();
            throw Error(text);
        }
    }
};

Query::Query(Connection* connection, Transaction* transaction)
    : d(std::make_unique<Impl>())
{
    setConnection(connection);
    setTransaction(transaction);
}

Query::~Query()
{
    if (m_connection) {
        d->releaseStatement(m_connection->connected());
        std::erase(m_connection->m_queries, this);
    }
}

void Query::setConnection(Connection* connection)
{
    if (connection == m_connection)
        return;
    if (m_connection) {
        d->releaseStatement(m_connection->connected());
        m_open = false;
        m_eof = true;
        std::erase(m_connection->m_queries, this);
    }
    m_connection = connection;
    if (m_connection)
        m_connection->m_queries.push_back(this);
}

void Query::setTransaction(Transaction* transaction)
{
    if (transaction == m_transaction)
        return;
    close();
    m_transaction = transaction;
    if (m_transaction && !m_connection)
        setConnection(m_transaction->connection());
}

void Query::setSql(const QStringList& lines)
{
    if (lines == m_lines) {
        close();
        return;
    }
    unprepare();
    m_lines = lines;
}

void Query::addSql(const QString& line)
{
    unprepare();
    m_lines << line;
}

void Query::clearSql()
{
    setSql({});
}

void Query::setParam(const QString& name, const QVariant& value)
{
    m_params.insert(name.toUpper(), value);
}

QVariant Query::param(const QString& name) const
{
    return m_params.value(name.toUpper());
}

void Query::clearParams()
{
    m_params.clear();
}

void Query::checkUsable() const
{
    if (!m_connection || !m_connection->connected())
        throw Error(QStringLiteral("Databáze není připojena."));
    if (!m_transaction)
        throw Error(QStringLiteral("Dotaz nemá transakci."));
    if (m_transaction->connection() != m_connection)
        throw Error(QStringLiteral("Transakce dotazu patří k jinému spojení."));
}

void Query::ensureTransaction()
{
    if (!m_transaction->active())
        m_transaction->start();
}

bool Query::prepared() const
{
    return d->statement != nullptr;
}

void Query::prepare()
{
    checkUsable();
    ensureTransaction();
    if (prepared()) {
        close();
        return;
    }
    d->client = m_connection->client();
    const PositionalSql positional = toPositional(m_lines.join(u'\n'));
    const QByteArray text = positional.text.toUtf8();
    detail::Status status(*d->client);
    IStatement* statement = m_connection->attachment()->prepare(&status, m_transaction->handle(), 0,
        text.constData(), SQL_DIALECT_CURRENT, IStatement::PREPARE_PREFETCH_METADATA);
    status.check();
    d->statement = statement;
    d->paramNames = positional.names;
    try {
        const unsigned type = statement->getType(&status);
        status.check();
        d->returnsRows = type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd;
        d->inputMeta = statement->getInputMetadata(&status);
        status.check();
        d->outputMeta = statement->getOutputMetadata(&status);
        status.check();
        d->params = describe(d->inputMeta, status);
        d->columns = describe(d->outputMeta, status);
        if (d->columns.empty() && d->outputMeta) {
            d->outputMeta->release();
            d->outputMeta = nullptr;
        }
        if (d->outputMeta) {
            d->row.assign(d->outputMeta->getMessageLength(&status), 0);
            status.check();
        }
        d->fetchStatus = std::make_unique<detail::Status>(*d->client);
    } catch (...) {
        d->releaseStatement(true);
        throw;
    }
}

QString Query::plan()
{
    if (!prepared())
        prepare();
    detail::Status status(*d->client);
    const char* text = d->statement->getPlan(&status, false);
    status.check();
    return QString::fromUtf8(text).trimmed();
}

void Query::unprepare()
{
    close();
    if (m_connection)
        d->releaseStatement(m_connection->connected());
}

void Query::forgetStatement()
{
    m_open = false;
    m_eof = true;
    d->releaseStatement(true);
}

namespace {

// The layout of our input message: the described one with each value's own type. A null
// keeps the described type; only its null flag is set.
IMessageMetadata* inputLayout(IMessageMetadata* described, const std::vector<Column>& params,
    const std::vector<Carrier>& carriers, const std::vector<unsigned>& room, detail::Status& status)
{
    IMetadataBuilder* builder = described->getBuilder(&status);
    status.check();
    const unsigned nullable = 1;
    for (unsigned i = 0; i < carriers.size(); ++i) {
        switch (carriers[i]) {
        case Carrier::Null:
            break;
        case Carrier::Blob:
            builder->setType(&status, i, SQL_BLOB | nullable);
            break;
        case Carrier::Boolean:
            builder->setType(&status, i, SQL_BOOLEAN | nullable);
            builder->setLength(&status, i, 1);
            break;
        case Carrier::Integer:
            builder->setType(&status, i, SQL_INT64 | nullable);
            builder->setLength(&status, i, sizeof(ISC_INT64));
            builder->setScale(&status, i, 0);
            break;
        case Carrier::Double:
            builder->setType(&status, i, SQL_DOUBLE | nullable);
            builder->setLength(&status, i, sizeof(double));
            builder->setScale(&status, i, 0);
            break;
        case Carrier::Date:
            builder->setType(&status, i, SQL_TYPE_DATE | nullable);
            builder->setLength(&status, i, sizeof(ISC_DATE));
            break;
        case Carrier::Time:
            builder->setType(&status, i, SQL_TYPE_TIME | nullable);
            builder->setLength(&status, i, sizeof(ISC_TIME));
            break;
        case Carrier::Timestamp:
            builder->setType(&status, i, SQL_TIMESTAMP | nullable);
            builder->setLength(&status, i, sizeof(ISC_TIMESTAMP));
            break;
        case Carrier::Text:
            builder->setType(&status, i, SQL_VARYING | nullable);
            // Labelled NONE, our Windows-1250 bytes reach a NONE column as they are.
            builder->setCharSet(&status, i, params[i].codec == TextCodec::Windows1250 ? charsetNone : charsetUtf8);
            builder->setLength(&status, i, room[i]);
            break;
        }
        if (status.failed())
            break;
    }
    IMessageMetadata* meta = status.failed() ? nullptr : builder->getMetadata(&status);
    builder->release();
    status.check();
    return meta;
}

// The characters of `texts` that some character set of the tables cannot hold, each once
// in order of appearance; none when the sets cannot be read or checked. The sets are read
// in the failed statement's transaction, which a failure leaves active.
QStringList unstorableCharacters(Connection& connection, Transaction& transaction, const QStringList& texts)
{
    QStringList anywhere;
    try {
        for (const QString& set : connection.columnCharacterSets(transaction).all())
            for (const QString& text : texts)
                findUnstorable(set, text, anywhere);
    } catch (const Error&) {
        return {};
    }
    QStringList inOrder;
    for (const QString& text : texts) {
        for (const char32_t c : text.toUcs4()) {
            const QString character = QString::fromUcs4(&c, 1);
            if (anywhere.contains(character) && !inOrder.contains(character))
                inOrder << character;
        }
    }
    return inOrder;
}

// Firebird's failure of a statement or of a fetch of its rows. A text that a column of a
// real character set cannot hold gets the same refusal as one for a NONE column: the
// message metadata of our UTF8 connection names UTF8 for such columns, so only the server
// could tell, and a text compared with such a column reaches it only as the rows are
// fetched.
void checkStatement(
    detail::Status& status, Connection& connection, Transaction& transaction, const std::vector<QVariant>& values)
{
    if (!status.failed())
        return;
    const QList<long> codes = status.codes();
    QStringList texts;
    for (const QVariant& v : values)
        if (v.typeId() == QMetaType::QString)
            texts << v.toString();
    if (!codes.contains(isc_transliteration_failed) || texts.isEmpty())
        status.check();
    throw Error(unstorableTextMessage(unstorableCharacters(connection, transaction, texts)), codes);
}

} // namespace

void Query::execute()
{
    checkUsable();
    if (!prepared())
        prepare();
    close();
    ensureTransaction();

    ClientLibrary& client = *d->client;
    detail::Status status(client);
    const std::vector<Column>& described = d->params;
    const unsigned count = unsigned(described.size());
    std::vector<QVariant>& values = d->values;
    values.assign(count, QVariant());
    std::vector<Carrier> carriers(count);
    std::vector<QByteArray> texts(count); // of texts and blobs, as they travel
    // Whatever a NONE column cannot hold is refused before anything, a blob included, is
    // written.
    QStringList unstorable;
    for (unsigned i = 0; i < count; ++i) {
        if (i < unsigned(d->paramNames.size()))
            values[i] = m_params.value(d->paramNames[int(i)]);
        carriers[i] = carrierOf(values[i], described[i]);
        if (carriers[i] != Carrier::Text && carriers[i] != Carrier::Blob)
            continue;
        if (carriers[i] == Carrier::Blob && values[i].typeId() == QMetaType::QByteArray)
            texts[i] = values[i].toByteArray();
        else if (described[i].codec == TextCodec::Windows1250)
            texts[i] = fmt::toWindows1250(values[i].toString(), &unstorable);
        else
            texts[i] = values[i].toString().toUtf8();
        if (carriers[i] == Carrier::Text && texts[i].size() > maxVarcharBytes)
            throw Error(QStringLiteral("Text parametru %1 je příliš dlouhý.").arg(d->paramNames.value(int(i))));
    }
    if (!unstorable.isEmpty())
        throw Error(unstorableTextMessage(unstorable), { isc_arith_except, isc_transliteration_failed });

    if (count > 0) {
        if (!d->inputFits(carriers, texts)) {
            // Texts get some room to spare, so that the next value, a little longer, fits too.
            std::vector<unsigned> room(count, 0);
            for (unsigned i = 0; i < count; ++i)
                if (carriers[i] == Carrier::Text)
                    room[i] = unsigned(std::min<qsizetype>(std::max<qsizetype>(texts[i].size() * 2, 64), maxVarcharBytes));
            IMessageMetadata* layout = inputLayout(d->inputMeta, described, carriers, room, status);
            if (d->input)
                d->input->release();
            d->input = layout;
            d->inputCarriers = carriers;
            d->inputRoom = room;
            d->inputOffsets.assign(count, 0);
            d->inputNullOffsets.assign(count, 0);
            for (unsigned i = 0; i < count; ++i) {
                d->inputOffsets[i] = layout->getOffset(&status, i);
                d->inputNullOffsets[i] = layout->getNullOffset(&status, i);
            }
            d->inputBuffer.assign(layout->getMessageLength(&status), 0);
            if (status.failed()) {
                d->input->release();
                d->input = nullptr;
                d->inputCarriers.clear();
                status.check();
            }
        }

        for (unsigned i = 0; i < count; ++i) {
            unsigned char* at = d->inputBuffer.data() + d->inputOffsets[i];
            auto* isNull = reinterpret_cast<short*>(d->inputBuffer.data() + d->inputNullOffsets[i]);
            *isNull = carriers[i] == Carrier::Null ? -1 : 0;
            const QVariant& v = values[i];
            switch (carriers[i]) {
            case Carrier::Null:
                break;
            case Carrier::Blob: {
                const ISC_QUAD id = d->writeBlob(m_connection->attachment(), m_transaction->handle(), texts[i]);
                std::memcpy(at, &id, sizeof id);
                break;
            }
            case Carrier::Boolean:
                *at = v.toBool() ? 1 : 0;
                break;
            case Carrier::Integer: {
                const ISC_INT64 n = v.toLongLong();
                std::memcpy(at, &n, sizeof n);
                break;
            }
            case Carrier::Double: {
                const double x = v.toDouble();
                std::memcpy(at, &x, sizeof x);
                break;
            }
            case Carrier::Date: {
                const ISC_DATE date = d->encodeDate(v.toDate());
                std::memcpy(at, &date, sizeof date);
                break;
            }
            case Carrier::Time: {
                const ISC_TIME time = d->encodeTime(v.toTime());
                std::memcpy(at, &time, sizeof time);
                break;
            }
            case Carrier::Timestamp: {
                const QDateTime dt = v.toDateTime();
                ISC_TIMESTAMP ts { d->encodeDate(dt.date()), d->encodeTime(dt.time()) };
                std::memcpy(at, &ts, sizeof ts);
                break;
            }
            case Carrier::Text: {
                const ISC_USHORT len = ISC_USHORT(texts[i].size());
                std::memcpy(at, &len, sizeof len);
                std::memcpy(at + sizeof len, texts[i].constData(), size_t(len));
                break;
            }
            }
        }
    }
    IMessageMetadata* inMeta = count > 0 ? d->input : nullptr;
    unsigned char* inBuffer = count > 0 ? d->inputBuffer.data() : nullptr;

    m_rowsAffected = 0;
    if (d->returnsRows) {
        d->cursor = d->statement->openCursor(&status, m_transaction->handle(), inMeta, inBuffer, d->outputMeta, 0);
        checkStatement(status, *m_connection, *m_transaction, values);
        m_open = true;
        m_eof = false;
        fetch();
        return;
    }
    d->statement->execute(&status, m_transaction->handle(), inMeta, inBuffer, d->outputMeta,
        d->outputMeta ? d->row.data() : nullptr);
    checkStatement(status, *m_connection, *m_transaction, values);
    m_rowsAffected = qint64(d->statement->getAffectedRecords(&status));
    status.check();
    // A statement with RETURNING or a procedure's outputs has exactly one row.
    d->hasRow = d->outputMeta != nullptr;
    m_open = d->hasRow;
    m_eof = !d->hasRow;
}

void Query::open()
{
    checkUsable();
    if (!prepared())
        prepare();
    if (!d->returnsRows)
        throw Error(QStringLiteral("Příkaz nevrací žádné řádky."));
    execute();
}

void Query::fetch()
{
    detail::Status& status = *d->fetchStatus;
    status.reset();
    const int r = d->cursor->fetchNext(&status, d->row.data());
    if (r == IStatus::RESULT_OK) {
        d->hasRow = true;
        return;
    }
    d->hasRow = false;
    m_eof = true;
    checkStatement(status, *m_connection, *m_transaction, d->values);
}

bool Query::next()
{
    if (!m_open || !d->cursor || m_eof) {
        m_eof = true;
        return false;
    }
    fetch();
    return !m_eof;
}

void Query::close()
{
    d->releaseCursor();
    d->values.clear();
    d->hasRow = false;
    m_open = false;
    m_eof = true;
}

int Query::fieldCount() const
{
    return int(d->columns.size());
}

QStringList Query::fieldNames() const
{
    QStringList names;
    for (const auto& c : d->columns)
        names << c.name;
    return names;
}

bool Query::hasField(const QString& name) const
{
    const QString upper = name.toUpper();
    return std::any_of(d->columns.begin(), d->columns.end(), [&](const auto& c) { return c.name == upper; });
}

QVariant Query::field(const QString& name) const
{
    const QString upper = name.toUpper();
    for (size_t i = 0; i < d->columns.size(); ++i)
        if (d->columns[i].name == upper)
            return value(int(i));
    throw Error(QStringLiteral("Pole „%1“ neexistuje.").arg(name));
}

QVariant Query::value(int index) const
{
    if (index < 0 || size_t(index) >= d->columns.size())
        throw Error(QStringLiteral("Pole číslo %1 neexistuje.").arg(index));
    if (!d->hasRow)
        throw Error(QStringLiteral("Dotaz nemá aktuální řádek."));
    const Column& c = d->columns[size_t(index)];
    const unsigned char* at = d->row.data() + c.offset;
    if (*reinterpret_cast<const short*>(d->row.data() + c.nullOffset))
        return QVariant();
    auto read = [at](auto& out) { std::memcpy(&out, at, sizeof out); };
    auto text = [&c](const char* bytes, qsizetype size) -> QVariant {
        switch (c.codec) {
        case TextCodec::Bytes:
            return QByteArray(bytes, size);
        case TextCodec::Windows1250:
            return fmt::fromWindows1250(QByteArrayView(bytes, size));
        case TextCodec::Utf8:
            break;
        }
        return QString::fromUtf8(bytes, size);
    };
    switch (c.type) {
    case SQL_TEXT: {
        // Fixed-width text arrives padded with blanks; they are not part of the value.
        int size = int(c.length);
        while (size > 0 && at[size - 1] == ' ' && c.codec != TextCodec::Bytes)
            --size;
        return text(reinterpret_cast<const char*>(at), size);
    }
    case SQL_VARYING: {
        ISC_USHORT len;
        read(len);
        return text(reinterpret_cast<const char*>(at + sizeof len), int(len));
    }
    case SQL_SHORT: {
        ISC_SHORT v;
        read(v);
        return c.scale < 0 ? QVariant(scaled(v, c.scale)) : QVariant(int(v));
    }
    case SQL_LONG: {
        ISC_LONG v;
        read(v);
        return c.scale < 0 ? QVariant(scaled(v, c.scale)) : QVariant(int(v));
    }
    case SQL_INT64: {
        ISC_INT64 v;
        read(v);
        return c.scale < 0 ? QVariant(scaled(v, c.scale)) : QVariant(qint64(v));
    }
    case SQL_FLOAT: {
        float v;
        read(v);
        return double(v);
    }
    case SQL_DOUBLE:
    case SQL_D_FLOAT: {
        double v;
        read(v);
        return v;
    }
    case SQL_BOOLEAN:
        return *at != 0;
    case SQL_TYPE_DATE: {
        ISC_DATE v;
        read(v);
        return d->decodeDate(v);
    }
    case SQL_TYPE_TIME: {
        ISC_TIME v;
        read(v);
        return d->decodeTime(v);
    }
    case SQL_TIMESTAMP: {
        ISC_TIMESTAMP v;
        read(v);
        return fmt::makeDateTime(d->decodeDate(v.timestamp_date), d->decodeTime(v.timestamp_time));
    }
    case SQL_BLOB: {
        ISC_QUAD id;
        read(id);
        const QByteArray bytes = d->readBlob(m_connection->attachment(), m_transaction->handle(), id);
        if (c.codec == TextCodec::Bytes)
            return bytes;
        return text(bytes.constData(), bytes.size());
    }
    default:
        throw Error(QStringLiteral("Pole „%1“ má typ, který program nezná (%2).").arg(c.name).arg(c.type));
    }
}

} // namespace fb
