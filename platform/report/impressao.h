#pragma once
#include <QString>

#include "platform/report/relatorio.h"

class QPrinter;

namespace zorv::platform::report {

// How a print goes to the printer.
struct OpcoesImpressao {
    QString impressora;  // empty: the default printer
    int copias = 1;
    bool dialogo = false;     // ask with the print dialog first
    bool progresso = false;   // show the pages as they go
    bool maximizada = false;  // the preview opens maximised
};

// Sets the printer of the options on `printer`, with the document's paper; throws ERelatorio when no
// printer has that name (or none is installed).
void ConfigurarImpressora(QPrinter& printer, const Documento& doc, const OpcoesImpressao& opcoes);
// Prints the pages; false when the user cancelled the print dialog. Throws ERelatorio.
bool Imprimir(const Documento& doc, const OpcoesImpressao& opcoes);
// The modal preview (zoom, pages, print, save as PDF, text, CSV or HTML).
void Visualizar(const Documento& doc, const OpcoesImpressao& opcoes = {});

}  // namespace zorv::platform::report
