#include "platform/report/FileOutput.h"

#include <QFileInfo>
#include <cerrno>
#include <unistd.h>

namespace report {

namespace {

// A PDF comes in thousands of small pieces; the system gets them in blocks.
constexpr qsizetype blockSize = 64 * 1024;

// The platform's file device keeps only the system's text of an error, so the cause is
// known by that text.
QString reasonOf(const QFileDevice& file)
{
    const QString text = file.errorString();
    for (const int error : { ENOSPC, EFBIG, EACCES, EPERM })
        if (text == qt_error_string(error))
            return writeErrorReason(error);
    return text;
}

} // namespace

QString writeErrorReason(int error)
{
    switch (error) {
    case ENOSPC:
        return QStringLiteral("na disku není dost místa");
    case EFBIG:
        return QStringLiteral("soubor by překročil největší povolenou velikost");
    case EACCES:
    case EPERM:
        return QStringLiteral("chybí oprávnění k zápisu");
    default:
        return qt_error_string(error);
    }
}

FileOutput::FileOutput(const QString& fileName)
    : m_file(fileName)
{
}

bool FileOutput::open()
{
    // The platform's file device refuses a read-only file in English words of its own.
    const QFileInfo existing(m_file.fileName());
    if (existing.exists() && existing.isFile() && !existing.isWritable())
        return fail(writeErrorReason(EACCES));
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(reasonOf(m_file));
    m_failure.clear();
    m_buffer.clear();
    return QIODevice::open(QIODevice::WriteOnly);
}

qint64 FileOutput::writeData(const char* data, qint64 size)
{
    if (!m_failure.isEmpty())
        return -1;
    m_buffer.append(data, size);
    if (m_buffer.size() >= blockSize && !writeBuffer())
        return -1;
    return size;
}

bool FileOutput::writeBuffer()
{
    const char* at = m_buffer.constData();
    qsizetype left = m_buffer.size();
    while (left > 0) {
        const ssize_t written = ::write(m_file.handle(), at, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return fail(writeErrorReason(written < 0 ? errno : EIO));
        at += written;
        left -= written;
    }
    m_buffer.clear();
    return true;
}

bool FileOutput::commit()
{
    if (!isOpen() || !m_failure.isEmpty() || !writeBuffer())
        return false;
    // A full disk or quota may show only when the data reach the disk; the platform's
    // commit ignores that.
    if (::fsync(m_file.handle()) != 0)
        return fail(writeErrorReason(errno));
    QIODevice::close();
    if (!m_file.commit())
        return fail(reasonOf(m_file));
    return true;
}

bool FileOutput::fail(const QString& reason)
{
    if (m_failure.isEmpty())
        m_failure = reason;
    m_buffer.clear();
    if (m_file.isOpen()) {
        // Removes the temporary file at once.
        m_file.cancelWriting();
        m_file.commit();
    }
    return false;
}

} // namespace report
