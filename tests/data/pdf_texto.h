#pragma once

#include <QString>

namespace velta::test {

// The text of a PDF as poppler's pdftotext -layout reads it; empty with a
// reason in *erro when the tool fails.
QString TextoDoPdf(const QString& arquivo, QString* erro = nullptr);
// The number of pictures in a PDF (pdfimages -list).
int ImagensDoPdf(const QString& arquivo);

} // namespace velta::test
