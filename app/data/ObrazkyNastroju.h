#pragma once

#include <QList>
#include <QPixmap>

// The nine 16 x 16 toolbar images of the data module, drawn by the program itself. By
// index: 0 select, 1 add, 2 edit, 3 copy, 4 delete, 5 print, 6 back, 7 refresh, 8 find;
// the list windows take 0 to 6.
QList<QPixmap> obrazky_nastroju();
