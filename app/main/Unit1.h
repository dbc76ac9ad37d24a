#pragma once

#include <QWidget>

class QAction;
class QLabel;
class QPushButton;
class THlavicka;

// The main window: the start-up flow (configuration, connection, login), the buttons
// that open the other windows, and the caption and action states after every login.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);

    THlavicka* Panel1;
    QLabel* Label1; // "verze 10"
    QLabel* Label2; // "informační systém Velsora"
    QLabel* Image2;

    QAction* acRezervaceVozidel;
    QAction* acVozy;
    QAction* acPlanKal;
    QAction* acDekurz;
    QAction* acUzivatele;
    QAction* acLogin;
    QAction* acZmenitHeslo;
    QAction* acNastaveni;
    QAction* acKonec;
    QAction* acZmenyVProgramu;

    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QPushButton* Button4;
    QPushButton* Button5;
    QPushButton* Button6;
    QPushButton* Button7;
    QPushButton* Button8;
    QPushButton* Button9;
    QPushButton* SpeedButton1;

    void FormShow();
    void acLoginExecute();
    void acZmenitHesloExecute();
    void acKonecExecute();
    void acRezervaceVozidelExecute();
    void acVozyExecute();
    void acPlanKalExecute();
    void acDekurzExecute();
    void acUzivateleExecute();
    void acNastaveniExecute();
    void acZmenyVProgramuExecute();

    // The enabled states of the rights-bound actions from the logged-in user.
    void nastav_akce();

Q_SIGNALS:
    // The start-up flow has ended (whatever its outcome); tests wait for it.
    void startDokoncen();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FormCreate();
    QPushButton* tlacitko(QAction* akce, int x, int y);
    void pripoj_a_prihlas();
    bool m_shown = false;
};

extern TForm1* Form1;
