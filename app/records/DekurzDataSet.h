#pragma once

#include "platform/data/QueryDataSet.h"

// The care-record list: a list query whose `TEXT` arrives with the rows in bulk rather than
// as a blob read per row (three round trips each), which over a network would make a
// patient with hundreds of records slow to show.
//
// The statement delivers `TEXT` cut to `delkaTextu` characters as a plain text column
// and, only for the rare longer text, the whole blob in the column `TEXT_CELY`; the
// dataset puts that whole text into `TEXT` and leaves `TEXT_CELY` out, so every reader
// (the grid, the dialog, the report) sees each text whole.
class DekurzDataSet : public ds::QueryDataSet
{
    Q_OBJECT

public:
    static constexpr int delkaTextu = 5000;

    explicit DekurzDataSet(
        fb::Connection* connection = nullptr, fb::Transaction* transaction = nullptr, QObject* parent = nullptr);

    // The select-list entries that deliver `TEXT` and `TEXT_CELY` from a column of text or a
    // text blob in the character set `znakovaSada` (Firebird's name).
    static QStringList sloupce_textu(const QString& sloupec, const QString& znakovaSada);

protected:
    void doOpen() override;
};
