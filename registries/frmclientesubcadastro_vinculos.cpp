// The credit-card, service and product pages of the sub-record window.
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>

#include "app/edicaoconsulta.h"
#include "app/erropadrao.h"
#include "app/exclusao.h"
#include "app/geracodigo.h"
#include "app/globais.h"
#include "app/mensagens.h"
#include "app/rotinas.h"
#include "app/subregistros.h"
#include "platform/db/conexao.h"
#include "platform/formatos.h"
#include "platform/ui/conversao.h"
#include "platform/ui/formulario.h"
#include "registries/camposjanela.h"
#include "registries/frmclientesubcadastro.h"
#include "registries/gradesubcadastro.h"
#include "registries/listaadicional.h"

namespace zorv::registries {

using namespace janela;
using platform::ui::q;
using platform::ui::Rotulos;

namespace {
// Surrounding spaces are dropped, so an edit holding just blanks counts as an empty code in the
// tests that enable the "&Gravar" buttons and in the values saved.
std::string codigo(const QLineEdit* e) { return e->text().trimmed().toStdString(); }
// A displayed amount ("1.234,50") as a number; 0 when it is not one.
double numero(const QLineEdit* e) {
    // The thousands points go first, because the parse then meets a single separator: "1.234,50"
    // becomes "1234,50" and then 1234.5. Text that does not parse gives 0, which HabilitaServico
    // treats as no price.
    return platform::StrToFloat(app::RetiraPontos(texto(e)), platform::Formatos::Padrao()).value_or(0);
}
// A money or percentage edit: decimal keys, "0,00" at first, normalised on exit.
void valor(QLineEdit* e, QObject* filtro) {
    app::InstalaFiltroDecimal(e);
    // The text is set here, while the page is being built and before its textChanged connections
    // exist, so this first value does not call the page's Habilita method.
    e->setText(QStringLiteral("0,00"));
    e->setAlignment(Qt::AlignRight);
    e->installEventFilter(filtro);
}
// An amount of the list in the system's currency format.
std::string moeda(const std::string& valorLista) {
    std::string t = valorLista;
    t.erase(std::remove(t.begin(), t.end(), ','), t.end());
    return "R$ " + FormataNumero(QString::fromStdString(t).toDouble()).toStdString();
}
// The grid of the page drawn by the delegate.
void desenha(QTableView* g, DelegadoSubCadastro::Tipo tipo) { g->setItemDelegate(new DelegadoSubCadastro(tipo, g)); }
}  // namespace

// Builds the card page from top to bottom: lookup row, card data, grid, buttons. The widgets must
// exist before the lookup object and the connections at the end, which use their pointers.
void TfrmClienteSubCadastro::montaCartao() {
    // The panel comes first because this call fills the button pointers that DefineDependente and
    // the connections use further down. The window is its parent just until the page takes it
    // over.
    pnCartao = painelBotoes(
        this, "pnCartao",
        {{BtGD_Pessoais, "BtGD_Pessoais", QStringLiteral("&Gravar")}, {BitBtn1, "BitBtn1", QStringLiteral("&Novo")}});
    platform::ui::Formulario f(CartCredito, Rotulos::Acima);
    edtAdministradora = edit(CartCredito, "edtAdministradora");
    btnPesqAdministradora = botaoPesquisa(CartCredito, "btnPesqAdministradora");
    lblDs_Cartao = rotuloDescricao(CartCredito, "lblDs_Cartao");
    f.colunas({{QStringLiteral("Administradora *"),
                grupoConsulta(CartCredito, edtAdministradora, btnPesqAdministradora, lblDs_Cartao), 1}});
    f.cria(ZORV_MEMBRO(edtNrCartao))->setMaxLength(30);
    app::InstalaFiltroNumero(edtNrCartao);
    f.cria(ZORV_MEMBRO(edtNrControle))->setMaxLength(10);
    // The mask asks for two digits, a slash and four digits, with "_" shown in blank positions. A
    // filled edit therefore reads like "12/2030", the form BtGD_PessoaisClick needs to build a
    // full date.
    f.cria(ZORV_MEMBRO(edtValidade))->setInputMask(QStringLiteral("99/9999;_"));
    f.colunas({{QStringLiteral("Número do Cartão"), edtNrCartao, 2},
               {QStringLiteral("Número de Controle"), edtNrControle, 1},
               {QStringLiteral("Validade"), edtValidade, 1}});
    dbCartao = grade(CartCredito, "dbCartao");
    desenha(dbCartao, DelegadoSubCadastro::Tipo::Cartoes);
    f.linha(dbCartao, 1);
    pnCartao->setParent(CartCredito);
    f.linha(pnCartao);
    consAdministradora_ =
        new app::EdicaoConsulta(edtAdministradora, btnPesqAdministradora, lblDs_Cartao,
                                TabelaConsulta("CartaoCred", "id_administradora", "nm_administradora"), this);
    // The window can be created without a connection; the lookup is then built but not given one.
    if (conexao_) consAdministradora_->DefineConexao(*conexao_);
    consAdministradora_->DefineDependente(BtGD_Pessoais);
    consAdministradora_->DefineInclusao([this](app::TfrmProcurar& p) { IncluirCartaoCredito(p); });
    // A change of administrator reloads ControleObrigatorio, which BtGD_PessoaisClick tests later.
    // Without this link the save would judge the control number by the previous administrator's
    // rule.
    connect(consAdministradora_, &app::EdicaoConsulta::Mudou, this,
            [this] { app::ProtegeEvento([this] { consultaAdministradora(); }); });
    connect(BtGD_Pessoais, &QPushButton::clicked, this,
            [this] { app::ProtegeEvento([this] { BtGD_PessoaisClick(); }); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { app::ProtegeEvento([this] { BitBtn1Click(); }); });
    // Clicking a row switches the page to alteration. Administrator and card number identify the
    // row being altered, so they are locked, while control number and expiry stay open.
    // BitBtn1Click reverses both settings.
    connect(dbCartao, &QTableView::clicked, this, [this] {
        AtivaCampoCartCred(false);
        InclusaoSubCadastro = false;
    });
}

// Refreshes ControleObrigatorio for the administrator now in the edit, reading the flag from its
// CartaoCred row.
void TfrmClienteSubCadastro::consultaAdministradora() {
    // Cleared before the early return and the query, so a blank or unknown code leaves the control
    // number optional instead of keeping the last administrator's answer.
    ControleObrigatorio = false;
    const QString cod = edtAdministradora->text().trimmed();
    if (cod.isEmpty()) return;
    QSqlQuery qry = conexao().Consultar(
        QStringLiteral("select sn_controleobrigatorio from CartaoCred where id_administradora = ?"), {cod});
    // The comparison ignores case: "s" and "S" both demand the number, while another value or a
    // null does not.
    if (qry.next()) ControleObrigatorio = qry.value(0).toString().toUpper() == QLatin1String("S");
}

void TfrmClienteSubCadastro::AtivaCampoCartCred(bool ativo) {
    // The list type is spelled out because the pointers have different types (QLineEdit and
    // QPushButton), from which a plain braced list could not deduce a common one.
    for (QWidget* w : std::initializer_list<QWidget*>{edtAdministradora, btnPesqAdministradora, edtNrCartao})
        w->setEnabled(ativo);
}

// Saves the card as an insertion or an alteration, depending on InclusaoSubCadastro. The control
// number is checked first, so a refused card never reaches the database and the typed data stays
// for correction.
void TfrmClienteSubCadastro::BtGD_PessoaisClick() {
    // toInt gives 0 for blank or non-numeric text, so "", "abc" and "000" are all refused when the
    // administrator demands a number.
    if (ControleObrigatorio && edtNrControle->text().trimmed().toInt() == 0) {
        app::Mensagem("Número de controle obrigatório para essa administradora !", app::tmAtencao);
        app::DefineFoco(edtNrControle);
        return;
    }
    // The edit holds month and year alone, so the first day of the month completes the date:
    // "12/2030" is passed on as "01/12/2030".
    const app::CartaoCliente c{CodigoCliFor, codigo(edtAdministradora), codigo(edtNrCartao), texto(edtNrControle),
                               "01/" + texto(edtValidade)};
    bool ok;
    if (InclusaoSubCadastro) {
        ok = app::InsereCartao(conexao(), c);
    } else {
        // The active flag comes from the list's current row, not from the form. An alteration goes
        // on just when that flag is exactly "S"; with no list bound it stops here too.
        if (!lista_ || lista_->Campo("sn_ativo") != "S") {
            app::Mensagem("Não é permitido alterar um cartão cancelado !", app::tmAtencao);
            return;
        }
        ok = app::AlteraCartao(conexao(), c);
    }
    // The grid is reopened after a successful write, on the row with this client, administrator
    // and card number. These three fields are the key, which is why an alteration keeps the last
    // two locked.
    if (ok) reabre({{"ID_CLIFOR", CodigoCliFor}, {"ID_ADMINISTRADORA", c.administradora}, {"ID_CARTAO", c.cartao}});
}

// Starts a new card. The key fields are enabled before the focus call because a disabled widget
// does not accept keyboard focus, and a click on the grid may have locked them.
void TfrmClienteSubCadastro::BitBtn1Click() {
    LimpaCampos();
    InclusaoSubCadastro = true;
    AtivaCampoCartCred(true);
    app::DefineFoco(edtAdministradora);
}

// Services.

void TfrmClienteSubCadastro::montaServico() {
    pnPDVServico = painelBotoes(this, "pnPDVServico",
                                {{btnGravaPDVServico, "btnGravaPDVServico", QStringLiteral("&Gravar")},
                                 {BitBtn7, "BitBtn7", QStringLiteral("&Novo")},
                                 {btnExcluiPDVServico, "btnExcluiPDVServico", QStringLiteral("&Excluir")}});
    platform::ui::Formulario f(PDVServico, Rotulos::Acima);
    edtPDVServico = edit(PDVServico, "edtPDVServico");
    btnPesqPDVServico = botaoPesquisa(PDVServico, "btnPesqPDVServico");
    lblDs_PDVServico = rotuloDescricao(PDVServico, "lblDs_PDVServico");
    f.cria(ZORV_MEMBRO(edtValorServico));
    valor(edtValorServico, this);
    f.colunas({{QStringLiteral("Serviço *"),
                grupoConsulta(PDVServico, edtPDVServico, btnPesqPDVServico, lblDs_PDVServico), 3},
               {QStringLiteral("Valor do Serviço"), edtValorServico, 1}});
    dbPDVServico = grade(PDVServico, "dbPDVServico");
    desenha(dbPDVServico, DelegadoSubCadastro::Tipo::Numeros);
    f.linha(dbPDVServico, 1);
    pnPDVServico->setParent(PDVServico);
    pnPDVServico->installEventFilter(this);
    f.linha(pnPDVServico);
    consServico_ = new app::EdicaoConsulta(edtPDVServico, btnPesqPDVServico, lblDs_PDVServico,
                                           TabelaConsulta("PDVServico", "id_pdvservico", "ds_servico"), this);
    if (conexao_) consServico_->DefineConexao(*conexao_);
    consServico_->DefineInclusao([this](app::TfrmProcurar& p) { IncluirServico(p); });
    // A change of service goes through consultaServico, which proposes the price and then updates
    // "&Gravar". Typing a price takes the shorter path, straight to HabilitaServico.
    connect(consServico_, &app::EdicaoConsulta::Mudou, this,
            [this] { app::ProtegeEvento([this] { consultaServico(); }); });
    connect(edtValorServico, &QLineEdit::textChanged, this, [this] { HabilitaServico(); });
    connect(btnGravaPDVServico, &QPushButton::clicked, this,
            [this] { app::ProtegeEvento([this] { btnGravaPDVServicoClick(); }); });
    connect(BitBtn7, &QPushButton::clicked, this, [this] { app::ProtegeEvento([this] { BitBtn7Click(); }); });
    connect(btnExcluiPDVServico, &QPushButton::clicked, this,
            [this] { app::ProtegeEvento([this] { btnExcluiPDVServicoClick(); }); });
}

// Proposes the service's own price when a valid service is chosen. It replaces whatever is in the
// price edit, so a special price for the client has to be typed after the service.
void TfrmClienteSubCadastro::consultaServico() {
    if (consServico_->Valido()) {
        QSqlQuery qry = conexao().Consultar(QStringLiteral("select vlr_valor from PDVServico where id_pdvservico = ?"),
                                            {edtPDVServico->text().trimmed()});
        if (qry.next()) edtValorServico->setText(FormataNumero(qry.value(0).toDouble()));
    }
    // Called even though setText may already have triggered it: textChanged is not emitted when
    // the text stays the same, nor when the service is invalid and no price is set, yet the button
    // must still follow the new code.
    HabilitaServico();
}

// Saving needs a price above zero, a code and a description in the label. For example, "0,00"
// keeps the button off, and "12,50" turns it on once the typed code has a description.
void TfrmClienteSubCadastro::HabilitaServico() {
    btnGravaPDVServico->setEnabled(numero(edtValorServico) > 0 && !codigo(edtPDVServico).empty() &&
                                   !lblDs_PDVServico->text().isEmpty());
}

// Inserts or alters the client's service row. Company, warehouse, client and row code together
// identify it, and the same four are used by the deletion.
void TfrmClienteSubCadastro::btnGravaPDVServicoClick() {
    const std::string valorSQL = app::ValorSQL(texto(edtValorServico));
    // Declared outside the branches because reabre needs the row code afterwards, whether it was
    // generated or read from the list.
    std::string linha;
    bool ok;
    if (InclusaoSubCadastro) {
        // The code is generated under the same company, warehouse and client condition that later
        // locates the row, so a change to the key must be made here, in the alteration and in the
        // deletion alike.
        linha = std::to_string(app::GeraCodigo(conexao(), "PDVServicoCli_For", "id_servicocli_for",
                                               app::SqlCond("id_empresa = ? and id_almoxarifado = ? and id_clifor = ?",
                                                            {app::IdEmpresa, app::IdAlmoxarifado, CodigoCliFor})));
        ok = app::InsereRegistro(
            conexao(), "PDVServicoCli_For",
            {"id_empresa", "id_almoxarifado", "id_clifor", "id_servicocli_for", "id_pdvservico", "vlr_valor"},
            {app::IdEmpresa, app::IdAlmoxarifado, CodigoCliFor, linha, codigo(edtPDVServico), valorSQL});
    } else {
        // The row code comes from the list's current row. The service is an ordinary column here,
        // not part of the key, so an alteration may swap the service as well as its price.
        linha = lista_ ? lista_->Campo("id_servicocli_for") : std::string();
        ok = app::AlteraRegistro(
            conexao(), "PDVServicoCli_For", {"id_pdvservico", "vlr_valor"}, {codigo(edtPDVServico), valorSQL},
            app::SqlCond("id_empresa = ? and id_almoxarifado = ? and id_clifor = ? and id_servicocli_for = ?",
                         {app::IdEmpresa, app::IdAlmoxarifado, CodigoCliFor, linha}),
            "");
    }
    if (!ok) {
        app::Mensagem("Não foi possível vincular o serviço para o cliente !", app::tmErro);
        return;
    }
    reabre({{"id_clifor", CodigoCliFor}, {"id_servicocli_for", linha}});
}

// Starts a new service row. The zero price keeps "&Gravar" disabled through HabilitaServico until
// a service proposes a price or one is typed.
void TfrmClienteSubCadastro::BitBtn7Click() {
    edtPDVServico->clear();
    edtValorServico->setText(QStringLiteral("0,00"));
    InclusaoSubCadastro = true;
    app::DefineFoco(edtPDVServico);
}

// Deletes the list's current row after confirmation. What is in the edits plays no part, so
// unsaved typing cannot change which row goes.
void TfrmClienteSubCadastro::btnExcluiPDVServicoClick() {
    // An empty client code in the list means there is no row to delete, and the click is ignored
    // without a message.
    if (!lista_ || lista_->Campo("id_clifor").empty()) return;
    if (!app::Confirma("Deseja excluir o serviço \r'" + lista_->Campo("ds_servico") + "'" + " no valor de " +
                           moeda(lista_->Campo("vlr_valor")) + " ?",
                       app::tmPergunta, 2))
        return;
    if (!app::ExcluiRegistro(
            conexao(), "PDVServicoCli_For",
            app::SqlCond("id_empresa = ? and id_almoxarifado = ? and id_clifor = ? and id_servicocli_for = ?",
                         {app::IdEmpresa, app::IdAlmoxarifado, lista_->Campo("id_clifor"),
                          lista_->Campo("id_servicocli_for")}))) {
        app::Mensagem("Não foi possível excluir o serviço !\rOperação Cancelada.", app::tmErro);
        return;
    }
    // The list is reopened directly instead of through reabre, as the deleted row can no longer be
    // sought by its key.
    lista_->Reabre();
}

// Products.

void TfrmClienteSubCadastro::montaProduto() {
    pnProduto = painelBotoes(this, "pnProduto",
                             {{btnGravaProduto, "btnGravaProduto", QStringLiteral("&Gravar")},
                              {btnNovoProduto, "btnNovoProduto", QStringLiteral("&Novo")},
                              {btnExcluiProduto, "btnExcluiProduto", QStringLiteral("&Excluir")}});
    platform::ui::Formulario f(TabSheet1, Rotulos::Acima);
    edtProduto = edit(TabSheet1, "edtProduto");
    btnPesqProduto = botaoPesquisa(TabSheet1, "btnPesqProduto");
    lblProduto = rotuloDescricao(TabSheet1, "lblProduto");
    f.colunas({{QStringLiteral("Produto *"), grupoConsulta(TabSheet1, edtProduto, btnPesqProduto, lblProduto), 1}});
    f.cria(ZORV_MEMBRO(edtValorProduto));
    f.cria(ZORV_MEMBRO(edtPerSubstituicao));
    f.cria(ZORV_MEMBRO(cbExibeSubst), QStringLiteral("Exibe Substituição ?"));
    // Starts checked, and btnNovoProdutoClick returns it to this state; btnGravaProdutoClick
    // stores it as "S" or "N".
    cbExibeSubst->setChecked(true);
    cbExibeSubst->setToolTip(
        QStringLiteral("Define se exibe como substituição tributária nos dados adicionais da nota fiscal"));
    f.colunas({{QStringLiteral("Valor do Produto"), edtValorProduto, 1},
               {QStringLiteral("% ICMS Substituição"), edtPerSubstituicao, 1},
               {QString(), cbExibeSubst, 1}});
    edtCFOP = edit(TabSheet1, "edtCFOP", 4);
    btnPesqCFOP = botaoPesquisa(TabSheet1, "btnPesqCFOP");
    lblCFOP = rotuloDescricao(TabSheet1, "lblCFOP");
    edtMensagemNF = edit(TabSheet1, "edtMensagemNF");
    btnPesqMensagemNF = botaoPesquisa(TabSheet1, "btnPesqMensagemNF");
    lblMensagemNF = rotuloDescricao(TabSheet1, "lblMensagemNF");
    f.colunas({{QStringLiteral("CFOP"), grupoConsulta(TabSheet1, edtCFOP, btnPesqCFOP, lblCFOP), 1},
               {QStringLiteral("Mensagem Nota Fiscal"),
                grupoConsulta(TabSheet1, edtMensagemNF, btnPesqMensagemNF, lblMensagemNF), 1}});
    f.cria(ZORV_MEMBRO(edtSituacaoTributaria))->setMaxLength(3);
    app::InstalaFiltroDecimal(edtSituacaoTributaria);
    f.cria(ZORV_MEMBRO(edtPerLucro));
    f.colunas({{QStringLiteral("Situação Tributária"), edtSituacaoTributaria, 1},
               {QStringLiteral("% Margem de Lucro"), edtPerLucro, 1}});
    // Runs after the cria calls because those fill the three pointers.
    for (QLineEdit* e : {edtValorProduto, edtPerSubstituicao, edtPerLucro}) valor(e, this);
    dbProduto = grade(TabSheet1, "dbProduto");
    desenha(dbProduto, DelegadoSubCadastro::Tipo::Numeros);
    f.linha(dbProduto, 1);
    pnProduto->setParent(TabSheet1);
    pnProduto->installEventFilter(this);
    f.linha(pnProduto);

    consProduto_ = new app::EdicaoConsulta(edtProduto, btnPesqProduto, lblProduto,
                                           TabelaConsulta("Produto", "id_produto", "ds_produto"), this);
    app::DefinicaoConsulta cfop = TabelaConsulta("CFOP", "no_cfop", "ds_cfop");
    // Restricts this search to CFOP rows of types 1 and 2.
    cfop.where = app::SqlCond("id_tipo in(1,2)");
    consCFOP_ = new app::EdicaoConsulta(edtCFOP, btnPesqCFOP, lblCFOP, cfop, this);
    consCFOP_->DefineColunas("case id_tipo when 0 then 'Compra' when 1 then 'Venda' else 'Compra e Venda' end as Tipo");
    consCFOP_->DefineOrdem("no_cfop");
    consCFOP_->ConferePelaCondicao(true);
    consMensagem_ = new app::EdicaoConsulta(edtMensagemNF, btnPesqMensagemNF, lblMensagemNF,
                                            TabelaConsulta("MensagemNota", "id_mensagemnota", "ds_mensagem"), this);
    // The same null test as on the other pages, applied to the three lookups at once.
    for (app::EdicaoConsulta* e : {consProduto_, consCFOP_, consMensagem_})
        if (conexao_) e->DefineConexao(*conexao_);
    connect(consProduto_, &app::EdicaoConsulta::Mudou, this,
            [this] { app::ProtegeEvento([this] { consultaProduto(); }); });
    // The tooltip repeats the message's description, so it can be read in full when the label is
    // too narrow for it.
    connect(consMensagem_, &app::EdicaoConsulta::Mudou, this,
            [this] { lblMensagemNF->setToolTip(lblMensagemNF->text()); });
    // The product edit is absent from this list because its changes arrive through Mudou and
    // consultaProduto, which ends by calling HabilitaProduto itself.
    for (QLineEdit* e :
         {edtValorProduto, edtPerSubstituicao, edtPerLucro, edtSituacaoTributaria, edtCFOP, edtMensagemNF})
        connect(e, &QLineEdit::textChanged, this, [this] { HabilitaProduto(); });
    connect(btnGravaProduto, &QPushButton::clicked, this,
            [this] { app::ProtegeEvento([this] { btnGravaProdutoClick(); }); });
    connect(btnNovoProduto, &QPushButton::clicked, this,
            [this] { app::ProtegeEvento([this] { btnNovoProdutoClick(); }); });
    connect(btnExcluiProduto, &QPushButton::clicked, this,
            [this] { app::ProtegeEvento([this] { btnExcluiProdutoClick(); }); });
}

// Fills in defaults from the chosen product: vlr_custo as the price and the product's own invoice
// message. Both replace what was typed, so values particular to the client belong after the choice
// of product.
void TfrmClienteSubCadastro::consultaProduto() {
    if (consProduto_->Valido()) {
        QSqlQuery qry =
            conexao().Consultar(QStringLiteral("select vlr_custo, id_mensagemnota from Produto where id_produto = ?"),
                                {edtProduto->text().trimmed()});
        if (qry.next()) {
            edtValorProduto->setText(FormataNumero(qry.value(0).toDouble()));
            // A product without a message clears the edit, so the message of the product chosen
            // before is not carried over.
            edtMensagemNF->setText(qry.value(1).isNull() ? QString() : qry.value(1).toString());
        }
    }
    HabilitaProduto();
}

// The product must have a description. CFOP and message are optional, but a code typed in either
// must have one too: an empty CFOP passes, while a CFOP with an empty label blocks the save.
// Unlike HabilitaServico, a zero price is accepted.
void TfrmClienteSubCadastro::HabilitaProduto() {
    btnGravaProduto->setEnabled(!lblProduto->text().isEmpty() &&
                                (codigo(edtCFOP).empty() || !lblCFOP->text().isEmpty()) &&
                                (codigo(edtMensagemNF).empty() || !lblMensagemNF->text().isEmpty()));
}

// Writes the client's own terms for a product. A client has one row per product here, so the
// table, not the button pressed before, decides between insertion and alteration.
void TfrmClienteSubCadastro::btnGravaProdutoClick() {
    const std::string produto = codigo(edtProduto);
    const app::SqlCond chave("id_clifor = ? and id_produto = ?", {CodigoCliFor, produto});
    // Overrides the flag left by "&Novo" or the grid. If client 15 already has product 7, the
    // search returns "15" and the row is altered; an empty result means insertion. Without it,
    // "&Novo" with an existing product would try to insert the same key again.
    InclusaoSubCadastro = app::BuscaCampo(conexao(), "Cli_ForProduto", "id_clifor", chave).empty();
    // A local copy keeps the decision for the message at the end, independent of what happens to
    // the shared flag during the save and reopening.
    const bool insercao = InclusaoSubCadastro;
    // Names and values are paired by position with the vector below, so a column added to one
    // needs its value at the same place in the other.
    const std::vector<std::string> campos{"vlr_valor",       "per_icmssubstituicao",  "sn_substituicao", "no_cfop",
                                          "id_mensagemnota", "ds_situacaotributaria", "per_lucro"};
    const std::vector<app::Valor> valores{app::ValorSQL(texto(edtValorProduto)),
                                          app::ValorSQL(texto(edtPerSubstituicao)),
                                          cbExibeSubst->isChecked() ? "S" : "N",
                                          codigo(edtCFOP),
                                          codigo(edtMensagemNF),
                                          texto(edtSituacaoTributaria),
                                          app::ValorSQL(texto(edtPerLucro))};
    bool ok;
    if (insercao) {
        // The insertion puts the two key columns in front of both vectors, preserving the pairing.
        // The alteration leaves them out, since there they belong to the condition.
        std::vector<std::string> todos{"id_clifor", "id_produto"};
        std::vector<app::Valor> todosValores{CodigoCliFor, produto};
        todos.insert(todos.end(), campos.begin(), campos.end());
        todosValores.insert(todosValores.end(), valores.begin(), valores.end());
        ok = app::InsereRegistro(conexao(), "Cli_ForProduto", todos, todosValores);
    } else {
        ok = app::AlteraRegistro(conexao(), "Cli_ForProduto", campos, valores, chave, "");
    }
    if (!ok) {
        app::Mensagem("Não foi possível vincular o produto para o cliente !", app::tmErro);
        return;
    }
    reabre({{"id_clifor", CodigoCliFor}, {"id_produto", produto}});
    // An alteration just reports success. After an insertion the user may go straight on to
    // another product, which clears the form through btnNovoProdutoClick.
    if (!insercao) {
        app::Mensagem("Gravado com Sucesso !", app::tmAviso);
    } else if (app::Confirma("Gravado com Sucesso !\rDeseja gravar um novo registro?", app::tmPergunta, 1)) {
        btnNovoProdutoClick();
    }
}

// Prepares the page for another product. The product edit and its search button are enabled before
// the focus call, since a disabled edit would not take the focus.
void TfrmClienteSubCadastro::btnNovoProdutoClick() {
    edtProduto->clear();
    edtProduto->setEnabled(true);
    btnPesqProduto->setEnabled(true);
    edtValorProduto->setText(QStringLiteral("0,00"));
    edtPerSubstituicao->setText(QStringLiteral("0,00"));
    for (QLineEdit* e : {edtSituacaoTributaria, edtCFOP, edtMensagemNF}) e->clear();
    cbExibeSubst->setChecked(true);
    InclusaoSubCadastro = true;
    app::DefineFoco(edtProduto);
}

// Works like the service deletion: the row's key and the text of the question come from the list,
// not from the edits. Client and product are enough to identify the row in this table.
void TfrmClienteSubCadastro::btnExcluiProdutoClick() {
    if (!lista_ || lista_->Campo("id_clifor").empty()) return;
    if (!app::Confirma("Deseja excluir o produto \r'" + lista_->Campo("ds_produto") + "'" + " no valor de " + "R$ " +
                           FormataNumero(lista_->Valor("vlr_valor").toDouble()).toStdString() + " ?",
                       app::tmPergunta, 2))
        return;
    if (!app::ExcluiRegistro(conexao(), "Cli_ForProduto",
                             app::SqlCond("id_clifor = ? and id_produto = ?",
                                          {lista_->Campo("id_clifor"), lista_->Campo("id_produto")}))) {
        app::Mensagem("Não foi possível excluir o produto !\rOperação Cancelada.", app::tmErro);
        return;
    }
    lista_->Reabre();
}

}  // namespace zorv::registries
