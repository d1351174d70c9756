#pragma once
#include <QDialog>
#include <string>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zorv::registries {

struct DadosProduto;

// "Produtos": one product to view, alter or include. The code is typed; the window inserts while
// the code field is enabled (the code not found) and updates afterwards.
class TfrmProduto : public QDialog {
    Q_OBJECT
public:
    explicit TfrmProduto(QWidget* owner = nullptr);
    ~TfrmProduto() override;

    // The product to load when shown; empty for a new product.
    std::string CodigoProduto;

    // Loads CodigoProduto (empty: every field emptied, the code field enabled and focused).
    void CarregaProduto();
    // Leaving the code field: loads the code typed, when it is not the one loaded.
    void edtCodigoExit();
    void btnNovoClick();
    void btnGravaClick();
    // Enables "&Gravar" while code (not "0"), description and each looked-up code with its
    // description are filled.
    void HabilitaGravar();
    void btnPesqUnidadeClick();
    void btnPesqMarcaClick();
    void btnPesqGrupoClick();
    void btnPesqGrupoSubClick();

    QLineEdit *edtCodigo = nullptr, *edtDescricao = nullptr;
    QLineEdit *edtUnidade = nullptr, *edtMarca = nullptr, *edtGrupo = nullptr, *edtGrupoSub = nullptr;
    QPushButton *btnPesqUnidade = nullptr, *btnPesqMarca = nullptr, *btnPesqGrupo = nullptr, *btnPesqGrupoSub = nullptr;
    QLabel *lblUnidade = nullptr, *lblMarca = nullptr, *lblGrupo = nullptr, *lblGrupoSub = nullptr;
    QLineEdit *edtQuantMaxima = nullptr, *edtQuantMinima = nullptr, *edtVenda = nullptr, *edtMargem = nullptr;
    QCheckBox* cbManipulaValor = nullptr;
    QGroupBox* gbUltimaCompra = nullptr;
    QLineEdit *edtVlrUltCompra = nullptr, *edtDtUltCompra = nullptr, *edtFornUltCompra = nullptr;
    QLabel* lblMsgCompra = nullptr;
    QPushButton *btnNovo = nullptr, *btnGrava = nullptr, *btnCancela = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void preenche(const DadosProduto& p);
    void mostraUltimaCompra();
    void edtUnidadeChange();
    void edtMarcaChange();
    void edtGrupoChange();
    void edtGrupoSubChange();

    std::string carregado_;  // the code last loaded
};

inline TfrmProduto* frmProduto = nullptr;

}  // namespace zorv::registries
