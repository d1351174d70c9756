#pragma once
#include <QDialog>
#include <memory>
#include <vector>

#include "registries/etiqueta.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace zorv::platform {
class Conexao;
}

namespace zorv::registries {

class TRPrint;

// Label window: previews the clients' addresses two a row and prints them as labels (Tag 0) or
// as an envelope (Tag 1).
class TfrmVisualizaEtiqueta : public QDialog {
    Q_OBJECT
public:
    explicit TfrmVisualizaEtiqueta(QWidget* owner = nullptr);
    ~TfrmVisualizaEtiqueta() override;

    // The clients to print, in name order (qryEtiqueta).
    std::vector<ClienteEtiqueta> qryEtiqueta;
    int Tag = 0;
    ModoEtiqueta Modo() const { return Tag == 0 ? ModoEtiqueta::Etiqueta : ModoEtiqueta::Envelope; }

    void FormShow();
    void btnConfiguraClick();
    void btnImprimeClick();
    // Start line 1 to 11 and column 1 to 2; out of range shows its message and keeps the focus.
    bool seLinhaExit();
    bool seColunaExit();

    QTableWidget* Grade = nullptr;
    QPushButton* btnConfigura = nullptr;
    QPushButton* btnImprime = nullptr;
    QPushButton* SpeedButton2 = nullptr;
    QSpinBox* seLinha = nullptr;
    QSpinBox* seColuna = nullptr;
    QComboBox* cbOrientacao = nullptr;
    QLabel* lblOrientacao = nullptr;
    std::unique_ptr<TRPrint> RPrintEtq;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
};

inline TfrmVisualizaEtiqueta* frmVisualizaEtiqueta = nullptr;

// Settings dialog of the labels (Tag 0) or the envelope (Tag 1): margins, page and printed lines,
// kept in the label settings file.
class TfrmEtiquetaConfigura : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEtiquetaConfigura(QWidget* owner = nullptr);

    int Tag = 0;
    void FormShow();
    void btnOkClick();
    void SpeedButton1Click();

    QSpinBox *seMargemSuperior = nullptr, *seMargemInferior = nullptr, *seMargemDireita = nullptr,
             *seMargemEsquerda = nullptr;
    QSpinBox *sePaginaFonte = nullptr, *sePaginaColunaEsquerda = nullptr, *sePaginaColunaDireita = nullptr,
             *sePaginaNrLinha = nullptr, *sePaginaLinhaInicial = nullptr, *sePaginaEspacamento = nullptr;
    QWidget* grpCampo = nullptr;
    QCheckBox *cbTratamento = nullptr, *cbNome = nullptr, *cbEndereco = nullptr, *cbCuidados = nullptr,
              *cbBairro = nullptr, *cbCEP = nullptr;
    QPushButton *btnOk = nullptr, *btnCancela = nullptr, *SpeedButton1 = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void mostra(const ConfiguracaoEtiqueta& c, const CamposImpressao& f);
};

inline TfrmEtiquetaConfigura* frmEtiquetaConfigura = nullptr;

// The clients of the given codes, with their address and contact, in name order.
std::vector<ClienteEtiqueta> ConsultaEtiquetas(platform::Conexao& c, const std::vector<int>& codigos);
// Opens the label window modally for the clients of the given codes, in label or envelope mode.
void AbreEtiquetas(QWidget* owner, platform::Conexao& c, const std::vector<int>& codigos, ModoEtiqueta modo);

}  // namespace zorv::registries
