#pragma once

#include <QString>

// The text of a PDF file as pdftotext (poppler-utils, which the scripts install) reads
// it, pages ended by form feeds; a note in place of the text when the tool is missing.
QString pdfText(const QString& file);
