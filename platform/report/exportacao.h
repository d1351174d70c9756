#pragma once
#include <QString>

#include "platform/report/relatorio.h"

namespace zorv::platform::report {

enum class Formato { Pdf, Texto, Csv, Html };

// The format a file name asks for by its extension (".pdf", ".txt", ".csv", ".htm"/".html").
std::optional<Formato> FormatoDoArquivo(const QString& caminho);

// Writes the prepared pages to the file; on any failure throws ERelatorio and leaves no file
// (the text goes to a temporary file renamed into place when complete).
void Exportar(const Documento& doc, const QString& caminho, Formato formato);
void ExportarPdf(const Documento& doc, const QString& caminho);
// One line per printed band, texts placed in columns of the page's width; pages end with a form feed.
void ExportarTexto(const Documento& doc, const QString& caminho);
// One row per printed band, its texts from left to right (comma separated, quoted when needed).
void ExportarCsv(const Documento& doc, const QString& caminho);
// One table per page, one row per printed band.
void ExportarHtml(const Documento& doc, const QString& caminho);

}  // namespace zorv::platform::report
