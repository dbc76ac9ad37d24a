#pragma once

namespace fb {
class Transaction;
}

namespace ui {
class DbGrid;
}

// Reads a list grid's query anew in a fresh transaction, finds the row that was current by
// its `ID` (letter case ignored; the first row when it is gone) and puts it back on the
// screen line it stood on, so that the window sees one change for the final state.
//
// The grid's dataset is expected to be open with a column `Id`. A failure goes on to the
// caller's error box; before that the display is switched back on and the transaction is
// rolled back if it is still active, so the grid shows the list closed (empty) instead of
// stale rows frozen on screen, and the next refresh starts clean.
void obnov_tabulku(ui::DbGrid* Grid, fb::Transaction* Transaction);
