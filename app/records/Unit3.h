#pragma once

#include <QDialog>
#include <QStringList>

class QAction;
class QCheckBox;
class QPushButton;
class TkdEdit;

// The checks of a patient on OK, in the order the user reads them back (the surname
// before the first name); empty when the patient may be saved.
QStringList kontrola_pacienta(
    const QString& prijmeni, const QString& jmeno, const QString& rocnik, const QString& adresa);

// The patient dialog: shows and checks a patient; the patients window fills its controls
// before showing it, reads them after OK and does the writing.
class TForm3 : public QDialog
{
    Q_OBJECT

public:
    explicit TForm3(QWidget* parent = nullptr);
    ~TForm3() override;

    TkdEdit* scJmeno;
    TkdEdit* scPrijmeni;
    TkdEdit* scRocnik;
    TkdEdit* scAdresa;
    QCheckBox* scPozornost;

    QAction* acUlozit; // F2
    QAction* acZpet; // Esc
    QPushButton* btUlozit;
    QPushButton* btZpet;

    void acUlozitExecute();
    void acZpetExecute();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
};

extern TForm3* Form3;
