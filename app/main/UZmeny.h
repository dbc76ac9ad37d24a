#pragma once

#include <QDialog>
#include <QString>

class QPlainTextEdit;
class QPushButton;

// The program's change history as the window shows it.
QString zmeny_v_programu();

// The change-history window of the main window's "Změny v programu".
class TFZmeny : public QDialog
{
    Q_OBJECT

public:
    explicit TFZmeny(QWidget* parent = nullptr);

    QPlainTextEdit* Memo1;
    QPushButton* Button1;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void Button1Click();
};

// Created by the main window on its first opening and kept.
extern TFZmeny* FZmeny;
