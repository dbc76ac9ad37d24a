#pragma once

#include <QIODevice>
#include <QSaveFile>

namespace report {

// Why a file could not be written, for a message that names the file: our own words for
// a full disk, a file size limit and a missing permission, the system's for the rest.
QString writeErrorReason(int error);

// A file written whole or not at all, for the files the preview writes. What is written
// goes to a temporary file beside it (keeping the permissions of the file it replaces),
// which takes the file's place only at commit(), once every write and the flush to the
// disk have succeeded. A failure, or a device dropped without commit(), leaves the file
// as it was and no temporary file behind.
//
// The writes are the system's own, so that every failure is seen with its cause: the
// platform's file device reports a failed final flush as an unknown error, or not at
// all, and a PDF writer ignores failed writes altogether.
class FileOutput : public QIODevice
{
public:
    explicit FileOutput(const QString& fileName);

    // False, with failure(), when the file cannot be written at all.
    bool open();
    // Puts the file in place; false, with failure(), when anything written was lost.
    bool commit();
    // Empty, or why the file could not be written (writeErrorReason()).
    QString failure() const { return m_failure; }

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override;

private:
    bool writeBuffer();
    bool fail(const QString& reason);

    QSaveFile m_file;
    QByteArray m_buffer;
    QString m_failure;
};

} // namespace report
