/*
 * Builds and runs a dialog that edits the records hanging from one client, such as telephones,
 * references, jobs and previous addresses, one page for each kind. SelecionaPagina must come
 * first: it shows one page and binds the caller's ListaAdicional to that page's grid. The save
 * handlers then collect the edits into a structure, insert or alter it depending on
 * InclusaoSubCadastro, and reopen the list on the saved row. "Novo" buttons set that flag, and a
 * click on a row clears it on several pages. Rows are identified by CodigoCliFor together with a
 * sequence number.
 */
#include "registries/frmclientesubcadastro.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "app/direitos.h"
#include "app/edicaoconsulta.h"
#include "app/erropadrao.h"
#include "app/exclusao.h"
#include "app/geracodigo.h"
#include "app/mensagens.h"
#include "app/rotinas.h"
#include "app/subregistros.h"
#include "platform/db/conexao.h"
#include "platform/ui/conversao.h"
#include "platform/ui/formulario.h"
#include "registries/camposjanela.h"
#include "registries/frmregistrossimples.h"
#include "registries/gradesubcadastro.h"
#include "registries/listaadicional.h"

namespace zorv::registries {

using namespace janela;
using platform::ui::q;
using platform::ui::Rotulos;

namespace {
// The character after ";" is what the edit displays at positions not yet typed; the separators are
// supplied by the mask.
constexpr const char* kMascaraFone = "(999)9999-9999;_";
constexpr const char* kMascaraData = "99/99/9999;_";
constexpr const char* kMascaraCep = "99.999-999;_";

// Text made of spaces alone counts as empty, so "   " doesn't satisfy a required field.
bool cheio(const QString& t) { return !t.trimmed().isEmpty(); }

// A page of the window: its fields (laid out by `campos`), the grid and the button panel.
template <class F>
void montaPagina(QWidget* pagina, QTableView*& grade, const char* nomeGrade, QWidget* painel, F campos) {
    // Builds a page from top to bottom: the fields, the grid, which takes the spare height through
    // its stretch of 1, and the button panel. The callback runs at once, so the edits it creates
    // exist when this returns. The grid goes out through the reference and sets the dialog's
    // member.
    platform::ui::Formulario f(pagina, Rotulos::Acima);
    campos(f);
    grade = janela::grade(pagina, nomeGrade);
    f.linha(grade, 1);
    // The panel was created with the dialog as parent, before its page was laid out; it moves to
    // the page here so that it is shown and hidden along with it.
    painel->setParent(pagina);
    f.linha(painel);
}
}  // namespace

TfrmClienteSubCadastro::TfrmClienteSubCadastro(QWidget* owner, platform::Conexao* conexao)
    : QDialog(owner), conexao_(conexao) {
    setObjectName(QStringLiteral("frmClienteSubCadastro"));
    setWindowTitle(QStringLiteral("SubCadastro"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    auto* raiz = new QVBoxLayout(this);
    pgSubCadastro = new QTabWidget(this);
    pgSubCadastro->setObjectName(QStringLiteral("pgSubCadastro"));
    // The user can't switch pages: the tab bar is hidden and SelecionaPagina decides which one is
    // seen.
    pgSubCadastro->tabBar()->setVisible(false);
    raiz->addWidget(pgSubCadastro);
    // The member is set before the tab is added, so the later montaX methods can use it as parent
    // for their widgets.
    const auto pagina = [this](QWidget*& membro, const char* nome, const QString& titulo) {
        membro = new QWidget(pgSubCadastro);
        membro->setObjectName(QLatin1String(nome));
        pgSubCadastro->addTab(membro, titulo);
    };
    // The order of these calls fixes the page numbers, 0 for Contato up to 6 for TabSheet1. The
    // table of grids in SelecionaPagina is indexed by the same numbers and must keep the same
    // order.
    pagina(Contato, "Contato", QStringLiteral("Contatos"));
    pagina(Referencia, "Referencia", QStringLiteral("Referencias"));
    pagina(CartCredito, "CartCredito", QStringLiteral("Cartão de Crédito"));
    pagina(Profissional, "Profissional", QStringLiteral("Profissional"));
    pagina(Endereco, "Endereco", QStringLiteral("Endereço Anterior"));
    pagina(PDVServico, "PDVServico", QStringLiteral("Serviços do PDV"));
    pagina(TabSheet1, "TabSheet1", QStringLiteral("Produtos Diferenciados"));
    montaContato();
    montaReferencia();
    montaCartao();
    montaProfissional();
    montaEndereco();
    montaServico();
    montaProduto();
    // Needs the buttons made by the montaX calls above. Saving starts disabled and is turned on by
    // the Habilita methods or the lookups as the fields are filled. ClickFocus keeps the Tab key
    // from stopping at these buttons.
    for (QPushButton* b :
         {BtGContatos, BtGReferencia, BtGD_Pessoais, BtEx_Prof, BtGEndAnt, btnGravaPDVServico, btnGravaProduto}) {
        b->setEnabled(false);
        b->setFocusPolicy(Qt::ClickFocus);
    }
    BtEContatos->setEnabled(false);
    // A double-click on a grid loads its row into the edits again.
    for (QTableView* g : {dbContato, dbReferencia, dbCartao, dbProfissional, dbEndAnt, dbPDVServico, dbProduto})
        connect(g, &QTableView::doubleClicked, this, [this] {
            // The grids exist before any list is bound, so lista_ may still be null here.
            if (lista_) lista_->Recopia();
        });
    // Connected last on purpose: adding the first tab already changes the current page, and
    // focoPagina uses edits and labels that don't exist until the montaX methods have run.
    connect(pgSubCadastro, &QTabWidget::currentChanged, this, [this] { focoPagina(); });
}

TfrmClienteSubCadastro::~TfrmClienteSubCadastro() {
    // Clears the global pointer just when it refers to this dialog, so that destroying an older
    // one doesn't wipe out a newer one.
    if (frmClienteSubCadastro == this) frmClienteSubCadastro = nullptr;
}

// Uses the connection given to the constructor, or the application's MySQL connection when it was
// null. The dialog doesn't delete the one it is given, which must therefore outlive it.
platform::Conexao& TfrmClienteSubCadastro::conexao() const { return conexao_ ? *conexao_ : app::ConexaoMySQL(); }

// The pattern of the pages with a lookup: buttons first, because the lookup is handed the save
// button; then the page, because the lookup needs its edit, button and label; and the signals at
// the end, when all the widgets exist.
void TfrmClienteSubCadastro::montaContato() {
    pnContato = painelBotoes(this, "pnContato",
                             {{BtGContatos, "BtGContatos", QStringLiteral("&Gravar")},
                              {BtNContatos, "BtNContatos", QStringLiteral("&Novo")},
                              {BtEContatos, "BtEContatos", QStringLiteral("&Excluir")}});
    montaPagina(Contato, dbContato, "dbContato", pnContato, [this](platform::ui::Formulario& f) {
        f.cria(ZORV_MEMBRO(Ed_Fone))->setInputMask(QLatin1String(kMascaraFone));
        f.cria(ZORV_MEMBRO(Ed_Ramal))->setMaxLength(4);
        app::InstalaFiltroNumero(Ed_Ramal);
        f.colunas({{QStringLiteral("Nr.Telefone"), Ed_Fone, 1}, {QStringLiteral("Ramal"), Ed_Ramal, 1}});
        // The three parts of the lookup are made by helpers rather than by f.cria, then grouped
        // under one label by grupoConsulta. edtID_Contato holds the code, and lblDs_Contato is
        // handed over for its description.
        edtID_Contato = edit(Contato, "edtID_Contato");
        btnPesqContato = botaoPesquisa(Contato, "btnPesqContato");
        lblDs_Contato = rotuloDescricao(Contato, "lblDs_Contato");
        f.cria(ZORV_MEMBRO(Ed_Nome_Cont))->setMaxLength(40);
        f.colunas(
            {{QStringLiteral("Contato *"), grupoConsulta(Contato, edtID_Contato, btnPesqContato, lblDs_Contato), 1},
             {QStringLiteral("Contato"), Ed_Nome_Cont, 1}});
    });
    consContato_ = new app::EdicaoConsulta(edtID_Contato, btnPesqContato, lblDs_Contato,
                                           TabelaConsulta("Contato", "id_contato", "ds_contato"), this);
    // Just a connection passed in is handed on. Without one the lookup keeps its own default, so
    // there is nothing to set.
    if (conexao_) consContato_->DefineConexao(*conexao_);
    consContato_->DefineDependente(BtGContatos);
    // Gives the lookup's search window a way to register a contact that isn't there yet, without
    // leaving this dialog.
    consContato_->DefineInclusao([this](app::TfrmProcurar& p) { IncluirContato(p); });
    connect(Ed_Fone, &QLineEdit::textChanged, this, [this] { HabilitaContato(); });
    // The outer lambda answers the signal and the inner one runs inside ProtegeEvento, the same
    // wrapping the other buttons of the dialog get.
    connect(BtGContatos, &QPushButton::clicked, this, [this] { app::ProtegeEvento([this] { BtGContatosClick(); }); });
    connect(BtNContatos, &QPushButton::clicked, this, [this] { app::ProtegeEvento([this] { BtNContatosClick(); }); });
    connect(BtEContatos, &QPushButton::clicked, this, [this] { app::ProtegeEvento([this] { BtEContatosClick(); }); });
}

void TfrmClienteSubCadastro::montaReferencia() {
    pnReferencia = painelBotoes(this, "pnReferencia",
                                {{BtGReferencia, "BtGReferencia", QStringLiteral("&Gravar")},
                                 {BtNReferencia, "BtNReferencia", QStringLiteral("&Novo")}});
    montaPagina(Referencia, dbReferencia, "dbReferencia", pnReferencia, [this](platform::ui::Formulario& f) {
        f.cria(ZORV_MEMBRO(Data))->setInputMask(QLatin1String(kMascaraData));
        edtID_Ref = edit(Referencia, "edtID_Ref");
        btnPesqRef = botaoPesquisa(Referencia, "btnPesqRef");
        lblDs_Ref = rotuloDescricao(Referencia, "lblDs_Ref");
        f.colunas({{QStringLiteral("Data Consulta"), Data, 1},
                   {QStringLiteral("Referência *"), grupoConsulta(Referencia, edtID_Ref, btnPesqRef, lblDs_Ref), 3}});
        f.cria(ZORV_MEMBRO(Ed_Resp))->setMaxLength(40);
        f.colunas({{QStringLiteral("Nome do Resposável"), Ed_Resp, 1}});
        f.cria(ZORV_MEMBRO(Ed_Obs))->setMaxLength(40);
        f.colunas({{QStringLiteral("Observação"), Ed_Obs, 1}});
    });
    consReferencia_ = new app::EdicaoConsulta(edtID_Ref, btnPesqRef, lblDs_Ref,
                                              TabelaConsulta("Referencia", "id_referencia", "ds_referencia"), this);
    if (conexao_) consReferencia_->DefineConexao(*conexao_);
    consReferencia_->DefineDependente(BtGReferencia);
    consReferencia_->DefineInclusao([this](app::TfrmProcurar& p) { IncluirReferencia(p); });
    // edtID_Ref isn't in this list: its changes are left to consReferencia_, which received the
    // save button as its dependent above.
    for (QLineEdit* e : {Data, Ed_Resp, Ed_Obs})
        connect(e, &QLineEdit::textChanged, this, [this] { HabilitaReferencia(); });
    connect(BtGReferencia, &QPushButton::clicked, this,
            [this] { app::ProtegeEvento([this] { BtGReferenciaClick(); }); });
    connect(BtNReferencia, &QPushButton::clicked, this,
            [this] { app::ProtegeEvento([this] { BtNReferenciaClick(); }); });
    // Clicking a row means altering it: with the flag off, gravaLinha takes the sequence from the
    // list's current row instead of asking for a new one.
    connect(dbReferencia, &QTableView::clicked, this, [] { InclusaoSubCadastro = false; });
}

void TfrmClienteSubCadastro::montaProfissional() {
    pnProfissional = painelBotoes(
        this, "pnProfissional",
        {{BtEx_Prof, "BtEx_Prof", QStringLiteral("&Gravar")}, {BtN_Prof, "BtN_Prof", QStringLiteral("&Novo")}});
    montaPagina(Profissional, dbProfissional, "dbProfissional", pnProfissional, [this](platform::ui::Formulario& f) {
        edtProfissao = edit(Profissional, "edtProfissao");
        btnPesqProfissao = botaoPesquisa(Profissional, "btnPesqProfissao");
        lblDs_profissao = rotuloDescricao(Profissional, "lblDs_profissao");
        f.colunas({{QStringLiteral("Profissão *"),
                    grupoConsulta(Profissional, edtProfissao, btnPesqProfissao, lblDs_profissao), 1}});
        f.cria(ZORV_MEMBRO(Ed_Rs_Prof))->setMaxLength(40);
        f.cria(ZORV_MEMBRO(Ed_Fant_Prof))->setMaxLength(40);
        f.colunas(
            {{QStringLiteral("Razão Social"), Ed_Rs_Prof, 1}, {QStringLiteral("Nome Fantasia"), Ed_Fant_Prof, 1}});
        f.cria(ZORV_MEMBRO(Ed_End_Prof))->setMaxLength(40);
        f.cria(ZORV_MEMBRO(Ed_Nr_Prof))->setMaxLength(6);
        f.cria(ZORV_MEMBRO(Ed_Com_Prof))->setMaxLength(40);
        f.colunas({{QStringLiteral("Endereço"), Ed_End_Prof, 3},
                   {QStringLiteral("Nr"), Ed_Nr_Prof, 1},
                   {QStringLiteral("Complemento"), Ed_Com_Prof, 2}});
        f.cria(ZORV_MEMBRO(Ed_Bairro_Prof))->setMaxLength(40);
        f.cria(ZORV_MEMBRO(Ed_Cep_Prof))->setInputMask(QLatin1String(kMascaraCep));
        f.cria(ZORV_MEMBRO(Ed_Cid_Prof))->setMaxLength(40);
        listaUF(f.cria(ZORV_MEMBRO(Ed_Uf_Prof)));
        f.colunas({{QStringLiteral("Bairro"), Ed_Bairro_Prof, 2},
                   {QStringLiteral("Cep"), Ed_Cep_Prof, 1},
                   {QStringLiteral("Cidade"), Ed_Cid_Prof, 2},
                   {QStringLiteral("UF"), Ed_Uf_Prof, 0}});
        f.cria(ZORV_MEMBRO(Ed_Conta_Prof))->setMaxLength(40);
        f.cria(ZORV_MEMBRO(Ed_Fone_Prof))->setInputMask(QLatin1String(kMascaraFone));
        f.cria(ZORV_MEMBRO(Ed_Adm))->setInputMask(QLatin1String(kMascaraData));
        // The salary starts as a formatted zero, not as an empty text; BtN_ProfClick restores the
        // same value after clearing the page.
        f.cria(ZORV_MEMBRO(Ed_Sal_Prof))->setText(QStringLiteral("0,00"));
        f.colunas({{QStringLiteral("Contatos"), Ed_Conta_Prof, 2},
                   {QStringLiteral("Telefone"), Ed_Fone_Prof, 1},
                   {QStringLiteral("Dt. Admissão"), Ed_Adm, 1},
                   {QStringLiteral("Salário"), Ed_Sal_Prof, 1}});
    });
    app::InstalaFiltroDecimal(Ed_Sal_Prof);
    // Sends the focus events of this edit to eventFilter, which reformats the amount when the user
    // leaves it. The decimal filter above is a separate step, set on the same edit.
    Ed_Sal_Prof->installEventFilter(this);
    consProfissao_ = new app::EdicaoConsulta(edtProfissao, btnPesqProfissao, lblDs_profissao,
                                             TabelaConsulta("Profissao", "id_profissao", "ds_profissao"), this);
    if (conexao_) consProfissao_->DefineConexao(*conexao_);
    consProfissao_->DefineInclusao([this](app::TfrmProcurar& p) { IncluirProfissao(p); });
    // This page connects to the lookup's Mudou signal instead of naming a dependent button, so the
    // button takes the validity that the signal reports.
    connect(consProfissao_, &app::EdicaoConsulta::Mudou, this, [this](bool valido) { BtEx_Prof->setEnabled(valido); });
    for (QLineEdit* e : {Ed_Rs_Prof, Ed_Fant_Prof, Ed_End_Prof, Ed_Nr_Prof, Ed_Com_Prof, Ed_Bairro_Prof, Ed_Cep_Prof,
                         Ed_Cid_Prof, Ed_Conta_Prof, Ed_Fone_Prof, Ed_Adm, Ed_Sal_Prof})
        connect(e, &QLineEdit::textChanged, this, [this] { HabilitaProfissional(); });
    connect(Ed_Uf_Prof, &QComboBox::currentTextChanged, this, [this] { HabilitaProfissional(); });
    connect(BtEx_Prof, &QPushButton::clicked, this, [this] { app::ProtegeEvento([this] { BtEx_ProfClick(); }); });
    connect(BtN_Prof, &QPushButton::clicked, this, [this] { app::ProtegeEvento([this] { BtN_ProfClick(); }); });
    connect(dbProfissional, &QTableView::clicked, this, [] { InclusaoSubCadastro = false; });
}

// The one page built here without a lookup: the address is free text, so there is no connection to
// hand on and HabilitaEndereco alone drives the save button.
void TfrmClienteSubCadastro::montaEndereco() {
    pnEndereco = painelBotoes(
        this, "pnEndereco",
        {{BtGEndAnt, "BtGEndAnt", QStringLiteral("&Gravar")}, {BitBtn5, "BitBtn5", QStringLiteral("&Novo")}});
    montaPagina(Endereco, dbEndAnt, "dbEndAnt", pnEndereco, [this](platform::ui::Formulario& f) {
        f.cria(ZORV_MEMBRO(Ed_EndeA))->setMaxLength(40);
        f.cria(ZORV_MEMBRO(Ed_NrA))->setMaxLength(6);
        f.cria(ZORV_MEMBRO(Ed_ComA))->setMaxLength(40);
        f.colunas({{QStringLiteral("Endereço"), Ed_EndeA, 3},
                   {QStringLiteral("Nr"), Ed_NrA, 1},
                   {QStringLiteral("Complemento"), Ed_ComA, 2}});
        f.cria(ZORV_MEMBRO(Ed_BairroA))->setMaxLength(40);
        f.cria(ZORV_MEMBRO(Ed_CepA))->setInputMask(QLatin1String(kMascaraCep));
        f.cria(ZORV_MEMBRO(Ed_CidA))->setMaxLength(40);
        listaUF(f.cria(ZORV_MEMBRO(Ed_UfA)));
        f.cria(ZORV_MEMBRO(Ed_TempoA))->setMaxLength(20);
        f.colunas({{QStringLiteral("Bairro"), Ed_BairroA, 2},
                   {QStringLiteral("Cep"), Ed_CepA, 1},
                   {QStringLiteral("Cidade"), Ed_CidA, 2},
                   {QStringLiteral("UF"), Ed_UfA, 0},
                   {QStringLiteral("Tempo"), Ed_TempoA, 1}});
    });
    for (QLineEdit* e : {Ed_EndeA, Ed_NrA, Ed_ComA, Ed_BairroA, Ed_CepA, Ed_CidA, Ed_TempoA})
        connect(e, &QLineEdit::textChanged, this, [this] { HabilitaEndereco(); });
    // The state is a combo box and has its own signal, so it can't be part of the loop over line
    // edits above.
    connect(Ed_UfA, &QComboBox::currentTextChanged, this, [this] { HabilitaEndereco(); });
    connect(BtGEndAnt, &QPushButton::clicked, this, [this] { app::ProtegeEvento([this] { BtGEndAntClick(); }); });
    connect(BitBtn5, &QPushButton::clicked, this, [this] { app::ProtegeEvento([this] { BitBtn5Click(); }); });
    connect(dbEndAnt, &QTableView::clicked, this, [this] {
        // The flag is cleared just when the list really has a current row; otherwise the next save
        // would be an alteration with no sequence to alter.
        if (lista_ && lista_->Linha() >= 0) InclusaoSubCadastro = false;
    });
}

// Must be called before the dialog is used, with pagina from 0 to 6, since it indexes the table of
// grids directly. The list is kept by address and not owned, so it has to live as long as the
// dialog uses it.
void TfrmClienteSubCadastro::SelecionaPagina(int pagina, ListaAdicional& lista) {
    lista_ = &lista;
    // Every page but the chosen one is hidden. If the current index changes along the way,
    // currentChanged calls focoPagina; if it doesn't, showEvent still sets the focus.
    for (int i = 0; i < pgSubCadastro->count(); ++i) pgSubCadastro->setTabVisible(i, i == pagina);
    pgSubCadastro->setCurrentIndex(pagina);
    // Pairs each grid with its columns in tab order: page 3 gives dbProfissional with
    // ColunasProfissional(), and page 4 dbEndAnt with ColunasEnderecoAnterior().
    const std::vector<std::pair<QTableView*, std::vector<ColunaGrade>>> grades{
        {dbContato, ColunasContato(false)},    {dbReferencia, ColunasReferencia()},
        {dbCartao, ColunasCartao()},           {dbProfissional, ColunasProfissional()},
        {dbEndAnt, ColunasEnderecoAnterior()}, {dbPDVServico, ColunasServico()},
        {dbProduto, ColunasProduto()}};
    const auto& [g, colunas] = grades[static_cast<std::size_t>(pagina)];
    lista.Vincula(g, colunas);
}

int TfrmClienteSubCadastro::Pagina() const { return pgSubCadastro->currentIndex(); }

void TfrmClienteSubCadastro::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // The rights are asked for at each showing, not once at construction. A user without them
    // still sees the fields and the grid, but no button panel on any page.
    const bool direitos = app::UsuarioComDireitos();
    for (QWidget* p : {pnContato, pnReferencia, pnCartao, pnProfissional, pnEndereco, pnPDVServico, pnProduto})
        p->setVisible(direitos);
    // Repeats the focus step because selecting the page that was already current emits no signal,
    // and the choice may have been made before the dialog was visible.
    focoPagina();
}

void TfrmClienteSubCadastro::focoPagina() {
    QWidget* p = pgSubCadastro->currentWidget();
    if (p == Contato) {
        app::DefineFoco(Ed_Fone);
    } else if (p == Referencia) {
        // Removes the description left by an earlier use, before the focus goes to the first
        // field.
        lblDs_Ref->clear();
        app::DefineFoco(Data);
    } else if (p == CartCredito) {
        // For a new card the typing starts at the administrator; for a loaded one it starts at the
        // control number.
        app::DefineFoco(InclusaoSubCadastro ? edtAdministradora : edtNrControle);
    } else if (p == Profissional) {
        app::DefineFoco(Ed_Rs_Prof);
    } else if (p == Endereco) {
        app::DefineFoco(Ed_EndeA);
    } else if (p == TabSheet1) {
        app::DefineFoco(edtProduto);
    }
}

bool TfrmClienteSubCadastro::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::FocusOut) {
        // Amounts are normalised when the edit loses focus rather than during typing, so the text
        // doesn't change under the cursor. An edit in this list is reached just if the filter was
        // installed on it, as montaProfissional does for Ed_Sal_Prof.
        for (QLineEdit* m : {Ed_Sal_Prof, edtValorServico, edtValorProduto, edtPerSubstituicao, edtPerLucro})
            if (o == m) m->setText(q(app::FormataValor(app::RetiraPontos(texto(m)))));
    }
    if (e->type() == QEvent::MouseButtonRelease && (o == pnPDVServico || o == pnProduto)) app::MostraPosicao();
    // Neither branch consumes the event, so the widget still does its own handling of the focus or
    // the mouse.
    return QDialog::eventFilter(o, e);
}

// Searches the whole dialog, so the fields of all pages are emptied, not just those of the visible
// one. Changed texts emit their signals, and so the Habilita methods run and update the save
// buttons.
void TfrmClienteSubCadastro::LimpaCampos() {
    for (QLineEdit* e : findChildren<QLineEdit*>()) {
        // An editable combo box contains a line edit of its own; it is skipped because the combo
        // is reset as a whole below, through index -1, which selects nothing.
        if (qobject_cast<QComboBox*>(e->parentWidget())) continue;
        e->clear();
    }
    for (QComboBox* c : findChildren<QComboBox*>()) c->setCurrentIndex(-1);
}

std::string TfrmClienteSubCadastro::proximoCodigo(const char* tabela, const char* coluna) const {
    // The condition limits the numbering to this client's rows. Two clients can thus hold the same
    // sequence number, and a row is found again only by ID_CLIFOR and the sequence together.
    return std::to_string(app::GeraCodigo(conexao(), tabela, coluna, app::SqlCond("ID_CLIFOR = ?", {CodigoCliFor})));
}

// Common path of saving a reference, a job or an address: chooses the sequence, lets the callback
// write the record, and on success reopens the list on that row. If the callback returns false,
// the list isn't touched and the typed fields stay for another try.
void TfrmClienteSubCadastro::gravaLinha(const char* tabela, const char* coluna,
                                        const std::function<bool(const std::string&, bool)>& grava) {
    const bool insere = InclusaoSubCadastro;
    // An insertion asks for a new number; an alteration reuses the one in the list's current row.
    // For client 7 with row 3 current, the callback gets ("3", false), and the list is then
    // positioned by ID_CLIFOR "7" and the sequence "3".
    const std::string seq =
        insere ? proximoCodigo(tabela, coluna) : (lista_ ? lista_->Campo(QLatin1String(coluna)) : std::string());
    if (grava(seq, insere)) reabre({{QLatin1String("ID_CLIFOR"), CodigoCliFor}, {QLatin1String(coluna), seq}});
}

// The saved data is read again before the row is searched for, since a row just inserted isn't in
// the list until then. Without a bound list there is nothing to refresh.
void TfrmClienteSubCadastro::reabre(const std::vector<std::pair<QString, std::string>>& chave) {
    if (!lista_) return;
    lista_->Reabre();
    lista_->Localiza(chave);
}

// These five adapt an opening function to what a lookup expects: InclusaoPorJanela turns it into a
// handler, which is called at once with the search window.
void TfrmClienteSubCadastro::IncluirContato(app::TfrmProcurar& p) { app::InclusaoPorJanela(AbreContato)(p); }
void TfrmClienteSubCadastro::IncluirReferencia(app::TfrmProcurar& p) { app::InclusaoPorJanela(AbreReferencia)(p); }
void TfrmClienteSubCadastro::IncluirProfissao(app::TfrmProcurar& p) { app::InclusaoPorJanela(AbreProfissao)(p); }
void TfrmClienteSubCadastro::IncluirCartaoCredito(app::TfrmProcurar& p) { app::InclusaoPorJanela(AbreCartCred)(p); }
void TfrmClienteSubCadastro::IncluirServico(app::TfrmProcurar& p) { app::InclusaoPorJanela(AbreServicos)(p); }

// Contacts.

void TfrmClienteSubCadastro::HabilitaContato() {
    // Having text in the code edit isn't enough: the lookup must also accept the code.
    BtGContatos->setEnabled(cheio(Ed_Fone->text()) && cheio(edtID_Contato->text()) && consContato_->Valido());
}

// Doesn't go through gravaLinha, because here the number typed can decide between insertion and
// alteration, and not just the flag.
void TfrmClienteSubCadastro::BtGContatosClick() {
    app::TelefoneCliente t{CodigoCliFor,        {},
                           texto(Ed_Fone),      texto(Ed_Ramal),
                           texto(Ed_Nome_Cont), edtID_Contato->text().trimmed().toStdString()};
    // A number the client has updates that phone; a loaded row keeps its row even with a new number.
    t.sequencia = app::BuscaCampo(conexao(), "CLI_FORFONE", "ID_CLIENTECONTATO",
                                  app::SqlCond("ID_CLIFOR = ? and NUMERO = ?", {CodigoCliFor, t.numero}));
    // Example: rows 1 and 2 hold numbers A and B. With row 2 loaded, typing an unused C finds no
    // match and keeps sequence 2, so B becomes C; typing A finds row 1 and alters that one. In
    // insertion mode an unused number leaves the sequence empty, and a row is added.
    if (t.sequencia.empty() && !InclusaoSubCadastro && lista_ && !lista_->Campo("ID_CLIFOR").empty())
        t.sequencia = lista_->Campo("ID_CLIENTECONTATO");
    bool ok;
    if (!t.sequencia.empty()) {
        ok = app::AlteraTelefone(conexao(), t);
    } else {
        // A new sequence is asked for just when neither the number nor the loaded row supplied
        // one.
        t.sequencia = proximoCodigo("CLI_FORFONE", "ID_CLIENTECONTATO");
        ok = app::InsereTelefone(conexao(), t);
    }
    if (ok) reabre({{"ID_CLIFOR", CodigoCliFor}, {"ID_CLIENTECONTATO", t.sequencia}});
}

void TfrmClienteSubCadastro::BtEContatosClick() {
    // A blank ID_CLIFOR in the current row means that no stored telephone is selected, so there is
    // nothing to delete.
    if (!lista_ || lista_->Campo("ID_CLIFOR").empty()) return;
    if (!app::Confirma("Confirma a exclusão do fone abaixo ?\r\rTelefone: " + lista_->Campo("NUMERO"), app::tmPergunta,
                       2))
        return;
    app::ExcluiRegistro(
        conexao(), "CLI_FORFONE",
        app::SqlCond("ID_CLIFOR = ? and ID_CLIENTECONTATO = ?", {CodigoCliFor, lista_->Campo("ID_CLIENTECONTATO")}));
    // The list is reopened without searching for a key, since the row that was current no longer
    // exists.
    lista_->Reabre();
}

void TfrmClienteSubCadastro::BtNContatosClick() {
    // Clears this page's own edits instead of calling LimpaCampos, so the other pages keep their
    // contents.
    for (QLineEdit* e : {Ed_Fone, Ed_Ramal, edtID_Contato, Ed_Nome_Cont}) e->clear();
    InclusaoSubCadastro = true;
    // Has to follow the clearing above, because emptying Ed_Fone runs HabilitaContato, which sets
    // this button itself. Deletion is turned off as well, as no row is being edited now.
    BtGContatos->setEnabled(false);
    BtEContatos->setEnabled(false);
    app::DefineFoco(Ed_Fone);
}

// References.

void TfrmClienteSubCadastro::HabilitaReferencia() {
    // The person's name and the remark are required along with the reference, and the lookup must
    // hold a valid code.
    BtGReferencia->setEnabled(cheio(Data->text()) && cheio(Ed_Resp->text()) && cheio(edtID_Ref->text()) &&
                              cheio(Ed_Obs->text()) && consReferencia_->Valido());
}

void TfrmClienteSubCadastro::BtGReferenciaClick() {
    // The second member, the sequence, is left empty: it isn't known until gravaLinha has chosen
    // between a new row and the current one, and the callback fills it in.
    app::ReferenciaCliente r{CodigoCliFor,   {},           dataTexto(Data), edtID_Ref->text().trimmed().toStdString(),
                             texto(Ed_Resp), texto(Ed_Obs)};
    gravaLinha("CLI_FORREFERENCIA", "SEQUENCIAL_DO_CLIENTE", [&](const std::string& seq, bool insere) {
        r.sequencia = seq;
        // Both functions take the same arguments, so the flag just picks which one is called. A
        // false result shows a message that matches the operation and keeps gravaLinha from
        // reopening the list.
        if ((insere ? app::InsereReferencia : app::AlteraReferencia)(conexao(), r)) return true;
        app::Mensagem(insere ? "Não foi possível inserir a referência !" : "Não foi possível alterar a referência !",
                      app::tmErro);
        return false;
    });
}

void TfrmClienteSubCadastro::BtNReferenciaClick() {
    LimpaCampos();
    InclusaoSubCadastro = true;
    app::DefineFoco(Data);
}

// Career.

void TfrmClienteSubCadastro::HabilitaProfissional() { BtEx_Prof->setEnabled(cheio(Ed_Rs_Prof->text())); }

void TfrmClienteSubCadastro::BtEx_ProfClick() {
    // The values are matched to the members by position, so two texts exchanged by mistake would
    // still compile. Here the postal code comes before the district, while EnderecoAnterior below
    // takes them the other way round.
    app::CarreiraCliente c{CodigoCliFor,
                           {},
                           texto(Ed_Rs_Prof),
                           texto(Ed_Fant_Prof),
                           texto(Ed_End_Prof),
                           texto(Ed_Nr_Prof),
                           texto(Ed_Com_Prof),
                           texto(Ed_Cep_Prof),
                           texto(Ed_Bairro_Prof),
                           texto(Ed_Cid_Prof),
                           Ed_Uf_Prof->currentText().trimmed().toStdString(),
                           dataTexto(Ed_Adm),
                           texto(Ed_Sal_Prof),
                           edtProfissao->text().trimmed().toStdString(),
                           texto(Ed_Fone_Prof),
                           texto(Ed_Conta_Prof)};
    gravaLinha("CLI_FORCARREIRA", "ID_CARREIRA", [&](const std::string& seq, bool insere) {
        c.sequencia = seq;
        return (insere ? app::InsereCarreira : app::AlteraCarreira)(conexao(), c);
    });
}

void TfrmClienteSubCadastro::BtN_ProfClick() {
    InclusaoSubCadastro = true;
    LimpaCampos();
    // Comes after LimpaCampos, which would otherwise wipe it out; a new job starts with a zero
    // salary.
    Ed_Sal_Prof->setText(QStringLiteral("0,00"));
    app::DefineFoco(Ed_Rs_Prof);
}

// Previous addresses.

void TfrmClienteSubCadastro::HabilitaEndereco() {
    // The state and the six listed edits are all required. Ed_CepA also triggers this check when
    // it changes, but isn't one of the conditions.
    bool ok = cheio(Ed_UfA->currentText());
    for (QLineEdit* e : {Ed_EndeA, Ed_NrA, Ed_ComA, Ed_BairroA, Ed_CidA, Ed_TempoA}) ok = ok && cheio(e->text());
    BtGEndAnt->setEnabled(ok);
}

void TfrmClienteSubCadastro::BtGEndAntClick() {
    app::EnderecoAnterior a{CodigoCliFor,
                            {},
                            texto(Ed_EndeA),
                            texto(Ed_NrA),
                            texto(Ed_ComA),
                            texto(Ed_BairroA),
                            texto(Ed_CepA),
                            texto(Ed_CidA),
                            Ed_UfA->currentText().trimmed().toStdString(),
                            texto(Ed_TempoA)};
    // The record is captured by reference, so the sequence set inside the callback is the one
    // written; gravaLinha calls it at once, while the local is still alive.
    gravaLinha("CLI_FORENDANT", "ID_ENDERECOANT", [&](const std::string& seq, bool insere) {
        a.sequencia = seq;
        return (insere ? app::InsereEnderecoAnterior : app::AlteraEnderecoAnterior)(conexao(), a);
    });
}

// The "Novo" button of the address page. As on the other pages, it turns insertion on, and the
// next save then asks for a new sequence instead of altering the row that was loaded.
void TfrmClienteSubCadastro::BitBtn5Click() {
    LimpaCampos();
    InclusaoSubCadastro = true;
    app::DefineFoco(Ed_EndeA);
}

}  // namespace zorv::registries
