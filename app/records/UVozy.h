#pragma once

#include "app/data/SeznamOkno.h"
#include "platform/fb/Query.h"
#include "platform/fb/Transaction.h"

// The resources window: the vehicles that can be reserved, each with its identification,
// name and colour; adds, copies, edits and deletes them through the detail dialog and
// reads the list anew (F5). It writes in a transaction of its own, never the shared one.
class TFVozy : public TSeznamOkno
{
    Q_OBJECT

public:
    explicit TFVozy(QWidget* parent = nullptr);

    fb::Transaction trSQLProstredky;
    // The count, the duplicate check and every write.
    fb::Query qSQLProstredky;

    void acPridatExecute() override;
    void acKopirovatExecute() override;
    void acOpravitExecute() override;
    void acSmazatExecute() override;

protected:
    int pocet_zaznamu() override;

private:
    // Fills the dialog with the resource `zdroj` read afresh, or empty and white for a new
    // resource (`zdroj` empty). False when `zdroj` is gone: that has been said and the list
    // read anew.
    bool priprav_dialog(quint16 typ, const QString& zdroj);
    qint64 zapis(const QStringList& prikaz, const QString& id);
};

extern TFVozy* FVozy;

extern const QString rsSmazeteRezervace;
