#pragma once
#include <QDialog>

#include "platform/report/impressao.h"

class QLabel;
class QPushButton;
class QScrollArea;

namespace zorv::platform::report {

// The preview window of a prepared report.
class TfrmVisualizaRelatorio : public QDialog {
public:
    TfrmVisualizaRelatorio(const Documento& doc, OpcoesImpressao opcoes, QWidget* parent = nullptr);

    std::size_t paginaAtual() const { return pagina_; }
    double zoom() const { return zoom_; }
    void irPara(std::size_t pagina);
    void setZoom(double z);
    // Saves in the format of the extension (PDF, text, CSV, HTML); shows the error when it fails.
    bool salvarComo(const QString& caminho);

    QPushButton* btnPrimeira;
    QPushButton* btnAnterior;
    QPushButton* btnProxima;
    QPushButton* btnUltima;
    QPushButton* btnZoomMais;
    QPushButton* btnZoomMenos;
    QPushButton* btnImprimir;
    QPushButton* btnSalvar;
    QPushButton* btnFechar;
    QLabel* lblPagina;
    QLabel* imgPagina;

private:
    void mostra();
    void btnImprimirClick();
    void btnSalvarClick();

    const Documento& doc_;
    OpcoesImpressao opcoes_;
    std::size_t pagina_ = 0;
    double zoom_ = 1.0;
    QScrollArea* area_;
};

}  // namespace zorv::platform::report
