#pragma once

#include <QWidget>

class QLabel;

// The small borderless window shown while the program talks to the database server.
class TFBublina : public QWidget {
    Q_OBJECT

public:
    explicit TFBublina(QWidget* parent = nullptr);
    QLabel* Panel1;
};

extern TFBublina* FBublina;
