#pragma once

#include <QString>

class QWidget;

namespace ds {
class DataSet;
}

// The care-record sheet's template: dekurz.fr3 in the program's directory.
QString sablona_dekurzu();

// Prints a patient's care records: reads the template anew, hands it the datasets
// "dekurz" (every row of the care-record list, in its order) and "pacienti" (only the
// current patient row), builds the report and shows it in the modal preview. A missing
// template gives an empty report without a word; one that cannot be read gives its
// message and shows nothing.
void tisk_dekurzu(ds::DataSet* dekurz, ds::DataSet* pacienti, QWidget* parent);
