/*
 * Runs a modal dialog that inserts and updates rows of the Cli_For table. The two opening
 * functions set the globals ModoCliFor ("A" for insert, "B" for update) and CadastroCliente before
 * building the window, since its constructor and lookups read them. For an update, CarregaCliente
 * reads the row into a DadosCliente, the person type is applied, and Preenche puts the values on
 * the widgets; saving goes the other way, from the widgets through Dados to the insert or update
 * call. Code fields registered through consulta keep a description label beside them, and an empty
 * label is how the rest of the form recognises an unknown code. A successful insert turns the open
 * window into an update window for the same client.
 */
#include "registries/frmclifor.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QVBoxLayout>
#include <memory>

#include "accounts/frmclasse.h"
#include "accounts/frmplanocontaselecao.h"
#include "app/direitos.h"
#include "app/erropadrao.h"
#include "app/existencia.h"
#include "app/frmprocurar.h"
#include "app/funcoesbd.h"
#include "app/globais.h"
#include "app/mensagens.h"
#include "app/planocontas.h"
#include "app/registro_janelas.h"
#include "app/relservicoclifor.h"
#include "app/rotinas.h"
#include "platform/db/conexao.h"
#include "platform/ui/conversao.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/formulario.h"
#include "registries/camposjanela.h"
#include "registries/frmclienteselecao.h"
#include "registries/frmconsultaibge.h"
#include "registries/frmetiqueta.h"
#include "registries/frmnotafiscaltransportador.h"
#include "registries/frmregistrossimples.h"

namespace zorv::registries {

namespace {
using janela::botaoPesquisa;
using janela::dataTexto;
using janela::edit;
using janela::grupoConsulta;
using janela::rotuloDescricao;
using janela::texto;
using platform::ui::q;
using platform::ui::Rotulos;

// In a Qt input mask a 9 is a required digit and the part after the semicolon is the blank
// character. text() drops the blanks but keeps the separators, so an untouched date reads as "//"
// and not as an empty string. Test masked fields by their digits, not with isEmpty().
constexpr const char* kMascaraData = "99/99/9999;_";
constexpr const char* kMascaraCPF = "999.999.999-99;_";
constexpr const char* kMascaraCNPJ = "99.999.999/9999-99;_";

// The object name is set as well as the caption because a box created inline can then be fetched
// back with findChild, as is done for cbIsentoIE.
QCheckBox* caixa(QWidget* parent, const char* nome, const QString& texto) {
    auto* c = new QCheckBox(texto, parent);
    c->setObjectName(QLatin1String(nome));
    return c;
}
std::string sn(const QCheckBox* c) { return c->isChecked() ? "S" : "N"; }
// Returns the percentage as shown, decimal comma included, for example "2,50". No number
// conversion happens here.
std::string percentual(const QLineEdit* e) { return e->text().trimmed().toStdString(); }
// Gives 0 for whatever toInt refuses: empty text, "12A" and values beyond int such as "3000000000"
// all become 0, while " 12 " becomes 12. Callers therefore treat 0 as "no code given".
int codigoNumero(const QString& t) {
    bool ok = false;
    const int v = t.trimmed().toInt(&ok);
    return ok ? v : 0;
}
const QColor kAzulObrigatorio(166, 202, 240);
// Changes the Base role on a copy of the widget's own palette, so the other colours of the widget
// stay as they were.
void colore(QWidget* w, const QColor& cor) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, cor);
    w->setPalette(p);
}
}  // namespace

// Builds every widget first and makes the signal connections and lookups afterwards, because the
// handlers touch fields from several pages as well as the save button. ModoCliFor must already
// hold the right mode, since it decides at the end whether the extra pages are visible.
TfrmCliFor::TfrmCliFor(QWidget* owner, platform::Conexao* conexao) : QDialog(owner), conexao_(conexao) {
    setObjectName(QStringLiteral("frmCliFor"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    platform::Conexao& c = this->conexao();

    // Company settings.
    std::vector<bool> exibe(11, false);
    {
        // The order of the columns matters: column 0 is the mandatory-data flag and column i + 1
        // feeds exibe[i]. For example, sn_exibe_clifor_Documento is column 6 and so exibe[5], the
        // index used for the Documentos page. A column inserted in the middle shifts the later
        // pages.
        QSqlQuery qry = c.Consultar(
            QStringLiteral("select sn_dadoscliforobrigatorio, sn_exibe_clifor_Fone, sn_exibe_clifor_Referencia, "
                           "sn_exibe_clifor_EnderecoAnterior, sn_exibe_clifor_CartaoCredito, "
                           "sn_exibe_clifor_Profissional, sn_exibe_clifor_Documento, sn_exibe_clifor_Procedimento, "
                           "sn_exibe_clifor_Tributario, sn_exibe_clifor_Bancario, sn_exibe_clifor_PDV, "
                           "sn_exibe_clifor_produto from EmpresaAlmoxarifado where id_empresa = ? and "
                           "id_almoxarifado = ?"),
            {q(app::IdEmpresa), q(app::IdAlmoxarifado)});
        // When no settings row exists for this company and warehouse, nothing beyond the name is
        // mandatory and the pages governed by exibe get no tab.
        DadosObrigatorios = false;
        if (qry.next()) {
            DadosObrigatorios = qry.value(0).toString() == QLatin1String("S");
            for (int i = 0; i < 11; ++i) exibe[static_cast<std::size_t>(i)] = qry.value(i + 1).toString() == "S";
        }
    }

    auto* raiz = new QVBoxLayout(this);
    // Header: code panel and the name as typed.
    auto* cabecalho = new QHBoxLayout;
    lblCodigo = new QLabel(this);
    lblCodigo->setObjectName(QStringLiteral("lblCodigo"));
    lblCodigo->setFrameShape(QFrame::Panel);
    lblCodigo->setMinimumWidth(70);
    lblCodigo->setToolTip(QStringLiteral("Dois cliques aqui para inserção de código"));
    // Tag on this label tells whether the code may still be typed: 0 allows the double click, 1
    // locks it. It becomes 1 after an insert or when the window is shown with a code, and returns
    // to 0 with the New button.
    lblCodigo->setProperty("Tag", 0);
    // A QLabel has no double-click signal, so the event is caught in eventFilter.
    lblCodigo->installEventFilter(this);
    lblNome = new QLabel(this);
    lblNome->setObjectName(QStringLiteral("lblNome"));
    lblNome->setStyleSheet(QStringLiteral("font-weight: bold; color: navy;"));
    Ed_Pessoa01 = new QRadioButton(QStringLiteral("Pessoa  Fisica"), this);
    Ed_Pessoa01->setObjectName(QStringLiteral("Ed_Pessoa01"));
    Ed_Pessoa02 = new QRadioButton(QStringLiteral("Pessoa  Juridica"), this);
    Ed_Pessoa02->setObjectName(QStringLiteral("Ed_Pessoa02"));
    Ed_Pessoa01->setChecked(true);
    cabecalho->addWidget(lblCodigo);
    cabecalho->addWidget(lblNome, 1);
    cabecalho->addWidget(Ed_Pessoa01);
    cabecalho->addWidget(Ed_Pessoa02);
    raiz->addLayout(cabecalho);

    // Main page.
    auto* principal = new QWidget(this);
    {
        platform::ui::Formulario f(principal, Rotulos::Acima);
        f.semMargens();
        f.cria(ZORV_MEMBRO(edtNome))->setMaxLength(50);
        f.cria(ZORV_MEMBRO(edtFantasia))->setMaxLength(40);
        f.cria(ZORV_MEMBRO(edtDtNascimento))->setInputMask(QLatin1String(kMascaraData));
        // colunas hands back the captions in the order of the columns. They are kept because
        // aplicaPessoa and MarcaObrigatorios rewrite their texts later; adding a column before
        // another one shifts these indexes.
        auto l1 = f.colunas({{QStringLiteral("Nome *"), edtNome, 3},
                             {QStringLiteral("Apelido"), edtFantasia, 2},
                             {QStringLiteral("Nascimento"), edtDtNascimento, 1}});
        lblNomeCampo = l1[0];
        lblFantasia = l1[1];
        lblNascimento = l1[2];
        f.cria(ZORV_MEMBRO(edtEndereco))->setMaxLength(40);
        f.cria(ZORV_MEMBRO(edtNumero))->setMaxLength(40);
        f.cria(ZORV_MEMBRO(edtComplemento))->setMaxLength(40);
        auto l2 = f.colunas({{QStringLiteral("Endereço"), edtEndereco, 3},
                             {QStringLiteral("Número"), edtNumero, 1},
                             {QStringLiteral("Complemento"), edtComplemento, 2}});
        lblEndereco = l2[0];
        f.cria(ZORV_MEMBRO(edtCep))->setInputMask(QStringLiteral(">99.999-999;_"));
        f.cria(ZORV_MEMBRO(edtBairro))->setMaxLength(40);
        f.cria(ZORV_MEMBRO(edtCidade))->setMaxLength(40);
        f.cria(ZORV_MEMBRO(edtUF));
        edtUF->setEditable(true);
        for (const auto& uf : SiglasUF()) edtUF->addItem(q(uf == "AL" ? std::string("AL ") : uf));
        // A combo box selects its first item as soon as one is added. Resetting the index leaves
        // the state empty, so a mandatory UF is not satisfied by a value nobody chose.
        edtUF->setCurrentIndex(-1);
        edtUF->lineEdit()->setMaxLength(2);
        auto l3 = f.colunas({{QStringLiteral("Cep"), edtCep, 1},
                             {QStringLiteral("Bairro"), edtBairro, 2},
                             {QStringLiteral("Cidade"), edtCidade, 2},
                             {QStringLiteral("UF"), edtUF, 0}});
        lblCidade = l3[2];
        lblUF = l3[3];
        // Starts with the CPF mask to agree with Ed_Pessoa01 being checked above; aplicaPessoa
        // swaps it when the person type changes.
        f.cria(ZORV_MEMBRO(edtCpfCgc))->setInputMask(QLatin1String(kMascaraCPF));
        f.cria(ZORV_MEMBRO(edtRG))->setMaxLength(18);
        f.cria(ZORV_MEMBRO(edtHomePage))->setMaxLength(30);
        f.cria(ZORV_MEMBRO(edtEmail))->setMaxLength(100);
        auto l4 = f.colunas({{QStringLiteral("C.P.F."), edtCpfCgc, 1},
                             {QStringLiteral("R.G."), edtRG, 1},
                             {QStringLiteral("Home Page"), edtHomePage, 1},
                             {QStringLiteral("Email"), edtEmail, 2}});
        lblCpfCgc = l4[0];
        lblRG = l4[1];
        f.cria(ZORV_MEMBRO(edtPai))->setMaxLength(40);
        f.cria(ZORV_MEMBRO(edtMae))->setMaxLength(40);
        f.cria(ZORV_MEMBRO(edtContato))->setMaxLength(40);
        f.cria(ZORV_MEMBRO(cbAtivo));
        cbAtivo->addItems({QStringLiteral("Sim"), QStringLiteral("Não")});
        auto l5 = f.colunas({{QStringLiteral("Pai"), edtPai, 2},
                             {QStringLiteral("Mãe"), edtMae, 2},
                             {QStringLiteral("Contato"), edtContato, 2},
                             {QStringLiteral("Ativo ?"), cbAtivo, 0}});
        lblPai = l5[0];
        lblMae = l5[1];
        f.cria(ZORV_MEMBRO(cbSituacao));
        // The leading digit is data: Dados takes the first character of the selected text as
        // id_tipo, so "2 - Cliente e Fornecedor" is saved as 2. Rewording an item must keep that
        // digit in front.
        cbSituacao->addItems({QStringLiteral("1 - Cliente"), QStringLiteral("2 - Cliente e Fornecedor")});
        edtID_Classe = edit(principal, "edtID_Classe");
        btnPesq_Classe = botaoPesquisa(principal, "btnPesq_Classe");
        lblDs_Classe = rotuloDescricao(principal, "lblDs_Classe");
        edtID_ClasseSub = edit(principal, "edtID_ClasseSub");
        btnPesq_ClasseSub = botaoPesquisa(principal, "btnPesq_ClasseSub");
        lblDs_ClasseSub = rotuloDescricao(principal, "lblDs_ClasseSub");
        auto l6 = f.colunas(
            {{QStringLiteral("Tipo"), cbSituacao, 1},
             {QStringLiteral("Classe"), grupoConsulta(principal, edtID_Classe, btnPesq_Classe, lblDs_Classe), 2},
             {QStringLiteral("Sub-Classe"),
              grupoConsulta(principal, edtID_ClasseSub, btnPesq_ClasseSub, lblDs_ClasseSub), 2}});
        lblClasse = l6[1];
        lblClasseSub = l6[2];
        edtID_Pais = edit(principal, "edtID_Pais");
        btnPesq_Pais = botaoPesquisa(principal, "btnPesq_Pais");
        lblDs_Pais = rotuloDescricao(principal, "lblDs_Pais");
        edtID_Midia = edit(principal, "edtID_Midia");
        btnPesq_Midia = botaoPesquisa(principal, "btnPesq_Midia");
        lbl_DsMidia = rotuloDescricao(principal, "lbl_DsMidia");
        auto* midia = grupoConsulta(principal, edtID_Midia, btnPesq_Midia, lbl_DsMidia);
        auto l7 =
            f.colunas({{QStringLiteral("País"), grupoConsulta(principal, edtID_Pais, btnPesq_Pais, lblDs_Pais), 1},
                       {QStringLiteral("Tipo de Contato"), midia, 1}});
        lblPais = l7[0];
        // The contact-type group is hidden, not removed. Its field still takes the stored code in
        // Preenche and returns it in Dados, so saving a client keeps the value.
        midia->setVisible(false);
        if (l7[1]) l7[1]->setVisible(false);
    }
    raiz->addWidget(principal);

    // Civil-status row.
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    {
        platform::ui::Formulario f(Panel1, Rotulos::Acima);
        f.semMargens();
        edtID_Civil = edit(Panel1, "edtID_Civil");
        btnPesq_Civil = botaoPesquisa(Panel1, "btnPesq_Civil");
        lblDs_Civil = rotuloDescricao(Panel1, "lblDs_Civil");
        f.cria(ZORV_MEMBRO(Ed_Nat))->setMaxLength(40);
        f.cria(ZORV_MEMBRO(Ed_Nas))->setMaxLength(40);
        f.colunas({{QStringLiteral("Estado Civil"), grupoConsulta(Panel1, edtID_Civil, btnPesq_Civil, lblDs_Civil), 2},
                   {QStringLiteral("Natural"), Ed_Nat, 1},
                   {QStringLiteral("Nacionalidade"), Ed_Nas, 1}});
    }
    raiz->addWidget(Panel1);

    // Account row.
    Panel5 = new QWidget(this);
    Panel5->setObjectName(QStringLiteral("Panel5"));
    {
        platform::ui::Formulario f(Panel5, Rotulos::Acima);
        f.semMargens();
        edtContacx = edit(Panel5, "edtContacx");
        BitBtn3 = botaoPesquisa(Panel5, "BitBtn3");
        lblContacx = rotuloDescricao(Panel5, "lblContacx");
        f.cria(ZORV_MEMBRO(edtCodigoContabil))->setMaxLength(10);
        f.colunas({{QStringLiteral("Cód  Reduzido:"), grupoConsulta(Panel5, edtContacx, BitBtn3, lblContacx), 2},
                   {QStringLiteral("Cód Contábil:"), edtCodigoContabil, 1}});
    }
    raiz->addWidget(Panel5);

    // Pages of the saved client.
    pgAdicional = new QTabWidget(this);
    pgAdicional->setObjectName(QStringLiteral("pgAdicional"));
    // Creates the page whether or not it gets a tab, because Preenche, Dados and LimpaCampos use
    // its fields without asking if it is shown. Tabs are appended, so the order of the calls to
    // this lambda is the order of the tabs.
    auto pagina = [this](const char* nome, const QString& titulo, bool mostra) {
        auto* w = new QWidget(pgAdicional);
        w->setObjectName(QLatin1String(nome));
        if (mostra) pgAdicional->addTab(w, titulo);
        return w;
    };
    montaListas(exibe);
    DadosAdic = pagina("DadosAdic", QStringLiteral("Documentos"), exibe[5]);
    {
        auto* v = new QVBoxLayout(DadosAdic);
        pgDocumentos = new QTabWidget(DadosAdic);
        pgDocumentos->setObjectName(QStringLiteral("pgDocumentos"));
        v->addWidget(pgDocumentos);
        Documento = new QWidget(pgDocumentos);
        Documento->setObjectName(QStringLiteral("Documento"));
        pgDocumentos->addTab(Documento, QStringLiteral("Documentos"));
        platform::ui::Formulario f(Documento, Rotulos::Acima);
        f.cria(ZORV_MEMBRO(Ed_Nr_Hab))->setMaxLength(15);
        f.cria(ZORV_MEMBRO(Ed_Vl_Hb))->setInputMask(QLatin1String(kMascaraData));
        f.cria(ZORV_MEMBRO(Ed_Emissao_Hb))->setInputMask(QLatin1String(kMascaraData));
        f.colunas({{QStringLiteral("Nr.Cart.Habilitação"), Ed_Nr_Hab, 2},
                   {QStringLiteral("Válido Até"), Ed_Vl_Hb, 1},
                   {QStringLiteral("Emissão"), Ed_Emissao_Hb, 1}});
        f.cria(ZORV_MEMBRO(Ed_Nr_Pass))->setMaxLength(15);
        f.cria(ZORV_MEMBRO(Ed_Vl_Pass))->setInputMask(QLatin1String(kMascaraData));
        f.colunas({{QStringLiteral("Nr.Passaport"), Ed_Nr_Pass, 2}, {QStringLiteral("Válido Até"), Ed_Vl_Pass, 1}});
        f.estica();
        Conjuge = new QWidget(pgDocumentos);
        Conjuge->setObjectName(QStringLiteral("Conjuge"));
        pgDocumentos->addTab(Conjuge, QStringLiteral("Cônjuge"));
        platform::ui::Formulario g(Conjuge, Rotulos::Acima);
        g.cria(ZORV_MEMBRO(edtNmConj))->setMaxLength(40);
        g.cria(ZORV_MEMBRO(edtNascConj))->setInputMask(QLatin1String(kMascaraData));
        g.colunas({{QStringLiteral("Nome"), edtNmConj, 3}, {QStringLiteral("Dt Nascimento"), edtNascConj, 1}});
        g.cria(ZORV_MEMBRO(edtRgConj))->setMaxLength(25);
        g.cria(ZORV_MEMBRO(edtCPFConj))->setInputMask(QLatin1String(kMascaraCPF));
        g.colunas({{QStringLiteral("RG"), edtRgConj, 1}, {QStringLiteral("CPF"), edtCPFConj, 1}});
        g.estica();
    }
    Procedimento = pagina("Procedimento", QStringLiteral("Observações"), exibe[6]);
    {
        auto* v = new QVBoxLayout(Procedimento);
        edtProcedimento = new QPlainTextEdit(Procedimento);
        edtProcedimento->setObjectName(QStringLiteral("edtProcedimento"));
        v->addWidget(edtProcedimento);
    }
    pgTributario = pagina("pgTributario", QStringLiteral("Tributário"), exibe[7]);
    {
        platform::ui::Formulario f(pgTributario, Rotulos::Acima);
        f.linha(caixa(pgTributario, "cbIsentoIE", QStringLiteral("Isento de Inscrição Estadual")));
        // The box was created inside the call above, which leaves no pointer to it here, so it is
        // looked up by its object name.
        cbIsentoIE = pgTributario->findChild<QCheckBox*>(QStringLiteral("cbIsentoIE"));
        f.cria(ZORV_MEMBRO(edtPerIss));
        f.cria(ZORV_MEMBRO(edtPerEncargoSocial));
        f.colunas(
            {{QStringLiteral("% ISS"), edtPerIss, 1}, {QStringLiteral("% Tx Administração"), edtPerEncargoSocial, 1}});
        cbRetencaoPIS = caixa(pgTributario, "cbRetencaoPIS", QStringLiteral("Possui retenção PIS/COFINS/CSLL ?"));
        cbRetencaoPIS->setChecked(true);
        f.linha(cbRetencaoPIS);
        cbDestaqueISS = caixa(pgTributario, "cbDestaqueISS", QStringLiteral("Reter o ISS do valor total da nota ?"));
        f.linha(cbDestaqueISS);
        f.cria(ZORV_MEMBRO(edtPerICMS));
        f.cria(ZORV_MEMBRO(edtSubstTributaria));
        f.colunas({{QStringLiteral("% ICMS"), edtPerICMS, 1},
                   {QStringLiteral("Substituição Tributária"), edtSubstTributaria, 2}});
        cbDestacaICMS = caixa(pgTributario, "cbDestacaICMS", QStringLiteral("Destacar ICMS"));
        f.linha(cbDestacaICMS);
        cbConsumo = caixa(pgTributario, "cbConsumo", QStringLiteral("Controle de Consumo"));
        // Kept out of the layout and hidden, yet still loaded and saved, so the stored consumption
        // flag survives an update.
        cbConsumo->setVisible(false);
        cbProdutoDif = caixa(pgTributario, "cbProdutoDif", QStringLiteral("Produto diferenciado"));
        f.linha(cbProdutoDif);
        f.estica();
    }
    pgBancario = pagina("pgBancario", QStringLiteral("Contas Bancárias"), exibe[8]);
    {
        QWidget* padrao = montaPaginaBancaria();
        platform::ui::Formulario f(padrao, Rotulos::Acima);
        edtBanco = edit(padrao, "edtBanco");
        BitBtn4 = new QPushButton(QStringLiteral("Selecionar Conta"), padrao);
        BitBtn4->setObjectName(QStringLiteral("BitBtn4"));
        lblBanco = rotuloDescricao(padrao, "lblBanco");
        // Branch and account number cannot be typed. They are filled from the account search or
        // from the loaded client, and emptied when the bank code is emptied.
        f.cria(ZORV_MEMBRO(edtAgencia))->setEnabled(false);
        f.cria(ZORV_MEMBRO(edtConta))->setEnabled(false);
        f.colunas({{QStringLiteral("Banco"), grupoConsulta(padrao, edtBanco, BitBtn4, lblBanco), 2},
                   {QStringLiteral("Agência"), edtAgencia, 1},
                   {QStringLiteral("Conta Corrente"), edtConta, 1}});
        // Lifts any width limit on the button, because this one carries a full caption instead of
        // being a small search button. It has to follow grupoConsulta, which receives the button
        // above.
        BitBtn4->setMaximumWidth(QWIDGETSIZE_MAX);
        f.estica();
    }
    tbPDV = pagina("tbPDV", QStringLiteral("PDV"), exibe[9]);
    {
        auto* v = new QVBoxLayout(tbPDV);
        pgPDV = new QTabWidget(tbPDV);
        pgPDV->setObjectName(QStringLiteral("pgPDV"));
        v->addWidget(pgPDV);
        tbPDVServico = new QWidget(pgPDV);
        tbPDVServico->setObjectName(QStringLiteral("tbPDVServico"));
        pgPDV->addTab(tbPDVServico, QStringLiteral("Serviços"));
        tbFaturamento = new QWidget(pgPDV);
        tbFaturamento->setObjectName(QStringLiteral("tbFaturamento"));
        pgPDV->addTab(tbFaturamento, QStringLiteral("Faturamento"));
        tbComissao = new QWidget(pgPDV);
        tbComissao->setObjectName(QStringLiteral("tbComissao"));
        pgPDV->addTab(tbComissao, QStringLiteral("Comissão"));
        platform::ui::Formulario f(tbFaturamento, Rotulos::Acima);
        f.cria(ZORV_MEMBRO(edtDiaFechamento))->setText(QStringLiteral("0"));
        f.cria(ZORV_MEMBRO(edtDiaFaturamento))->setText(QStringLiteral("0"));
        f.colunas({{QStringLiteral("Dia Fechamento"), edtDiaFechamento, 1},
                   {QStringLiteral("Dia Faturamento"), edtDiaFaturamento, 1}});
        f.estica();
        platform::ui::Formulario g(tbComissao, Rotulos::Acima);
        edtID_UsuarioComissao = edit(tbComissao, "edtID_UsuarioComissao");
        btnPesq_Usuario = botaoPesquisa(tbComissao, "btnPesq_Usuario");
        lblNm_Usuario = rotuloDescricao(tbComissao, "lblNm_Usuario");
        g.cria(ZORV_MEMBRO(edtPerComissao))->setText(QStringLiteral("0,00"));
        g.colunas({{QStringLiteral("Funcionário"),
                    grupoConsulta(tbComissao, edtID_UsuarioComissao, btnPesq_Usuario, lblNm_Usuario), 2},
                   {QStringLiteral("% Comissão"), edtPerComissao, 1}});
        g.estica();
    }
    montaProdutos(exibe[10]);
    tsFaturamento = pagina("tsFaturamento", QStringLiteral("Faturamento"), true);
    {
        platform::ui::Formulario f(tsFaturamento, Rotulos::Acima);
        cbImprimeCalculoImposto = caixa(tsFaturamento, "cbImprimeCalculoImposto",
                                        QStringLiteral("Imprimir valores no quadro \"Cálculo de Imposto\" da nota ?"));
        cbImprimeCalculoImposto->setChecked(true);
        f.linha(cbImprimeCalculoImposto);
        edtOperacao = edit(tsFaturamento, "edtOperacao");
        btnPesqOperacao = botaoPesquisa(tsFaturamento, "btnPesqOperacao");
        lblOperacao = rotuloDescricao(tsFaturamento, "lblOperacao");
        f.colunas({{QStringLiteral("Operação *"),
                    grupoConsulta(tsFaturamento, edtOperacao, btnPesqOperacao, lblOperacao), 1}});
        edtIBGE = edit(tsFaturamento, "edtIBGE");
        btnPesqIBGE = botaoPesquisa(tsFaturamento, "btnPesqIBGE");
        lblIBGE = rotuloDescricao(tsFaturamento, "lblIBGE");
        f.colunas({{QStringLiteral("Código do município (usado na NF-e)"),
                    grupoConsulta(tsFaturamento, edtIBGE, btnPesqIBGE, lblIBGE), 1}});
        Label13 = new QLabel(QStringLiteral("Clique aqui para ver os dados do transportador"), tsFaturamento);
        Label13->setObjectName(QStringLiteral("Label13"));
        Label13->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
        Label13->setCursor(Qt::PointingHandCursor);
        // Like the code label, this link is a plain QLabel, so its click reaches the form through
        // eventFilter.
        Label13->installEventFilter(this);
        f.linha(Label13);
        f.estica();
    }
    raiz->addWidget(pgAdicional, 1);

    // Button bar.
    auto* barra = new QHBoxLayout;
    BtnNovo = new QPushButton(QStringLiteral("&Novo"), this);
    BtnNovo->setObjectName(QStringLiteral("BtnNovo"));
    BitBtn1 = new QPushButton(QStringLiteral("&Gravar"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    // Saving stays off until HabilitaGravar finds the required fields filled.
    BitBtn1->setEnabled(false);
    BitBtn2 = new QPushButton(QStringLiteral("&Cancelar"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    btnimprimecad = new QPushButton(QStringLiteral("&Imprimir"), this);
    btnimprimecad->setObjectName(QStringLiteral("btnimprimecad"));
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter in a line edit would
    // then press one of them. Turning this off keeps Enter from starting a new record or saving by
    // accident.
    for (auto* b : {BtnNovo, BitBtn1, BitBtn2, btnimprimecad}) b->setAutoDefault(false);
    lblUsuario = new QLabel(this);
    lblUsuario->setObjectName(QStringLiteral("lblUsuario"));
    lblUsuario->setStyleSheet(QStringLiteral("font-weight: bold;"));
    barra->addWidget(BtnNovo);
    barra->addWidget(BitBtn1);
    barra->addWidget(BitBtn2);
    barra->addWidget(btnimprimecad);
    barra->addStretch();
    barra->addWidget(lblUsuario);
    raiz->addLayout(barra);

    pmRelatorio = new QMenu(this);
    pmRelatorio->setObjectName(QStringLiteral("pmRelatorio"));
    ServicosVinculados = pmRelatorio->addAction(QStringLiteral("Serviços Vinculados"));
    Etiqueta = pmRelatorio->addAction(QStringLiteral("Etiqueta"));
    Envelope = pmRelatorio->addAction(QStringLiteral("Envelope"));
    // The enabled state of the menu items is worked out each time the menu opens, because the code
    // in the header may appear or vanish while the window stays open.
    connect(pmRelatorio, &QMenu::aboutToShow, this, [this] { pmRelatorioPopup(); });
    connect(ServicosVinculados, &QAction::triggered, this,
            [this] { app::ProtegeEvento([this] { ServicosVinculadosClick(); }); });
    connect(Etiqueta, &QAction::triggered, this, [this] { app::ProtegeEvento([this] { EtiquetaClick(false); }); });
    connect(Envelope, &QAction::triggered, this, [this] { app::ProtegeEvento([this] { EtiquetaClick(true); }); });

    connect(BtnNovo, &QPushButton::clicked, this, [this] { app::ProtegeEvento([this] { BtnNovoClick(); }); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { app::ProtegeEvento([this] { BitBtn1Click(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnimprimecad, &QPushButton::clicked, this, [this] { pmRelatorio->popup(QCursor::pos()); });
    // clicked is emitted for user clicks but not for setChecked(), so code that selects a person
    // type must also call the matching handler itself, as the opening functions do.
    connect(Ed_Pessoa01, &QRadioButton::clicked, this, [this] { Ed_Pessoa01Click(); });
    connect(Ed_Pessoa02, &QRadioButton::clicked, this, [this] { Ed_Pessoa02Click(); });

    // Every change of these re-enables the save button; the name goes into the header.
    for (QLineEdit* e :
         {edtNome, edtFantasia, edtEndereco, edtBairro, edtCep, edtCidade, edtRG, edtCpfCgc, edtPai, edtContato})
        connect(e, &QLineEdit::textChanged, this, [this] {
            // Runs for a change in any field of the list, so the header is rewritten even when
            // another field changed; that is harmless because it always copies the current name.
            lblNome->setText(edtNome->text());
            HabilitaGravar();
        });
    connect(edtUF, &QComboBox::currentTextChanged, this, [this] { HabilitaGravar(); });
    connect(cbAtivo, &QComboBox::currentIndexChanged, this, [this] { HabilitaGravar(); });
    connect(cbSituacao, &QComboBox::currentIndexChanged, this, [this] { HabilitaGravar(); });

    // Lookups.
    auto loja = [](const char* prefixo) {
        return app::CadastroCompartilhado
                   ? std::string()
                   : std::string(" and ") + prefixo + "id_empresa = ? and " + prefixo + "id_almoxarifado = ?";
    };
    auto valoresLoja = [](std::vector<QVariant> v) {
        if (!app::CadastroCompartilhado) {
            v.push_back(q(app::IdEmpresa));
            v.push_back(q(app::IdAlmoxarifado));
        }
        return v;
    };
    // Returns the first column of the first row, or an empty string when there is none. That empty
    // string ends up in the description label and marks the code as unknown.
    auto primeiro = [this](const QString& sql, const std::vector<QVariant>& v) {
        QSqlQuery qry = this->conexao().Consultar(sql, v);
        return qry.next() ? qry.value(0).toString() : QString();
    };
    // The lookup lambdas capture by value because they are stored in the signal connections and
    // run long after the constructor has returned; references to loja, valoresLoja or primeiro
    // would dangle by then.
    consulta(
        edtID_Classe, btnPesq_Classe, lblDs_Classe,
        [=, this](const QString& cod) {
            return primeiro(q("select ds_classe from Classe where id_classe = ? and cf_tipo = ?" + loja("")),
                            valoresLoja({cod, q(CadastroCliente ? "C" : "F")}));
        },
        true, [this] { PesquisaClasse(); });
    consulta(
        edtID_ClasseSub, btnPesq_ClasseSub, lblDs_ClasseSub,
        [=, this](const QString& cod) {
            return primeiro(q("select ds_classesub from ClasseSub where id_classesub = ? and cf_tipo = ?" + loja("")),
                            valoresLoja({cod, q(CadastroCliente ? "C" : "F")}));
        },
        true, [this] { PesquisaClasseSub(); });
    // Countries carry no company or warehouse filter, so the code alone identifies the row. The
    // civil status and municipality lookups below work the same way.
    consulta(
        edtID_Pais, btnPesq_Pais, lblDs_Pais,
        [=](const QString& cod) {
            return primeiro(QStringLiteral("select ds_pais from Pais where id_pais = ?"), {cod});
        },
        true, [this] { PesquisaPais(); });
    // No search action is supplied, so consulta connects nothing to this button; the code is still
    // resolved to its description.
    consulta(edtID_Midia, btnPesq_Midia, lbl_DsMidia,
             [=](const QString& cod) {
                 return primeiro(QStringLiteral("select ds_midia from VeiculoMidia where id_veiculomidia = ?"), {cod});
             },
             false, {});
    consulta(
        edtID_Civil, btnPesq_Civil, lblDs_Civil,
        [=](const QString& cod) {
            return primeiro(QStringLiteral("select ds_civil from EstadoCivil where id_civil = ?"), {cod});
        },
        true, [this] { PesquisaCivil(); });
    // Employees are filtered by company and warehouse even when the client register is shared, and
    // inactive ones give no description. The placeholders stand in another order here, so the
    // typed code is the last value.
    consulta(
        edtID_UsuarioComissao, btnPesq_Usuario, lblNm_Usuario,
        [=](const QString& cod) {
            return primeiro(QStringLiteral("select nm_usuario from Usuario where sn_ativo = 'S' and id_empresa = ? "
                                           "and id_almoxarifado = ? and id_usuario = ?"),
                            {q(app::IdEmpresa), q(app::IdAlmoxarifado), cod});
        },
        false, [this] { PesquisaUsuario(); });
    consulta(
        edtIBGE, btnPesqIBGE, lblIBGE,
        [=](const QString& cod) { return primeiro(QStringLiteral("select dmunicipio from ibge where id = ?"), {cod}); },
        false, [this] { PesquisaIBGE(); });
    consulta(
        edtOperacao, btnPesqOperacao, lblOperacao,
        [=](const QString& cod) {
            // Accepts operations of type C or V. Whether the company filter applies depends on
            // OperacaoCompartilhada, a separate switch from the one for the client register.
            std::string sql =
                "select O.ds_operacao from Operacao O where O.ds_tipo in ('C', 'V') and O.id_operacao = ?";
            std::vector<QVariant> v{cod};
            if (!app::OperacaoCompartilhada) {
                sql += " and O.id_empresa = ? and O.id_almoxarifado = ?";
                v.push_back(q(app::IdEmpresa));
                v.push_back(q(app::IdAlmoxarifado));
            }
            return primeiro(q(sql), v);
        },
        false, [] {});
    consulta(
        edtContacx, BitBtn3, lblContacx,
        [=, this](const QString& cod) {
            // The table and the description column depend on the depth of the chart of accounts:
            // level 3, for instance, reads ds_plano3. Identifiers cannot be bound as parameters,
            // so they are joined into the text while the code itself is bound. Without a table the
            // description stays empty, and ValidaCodigos then refuses a numeric code above 0.
            const std::string tabela = app::TabelaNivelContabil(this->conexao());
            if (tabela.empty()) return QString();
            const std::string coluna = "ds_plano" + std::to_string(app::NivelContabil(this->conexao()));
            return primeiro(q("select " + coluna + " from " + tabela +
                              " where id_empresa = ? and id_almoxarifado = ? and id_contacx = ?"),
                            {q(app::IdEmpresa), q(app::IdAlmoxarifado), cod});
        },
        true, [this] { PesquisaContacx(); });
    consulta(
        edtBanco, BitBtn4, lblBanco,
        [=, this](const QString& cod) {
            // consulta calls this lookup for an empty code too, unlike the other ones, because
            // removing the bank must also remove the branch and account that belong to it.
            if (cod.isEmpty()) {
                edtAgencia->clear();
                edtConta->clear();
            }
            return primeiro(QStringLiteral("select nm_banco from Banco where id_banco = ?"), {cod});
        },
        false, [this] { PesquisaBanco(); });
    // The account and bank codes take any key.
    for (QLineEdit* e : {edtID_Classe, edtID_ClasseSub, edtID_Pais, edtID_Midia, edtID_Civil, edtID_UsuarioComissao,
                         edtOperacao, edtIBGE, edtDiaFechamento, edtDiaFaturamento})
        app::InstalaFiltroNumero(e);
    // These four get "0,00" as their neutral value and Tag 1. LimpaCampos reads that Tag to put
    // "0,00" back instead of leaving the field empty.
    for (QLineEdit* e : {edtPerIss, edtPerEncargoSocial, edtPerICMS, edtPerComissao}) {
        app::InstalaFiltroDecimal(e);
        e->setText(QStringLiteral("0,00"));
        e->setProperty("Tag", 1);
    }
    for (QLineEdit* e : {edtPerIss, edtPerEncargoSocial, edtPerICMS}) e->setAlignment(Qt::AlignRight);
    // These fields need work when the focus leaves them: duplicate and document checks, percentage
    // formatting and day checks. Fields registered with consulta already have the filter.
    for (QWidget* w : std::initializer_list<QWidget*>{edtNome, edtCpfCgc, edtPerIss, edtPerEncargoSocial, edtPerICMS,
                                                      edtPerComissao, edtDiaFechamento, edtDiaFaturamento})
        w->installEventFilter(this);

    // The first field of a page shown takes the focus.
    connect(pgAdicional, &QTabWidget::currentChanged, this, [this] {
        QWidget* p = pgAdicional->currentWidget();
        // Setting the inner tab to 0 makes Documentos the visible page before the focus goes to a
        // field on it.
        if (p == DadosAdic) {
            pgDocumentos->setCurrentIndex(0);
            app::DefineFoco(Ed_Nr_Hab);
        }
        app::ProtegeEvento([this] { mostraPagina(); });
    });
    connect(pgPDV, &QTabWidget::currentChanged, this, [this] {
        if (pgPDV->currentWidget() == tbFaturamento) app::DefineFoco(edtDiaFechamento);
    });
    connect(pgDocumentos, &QTabWidget::currentChanged, this,
            [this] { app::DefineFoco(pgDocumentos->currentWidget() == Conjuge ? edtNmConj : Ed_Nr_Hab); });

    MarcaObrigatorios();
    // In insert mode the pages stay hidden because there is no saved client yet for them to belong
    // to.
    pgAdicional->setVisible(ModoCliFor == "B");
}

TfrmCliFor::~TfrmCliFor() {
    // Clears the global pointer only if it still refers to this window, so destroying one window
    // cannot wipe the pointer to another.
    if (frmCliFor == this) frmCliFor = nullptr;
}

// The form uses the connection given by its caller, or the application's own when that pointer is
// null. Code that passes conexao_ on directly may be passing null.
platform::Conexao& TfrmCliFor::conexao() const { return conexao_ ? *conexao_ : app::ConexaoMySQL(); }

// Ties a code field, its search button and its description label together. Each change of the text
// looks the description up again through le, whether the change came from typing, from a search or
// from Preenche. habilita tells whether the field takes part in deciding if saving is allowed, and
// an empty procura leaves the button without an action.
void TfrmCliFor::consulta(QLineEdit* codigo, QPushButton* pesquisa, QLabel* descricao,
                          std::function<QString(const QString&)> le, bool habilita, std::function<void()> procura) {
    // This list is what eventFilter walks to find the button belonging to the field where F3 was
    // pressed.
    consultas_.push_back({codigo, pesquisa, descricao, le, habilita});
    codigo->installEventFilter(this);
    connect(codigo, &QLineEdit::textChanged, this, [this, codigo, descricao, le, habilita] {
        app::ProtegeEvento([&] {
            // The old description goes away before the query runs. If the lookup fails, the label
            // stays empty and does not show the text of the previous code.
            descricao->clear();
            const QString cod = codigo->text().trimmed();
            if (!cod.isEmpty() || codigo == edtBanco) descricao->setText(le(cod));
        });
        // Comes after the description is set, because HabilitaGravar judges country, class and
        // subclass by their labels and not by their codes.
        if (habilita) HabilitaGravar();
    });
    if (procura && pesquisa) connect(pesquisa, &QPushButton::clicked, this, [procura] { app::ProtegeEvento(procura); });
}

std::string TfrmCliFor::tipoClasse() const { return cbSituacao->currentIndex() <= 1 ? "C" : "F"; }

// Builds the company and warehouse condition for one table alias or for none. With shared
// registers it is an empty condition; the callers here test the same switch first and do not join
// the empty one.
app::SqlCond TfrmCliFor::filtroLoja(const std::string& prefixo) const {
    if (app::CadastroCompartilhado) return {};
    return app::SqlCond(prefixo + "id_empresa = ? and " + prefixo + "id_almoxarifado = ?",
                        {app::IdEmpresa, app::IdAlmoxarifado});
}

// The name is coloured as mandatory in every case. The other fields follow DadosObrigatorios, in
// both the asterisk on the caption and the colour, and must match the fields tested in
// HabilitaGravar.
void TfrmCliFor::MarcaObrigatorios() {
    colore(edtNome, kAzulObrigatorio);
    const QColor cor = DadosObrigatorios ? kAzulObrigatorio : palette().color(QPalette::ToolTipBase);
    const char* marca = DadosObrigatorios ? " *" : "";
    lblEndereco->setText(QStringLiteral("Endereço") + marca);
    lblCidade->setText(QStringLiteral("Cidade") + marca);
    lblPais->setText(QStringLiteral("País") + marca);
    lblUF->setText(QStringLiteral("UF") + marca);
    lblClasse->setText(QStringLiteral("Classe") + marca);
    lblClasseSub->setText(QStringLiteral("Sub-Classe") + marca);
    for (QWidget* w :
         std::initializer_list<QWidget*>{edtEndereco, edtCidade, edtID_Pais, edtUF, edtID_Classe, edtID_ClasseSub})
        colore(w, cor);
}

// Adapts the form to a natural person or a company: captions, document mask, civil-status row and
// window size. It does not touch the radio buttons, so the caller has to have the right one
// checked, since Dados and the document checks read those.
void TfrmCliFor::aplicaPessoa(bool fisica) {
    MarcaObrigatorios();
    pgAdicional->setVisible(ModoCliFor == "B");
    lblNomeCampo->setText(fisica ? QStringLiteral("Nome *") : QStringLiteral("Razão Social *"));
    lblFantasia->setText(fisica ? QStringLiteral("Apelido") : QStringLiteral("Nome Fantasia"));
    lblRG->setText(fisica ? QStringLiteral("R.G.") : QStringLiteral("I.Estadual"));
    lblPai->setText(fisica ? QStringLiteral("Pai") : QStringLiteral("Primeiro Sócio"));
    lblMae->setText(fisica ? QStringLiteral("Mãe") : QStringLiteral("Segundo Sócio"));
    lblCpfCgc->setText(fisica ? QStringLiteral("C.P.F.") : QStringLiteral("C.N.P.J"));
    lblNascimento->setText(fisica ? QStringLiteral("Nascimento") : QStringLiteral("Fundação"));
    const QString mascara = QLatin1String(fisica ? kMascaraCPF : kMascaraCNPJ);
    // Touches the field only when the kind of mask really changes, so calling this again for the
    // same person type leaves a typed document alone.
    if (edtCpfCgc->inputMask() != mascara) {
        const QString antes = edtCpfCgc->text();
        edtCpfCgc->setInputMask(mascara);
        // A document of the other kind does not fit the new mask.
        if (app::SoNumeros(antes.toStdString()).size() == (fisica ? 11u : 14u)) edtCpfCgc->setText(antes);
    }
    Panel1->setVisible(fisica);
    const bool alteracao = ModoCliFor == "B";
    // The height follows what is visible. The extra pages of update mode and the civil-status row
    // of a natural person each need room: a person in update mode gets 555, a company in insert
    // mode 408.
    resize(589, fisica ? (alteracao ? 555 : 450) : (alteracao ? 515 : 408));
}

void TfrmCliFor::Ed_Pessoa01Click() {
    aplicaPessoa(true);
    // Choosing a natural person marks the client as exempt from state registration. When an
    // existing client is opened, Preenche has to run after this so that the stored flag wins.
    cbIsentoIE->setChecked(true);
}

void TfrmCliFor::Ed_Pessoa02Click() {
    aplicaPessoa(false);
    HabilitaGravar();
}

// Recomputes from scratch whether saving is allowed. The name is enough by default; with mandatory
// data the address, city and UF must be filled, and country, class and subclass must have been
// found in the database, which their non-empty labels show.
void TfrmCliFor::HabilitaGravar() {
    if (!BitBtn1) return;
    // Text made of blanks alone counts as empty.
    const auto cheio = [](const QString& t) { return !t.trimmed().isEmpty(); };
    bool ok = cheio(edtNome->text());
    if (DadosObrigatorios)
        ok = ok && cheio(edtEndereco->text()) && cheio(edtCidade->text()) && cheio(edtUF->currentText()) &&
             !lblDs_Pais->text().isEmpty() && !lblDs_Classe->text().isEmpty() && !lblDs_ClasseSub->text().isEmpty() &&
             cbSituacao->currentIndex() >= 0;
    BitBtn1->setEnabled(ok);
}

// Refuses saving when a numeric code above 0 has no description, and stops at the first one found,
// with the focus on it. Empty fields, 0 and text that is not a whole number are not tested. It
// relies on the labels kept up to date by consulta and runs no query of its own.
bool TfrmCliFor::ValidaCodigos() {
    const std::vector<std::tuple<QLineEdit*, QLabel*, const char*>> codigos{
        {edtID_Pais, lblDs_Pais, "Código informado para país inválido !!"},
        {edtID_Midia, lbl_DsMidia, "Código informado para tipo de contato inválido !!"},
        {edtID_Classe, lblDs_Classe, "Código informado para classe inválido !!"},
        {edtID_ClasseSub, lblDs_ClasseSub, "Código informado para sub-classe inválido !!"},
        {edtID_Civil, lblDs_Civil, "Código informado para estado civil inválido !!"},
        {edtContacx, lblContacx, "Código reduzido informado inválido !!"}};
    for (const auto& [e, l, msg] : codigos)
        if (codigoNumero(e->text()) > 0 && l->text().isEmpty()) {
            app::Mensagem(msg, app::tmErro);
            app::DefineFoco(e);
            return false;
        }
    return true;
}

// Empties the form for the next client. The postcode, city, district, country, class and subclass
// stay, so consecutive clients with the same values need not be typed again. Clearing the name
// also fires textChanged, which turns the save button off.
void TfrmCliFor::LimpaCampos() {
    const std::vector<QLineEdit*> mantidos{edtCep, edtCidade, edtBairro, edtID_Pais, edtID_Classe, edtID_ClasseSub};
    // findChildren searches the whole widget tree, so line edits on the extra pages are cleared as
    // well, including pages without a tab.
    for (QLineEdit* e : findChildren<QLineEdit*>()) {
        if (std::find(mantidos.begin(), mantidos.end(), e) != mantidos.end()) continue;
        // An editable combo box contains a QLineEdit of its own, which the search also returns.
        // Skipping it keeps the chosen state; for a combo box that is not editable, lineEdit() is
        // null and matches nothing.
        if (e == edtUF->lineEdit() || e == cbSituacao->lineEdit() || e == cbAtivo->lineEdit()) continue;
        if (e->property("Tag").toInt() == 1)
            e->setText(QStringLiteral("0,00"));
        else
            e->clear();
    }
    // A QPlainTextEdit is not a QLineEdit, so the loop above does not reach it.
    edtProcedimento->clear();
}

// Warns when another record has exactly this name. It is only a notice: the focus moves on and the
// client can still be saved.
void TfrmCliFor::edtNomeExit() {
    const std::string nome = edtNome->text().trimmed().toStdString();
    if (nome.empty()) return;
    const bool cliente = cbSituacao->currentIndex() <= 1;
    app::SqlCond cond(std::string(" id_tipo in(") + (cliente ? "1,2,4" : "2,3,4") + ") and  nm_cliente = ?", {nome});
    if (!app::CadastroCompartilhado) cond = cond.E(filtroLoja(""));
    const std::string codigo = lblCodigo->text().trimmed().toStdString();
    // Leaves the client being edited out of the search; otherwise an unchanged name would find its
    // own row. A new client without a code has nothing to leave out.
    if (!codigo.empty()) cond = cond.E(app::SqlCond(" id_clifor  <> ?", {codigo}));
    if (!app::BuscaCampo(conexao(), "Cli_For", "nm_cliente", cond).empty())
        app::Mensagem(std::string("Nome já cadastrado para outro ") + (cliente ? "Cliente" : "Fornecedor") + " !",
                      app::tmAtencao);
}

// Checks the document when the focus leaves it and brings the focus back if it is refused. For a
// company it also looks for the same number on another record, passing the current code so that
// the client can be told apart from others; a field without digits skips that search.
void TfrmCliFor::edtCpfCgcExit() {
    const std::string doc = texto(edtCpfCgc);
    if (Ed_Pessoa01->isChecked()) {
        if (!app::ValidaCPF(doc)) {
            app::Mensagem("CPF inválido !!!", app::tmAviso);
            app::DefineFoco(edtCpfCgc);
        }
        return;
    }
    if (!app::ValidaCNPJ(doc)) {
        app::Mensagem("CGC inválido !!!", app::tmAviso);
        app::DefineFoco(edtCpfCgc);
    } else if (!app::SoNumeros(doc).empty() &&
               app::VerificaCGCCPF(conexao(), doc, lblCodigo->text().trimmed().toStdString(), true)) {
        app::DefineFoco(edtCpfCgc);
    }
}

// Lets the user choose the code of a new client by hand. The prompt comes back, with the last text
// still in it, until the value is a whole number not yet in Cli_For or the user cancels.
// Cancelling leaves the header as it was.
void TfrmCliFor::lblCodigoDblClick() {
    if (lblCodigo->property("Tag").toInt() != 0) return;
    QString valor = lblCodigo->text();
    for (;;) {
        auto r =
            platform::ui::InputBox(QStringLiteral("Código"),
                                   QStringLiteral("Digite o código do ") +
                                       (CadastroCliente ? QStringLiteral("cliente") : QStringLiteral("fornecedor")),
                                   valor);
        if (!r) return;
        valor = *r;
        bool ok = false;
        // toInt also refuses numbers too large for an int, so a value such as 3000000000 gets the
        // same message as letters.
        valor.trimmed().toInt(&ok);
        if (!ok) {
            app::Mensagem("O código '" + valor.toStdString() + "' não é um valor válido", app::tmErro);
            continue;
        }
        // The code is searched without a company filter, so a code used by another company counts
        // as taken too.
        if (!app::BuscaCampo(conexao(), "Cli_For", "id_clifor",
                             app::SqlCond("id_clifor = ?", {valor.trimmed().toStdString()}))
                 .empty()) {
            app::Mensagem("Código já cadastrado !!!", app::tmAviso);
            continue;
        }
        lblCodigo->setText(valor.trimmed());
        return;
    }
}

// Collects the whole form into one record for the insert or update call. It checks nothing, so
// BitBtn1Click validates first. A field added to the form needs a line here, one in Preenche and
// one in CarregaCliente, or an update would lose its stored value.
app::DadosCliente TfrmCliFor::Dados() const {
    app::DadosCliente d;
    d.id_clifor = lblCodigo->text().trimmed().toStdString();
    d.tp_pessoa = Ed_Pessoa01->isChecked() ? "F" : "J";
    d.nm_cliente = texto(edtNome);
    d.rs_cliente = texto(edtFantasia);
    d.ds_rua = texto(edtEndereco);
    d.ds_numero = texto(edtNumero);
    d.ds_complemento = texto(edtComplemento);
    d.no_cep = texto(edtCep);
    d.ds_bairro = texto(edtBairro);
    d.ds_cidade = texto(edtCidade);
    d.ds_uf = edtUF->currentText().toStdString();
    d.inscr_rg = texto(edtRG);
    d.cgc_cpf = texto(edtCpfCgc);
    d.dt_nascimento = dataTexto(edtDtNascimento);
    d.homepage = texto(edtHomePage);
    d.email = texto(edtEmail);
    d.nm_pai = texto(edtPai);
    d.nm_mae = texto(edtMae);
    d.nm_contato = texto(edtContato);
    // Takes the digit from the item text: "1 - Cliente" gives 1. With nothing selected the text is
    // empty and the result is 0.
    d.id_tipo = cbSituacao->currentText().left(1).toInt();
    d.id_classe = texto(edtID_Classe);
    d.id_classeSub = texto(edtID_ClasseSub);
    d.id_civil = texto(edtID_Civil);
    d.ds_naturalidade = texto(Ed_Nat);
    d.ds_nacionalidade = texto(Ed_Nas);
    d.nm_conjuge = texto(edtNmConj);
    d.dt_nasc_conjuge = dataTexto(edtNascConj);
    d.rg_conjuge = texto(edtRgConj);
    d.cpf_conjuge = texto(edtCPFConj);
    d.no_passaporte = texto(Ed_Nr_Pass);
    d.dt_val_passaporte = dataTexto(Ed_Vl_Pass);
    d.no_habilitacao = texto(Ed_Nr_Hab);
    d.dt_val_habilitacao = dataTexto(Ed_Vl_Hb);
    d.dt_emissao_habilitacao = dataTexto(Ed_Emissao_Hb);
    d.id_contacx = edtContacx->text().trimmed().toStdString();
    d.ds_procedimento = edtProcedimento->toPlainText().toStdString();
    d.sn_isentoIE = sn(cbIsentoIE);
    d.id_pais = texto(edtID_Pais);
    // The stored flag is the opposite of the box: withholding checked is saved as "N". Preenche
    // turns it round again, so the two lines must change together.
    d.sn_optantesimples = cbRetencaoPIS->isChecked() ? "N" : "S";
    d.no_diafechamento = texto(edtDiaFechamento);
    d.no_diafaturamento = texto(edtDiaFaturamento);
    // The combo box asks whether the client is active while the column says whether it is
    // cancelled, so "Não", at index 1, is saved as "S".
    d.sn_cancelado = cbAtivo->currentIndex() == 1 ? "S" : "N";
    d.id_usuariocomissao = texto(edtID_UsuarioComissao);
    d.per_comissao = percentual(edtPerComissao);
    d.id_contabil = texto(edtCodigoContabil);
    d.per_iss = percentual(edtPerIss);
    d.per_encargosocial = percentual(edtPerEncargoSocial);
    d.id_banco = texto(edtBanco);
    d.no_agencia = texto(edtAgencia);
    d.no_contacorrente = texto(edtConta);
    d.sn_destacaretemiss = sn(cbDestaqueISS);
    d.per_icms = percentual(edtPerICMS);
    d.no_substituicaotributaria = texto(edtSubstTributaria);
    d.sn_destacaicms = sn(cbDestacaICMS);
    d.id_veiculomidia = texto(edtID_Midia);
    d.sn_empreiteiro = "N";
    d.sn_imprimecalculoimposto = sn(cbImprimeCalculoImposto);
    d.id_operacao = texto(edtOperacao);
    d.sn_controleconsumo = sn(cbConsumo);
    d.sn_produto_dif = sn(cbProdutoDif);
    // The municipality is kept as a number; an empty field gives 0, which Preenche shows as an
    // empty field again.
    d.id_cidade = codigoNumero(edtIBGE->text());
    return d;
}

// Puts a loaded record on the widgets. The person type is not set here: the caller applies it
// first, because that sets the document mask and the exemption box. Setting a code field fires its
// textChanged, so this also runs the description queries.
void TfrmCliFor::Preenche(const app::DadosCliente& d) {
    lblCodigo->setText(q(d.id_clifor));
    edtNome->setText(q(d.nm_cliente));
    edtFantasia->setText(q(d.rs_cliente));
    edtEndereco->setText(q(d.ds_rua));
    edtNumero->setText(q(d.ds_numero));
    edtComplemento->setText(q(d.ds_complemento));
    edtCep->setText(q(d.no_cep));
    edtBairro->setText(q(d.ds_bairro));
    edtCidade->setText(q(d.ds_cidade));
    edtUF->setEditText(q(d.ds_uf));
    edtID_Pais->setText(q(d.id_pais));
    edtRG->setText(q(d.inscr_rg));
    // Needs the mask of the right person type in place already, since a 14-digit company number
    // does not fit the 11-digit CPF mask.
    edtCpfCgc->setText(q(d.cgc_cpf));
    edtDtNascimento->setText(q(d.dt_nascimento));
    edtHomePage->setText(q(d.homepage));
    edtEmail->setText(q(d.email));
    edtPai->setText(q(d.nm_pai));
    edtMae->setText(q(d.nm_mae));
    edtContato->setText(q(d.nm_contato));
    edtID_Classe->setText(q(d.id_classe));
    edtID_ClasseSub->setText(q(d.id_classeSub));
    edtID_Civil->setText(q(d.id_civil));
    Ed_Nat->setText(q(d.ds_naturalidade));
    Ed_Nas->setText(q(d.ds_nacionalidade));
    Ed_Nr_Hab->setText(q(d.no_habilitacao));
    Ed_Vl_Hb->setText(q(d.dt_val_habilitacao));
    Ed_Nr_Pass->setText(q(d.no_passaporte));
    Ed_Vl_Pass->setText(q(d.dt_val_passaporte));
    edtNmConj->setText(q(d.nm_conjuge));
    edtNascConj->setText(q(d.dt_nasc_conjuge));
    edtRgConj->setText(q(d.rg_conjuge));
    edtCPFConj->setText(q(d.cpf_conjuge));
    cbSituacao->setCurrentIndex(d.id_tipo == 1 ? 0 : 1);
    edtContacx->setText(q(d.id_contacx));
    edtProcedimento->setPlainText(q(d.ds_procedimento));
    cbIsentoIE->setChecked(d.sn_isentoIE == "S");
    edtDiaFechamento->setText(q(d.no_diafechamento));
    edtDiaFaturamento->setText(q(d.no_diafaturamento));
    edtID_UsuarioComissao->setText(q(d.id_usuariocomissao));
    edtPerComissao->setText(q(d.per_comissao));
    // Only "N" shows the client as active; any other content, an empty flag included, selects
    // "Não".
    cbAtivo->setCurrentIndex(d.sn_cancelado == "N" ? 0 : 1);
    edtCodigoContabil->setText(q(d.id_contabil));
    edtPerIss->setText(q(d.per_iss));
    edtPerICMS->setText(q(d.per_icms));
    edtPerEncargoSocial->setText(q(d.per_encargosocial));
    // The bank goes in before the branch and account, because its lookup clears both when the bank
    // code becomes empty.
    edtBanco->setText(q(d.id_banco));
    edtAgencia->setText(q(d.no_agencia));
    edtConta->setText(q(d.no_contacorrente));
    edtSubstTributaria->setText(q(d.no_substituicaotributaria));
    cbImprimeCalculoImposto->setChecked(d.sn_imprimecalculoimposto == "S");
    edtOperacao->setText(q(d.id_operacao));
    edtID_Midia->setText(q(d.id_veiculomidia));
    Ed_Emissao_Hb->setText(q(d.dt_emissao_habilitacao));
    cbConsumo->setChecked(q(d.sn_controleconsumo).toUpper() == QLatin1String("S"));
    cbProdutoDif->setChecked(q(d.sn_produto_dif).toUpper() == QLatin1String("S"));
    edtIBGE->setText(d.id_cidade > 0 ? QString::number(d.id_cidade) : QString());
    cbRetencaoPIS->setChecked(d.sn_optantesimples == "N");
    cbDestaqueISS->setChecked(d.sn_destacaretemiss == "S");
    cbDestacaICMS->setChecked(d.sn_destacaicms == "S");
}

// Checks the form, then inserts or updates according to ModoCliFor. Each failed check shows its
// message, moves the focus to the field and returns before anything is written. The form keeps its
// contents after a database error, so the user can correct it and try again.
void TfrmCliFor::BitBtn1Click() {
    // With mandatory data, class, subclass and civil status are looked up again at the moment of
    // saving, so a row deleted after the code was typed is noticed. ValidaCodigos below judges by
    // the labels and would not see that.
    if (DadosObrigatorios) {
        const std::string classe = texto(edtID_Classe), sub = texto(edtID_ClasseSub), civil = texto(edtID_Civil);
        if (codigoNumero(q(classe)) > 0 && !app::ExisteClasse(conexao(), classe)) {
            app::Mensagem("Classe inválida !", app::tmErro);
            app::DefineFoco(edtID_Classe);
            return;
        }
        app::SqlCond subCond("id_classesub = ?", {sub});
        if (!app::CadastroCompartilhado) subCond = subCond.E(filtroLoja(""));
        if (codigoNumero(q(sub)) > 0 && !app::ExisteRegistro(conexao(), "ClasseSub", subCond)) {
            app::Mensagem("Sub-Classe inválida !", app::tmErro);
            app::DefineFoco(edtID_ClasseSub);
            return;
        }
        if (codigoNumero(q(civil)) != 0 && !app::ExisteEstadoCivil(conexao(), civil)) {
            app::Mensagem("'" + civil + "' não é um estado civil válido !!!", app::tmErro);
            app::DefineFoco(edtID_Civil);
            return;
        }
    }
    if (!ValidaCodigos()) return;
    const bool fisica = Ed_Pessoa01->isChecked();
    if (fisica && !app::ValidaCPF(texto(edtCpfCgc))) {
        platform::ui::MessageBox(QStringLiteral("Cpf Invalido Verifique !!!"), QStringLiteral("Aviso do Sistema"),
                                 platform::ui::Icone::Erro, platform::ui::Botoes::Ok);
        app::DefineFoco(edtCpfCgc);
        return;
    }
    if (!fisica && !app::ValidaCNPJ(texto(edtCpfCgc))) {
        // A refused company number is erased, whereas a refused CPF above stays in the field for
        // correction.
        edtCpfCgc->clear();
        platform::ui::MessageBox(QStringLiteral("C.G.C. Invalido Verifique !!!"), QStringLiteral("Avido do Sistema"),
                                 platform::ui::Icone::Erro, platform::ui::Botoes::Ok);
        app::DefineFoco(edtCpfCgc);
        return;
    }
    // The spouse's CPF is optional. The test counts digits because the mask leaves its dots and
    // dash in an untouched field, which would otherwise look filled in.
    if (fisica && !app::SoNumeros(texto(edtCPFConj)).empty() && !app::ValidaCPF(texto(edtCPFConj))) {
        app::Mensagem("C.P.F do cônjuge inválido !!!", app::tmErro);
        // The Documentos page exists even without a tab. It is brought to the front only when it
        // has one, so that the focus lands on a visible field.
        if (pgAdicional->indexOf(DadosAdic) >= 0) {
            pgAdicional->setCurrentWidget(DadosAdic);
            pgDocumentos->setCurrentWidget(Conjuge);
        }
        app::DefineFoco(edtCPFConj);
        return;
    }
    // The driver's reason for a refused row (a text longer than its column, ...).
    const auto motivo = [] {
        // Shown before the general message, and only when the driver left an error text.
        if (!app::UltimoErroSQL().empty()) app::Mensagem(app::UltimoErroSQL(), app::tmErro);
    };
    try {
        app::DadosCliente d = Dados();
        if (ModoCliFor == "A") {
            // The result is the code of the new client, and an empty one means the insert failed.
            // The code in d is empty unless the user typed one in the header.
            const std::string codigo = app::InsereCliente(conexao(), d);
            if (codigo.empty()) {
                motivo();
                app::Mensagem("Erro ao incluir o cliente.\rOperação Cancelada !!!", app::tmErro);
                return;
            }
            // d was passed to the insert call as a variable, so the reduced account code is read
            // back from it in case the call changed it.
            edtContacx->setText(q(d.id_contacx));
            app::Mensagem("Incluído com sucesso !!!", app::tmAviso);
            lblCodigo->setText(q(codigo));
            // The client now has a fixed code, so the double click that would edit it is switched
            // off.
            lblCodigo->setProperty("Tag", 1);
            lblCodigo->setToolTip({});
            // From here on the window works on an existing client: pressing save again updates
            // this row and does not insert a second one.
            ModoCliFor = "B";
            // Answering no leaves the pages hidden for now, though the mode has already changed.
            // They appear the next time something applies the mode, for example a click on a
            // person type.
            if (app::Confirma("Deseja visualizar o sub-cadastro ?", app::tmPergunta, 1)) {
                pgAdicional->setVisible(true);
                Panel5->setVisible(true);
                Panel1->setVisible(fisica);
                resize(589, fisica ? 555 : 515);
            }
        } else if (app::AlteraCliente(conexao(), d)) {
            app::Mensagem("Alterado com sucesso !!!", app::tmAviso);
        } else {
            motivo();
            app::Mensagem("Erro ao Alterar o cliente.\rOperação Cancelada !!!", app::tmErro);
        }
    } catch (const std::exception&) {
        app::Mensagem("Erro na inclusão ou alteração!\rOperação cancelada...", app::tmErro);
    }
}

// Turns the window back into an empty insert form without closing it. The person type chosen
// before is kept.
void TfrmCliFor::BtnNovoClick() {
    // Has to come before the person-type handlers below, since aplicaPessoa reads the mode to hide
    // the extra pages and to choose the window height.
    ModoCliFor = "A";
    lblCodigo->clear();
    lblCodigo->setProperty("Tag", 0);
    lblCodigo->setToolTip(QStringLiteral("Dois cliques aqui para inserção de código"));
    LimpaCampos();
    if (Ed_Pessoa01->isChecked())
        Ed_Pessoa01Click();
    else
        Ed_Pessoa02Click();
    // LimpaCampos handles text fields alone, so these boxes are returned to their starting values
    // one by one. Boxes not named here keep the state of the previous client.
    cbAtivo->setCurrentIndex(0);
    cbRetencaoPIS->setChecked(true);
    cbDestaqueISS->setChecked(false);
    cbDestacaICMS->setChecked(false);
    cbConsumo->setChecked(false);
    lblUsuario->clear();
    app::DefineFoco(edtNome);
}

// Labels and envelopes are printed from a saved code, so both items are disabled while the header
// has none.
void TfrmCliFor::pmRelatorioPopup() {
    const bool temCodigo = !lblCodigo->text().trimmed().isEmpty();
    Etiqueta->setEnabled(temCodigo);
    Envelope->setEnabled(temCodigo);
}

void TfrmCliFor::ServicosVinculadosClick() {
    const std::string codigo = lblCodigo->text().trimmed().toStdString();
    if (!codigo.empty()) app::RelatorioServicosCliente(CadastroCliente, codigo);
}

// Serves both menu items: the same dialog receives a list with this one client, and the flag picks
// the layout. A missing or non-numeric code becomes 0 and ends the call.
void TfrmCliFor::EtiquetaClick(bool envelope) {
    const int codigo = codigoNumero(lblCodigo->text());
    if (codigo <= 0) return;
    AbreEtiquetas(this, conexao(), {codigo}, envelope ? ModoEtiqueta::Envelope : ModoEtiqueta::Etiqueta);
}

// Carrier data is stored per client, so the link does nothing until the client has a code.
void TfrmCliFor::Label13Click() {
    const std::string codigo = lblCodigo->text().trimmed().toStdString();
    if (!codigo.empty()) DadosTransportador(this, codigo, conexao_);
}

// This and the next three are handed to the search windows as their action for adding a missing
// record. The number selects the kind of class: 0 for clients, 1 for suppliers.
void TfrmCliFor::IncluirClasse(app::TfrmProcurar&) { accounts::AbreClasse(this, CadastroCliente ? 0 : 1); }

void TfrmCliFor::IncluirClasseSub(app::TfrmProcurar&) { accounts::AbreClasseSub(this, CadastroCliente ? 0 : 1); }

void TfrmCliFor::IncluirPais(app::TfrmProcurar&) { AbrePais(this); }

void TfrmCliFor::IncluirEstadoCivil(app::TfrmProcurar&) { AbreEstadoCivil(this); }

// Opens the search for classes of the current kind. A chosen row only sets the code; the
// textChanged connection made in consulta then fetches the description and rechecks the save
// button. Cancelling leaves the field untouched. The other searches that set a code field work the
// same way.
void TfrmCliFor::PesquisaClasse() {
    app::SqlCond w("cf_tipo = ?", {tipoClasse()});
    if (!app::CadastroCompartilhado) w = w.E(filtroLoja(""));
    auto r = app::Procurar(
        {"Select id_classe as Codigo,     ds_classe    as Descricao ", "From Classe ", w, "Order By ds_classe "}, {},
        [this](app::TfrmProcurar& p) { IncluirClasse(p); }, this, conexao_);
    if (r) edtID_Classe->setText(q(r->codigo));
}

void TfrmCliFor::PesquisaClasseSub() {
    app::SqlCond w("cf_tipo = ?", {tipoClasse()});
    if (!app::CadastroCompartilhado) w = w.E(filtroLoja(""));
    auto r = app::Procurar(
        {"Select id_ClasseSub as Codigo,     ds_ClasseSub    as Descricao ", "From ClasseSub ", w,
         "Order By ds_ClasseSub "},
        {}, [this](app::TfrmProcurar& p) { IncluirClasseSub(p); }, this, conexao_);
    if (r) edtID_ClasseSub->setText(q(r->codigo));
}

// Countries are common to all companies, so the condition is left empty.
void TfrmCliFor::PesquisaPais() {
    auto r = app::Procurar(
        {"Select id_pais as Codigo,     ds_pais as Descricao,     ds_sigla ", "From Pais ", {}, "Order By ds_pais "},
        {}, [this](app::TfrmProcurar& p) { IncluirPais(p); }, this, conexao_);
    if (r) edtID_Pais->setText(q(r->codigo));
}

void TfrmCliFor::PesquisaCivil() {
    auto r = app::Procurar(
        {"Select id_civil as Codigo,     ds_civil as Descricao ", "From EstadoCivil ", {}, "Order By ds_civil "}, {},
        [this](app::TfrmProcurar& p) { IncluirEstadoCivil(p); }, this, conexao_);
    if (r) edtID_Civil->setText(q(r->codigo));
}

// Filters by company and warehouse without looking at CadastroCompartilhado, matching the lookup
// behind the field; a looser filter here would offer users whose description then stays empty.
void TfrmCliFor::PesquisaUsuario() {
    auto r = app::Procurar({"Select id_usuario as Codigo,     nm_usuario    as Nome ", "From Usuario ",
                            app::SqlCond("sn_ativo = \"S\" and id_empresa = ? and id_almoxarifado = ?",
                                         {app::IdEmpresa, app::IdAlmoxarifado}),
                            "Order By nm_usuario "},
                           {}, {}, this, conexao_);
    if (r) edtID_UsuarioComissao->setText(q(r->codigo));
}

void TfrmCliFor::PesquisaContacx() {
    if (const auto codigo = accounts::SelecionaContaPlano(this)) edtContacx->setText(q(*codigo));
}

void TfrmCliFor::PesquisaIBGE() {
    auto r = ConsultaIBGE(this, conexao_);
    if (r) {
        edtIBGE->setText(q(r->id));
        // Returns the focus to the code field after the municipality window closes with a choice.
        app::DefineFoco(edtIBGE);
    }
}

// Lists bank accounts not tied to any client and copies the chosen one into the three bank fields.
// The window is built here instead of through Procurar because the branch and account are needed
// along with the code.
void TfrmCliFor::PesquisaBanco() {
    app::SqlCond w = app::CadastroCompartilhado
                         ? app::SqlCond("BC.id_clifor is null")
                         : app::SqlCond("BC.id_empresa = ? and BC.id_almoxarifado = ? and BC.id_clifor is null",
                                        {app::IdEmpresa, app::IdAlmoxarifado});
    app::TfrmProcurar janela(this);
    // Without a connection of its own the form leaves the search window on its default.
    if (conexao_) janela.DefineConexao(*conexao_);
    janela.DefinePartes(
        {"select B.nm_banco          as Banco,           BC.no_contacorrente as Conta,           "
         "BC.no_agencia       as Agencia,         BC.nm_titular       as Titular,         "
         "BC.id_banco         as Cod_Banco ",
         "from BancoConta BC  inner join Banco B on     BC.id_banco = B.id_banco ", w,
         "Order by BC.id_banco, BC.no_contacorrente "});
    app::frmProcurar = &janela;
    // Resets the global pointer on every way out, the early returns and exceptions included.
    // Locals are destroyed in reverse order, so it runs before janela dies and the pointer does
    // not outlive the window.
    struct Esvazia {
        ~Esvazia() { app::frmProcurar = nullptr; }
    } esvazia;
    if (platform::ui::ExecModal(janela) != QDialog::Accepted) return;
    // The window can be accepted with no current row, for instance when the list is empty.
    if (janela.LinhaAtual() < 0) return;
    // The bank comes first for the same reason as in Preenche: its lookup may clear the two fields
    // set after it.
    edtBanco->setText(q(janela.Campo("cod_banco")));
    edtAgencia->setText(q(janela.Campo("Agencia")));
    edtConta->setText(q(janela.Campo("Conta")));
}

// Rewrites a percentage in the common display format when the focus leaves it. CarregaCliente
// formats its percentages with the same FormataValor, so typed and loaded values look alike.
void TfrmCliFor::saiPercentual(QLineEdit* e, bool alinha) {
    (void)alinha;
    const std::string v = app::FormataValor(app::RetiraPontos(e->text().toStdString()));
    e->setText(q(v));
}

// Normalises a closing or billing day on leaving the field. Empty becomes "0"; 31 passes and 32
// brings a message. The message does not change the text or hold the focus.
void TfrmCliFor::saiDia(QLineEdit* e) {
    const QString t = e->text().trimmed();
    if (t.isEmpty()) {
        e->setText(QStringLiteral("0"));
        return;
    }
    if (t.toInt() > 31) app::Mensagem("'" + t.toStdString() + "' não é um dia válido !", app::tmErro);
}

// For a user without rights the action buttons and the list panels disappear, leaving a form to
// look at. It is applied whenever the window is shown.
void TfrmCliFor::aplicaPermissoes() {
    const bool direitos = app::UsuarioComDireitos();
    for (QWidget* w : std::initializer_list<QWidget*>{BtnNovo, BitBtn1, BitBtn2, btnimprimecad})
        w->setVisible(direitos);
    for (QWidget* w : std::initializer_list<QWidget*>{pnContatos, pnReferencias, pnEndAnt, pnCartoes, pnProfissional,
                                                      pnPDVServico, pnProdutos})
        w->setVisible(direitos);
}

void TfrmCliFor::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // A window that opens with a code shows an existing client, so the code is locked against
    // editing.
    if (!lblCodigo->text().trimmed().isEmpty()) {
        lblCodigo->setProperty("Tag", 1);
        lblCodigo->setToolTip({});
    }
    app::ProtegeEvento([this] {
        lblUsuario->clear();
        const QString codigo = lblCodigo->text().trimmed();
        if (codigo.isEmpty()) return;
        // The left join keeps the client row even when the user who inserted it is unknown; the
        // name is then empty and the line below writes nothing.
        QSqlQuery qry = conexao().Consultar(
            QStringLiteral("select U.nm_usuario, C.dt_cadastro from Cli_For C   Left join Usuario U on      "
                           "C.id_usuarioinsert = U.id_usuario where C.id_empresa = ? and C.id_almoxarifado = ? and "
                           "     C.id_clifor = ?"),
            {q(app::IdEmpresa), q(app::IdAlmoxarifado), codigo});
        if (qry.next() && !qry.value(0).toString().trimmed().isEmpty())
            lblUsuario->setText(QStringLiteral("Inserido por ") + qry.value(0).toString() + QStringLiteral(" em ") +
                                q(app::TextoCampo(qry.value(1), false)));
    });
    if (pgAdicional->count() > 0) pgAdicional->setCurrentIndex(0);
    pgAdicional->setVisible(ModoCliFor == "B");
    // currentChanged is not emitted when page 0 was already the current one, so the first page is
    // prepared explicitly here.
    if (ModoCliFor == "B") app::ProtegeEvento([this] { mostraPagina(); });
    // Index 1 is "Não". The warning comes when the window is shown, after Preenche has set the
    // combo box.
    if (cbAtivo->currentIndex() == 1)
        app::Mensagem(std::string("ATENÇÃO: ") + (CadastroCliente ? "Cliente" : "Fornecedor") + " NÃO está ativo !",
                      app::tmAtencao);
    aplicaPermissoes();
}

// Gathers the events that have no signal of their own: clicks on the two labels, F3 on code fields
// and the loss of focus. A new field depends on installEventFilter having been called for it, or
// none of this runs.
bool TfrmCliFor::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::MouseButtonDblClick && o == lblCodigo) {
        app::ProtegeEvento([this] { lblCodigoDblClick(); });
        return true;
    }
    if (e->type() == QEvent::MouseButtonRelease && o == Label13) {
        app::ProtegeEvento([this] { Label13Click(); });
        return true;
    }
    // F3 presses the search button of the focused code field, so it has the same effect as the
    // mouse. The key is consumed even when the field has no button; for fields outside the list it
    // goes on as usual.
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F3) {
        for (const auto& c : consultas_)
            if (o == c.codigo) {
                if (c.pesquisa) c.pesquisa->click();
                return true;
            }
    }
    // The event is not consumed, because the line edit needs it to end its own editing state. Qt
    // also sends it when the whole window loses activation, so these checks can run without the
    // user having moved to another field.
    if (e->type() == QEvent::FocusOut) {
        if (o == edtNome) app::ProtegeEvento([this] { edtNomeExit(); });
        if (o == edtCpfCgc) app::ProtegeEvento([this] { edtCpfCgcExit(); });
        for (QLineEdit* p : {edtPerIss, edtPerEncargoSocial, edtPerICMS, edtPerComissao})
            if (o == p) saiPercentual(p, p != edtPerComissao);
        for (QLineEdit* p : {edtDiaFechamento, edtDiaFaturamento})
            if (o == p) saiDia(p);
    }
    return QDialog::eventFilter(o, e);
}

// Reads one client by code into the record used by Preenche. A client that does not exist comes
// back as a default record, and callers recognise that by the empty id_clifor.
app::DadosCliente CarregaCliente(platform::Conexao& c, int idClifor) {
    app::DadosCliente d;
    QSqlQuery qry = c.Consultar(QStringLiteral("select * from Cli_For where id_clifor = ?"), {idClifor});
    if (!qry.next()) return d;
    // Two readers are used: t takes the column as plain text, while valor asks TextoCampo for its
    // other form and passes the result through FormataValor, for the four percentages.
    const auto t = [&](const char* campo) { return app::TextoCampo(qry.value(QLatin1String(campo)), false); };
    const auto valor = [&](const char* campo) {
        return app::FormataValor(app::TextoCampo(qry.value(QLatin1String(campo)), true));
    };
    d.id_clifor = t("id_clifor");
    d.tp_pessoa = t("tp_pessoa");
    d.nm_cliente = t("nm_cliente");
    d.rs_cliente = t("rs_cliente");
    d.ds_rua = t("ds_rua");
    d.ds_numero = t("ds_numero");
    d.ds_complemento = t("ds_complemento");
    d.no_cep = t("no_cep");
    d.ds_bairro = t("ds_bairro");
    d.ds_cidade = t("ds_cidade");
    d.ds_uf = t("ds_uf");
    d.inscr_rg = t("inscr_rg");
    d.cgc_cpf = t("cgc_cpf");
    d.dt_nascimento = t("dt_nascimento");
    d.homepage = t("homepage");
    d.email = t("email");
    d.nm_pai = t("nm_pai");
    d.nm_mae = t("nm_mae");
    d.nm_contato = t("nm_contato");
    d.id_tipo = qry.value(QStringLiteral("id_tipo")).toInt();
    d.id_classe = t("id_classe");
    // Kept so that saving the client back does not lose it.
    d.id_classeSub = t("id_classeSub");
    d.id_civil = t("id_civil");
    d.ds_naturalidade = t("ds_naturalidade");
    d.ds_nacionalidade = t("ds_nacionalidade");
    d.nm_conjuge = t("nm_conjuge");
    d.dt_nasc_conjuge = t("dt_nasc_conjuge");
    d.rg_conjuge = t("rg_conjuge");
    d.cpf_conjuge = t("cpf_conjuge");
    d.no_passaporte = t("no_passaporte");
    d.dt_val_passaporte = t("dt_val_passaporte");
    d.no_habilitacao = t("no_habilitacao");
    d.dt_val_habilitacao = t("dt_val_habilitacao");
    d.dt_emissao_habilitacao = t("dt_emissao_habilitacao");
    d.id_contacx = t("id_contacx");
    d.ds_procedimento = t("ds_procedimento");
    d.sn_isentoIE = t("sn_isentoIE");
    d.id_pais = t("id_pais");
    d.sn_optantesimples = t("sn_optantesimples");
    d.no_diafechamento = t("no_diafechamento");
    d.no_diafaturamento = t("no_diafaturamento");
    d.sn_cancelado = t("sn_cancelado");
    d.id_usuariocomissao = t("id_usuariocomissao");
    d.per_comissao = valor("per_comissao");
    d.id_contabil = t("id_contabil");
    d.per_iss = valor("per_iss");
    d.per_encargosocial = valor("per_encargosocial");
    d.id_banco = t("id_banco");
    d.no_agencia = t("no_agencia");
    d.no_contacorrente = t("no_contacorrente");
    d.sn_destacaretemiss = t("sn_destacaretemiss");
    d.per_icms = valor("per_icms");
    d.no_substituicaotributaria = t("no_substituicaotributaria");
    d.sn_destacaicms = t("sn_destacaicms");
    d.id_veiculomidia = t("id_veiculomidia");
    d.sn_imprimecalculoimposto = t("sn_imprimecalculoimposto");
    d.id_operacao = t("id_operacao");
    d.sn_controleconsumo = t("sn_controleconsumo");
    d.sn_produto_dif = t("sn_produto_dif");
    // A NULL column converts to 0, which Preenche shows as an empty municipality.
    d.id_cidade = qry.value(QStringLiteral("id_cidade")).toInt();
    return d;
}

namespace {
// Takes ownership of the window, publishes it in frmCliFor while the modal loop runs and destroys
// it on return. The guard clears the global before the window itself is freed, also if an
// exception leaves the loop.
void abre(std::unique_ptr<TfrmCliFor> janela) {
    frmCliFor = janela.get();
    struct Esvazia {
        ~Esvazia() { frmCliFor = nullptr; }
    } esvazia;
    platform::ui::ExecModal(*janela);
}
}  // namespace

// Opens the form for a new client, starting as a company of type "1 - Cliente".
void AbreCliForInclusao(QWidget* owner, platform::Conexao* conexao) {
    // Both globals are set before the window is built: the constructor reads the mode, and the
    // class lookups choose between "C" and "F" by CadastroCliente.
    CadastroCliente = true;
    ModoCliFor = "A";
    auto janela = std::make_unique<TfrmCliFor>(owner, conexao);
    janela->setWindowTitle(QStringLiteral("Inclusão de Cliente"));
    janela->lblCodigo->clear();
    janela->Ed_Pessoa02->setChecked(true);
    // setChecked alone emits no clicked signal, so the handler is called by hand to switch the
    // captions, mask and size.
    janela->Ed_Pessoa02Click();
    janela->cbSituacao->setCurrentIndex(0);
    abre(std::move(janela));
    CadastroCliente = true;
}

// Opens the form on an existing client. If the code is not found it returns without a message, and
// the window already built is released by its unique_ptr.
void AbreCliForAlteracao(QWidget* owner, int idClifor, platform::Conexao* conexao) {
    CadastroCliente = true;
    ModoCliFor = "B";
    auto janela = std::make_unique<TfrmCliFor>(owner, conexao);
    const app::DadosCliente d = CarregaCliente(conexao ? *conexao : app::ConexaoMySQL(), idClifor);
    if (d.id_clifor.empty()) return;
    janela->lblCodigo->setVisible(true);
    janela->lblCodigo->setText(QString::number(idClifor));
    // Any type other than "F", an empty one included, is treated as a company. The handler runs
    // before Preenche so that the mask fits the document and the stored exemption flag replaces
    // the default set by the handler.
    if (d.tp_pessoa == "F") {
        janela->Ed_Pessoa01->setChecked(true);
        janela->Ed_Pessoa01Click();
    } else {
        janela->Ed_Pessoa02->setChecked(true);
        janela->Ed_Pessoa02Click();
    }
    janela->Preenche(d);
    janela->setWindowTitle(QStringLiteral("Atualização de Cliente"));
    // Rechecks once the fields and descriptions are loaded, so an existing client that meets the
    // requirements can be saved at once.
    janela->HabilitaGravar();
    abre(std::move(janela));
}

// Fills in the two hooks through which other code opens this form, so callers need the hooks and
// not this class. Neither lambda passes a connection. Until this has run, the hooks do not lead
// here.
void RegistraCliFor() {
    AberturaCliente().inclusao = [](QWidget* owner) { AbreCliForInclusao(owner); };
    AberturaCliente().alteracao = [](QWidget* owner, int id) { AbreCliForAlteracao(owner, id); };
}

}  // namespace zorv::registries
