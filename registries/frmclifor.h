#pragma once
#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "app/cliente.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;
class QWidget;

namespace zorv::accounts {
struct ContaBancaria;
}
namespace zorv::app {
class ModeloConsulta;
class TfrmProcurar;
}  // namespace zorv::app
namespace zorv::platform {
class Conexao;
}

namespace zorv::registries {

class ListaAdicional;

// "A" insertion, "B" alteration; set by the opener, "&Novo" and a successful insertion.
inline std::string ModoCliFor = "A";
// The window serves the client registry (always, in this program).
inline bool CadastroCliente = true;
// The company's setting that makes address, city, state, country and classes mandatory.
inline bool DadosObrigatorios = false;

// The client record window: main data, account row, civil-status row and the data pages.
class TfrmCliFor : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCliFor(QWidget* owner = nullptr, platform::Conexao* conexao = nullptr);
    ~TfrmCliFor() override;

    // Person-kind layouts (captions, masks, height, civil-status row).
    void Ed_Pessoa01Click();
    void Ed_Pessoa02Click();
    void MarcaObrigatorios();
    // Enables "&Gravar" by the rule of the mandatory-data setting.
    void HabilitaGravar();
    // False after its message when a looked-up code names no row.
    bool ValidaCodigos();
    // Empties the fields except the address area and the classes, which carry over.
    void LimpaCampos();

    void edtNomeExit();
    void edtCpfCgcExit();
    void lblCodigoDblClick();
    void BitBtn1Click();  // &Gravar
    void BtnNovoClick();  // &Novo
    void pmRelatorioPopup();
    void ServicosVinculadosClick();
    void EtiquetaClick(bool envelope);
    void Label13Click();  // carrier data

    // The fields from a client value and back (texts in display form).
    void Preenche(const app::DadosCliente& d);
    app::DadosCliente Dados() const;

    // Search windows of the coded fields.
    void PesquisaClasse();
    void PesquisaClasseSub();
    void PesquisaPais();
    void PesquisaCivil();
    void PesquisaUsuario();
    void PesquisaContacx();
    void PesquisaIBGE();
    void PesquisaBanco();
    // The search windows' "&Novo": the record window of the looked-up table, in insertion mode.
    void IncluirClasse(app::TfrmProcurar& sender);
    void IncluirClasseSub(app::TfrmProcurar& sender);
    void IncluirPais(app::TfrmProcurar& sender);
    void IncluirEstadoCivil(app::TfrmProcurar& sender);

    // Linked-record pages: loads the list of a kind (0 phones, 1 references, 2 previous addresses,
    // 3 cards, 4 career, 5 bank accounts, 6 services, 7 products) into qryAdicional.
    void AbreSubCadastros(int tipo);
    // Copies the list's current row into the open sub-record (and bank-account) window.
    void qryAdicionalAfterScroll();
    // Opens the sub-record window on a page: from a grid it loads the current row, otherwise
    // it starts an insertion.
    void AbreSubCadastro(int pagina, bool daGrade);
    void btnExcluiContatoClick();
    // Cancels the card of the current row.
    void BitBtn5Click();

    // Header, person kind, buttons.
    QLabel *lblCodigo = nullptr, *lblNome = nullptr, *lblUsuario = nullptr, *Label13 = nullptr;
    QRadioButton *Ed_Pessoa01 = nullptr, *Ed_Pessoa02 = nullptr;
    QPushButton *BtnNovo = nullptr, *BitBtn1 = nullptr, *BitBtn2 = nullptr, *btnimprimecad = nullptr;
    QMenu* pmRelatorio = nullptr;
    QAction *ServicosVinculados = nullptr, *Etiqueta = nullptr, *Envelope = nullptr;
    // Main page.
    QLineEdit *edtNome = nullptr, *edtFantasia = nullptr, *edtDtNascimento = nullptr, *edtEndereco = nullptr,
              *edtNumero = nullptr, *edtComplemento = nullptr, *edtCep = nullptr, *edtBairro = nullptr,
              *edtCidade = nullptr, *edtContato = nullptr, *edtCpfCgc = nullptr, *edtRG = nullptr,
              *edtHomePage = nullptr, *edtEmail = nullptr, *edtPai = nullptr, *edtMae = nullptr;
    QComboBox *edtUF = nullptr, *cbSituacao = nullptr, *cbAtivo = nullptr;
    QLineEdit *edtID_Classe = nullptr, *edtID_ClasseSub = nullptr, *edtID_Pais = nullptr, *edtID_Midia = nullptr;
    QPushButton *btnPesq_Classe = nullptr, *btnPesq_ClasseSub = nullptr, *btnPesq_Pais = nullptr,
                *btnPesq_Midia = nullptr;
    QLabel *lblDs_Classe = nullptr, *lblDs_ClasseSub = nullptr, *lblDs_Pais = nullptr, *lbl_DsMidia = nullptr;
    // Civil-status row and account row.
    QWidget *Panel1 = nullptr, *Panel5 = nullptr;
    QLineEdit *edtID_Civil = nullptr, *Ed_Nat = nullptr, *Ed_Nas = nullptr;
    QPushButton* btnPesq_Civil = nullptr;
    QLabel* lblDs_Civil = nullptr;
    QLineEdit *edtContacx = nullptr, *edtCodigoContabil = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QLabel* lblContacx = nullptr;
    // Pages.
    QTabWidget* pgAdicional = nullptr;
    QWidget *DadosAdic = nullptr, *Procedimento = nullptr, *pgTributario = nullptr, *pgBancario = nullptr,
            *tbPDV = nullptr, *tsFaturamento = nullptr;
    QTabWidget* pgDocumentos = nullptr;
    QWidget *Documento = nullptr, *Conjuge = nullptr;
    QLineEdit *Ed_Nr_Hab = nullptr, *Ed_Vl_Hb = nullptr, *Ed_Emissao_Hb = nullptr, *Ed_Nr_Pass = nullptr,
              *Ed_Vl_Pass = nullptr, *edtNmConj = nullptr, *edtNascConj = nullptr, *edtRgConj = nullptr,
              *edtCPFConj = nullptr;
    QPlainTextEdit* edtProcedimento = nullptr;
    QCheckBox *cbIsentoIE = nullptr, *cbRetencaoPIS = nullptr, *cbDestaqueISS = nullptr, *cbDestacaICMS = nullptr,
              *cbConsumo = nullptr, *cbProdutoDif = nullptr, *cbImprimeCalculoImposto = nullptr;
    QLineEdit *edtPerIss = nullptr, *edtPerEncargoSocial = nullptr, *edtPerICMS = nullptr,
              *edtSubstTributaria = nullptr;
    QLineEdit *edtBanco = nullptr, *edtAgencia = nullptr, *edtConta = nullptr;
    QPushButton* BitBtn4 = nullptr;
    QLabel* lblBanco = nullptr;
    QLineEdit *edtDiaFechamento = nullptr, *edtDiaFaturamento = nullptr, *edtID_UsuarioComissao = nullptr,
              *edtPerComissao = nullptr;
    QPushButton* btnPesq_Usuario = nullptr;
    QLabel* lblNm_Usuario = nullptr;
    QLineEdit *edtOperacao = nullptr, *edtIBGE = nullptr;
    QPushButton *btnPesqOperacao = nullptr, *btnPesqIBGE = nullptr;
    QLabel *lblOperacao = nullptr, *lblIBGE = nullptr;
    // Linked-record pages, their grids and button panels; the one list they share.
    QWidget *Contatos = nullptr, *Referencias = nullptr, *EndAnt = nullptr, *Dpessoais = nullptr,
            *Profisscional = nullptr, *TabSheet3 = nullptr;
    QTabWidget* pgPDV = nullptr;
    QWidget *tbPDVServico = nullptr, *tbFaturamento = nullptr, *tbComissao = nullptr;
    QTableView *dbContato = nullptr, *dbgReferencia = nullptr, *dbEndAnt = nullptr, *dbCartao = nullptr,
               *dbProfissional = nullptr, *dbPDVServico = nullptr, *dbProduto = nullptr;
    QPushButton *BtTelefConts = nullptr, *btnExcluiContato = nullptr, *BtCRef = nullptr, *btnEndAnterior = nullptr,
                *btnCartaoCred = nullptr, *BitBtn5 = nullptr, *BTArq_Prof = nullptr, *btnPDVServico = nullptr,
                *btnPesqProduto = nullptr;
    QWidget *pnContatos = nullptr, *pnReferencias = nullptr, *pnEndAnt = nullptr, *pnCartoes = nullptr,
            *pnProfissional = nullptr, *pnPDVServico = nullptr, *pnProdutos = nullptr;
    ListaAdicional* dsAdicional = nullptr;
    app::ModeloConsulta* qryAdicional = nullptr;

    // Bank-account page: inner pages "Contas" (the client's accounts of the running company and
    // store) and "Conta Padrão - Recebimento" (the client row's bank fields above).
    QTabWidget* pgContas = nullptr;
    QWidget *pgConta = nullptr, *pgContaPadrao = nullptr;
    QTableView* dbBancario = nullptr;
    QPushButton *btnBancario = nullptr, *btnBancarioExclusao = nullptr;
    app::ModeloConsulta* qryBancario = nullptr;
    // Loads the bank-account list (the pages' list of kind 5).
    void AbreContasBancarias();
    // Opens the bank-account window for a new account (button) or the current row (grid).
    void btnBancarioClick(bool daGrade = false);
    // Asks (No preselected) and deletes the current account; the list is read again after No too.
    void btnBancarioExclusaoClick();
    // Copies the list's current row into the open bank-account window (alteration mode).
    void CopiaContaBancaria();
    // Positions the list on a saved account; false when it is not listed.
    bool LocalizaContaBancaria(const accounts::ContaBancaria& conta);

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    struct Consulta {
        QLineEdit* codigo;
        QPushButton* pesquisa;
        QLabel* descricao;
        std::function<QString(const QString&)> le;
        bool habilita;
    };
    platform::Conexao& conexao() const;
    void consulta(QLineEdit* codigo, QPushButton* pesquisa, QLabel* descricao,
                  std::function<QString(const QString&)> le, bool habilita, std::function<void()> procura);
    void aplicaPessoa(bool fisica);
    void aplicaPermissoes();
    void saiPercentual(QLineEdit* e, bool alinha);
    void saiDia(QLineEdit* e);
    std::string tipoClasse() const;
    // The linked-record pages before the documents page, and the products page.
    void montaListas(const std::vector<bool>& exibe);
    void montaProdutos(bool exibe);
    // A list page's grid above its button panel; a double-click on a row opens the sub-record page.
    QTableView* montaGrade(QWidget* pagina, const char* nome, QWidget* painel, int paginaSub);
    // Loads the list of the page on show.
    void mostraPagina();
    app::SqlCond filtroLoja(const std::string& prefixo) const;
    // Builds the bank-account page's inner pages and its list; returns the default-account page.
    QWidget* montaPaginaBancaria();

    platform::Conexao* conexao_;
    std::vector<Consulta> consultas_;
    int tipoAdicional_ = -1;  // the kind of list qryAdicional holds
    QLabel *lblNomeCampo = nullptr, *lblFantasia = nullptr, *lblRG = nullptr, *lblPai = nullptr, *lblMae = nullptr,
           *lblCpfCgc = nullptr, *lblNascimento = nullptr, *lblEndereco = nullptr, *lblCidade = nullptr,
           *lblPais = nullptr, *lblUF = nullptr, *lblClasse = nullptr, *lblClasseSub = nullptr;
};

inline TfrmCliFor* frmCliFor = nullptr;

// The client's row in the window's display forms (dates "dd/mm/yyyy", percentages "1.234,56").
// An empty value (id_clifor empty) when there is no such row.
app::DadosCliente CarregaCliente(platform::Conexao& c, int idClifor);

// The openings the client list uses: a new client (legal person) and the client of a code.
void AbreCliForInclusao(QWidget* owner, platform::Conexao* conexao = nullptr);
void AbreCliForAlteracao(QWidget* owner, int idClifor, platform::Conexao* conexao = nullptr);

// Binds the client list's openings to this window.
void RegistraCliFor();

}  // namespace zorv::registries
