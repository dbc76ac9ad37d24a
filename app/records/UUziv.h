#pragma once

#include "app/data/SeznamOkno.h"
#include "platform/fb/Query.h"

#include <QVariant>

// The users window: the list of everybody who may log in; adds, edits and deletes users
// through the detail dialog and reads the list anew (F5).
//
// The list reads no passwords: an edit reads the user afresh by its id, the enciphered
// password with it, and the dialog forgets the typed one once the edit is over.
class TFUziv : public TSeznamOkno
{
    Q_OBJECT

public:
    explicit TFUziv(QWidget* parent = nullptr);

    // The count, the duplicate check and every write, on the data module's shared
    // transaction.
    fb::Query IBCSQL1;

    void acPridatExecute() override;
    void acOpravitExecute() override;
    void acSmazatExecute() override;

protected:
    int pocet_zaznamu() override;

private:
    void priprav_dialog(quint16 typ);
    // The dialog's values written with `prikaz`; `prava` is kept when no level is chosen.
    qint64 zapis(const QStringList& prikaz, const QString& id, const QVariant& prava);
};

extern TFUziv* FUziv;

extern const QString rsSmazeteRezervaceANepritomnosti;
extern const QString rsHesloNelzePrecist;
