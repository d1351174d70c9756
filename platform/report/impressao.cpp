/*
 * Sends the prepared pages to a printer. Imprimir applies the options first, then shows the dialog
 * if asked, so the dialog opens with those settings and the user's choices have the last word.
 * Pages are then painted through DesenhaPagina. A false result means the dialog was not accepted;
 * failures throw instead.
 */
#include "platform/report/impressao.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <memory>

#include "platform/report/pintura.h"
#include "platform/ui/dialogs.h"

namespace zorv::platform::report {

void ConfigurarImpressora(QPrinter& printer, const Documento& doc, const OpcoesImpressao& opcoes) {
    if (!opcoes.impressora.isEmpty()) {
        // The comparison is exact, including upper and lower case.
        if (!QPrinterInfo::availablePrinterNames().contains(opcoes.impressora))
            throw ERelatorio("Impressora não encontrada: " + opcoes.impressora.toStdString());
        printer.setPrinterName(opcoes.impressora);
    } else if (QPrinterInfo::defaultPrinterName().isEmpty()) {
        throw ERelatorio("Nenhuma impressora instalada");
    }
    // Zero or a negative number of copies prints one.
    printer.setCopyCount(std::max(1, opcoes.copias));
    // Puts the origin at the corner of the paper, not of the printable area, to match the item
    // coordinates.
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(QPageSize(QSizeF(doc.pagina.larguraMm, doc.pagina.alturaMm),
                                                QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                                      QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    printer.setDocName(doc.titulo);
}

bool Imprimir(const Documento& doc, const OpcoesImpressao& opcoes) {
    QPrinter printer(QPrinter::HighResolution);
    ConfigurarImpressora(printer, doc, opcoes);
    if (opcoes.dialogo) {
        QPrintDialog dlg(&printer);
        if (ui::ExecModal(dlg) != QDialog::Accepted) return false;
    }
    std::unique_ptr<QProgressDialog> progresso;
    if (opcoes.progresso) {
        // The null button text leaves the dialog without a cancel button.
        progresso = std::make_unique<QProgressDialog>(QStringLiteral("Imprimindo..."), QString(), 0,
                                                      static_cast<int>(doc.paginas.size()));
        progresso->setObjectName(QStringLiteral("dlgProgressoImpressao"));
        progresso->show();
    }
    QPainter p;
    if (!p.begin(&printer))
        throw ERelatorio("Não foi possível iniciar a impressão em " + printer.printerName().toStdString());
    // Read after the dialog, which may have changed the printer or its resolution. At 1200 dpi the
    // scale is 12.5.
    double escala = printer.resolution() / 96.0;
    for (std::size_t i = 0; i < doc.paginas.size(); ++i) {
        // begin() has already started the first page.
        if (i > 0) printer.newPage();
        DesenhaPagina(p, doc, i, escala);
        if (progresso) progresso->setValue(static_cast<int>(i + 1));
    }
    if (!p.end()) throw ERelatorio("A impressão falhou em " + printer.printerName().toStdString());
    return true;
}

}  // namespace zorv::platform::report
