#pragma once
#include <QDialog>
#include <functional>
#include <memory>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QWidget;

namespace zorv::app {
class EdicaoConsulta;
class TfrmProcurar;
}  // namespace zorv::app
namespace zorv::platform {
class Conexao;
}

namespace zorv::registries {

class ListaAdicional;

// The client whose sub-records the window edits (set by the opener).
inline std::string CodigoCliFor;
// True when the next "&Gravar" of the page inserts a row, false when it alters the loaded one.
inline bool InclusaoSubCadastro = false;
// True while the card administrator typed demands a control number.
inline bool ControleObrigatorio = false;

// Pages of the sub-record window, in order.
enum PaginaSubCadastro : int {
    pgContato = 0,
    pgReferencia = 1,
    pgCartCredito = 2,
    pgProfissional = 3,
    pgEndereco = 4,
    pgPDVServico = 5,
    pgProdutos = 6
};

// Adds or alters one sub-record row of a client: phones, references, credit cards, career,
// previous addresses, point-of-sale services and products with a price of their own. Each page's
// grid shows the client window's list; after a save the list is reopened on the saved row.
class TfrmClienteSubCadastro : public QDialog {
    Q_OBJECT
public:
    explicit TfrmClienteSubCadastro(QWidget* owner = nullptr, platform::Conexao* conexao = nullptr);
    ~TfrmClienteSubCadastro() override;

    // Shows only the page and binds its grid to the list.
    void SelecionaPagina(int pagina, ListaAdicional& lista);
    int Pagina() const;

    // Empties every edit and combo box of every page.
    void LimpaCampos();
    // Enables the card's key fields (administrator, its search, card number).
    void AtivaCampoCartCred(bool ativo);

    // Inclusion handlers of the search windows.
    void IncluirContato(app::TfrmProcurar& procura);
    void IncluirReferencia(app::TfrmProcurar& procura);
    void IncluirProfissao(app::TfrmProcurar& procura);
    void IncluirCartaoCredito(app::TfrmProcurar& procura);
    void IncluirServico(app::TfrmProcurar& procura);

    // Contacts.
    void HabilitaContato();
    void BtGContatosClick();
    void BtEContatosClick();
    void BtNContatosClick();
    // References.
    void HabilitaReferencia();
    void BtGReferenciaClick();
    void BtNReferenciaClick();
    // Career.
    void HabilitaProfissional();
    void BtEx_ProfClick();
    void BtN_ProfClick();
    // Previous addresses.
    void HabilitaEndereco();
    void BtGEndAntClick();
    void BitBtn5Click();
    // Credit cards.
    void BtGD_PessoaisClick();
    void BitBtn1Click();
    // Services.
    void HabilitaServico();
    void btnGravaPDVServicoClick();
    void BitBtn7Click();
    void btnExcluiPDVServicoClick();
    // Products.
    void HabilitaProduto();
    void btnGravaProdutoClick();
    void btnNovoProdutoClick();
    void btnExcluiProdutoClick();

    QTabWidget* pgSubCadastro = nullptr;
    QWidget *Contato = nullptr, *Referencia = nullptr, *CartCredito = nullptr, *Profissional = nullptr,
            *Endereco = nullptr, *PDVServico = nullptr, *TabSheet1 = nullptr;
    // Contacts.
    QLineEdit *Ed_Fone = nullptr, *Ed_Ramal = nullptr, *edtID_Contato = nullptr, *Ed_Nome_Cont = nullptr;
    QPushButton* btnPesqContato = nullptr;
    QLabel* lblDs_Contato = nullptr;
    QTableView* dbContato = nullptr;
    QWidget* pnContato = nullptr;
    QPushButton *BtGContatos = nullptr, *BtNContatos = nullptr, *BtEContatos = nullptr;
    // References.
    QLineEdit *Data = nullptr, *edtID_Ref = nullptr, *Ed_Resp = nullptr, *Ed_Obs = nullptr;
    QPushButton* btnPesqRef = nullptr;
    QLabel* lblDs_Ref = nullptr;
    QTableView* dbReferencia = nullptr;
    QWidget* pnReferencia = nullptr;
    QPushButton *BtGReferencia = nullptr, *BtNReferencia = nullptr;
    // Credit cards.
    QLineEdit *edtAdministradora = nullptr, *edtNrCartao = nullptr, *edtNrControle = nullptr, *edtValidade = nullptr;
    QPushButton* btnPesqAdministradora = nullptr;
    QLabel* lblDs_Cartao = nullptr;
    QTableView* dbCartao = nullptr;
    QWidget* pnCartao = nullptr;
    QPushButton *BtGD_Pessoais = nullptr, *BitBtn1 = nullptr;
    // Career.
    QLineEdit *edtProfissao = nullptr, *Ed_Rs_Prof = nullptr, *Ed_Fant_Prof = nullptr, *Ed_End_Prof = nullptr,
              *Ed_Nr_Prof = nullptr, *Ed_Com_Prof = nullptr, *Ed_Bairro_Prof = nullptr, *Ed_Cep_Prof = nullptr,
              *Ed_Cid_Prof = nullptr, *Ed_Conta_Prof = nullptr, *Ed_Fone_Prof = nullptr, *Ed_Adm = nullptr,
              *Ed_Sal_Prof = nullptr;
    QComboBox* Ed_Uf_Prof = nullptr;
    QPushButton* btnPesqProfissao = nullptr;
    QLabel* lblDs_profissao = nullptr;
    QTableView* dbProfissional = nullptr;
    QWidget* pnProfissional = nullptr;
    QPushButton *BtEx_Prof = nullptr, *BtN_Prof = nullptr;
    // Previous addresses.
    QLineEdit *Ed_EndeA = nullptr, *Ed_NrA = nullptr, *Ed_ComA = nullptr, *Ed_BairroA = nullptr, *Ed_CepA = nullptr,
              *Ed_CidA = nullptr, *Ed_TempoA = nullptr;
    QComboBox* Ed_UfA = nullptr;
    QTableView* dbEndAnt = nullptr;
    QWidget* pnEndereco = nullptr;
    QPushButton *BtGEndAnt = nullptr, *BitBtn5 = nullptr;
    // Services.
    QLineEdit *edtPDVServico = nullptr, *edtValorServico = nullptr;
    QPushButton* btnPesqPDVServico = nullptr;
    QLabel* lblDs_PDVServico = nullptr;
    QTableView* dbPDVServico = nullptr;
    QWidget* pnPDVServico = nullptr;
    QPushButton *btnGravaPDVServico = nullptr, *BitBtn7 = nullptr, *btnExcluiPDVServico = nullptr;
    // Products.
    QLineEdit *edtProduto = nullptr, *edtValorProduto = nullptr, *edtPerSubstituicao = nullptr, *edtCFOP = nullptr,
              *edtMensagemNF = nullptr, *edtSituacaoTributaria = nullptr, *edtPerLucro = nullptr;
    QCheckBox* cbExibeSubst = nullptr;
    QPushButton *btnPesqProduto = nullptr, *btnPesqCFOP = nullptr, *btnPesqMensagemNF = nullptr;
    QLabel *lblProduto = nullptr, *lblCFOP = nullptr, *lblMensagemNF = nullptr;
    QTableView* dbProduto = nullptr;
    QWidget* pnProduto = nullptr;
    QPushButton *btnGravaProduto = nullptr, *btnNovoProduto = nullptr, *btnExcluiProduto = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    platform::Conexao& conexao() const;
    void montaContato();
    void montaReferencia();
    void montaCartao();
    void montaProfissional();
    void montaEndereco();
    void montaServico();
    void montaProduto();
    void focoPagina();
    // The client's next row code of a table.
    std::string proximoCodigo(const char* tabela, const char* coluna) const;
    // Inserts with the client's next code of the column, or alters the list's current row, through
    // `grava` (code, insertion); on success reopens the list on that row.
    void gravaLinha(const char* tabela, const char* coluna, const std::function<bool(const std::string&, bool)>& grava);
    // Reopens the list and makes the row of these key fields current.
    void reabre(const std::vector<std::pair<QString, std::string>>& chave);
    void consultaAdministradora();
    void consultaServico();
    void consultaProduto();

    platform::Conexao* conexao_;
    ListaAdicional* lista_ = nullptr;
    app::EdicaoConsulta *consContato_ = nullptr, *consReferencia_ = nullptr, *consProfissao_ = nullptr,
                        *consAdministradora_ = nullptr, *consServico_ = nullptr, *consProduto_ = nullptr,
                        *consCFOP_ = nullptr, *consMensagem_ = nullptr;
};

inline TfrmClienteSubCadastro* frmClienteSubCadastro = nullptr;

}  // namespace zorv::registries
