/*
 * Shows a prepared report one page at a time, in a window from which it can also be printed or
 * saved. The navigation and zoom buttons go through `irPara` and `setZoom`, which force the value
 * into range and call `mostra` to redraw the page. Printing and saving work on the document
 * itself, not on the drawn image. The window holds only a reference to the document, so the caller
 * must keep it alive as long as the window exists.
 */
#include "platform/report/visualizacao.h"

#include <QFileDialog>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <cmath>

#include "platform/report/exportacao.h"
#include "platform/report/pintura.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/formulario.h"

namespace zorv::platform::report {

TfrmVisualizaRelatorio::TfrmVisualizaRelatorio(const Documento& doc, OpcoesImpressao opcoes, QWidget* parent)
    : QDialog(parent), doc_(doc), opcoes_(std::move(opcoes)) {
    setObjectName(QStringLiteral("frmVisualizaRelatorio"));
    setWindowTitle(doc.titulo.isEmpty() ? QStringLiteral("Visualização") : doc.titulo);
    ui::Formulario f(this);
    f.cria(ZORV_MEMBRO(btnPrimeira), QStringLiteral("|<"));
    f.cria(ZORV_MEMBRO(btnAnterior), QStringLiteral("<"));
    f.cria(ZORV_MEMBRO(lblPagina));
    f.cria(ZORV_MEMBRO(btnProxima), QStringLiteral(">"));
    f.cria(ZORV_MEMBRO(btnUltima), QStringLiteral(">|"));
    f.cria(ZORV_MEMBRO(btnZoomMenos), QStringLiteral("-"));
    f.cria(ZORV_MEMBRO(btnZoomMais), QStringLiteral("+"));
    f.cria(ZORV_MEMBRO(btnImprimir), QStringLiteral("&Imprimir"));
    f.cria(ZORV_MEMBRO(btnSalvar), QStringLiteral("&Salvar"));
    f.cria(ZORV_MEMBRO(btnFechar), QStringLiteral("&Fechar"));
    auto* espaco = f.cria<QWidget>("pnlEspaco");
    espaco->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    f.linha({espaco, btnPrimeira, btnAnterior, lblPagina, btnProxima, btnUltima, btnZoomMenos, btnZoomMais, btnImprimir,
             btnSalvar, btnFechar});
    f.cria(area_, "scrPagina");
    area_->setAlignment(Qt::AlignHCenter);
    // Created without a parent; `setWidget` makes the scroll area its owner.
    imgPagina = new QLabel;
    imgPagina->setObjectName(QStringLiteral("imgPagina"));
    area_->setWidget(imgPagina);
    f.linha(area_, 1);
    f.concluir();
    resize(800, 900);
    if (opcoes_.maximizada) setWindowState(windowState() | Qt::WindowMaximized);

    connect(btnPrimeira, &QPushButton::clicked, this, [this] { irPara(0); });
    // `pagina_` is unsigned, so 0 - 1 would wrap to a huge number and `irPara` would jump to the
    // last page.
    connect(btnAnterior, &QPushButton::clicked, this, [this] { irPara(pagina_ ? pagina_ - 1 : 0); });
    connect(btnProxima, &QPushButton::clicked, this, [this] { irPara(pagina_ + 1); });
    connect(btnUltima, &QPushButton::clicked, this,
            [this] { irPara(doc_.paginas.empty() ? 0 : doc_.paginas.size() - 1); });
    connect(btnZoomMais, &QPushButton::clicked, this, [this] { setZoom(zoom_ * 1.25); });
    connect(btnZoomMenos, &QPushButton::clicked, this, [this] { setZoom(zoom_ / 1.25); });
    connect(btnImprimir, &QPushButton::clicked, this, &TfrmVisualizaRelatorio::btnImprimirClick);
    connect(btnSalvar, &QPushButton::clicked, this, &TfrmVisualizaRelatorio::btnSalvarClick);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    // Comes last because drawing uses the labels and buttons created above.
    mostra();
}

void TfrmVisualizaRelatorio::irPara(std::size_t pagina) {
    if (doc_.paginas.empty()) return;
    // A page past the end lands on the last one, so the next button needs no check of its own. The
    // return above keeps `size() - 1` from wrapping when there are no pages.
    pagina_ = std::min(pagina, doc_.paginas.size() - 1);
    mostra();
}

void TfrmVisualizaRelatorio::setZoom(double z) {
    // The buttons multiply, going from 1.0 to 1.25 and then 1.5625. The upper limit also bounds
    // the image: at 8, an A4 page takes about 6350 by 8980 pixels.
    zoom_ = std::clamp(z, 0.25, 8.0);
    mostra();
}

void TfrmVisualizaRelatorio::mostra() {
    std::size_t total = doc_.paginas.size();
    lblPagina->setText(QStringLiteral("Página %1 de %2").arg(total ? pagina_ + 1 : 0).arg(total));
    btnPrimeira->setEnabled(pagina_ > 0);
    btnAnterior->setEnabled(pagina_ > 0);
    // Adding on the left avoids `total - 1`, which would wrap with no pages and leave the button
    // enabled.
    btnProxima->setEnabled(pagina_ + 1 < total);
    btnUltima->setEnabled(pagina_ + 1 < total);
    QSizeF tam = TamanhoPagina(doc_) * zoom_;
    // Rounding up keeps the page edge: 793.7 by 1122.5 becomes 794 by 1123. The minimum of 1
    // avoids a null image, which cannot be painted on.
    QImage img(std::max(1, static_cast<int>(std::ceil(tam.width()))),
               std::max(1, static_cast<int>(std::ceil(tam.height()))), QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        // The inner block ends the painter before the image is read below.
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        DesenhaPagina(p, doc_, pagina_, zoom_);
    }
    imgPagina->setPixmap(QPixmap::fromImage(img));
    // The scroll area takes its scrolling range from the label's size, so that must follow the
    // zoom.
    imgPagina->resize(img.size());
}

bool TfrmVisualizaRelatorio::salvarComo(const QString& caminho) {
    auto formato = FormatoDoArquivo(caminho);
    try {
        // Thrown inside the `try` so that an unknown extension is reported in the same way as a
        // failed export.
        if (!formato) throw ERelatorio("Formato de arquivo não suportado: " + caminho.toStdString());
        Exportar(doc_, caminho, *formato);
        return true;
    } catch (const ERelatorio& e) {
        ui::MessageBox(QString::fromStdString(e.Message()), QStringLiteral("Erro"), ui::Icone::Erro, ui::Botoes::Ok);
        return false;
    }
}

void TfrmVisualizaRelatorio::btnImprimirClick() {
    // A copy, so that forcing the dialog leaves `opcoes_` as the caller gave it.
    OpcoesImpressao o = opcoes_;
    o.dialogo = true;
    try {
        Imprimir(doc_, o);
    } catch (const ERelatorio& e) {
        ui::MessageBox(QString::fromStdString(e.Message()), QStringLiteral("Erro"), ui::Icone::Erro, ui::Botoes::Ok);
    }
}

void TfrmVisualizaRelatorio::btnSalvarClick() {
    QFileDialog dlg(this, QStringLiteral("Salvar como"));
    dlg.setObjectName(QStringLiteral("dlgSalvarRelatorio"));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setNameFilters({QStringLiteral("PDF (*.pdf)"), QStringLiteral("Texto (*.txt)"), QStringLiteral("CSV (*.csv)"),
                        QStringLiteral("HTML (*.html *.htm)")});
    // A name typed without an extension gets ".pdf". `salvarComo` then picks the format by
    // extension and shows errors itself, so its result is not needed here.
    dlg.setDefaultSuffix(QStringLiteral("pdf"));
    if (ui::ExecModal(dlg) != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return;
    salvarComo(dlg.selectedFiles().constFirst());
}

void Visualizar(const Documento& doc, const OpcoesImpressao& opcoes) {
    TfrmVisualizaRelatorio frm(doc, opcoes);
    ui::ExecModal(frm);
}

}  // namespace zorv::platform::report
