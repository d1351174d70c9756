// The linked-record pages of the client window: the shared list, its openers and deletions.
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>

#include "app/erropadrao.h"
#include "app/exclusao.h"
#include "app/funcoesbd.h"
#include "app/globais.h"
#include "app/mensagens.h"
#include "app/rotinas.h"
#include "platform/db/conexao.h"
#include "platform/ui/conversao.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/formulario.h"
#include "registries/camposjanela.h"
#include "registries/frmclientesubcadastro.h"
#include "registries/frmclifor.h"
#include "registries/gradesubcadastro.h"
#include "registries/listaadicional.h"

namespace zorv::registries {

using platform::ui::q;

namespace {
// Size and caption of the sub-record window for each of its pages.
struct JanelaSubCadastro {
    // Both go straight to resize(), which sets the size without the window frame.
    int largura, altura;
    // Holds accented text in UTF-8, so it has to be read with QString::fromUtf8 as AbreSubCadastro
    // does.
    const char* caption;
};
// Indexed by the page number passed to AbreSubCadastro, so the rows must stay in the order of the
// sub-record pages. That order is not the one of the list kinds in AbreSubCadastros: row 2 here is
// the credit card, while kind 2 there is the previous addresses.
constexpr JanelaSubCadastro kJanelas[] = {{520, 262, "Cadastro de Contatos"},
                                          {516, 323, "Cadastro de Referências"},
                                          {430, 322, "Cadastro de Cartão de Crédito"},
                                          {518, 383, "Cadastro de Dados Profissionais"},
                                          {549, 264, "Cadastro de Endereços Anteriores"},
                                          {431, 318, "Vinculação de Serviços (PDV) "},
                                          {431, 318, "Vinculação de Produtos "}};

// The currency decimals of CasasDecimaisSQL (",2").
int casasDecimais() {
    // For ",2" the digits are "2" and the result is 2. A setting without digits also gives 2,
    // because std::stoi would throw on an empty text.
    const std::string digitos = app::SoNumeros(app::CasasDecimaisSQL);
    return digitos.empty() ? 2 : std::stoi(digitos);
}
}  // namespace

// Builds the five list pages from phones to career, all fed by one ListaAdicional. The vector is
// read by position (0 phones, 1 references, 2 previous addresses, 3 cards, 4 career) without a
// bounds check, so it must hold at least five entries.
void TfrmCliFor::montaListas(const std::vector<bool>& exibe) {
    dsAdicional = new ListaAdicional(this);
    qryAdicional = dsAdicional->modelo();
    // The kind is read when the callback runs, not when it is set here, so a reload repeats
    // whichever list was requested last.
    dsAdicional->DefineRecarga([this] { AbreSubCadastros(tipoAdicional_); });
    // Each move in the list refreshes an open sub-record window. With none open the handler does
    // nothing, so the connection can stay for the life of the window.
    connect(dsAdicional, &ListaAdicional::Rolou, this,
            [this] { app::ProtegeEvento([this] { qryAdicionalAfterScroll(); }); });

    // A page of one grid and its button panel.
    const auto lista = [this](QWidget*& pagina, const char* nome, const QString& titulo, bool mostra,
                              QTableView*& grade, const char* nomeGrade, QWidget* painel, int paginaSub) {
        // The page and its grid are created even when the tab is not shown. The member pointers
        // are therefore set in both cases, and the comparisons in mostraPagina and the binding in
        // AbreSubCadastros need no null checks.
        pagina = new QWidget(pgAdicional);
        pagina->setObjectName(QLatin1String(nome));
        if (mostra) pgAdicional->addTab(pagina, titulo);
        grade = montaGrade(pagina, nomeGrade, painel, paginaSub);
    };
    // The panel helper fills in the button members named in its list, so it has to run before any
    // connect that uses them.
    pnContatos = janela::painelBotoes(this, "pnContatos",
                                      {{BtTelefConts, "BtTelefConts", QStringLiteral("&Novo")},
                                       {btnExcluiContato, "btnExcluiContato", QStringLiteral("&Excluir")}});
    lista(Contatos, "Contatos", QStringLiteral("Telefones"), exibe[0], dbContato, "dbContato", pnContatos, pgContato);
    pnReferencias = janela::painelBotoes(this, "pnReferencias", {{BtCRef, "BtCRef", QStringLiteral("&Novo")}});
    lista(Referencias, "Referencias", QStringLiteral("Referencias"), exibe[1], dbgReferencia, "dbgReferencia",
          pnReferencias, pgReferencia);
    pnEndAnt = janela::painelBotoes(this, "pnEndAnt", {{btnEndAnterior, "btnEndAnterior", QStringLiteral("&Novo")}});
    lista(EndAnt, "EndAnt", QStringLiteral("Endereço Anterior"), exibe[2], dbEndAnt, "dbEndAnt", pnEndAnt, pgEndereco);
    pnCartoes = janela::painelBotoes(this, "pnCartoes",
                                     {{btnCartaoCred, "btnCartaoCred", QStringLiteral("&Novo")},
                                      {BitBtn5, "BitBtn5", QStringLiteral("Cancelar Cartão")}});
    lista(Dpessoais, "Dpessoais", QStringLiteral("Cartões de Crédito"), exibe[3], dbCartao, "dbCartao", pnCartoes,
          pgCartCredito);
    // A view does not take ownership of its delegate; passing the grid as parent is what gets it
    // deleted together with the grid.
    dbCartao->setItemDelegate(new DelegadoSubCadastro(DelegadoSubCadastro::Tipo::Cartoes, dbCartao));
    pnProfissional =
        janela::painelBotoes(this, "pnProfissional", {{BTArq_Prof, "BTArq_Prof", QStringLiteral("&Novo")}});
    lista(Profisscional, "Profisscional", QStringLiteral("Profissional"), exibe[4], dbProfissional, "dbProfissional",
          pnProfissional, pgProfissional);

    // The pairs copy the pointer values, so this table must come after all the panels above are
    // built; earlier it would hold null buttons. Each button opens its own sub-record page with
    // daGrade false, which means an insertion.
    const std::vector<std::pair<QPushButton*, int>> novos{{BtTelefConts, pgContato},
                                                          {BtCRef, pgReferencia},
                                                          {btnEndAnterior, pgEndereco},
                                                          {btnCartaoCred, pgCartCredito},
                                                          {BTArq_Prof, pgProfissional}};
    for (const auto& [botao, paginaSub] : novos)
        connect(botao, &QPushButton::clicked, this,
                [this, paginaSub] { app::ProtegeEvento([this, paginaSub] { AbreSubCadastro(paginaSub, false); }); });
    connect(btnExcluiContato, &QPushButton::clicked, this,
            [this] { app::ProtegeEvento([this] { btnExcluiContatoClick(); }); });
    connect(BitBtn5, &QPushButton::clicked, this, [this] { app::ProtegeEvento([this] { BitBtn5Click(); }); });
}

// Builds the services grid and the differentiated-prices page. tbPDVServico must already exist,
// since only its content is added here, and the flag decides just the tab of TabSheet3, not the
// services grid.
void TfrmCliFor::montaProdutos(bool exibe) {
    pnPDVServico =
        janela::painelBotoes(this, "pnPDVServico", {{btnPDVServico, "btnPDVServico", QStringLiteral("&Novo")}});
    dbPDVServico = montaGrade(tbPDVServico, "dbPDVServico", pnPDVServico, pgPDVServico);
    dbPDVServico->setItemDelegate(new DelegadoSubCadastro(DelegadoSubCadastro::Tipo::Numeros, dbPDVServico));
    TabSheet3 = new QWidget(pgAdicional);
    TabSheet3->setObjectName(QStringLiteral("TabSheet3"));
    if (exibe) pgAdicional->addTab(TabSheet3, QStringLiteral("Preços Diferenciados"));
    pnProdutos =
        janela::painelBotoes(this, "pnProdutos", {{btnPesqProduto, "btnPesqProduto", QStringLiteral("&Novo")}});
    dbProduto = montaGrade(TabSheet3, "dbProduto", pnProdutos, pgProdutos);
    dbProduto->setItemDelegate(new DelegadoSubCadastro(DelegadoSubCadastro::Tipo::Numeros, dbProduto));
    connect(btnPDVServico, &QPushButton::clicked, this,
            [this] { app::ProtegeEvento([this] { AbreSubCadastro(pgPDVServico, false); }); });
    connect(btnPesqProduto, &QPushButton::clicked, this,
            [this] { app::ProtegeEvento([this] { AbreSubCadastro(pgProdutos, false); }); });
}

// Used for the five pages of montaListas as well as for services and products. The returned grid
// is still unbound: its columns and rows come when AbreSubCadastros links it to the shared list.
QTableView* TfrmCliFor::montaGrade(QWidget* pagina, const char* nome, QWidget* painel, int paginaSub) {
    platform::ui::Formulario f(pagina);
    QTableView* g = janela::grade(pagina, nome);
    f.linha(g, 1);
    // The panel was created on the client window, so it moves to the page before being laid out
    // under the grid.
    painel->setParent(pagina);
    f.linha(painel);
    connect(g, &QTableView::doubleClicked, this, [this, paginaSub] {
        app::ProtegeEvento([this, paginaSub] {
            // An empty id_clifor means there is no current row, so the double-click is ignored.
            // Every query of the shared list must therefore return id_clifor, or its rows could
            // not be opened from the grid.
            if (!dsAdicional->Campo("id_clifor").empty()) AbreSubCadastro(paginaSub, true);
        });
    });
    return g;
}

// Translates the visible tab into a list kind. Tabs without a branch here, such as the documents,
// load nothing and leave the shared list as it was.
void TfrmCliFor::mostraPagina() {
    QWidget* p = pgAdicional->currentWidget();
    if (p == Contatos) {
        AbreSubCadastros(0);
    } else if (p == Referencias) {
        AbreSubCadastros(1);
    } else if (p == EndAnt) {
        AbreSubCadastros(2);
    } else if (p == Dpessoais) {
        AbreSubCadastros(3);
    } else if (p == Profisscional) {
        AbreSubCadastros(4);
    } else if (p == tbPDV) {
        // The services grid sits on this inner page, so it is brought to the front before its list
        // is loaded.
        pgPDV->setCurrentWidget(tbPDVServico);
        AbreSubCadastros(6);
    } else if (p == TabSheet3) {
        AbreSubCadastros(7);
    }
}

// Loads one kind into the shared list: close it, link it to the grid of that kind with its
// columns, then run the query for the client code in lblCodigo. Only one grid is served at a time,
// so each tab change has to come through here again.
void TfrmCliFor::AbreSubCadastros(int tipo) {
    // Stored before anything can return, because the reload callback set in montaListas calls this
    // method again with this value.
    tipoAdicional_ = tipo;
    // The list is closed before it is linked to another grid, so rows of the previous kind are not
    // shown under the new columns.
    dsAdicional->Fecha();
    const QString codigo = lblCodigo->text().trimmed();
    const QString loja = q(app::IdEmpresa), almoxarifado = q(app::IdAlmoxarifado);
    const QString casas = QString::number(casasDecimais());
    QString sql;
    // The default is a single parameter, the client code; a query with other placeholders must
    // replace the whole vector, as kind 6 does.
    std::vector<QVariant> valores{codigo};
    switch (tipo) {
        case 0:
            dsAdicional->Vincula(dbContato, ColunasContato(true));
            // A client not yet saved has no code. The grid is already linked at this point, so it
            // stays with its columns and a closed list.
            if (codigo.isEmpty()) return;
            // The left join keeps phones whose contact kind has no row in Contato; ds_contato is
            // then null.
            sql = QStringLiteral(
                "select CF.*, C.ds_contato from CLI_FORFONE CF left join Contato C on CF.id_contato = C.id_contato "
                "where CF.ID_CLIFOR = ?");
            break;
        case 1:
            dsAdicional->Vincula(dbgReferencia, ColunasReferencia());
            sql = QStringLiteral("SELECT * FROM CLI_FORREFERENCIA WHERE ID_CLIFOR = ?");
            break;
        case 2:
            dsAdicional->Vincula(dbEndAnt, ColunasEnderecoAnterior());
            sql = QStringLiteral("SELECT * FROM CLI_FORENDANT WHERE ID_CLIFOR = ?");
            break;
        case 3:
            dsAdicional->Vincula(dbCartao, ColunasCartao());
            // The inner join leaves out cards whose administrator is not in CartaoCred. The text
            // in validade has no leading zero, so March 2027 reads "3/2027"; it serves for
            // display, while the edit field is built from dt_validade.
            sql = QStringLiteral(
                "select c.*, cc.nm_administradora, concat(month(c.dt_validade), '/', year(c.dt_validade)) as validade "
                "from Cli_forCartao c inner join CartaoCred cc on c.id_administradora = cc.id_administradora "
                "where c.ID_CLIFOR = ?");
            break;
        case 4:
            dsAdicional->Vincula(dbProfissional, ColunasProfissional());
            sql = QStringLiteral("SELECT * FROM CLI_FORCARREIRA WHERE ID_CLIFOR = ?");
            break;
        case 5:
            // The bank accounts have a list of their own, loaded when their page shows.
            AbreContasBancarias();
            // Returns instead of breaking, because sql is still empty and the query below must not
            // run.
            return;
        case 6:
            dsAdicional->Vincula(dbPDVServico, ColunasServico());
            // The one arg() call replaces both %1 marks. With 2 decimals, 1234.5 arrives as the
            // text "1,234.50", so whoever reads vlr_valor as a number must first drop the commas,
            // as qryAdicionalAfterScroll does.
            sql = QStringLiteral(
                      "select PSC.id_servicocli_for, PSC.id_clifor, PSC.id_pdvservico, "
                      "format(round(PSC.vlr_valor, %1), %1) as vlr_valor, PS.ds_servico "
                      "from PDVServicoCli_For PSC inner join PDVServico PS on PSC.id_pdvservico = PS.id_pdvservico "
                      "where PSC.id_empresa = ? and PSC.id_almoxarifado = ? and PSC.id_clifor = ? "
                      "Order by PSC.id_servicocli_for ")
                      .arg(casas);
            // The order follows the placeholders: company, store, client. Unlike the other kinds,
            // services are limited to the running company and store.
            valores = {loja, almoxarifado, codigo};
            break;
        case 7:
            dsAdicional->Vincula(dbProduto, ColunasProduto());
            sql = QStringLiteral(
                      "select CP.id_clifor, CP.id_produto, round(CP.vlr_valor, %1) as vlr_valor, "
                      "round(CP.per_icmssubstituicao, %1) as per_icmssubstituicao, P.ds_produto, CP.sn_substituicao, "
                      "CP.no_cfop, CP.id_mensagemnota, CP.ds_situacaotributaria, round(CP.per_lucro, 2) as per_lucro "
                      "from Cli_ForProduto CP inner join Produto P on CP.id_produto = P.id_produto "
                      "where CP.id_clifor = ? Order by CP.id_produto ")
                      .arg(casas);
            break;
        // Also reached with the initial -1, when a reload is asked for before any list was loaded;
        // the list just stays closed.
        default:
            return;
    }
    QSqlQuery qry = conexao().Consultar(sql, valores);
    dsAdicional->Abre(qry);
}

// Runs on each row change and once from AbreSubCadastro when a grid row is opened. The fields to
// fill are chosen by the client window's current tab, not by the page of the sub-record window, so
// the two must correspond.
void TfrmCliFor::qryAdicionalAfterScroll() {
    if (TfrmClienteSubCadastro* s = frmClienteSubCadastro) {
        const auto c = [this](const char* campo) { return q(dsAdicional->Campo(QLatin1String(campo))); };
        const auto numero = [this](const char* campo) {
            return janela::FormataNumero(dsAdicional->Valor(QLatin1String(campo)).toDouble());
        };
        // With no current row the fields read as empty, which blanks the window and turns it to
        // insertion mode at the end.
        const bool temLinha = !dsAdicional->Campo("ID_CLIFOR").empty();
        QWidget* p = pgAdicional->currentWidget();
        // Stays true only if a branch below matched the tab; otherwise the insertion flag is left
        // untouched.
        bool copiou = true;
        if (p == Contatos) {
            s->Ed_Fone->setText(c("NUMERO"));
            s->Ed_Ramal->setText(c("RAMAL"));
            s->edtID_Contato->setText(c("ID_CONTATO"));
            s->Ed_Nome_Cont->setText(c("NOME"));
            s->BtEContatos->setEnabled(true);
        } else if (p == Referencias) {
            s->Data->setText(c("DT_DATA"));
            s->edtID_Ref->setText(c("ID_REFERENCIA"));
            s->Ed_Resp->setText(c("NM_CONTATO"));
            s->Ed_Obs->setText(c("DS_OBS"));
        } else if (p == EndAnt) {
            s->Ed_EndeA->setText(c("ENDERECO"));
            s->Ed_NrA->setText(c("NR"));
            s->Ed_ComA->setText(c("COMPLEMENTO"));
            s->Ed_CepA->setText(c("CEP"));
            s->Ed_BairroA->setText(c("BAIRRO"));
            s->Ed_CidA->setText(c("CIDADE"));
            // The edit text is set instead of an item being selected, so a stored state that is
            // not in the combo's list still appears. The combo has to be editable for this.
            s->Ed_UfA->setEditText(c("UF"));
            s->Ed_TempoA->setText(c("TEMPO"));
        } else if (p == Dpessoais) {
            s->edtAdministradora->setText(c("ID_ADMINISTRADORA"));
            s->edtNrCartao->setText(c("ID_CARTAO"));
            // Only month and year are shown, with the month padded to two digits: 15 March 2027
            // becomes "03/2027". A null date gives an empty field.
            const QDate validade = dsAdicional->Valor(QStringLiteral("DT_VALIDADE")).toDate();
            s->edtValidade->setText(validade.isValid()
                                        ? q(app::CompletaEsquerda(std::to_string(validade.month()), "0", 2) + "/" +
                                            std::to_string(validade.year()))
                                        : QString());
            s->edtNrControle->setText(c("NO_CONTROLE"));
            // The key of a loaded card stays; an empty list leaves a new one to be typed.
            s->AtivaCampoCartCred(!temLinha);
        } else if (p == Profisscional) {
            s->Ed_Rs_Prof->setText(c("DS_RAZAOSOCIAL"));
            s->Ed_Fant_Prof->setText(c("NM_FANTASIA"));
            s->Ed_End_Prof->setText(c("DS_ENDERECO"));
            s->Ed_Nr_Prof->setText(c("NO_NUMERO"));
            s->Ed_Com_Prof->setText(c("DS_COMPLEMENTO"));
            s->Ed_Cep_Prof->setText(c("NO_CEP"));
            s->Ed_Bairro_Prof->setText(c("DS_BAIRRO"));
            s->Ed_Cid_Prof->setText(c("DS_CIDADE"));
            s->Ed_Uf_Prof->setEditText(c("DS_ESTADO"));
            s->Ed_Adm->setText(c("DT_ADMISSAO"));
            s->Ed_Sal_Prof->setText(q(app::FormataValor(dsAdicional->Campo("VLR_SALARIO"))));
            s->edtProfissao->setText(c("ID_PROFISSAO"));
            s->Ed_Fone_Prof->setText(c("NO_FONE"));
            s->Ed_Conta_Prof->setText(c("NM_CONTATO"));
            s->BtEx_Prof->setEnabled(true);
        } else if (p == tbPDV) {
            s->edtPDVServico->setText(c("id_pdvservico"));
            // The list holds the value as the database formats it ("1,234.50").
            QString valor = c("vlr_valor");
            valor.remove(QLatin1Char(','));
            s->edtValorServico->setText(janela::FormataNumero(valor.toDouble()));
        } else if (p == TabSheet3) {
            s->edtProduto->setText(c("id_produto"));
            s->edtValorProduto->setText(numero("vlr_valor"));
            s->edtPerSubstituicao->setText(numero("per_icmssubstituicao"));
            s->edtPerLucro->setText(numero("per_lucro"));
            s->edtSituacaoTributaria->setText(c("ds_situacaotributaria"));
            s->edtCFOP->setText(c("no_cfop"));
            s->edtMensagemNF->setText(c("id_mensagemnota"));
            // Only "S" ticks the box; an empty or null value leaves it clear.
            s->cbExibeSubst->setChecked(dsAdicional->Campo("sn_substituicao") == "S");
            // The product is part of the row's identity, so code and search button are locked
            // while a row is loaded and open again when the list is empty.
            s->edtProduto->setEnabled(!temLinha);
            s->btnPesqProduto->setEnabled(!temLinha);
        } else {
            copiou = false;
        }
        // A row was copied, so saving is an alteration (false); with an empty list the window
        // works as an insertion (true).
        if (copiou) InclusaoSubCadastro = !temLinha;
    }
    // The bank-account window's copy.
}

// Creates the sub-record window, prepares it for the page, runs it modally and destroys it
// afterwards. While it is open the global pointer is set, which is how qryAdicionalAfterScroll
// knows where to copy the rows.
void TfrmCliFor::AbreSubCadastro(int pagina, bool daGrade) {
    // Keeps the index within kJanelas; pgProdutos has to remain the last page, and a page added
    // after it needs a row in that table too.
    if (pagina < 0 || pagina > pgProdutos) return;
    try {
        if (!frmClienteSubCadastro) frmClienteSubCadastro = new TfrmClienteSubCadastro(this, conexao_);
        TfrmClienteSubCadastro* s = frmClienteSubCadastro;
        s->setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
        s->SelecionaPagina(pagina, *dsAdicional);
        const JanelaSubCadastro& j = kJanelas[pagina];
        s->resize(j.largura, j.altura);
        s->setWindowTitle(QString::fromUtf8(j.caption));
        // The code is set before the window runs, so it is already in place while the user works
        // there. It is empty for a client without a code.
        CodigoCliFor = lblCodigo->text().trimmed().toStdString();
        s->hide();
        // From the grid, the copy itself sets the insertion flag according to the current row.
        // From a button nothing is copied and the flag is simply forced to insertion.
        if (daGrade)
            qryAdicionalAfterScroll();
        else
            InclusaoSubCadastro = true;
        platform::ui::ExecModal(*s);
    } catch (const std::exception&) {
    }
    // Placed after the catch so that the window is destroyed whether or not something was thrown;
    // deleting null is harmless if creation failed. Resetting the pointer stops the scroll handler
    // from writing to a destroyed window.
    delete frmClienteSubCadastro;
    frmClienteSubCadastro = nullptr;
}

// Deletes the phone of the current row after a confirmation that shows its number.
void TfrmCliFor::btnExcluiContatoClick() {
    if (dsAdicional->Campo("id_clifor").empty()) return;
    // The deletion runs only if the question was answered yes, because && stops at a no. The error
    // branch thus needs a yes and a failed deletion, while a no falls through to the reload below.
    // Client and id_clientecontato together form the condition for the row.
    if (app::Confirma("Confirma a exclusão do registro ?\r\rTelefone: " + dsAdicional->Campo("NUMERO"), app::tmPergunta,
                      2) &&
        !app::ExcluiRegistro(
            conexao(), "Cli_ForFone",
            app::SqlCond("id_clifor = ? and id_clientecontato = ?",
                         {dsAdicional->Campo("id_clifor"), dsAdicional->Campo("id_clientecontato")}))) {
        app::Mensagem("Erro ao excluir o contato telefônico !", app::tmErro);
        return;
    }
    AbreSubCadastros(0);
}

// Cancels a card by switching sn_ativo from "S" to "N"; the row is kept and remains in the list.
// Steps in order: a current row, an active card, a confirmation, the update, then the reload.
void TfrmCliFor::BitBtn5Click() {
    if (dsAdicional->Campo("id_administradora").empty()) return;
    // Any value other than "S" counts as cancelled, including an empty one.
    if (dsAdicional->Campo("sn_ativo") != "S") {
        app::Mensagem("Cartão de crédito já cancelado !", app::tmAviso);
        return;
    }
    const auto c = [this](const char* campo) { return dsAdicional->Campo(QLatin1String(campo)); };
    if (!app::Confirma("Deseja cancelar o cartão abaixo ?\r\rAdministradora: " + c("nm_administradora") + "\r" +
                           "Número: " + c("id_cartao") + "\r" + "Controle: " + c("no_controle") + "\r" +
                           "Validade: " + c("validade") + "\r",
                       app::tmPergunta, 2))
        return;
    // The client code comes from the window header, administrator and card number from the current
    // row. All three are needed, since a client can hold several cards.
    if (!app::AlteraRegistro(
            conexao(), "CLI_FORCARTAO", {"sn_ativo"}, {"N"},
            app::SqlCond("ID_CLIFOR = ? and ID_ADMINISTRADORA = ? and ID_CARTAO = ?",
                         {lblCodigo->text().trimmed().toStdString(), c("id_administradora"), c("id_cartao")}),
            "")) {
        app::Mensagem("Não foi possível cancelar esse cartão.", app::tmErro);
        return;
    }
    app::Mensagem("Cancelado com sucesso !", app::tmAviso);
    // Reading the cards again brings the new sn_ativo into the list, so a second click on the same
    // card stops at the check for an active one.
    AbreSubCadastros(3);
}

}  // namespace zorv::registries
