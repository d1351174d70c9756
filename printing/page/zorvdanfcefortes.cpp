/*
 * Prints the consumer receipt as a page report. Each print call first stores the invoice in FpNFe
 * through escolher and then runs ImprimirRelatorio, which refuses a denied invoice, builds a
 * report form for that one run and sends the prepared document to preview, printer or file. The
 * form reads FpNFe and the options back from this object, so both must stay put during the run.
 */
#include "printing/page/zorvdanfcefortes.h"

#include "fiscal/model/documento/nfe.h"
#include "fiscal/model/util/zorvutil_texto.h"
#include "fiscal/services/ezorvnfeexception.h"
#include "fiscal/services/zorvnfe.h"
#include "platform/report/exportacao.h"
#include "platform/report/impressao.h"
#include "platform/report/relatorio.h"
#include "printing/page/zorvdanfcefortesfr.h"

namespace zorv::printing {

void TZorvNFeDANFCeFortes::escolher(const fiscal::TNFe* NFe) {
    if (NFe) {
        FpNFe = NFe;
        return;
    }
    fiscal::TZorvNFe* componente = ZorvNFe();
    if (!componente) throw platform::Exception("Componente ZorvNFe não atribuído");
    FpNFe = &componente->NotasFiscais().Items(0).NFe;  // the collection's index error when empty
}

void TZorvNFeDANFCeFortes::ImprimirDANFE(const fiscal::TNFe* NFe) {
    escolher(NFe);
    ImprimirRelatorio(false, 0);
}

void TZorvNFeDANFCeFortes::ImprimirDANFEResumido(const fiscal::TNFe* NFe) {
    escolher(NFe);
    ImprimirRelatorio(true, 0);
}

void TZorvNFeDANFCeFortes::ImprimirDANFEPDF(const fiscal::TNFe* NFe) {
    escolher(NFe);
    ImprimirRelatorio(false, 1);
}

void TZorvNFeDANFCeFortes::ImprimirDANFEResumidoPDF(const fiscal::TNFe* NFe) {
    escolher(NFe);
    ImprimirRelatorio(true, 1);
}

void TZorvNFeDANFCeFortes::ImprimirRelatorio(bool Resumido, int Filtro) {
    // The method is public and may be called before an invoice was chosen. The form's constructor
    // dereferences FpNFe, so the test has to come first.
    if (!FpNFe) throw platform::Exception("Componente ZorvNFe não atribuído");
    const auto& prot = FpNFe->procNFe;
    if (fiscal::TZorvNFe::CstatDenegada(prot.cStat))
        throw fiscal::EZorvNFeException("NFC-e denegada (" + std::to_string(prot.cStat) + " - " + prot.xMotivo +
                                        "): o DANFCe não é impresso como autorizado.");
    TZorvNFeDANFCeFortesFr fr(*this);
    // Set after construction, which works because the bands read it while the report is being
    // prepared.
    fr.Resumido = Resumido;
    fr.Filtro = Filtro;
    platform::report::OpcoesImpressao opcoes;
    opcoes.copias = NumCopias;
    opcoes.impressora = QString::fromStdString(Impressora);
    opcoes.progresso = MostrarStatus;
    // The printer dialog is asked for when there is neither a preview nor a named printer.
    opcoes.dialogo = !MostrarPreview && Impressora.empty();
    if (Filtro == 0) {
        platform::report::Documento doc = fr.rlVenda.preparar();
        if (!ArquivoImpressao.empty()) {
            platform::report::ExportarPdf(doc, QString::fromStdString(ArquivoImpressao));
            ultimoArquivo_ = ArquivoImpressao;
        } else if (MostrarPreview)
            platform::report::Visualizar(doc, opcoes);
        else
            platform::report::Imprimir(doc, opcoes);
    } else if (Filtro == 1 || Filtro == 2) {
        platform::report::Documento doc = fr.rlVenda.preparar();
        // The key's digits only: the name never leaves the folder.
        std::string nome =
            PathPDF() + fiscal::SomenteNumeros(FpNFe->infNFe.ID) + (Filtro == 1 ? "-nfe.pdf" : "-nfe.html");
        if (Filtro == 1)
            platform::report::ExportarPdf(doc, QString::fromStdString(nome));
        else
            platform::report::ExportarHtml(doc, QString::fromStdString(nome));
        // Recorded after the export, so a failed one keeps the previous name.
        ultimoArquivo_ = nome;
    }
}

}  // namespace zorv::printing
