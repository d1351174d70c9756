/*
 * Drives the client window's sub-record lists and their shared modal edit window against a real
 * database loaded with demo rows. A test shows a page, which loads the one shared list, opens the
 * edit window by button or double-click, works its fields inside a queued modal handler, and then
 * compares the recorded message boxes and the stored rows. Answers to modal windows have to be
 * queued before the click that opens them, because that click does not return until the window
 * closes. Program-wide settings such as company, store and user are set before the window is
 * built.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <fstream>
#include <functional>
#include <sstream>

#include "app/frmprocurar.h"
#include "app/globais.h"
#include "app/modeloconsulta.h"
#include "platform/db/conexao.h"
#include "registries/frmclientesubcadastro.h"
#include "registries/frmclifor.h"
#include "registries/gradesubcadastro.h"
#include "registries/listaadicional.h"
#include "tests/registries/bancoregistros.h"
#include "tests/support/testsupport.h"

namespace zorv::registries {
namespace {

namespace ui = platform::ui;
using Janela = TfrmClienteSubCadastro;

// The demo client 1 (MARIA DA SILVA) in its record window, with the sub-records the demo gives it.
class SubCadastroDb : public test::BancoRegistros {
protected:
    void SetUp() override {
        test::BancoRegistros::SetUp();
        // A skip in the base SetUp merely returns from it, so this check keeps the rest from
        // running without a prepared database.
        if (IsSkipped()) return;
        std::ifstream in(test::SourceDir() / "db" / "demo-subcadastros.sql");
        std::stringstream demo;
        demo << in.rdbuf();
        db_->ExecutarScript(demo.str());
        // Company, store and user are globals that the windows read, so they are in place before
        // the client window is built and filled.
        app::IdEmpresa = "1";
        app::IdAlmoxarifado = "1";
        app::IdUsuario = "1";
        app::CadastroCompartilhado = false;
        CadastroCliente = true;
        ModoCliFor = std::string(1, 'B');
        f_ = std::make_unique<TfrmCliFor>();
        f_->Preenche(CarregaCliente(c(), 1));
    }
    void TearDown() override {
        // The window goes before the base class takes the database down. TearDown also runs after
        // a skipped SetUp; f_ is then null and reset does nothing.
        f_.reset();
        ModoCliFor = std::string(1, 'A');
        app::IdUsuario.clear();
        test::BancoRegistros::TearDown();
    }
    // Shows a page of the client window, which loads its list.
    void mostra(QWidget* pagina) {
        // A tab widget signals a change just when the current page differs. Going through another
        // page first makes the list load again even if the wanted page is already showing.
        f_->pgAdicional->setCurrentWidget(f_->tsFaturamento);
        f_->pgAdicional->setCurrentWidget(pagina);
    }
    // Runs `acao` in the sub-record window that `abre` opens; exactly one opens.
    void naJanela(const std::function<void()>& abre, const std::function<void(Janela&)>& acao) {
        int aberturas = 0;
        // The handler is queued before abre runs and is called while the window is open. It refers
        // to locals of this method, which stay alive because abre returns after the window has
        // closed.
        ui::teste::ResponderModal([&](QDialog& d) {
            ++aberturas;
            // The global pointer names the window while it is open and is null again once it has
            // closed, as checked below.
            EXPECT_EQ(&d, frmClienteSubCadastro);
            acao(static_cast<Janela&>(d));
            // Closing with Rejected does not undo anything: what acao saved through the window's
            // buttons is already in the database.
            return int(QDialog::Rejected);
        });
        abre();
        EXPECT_EQ(aberturas, 1);
        EXPECT_EQ(frmClienteSubCadastro, nullptr);
    }
    // Makes a row of the list current and double-clicks it in the grid.
    void duploClique(QTableView* grade, int linha) {
        const QModelIndex i = f_->qryAdicional->index(linha, 0);
        // The row is made current before the signal is sent, so that the list's position and the
        // clicked index agree. The signal is emitted directly, without mouse events, so the grid
        // need not be on screen.
        grade->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
        Q_EMIT grade->doubleClicked(i);
    }
    // The message boxes shown since the last Limpar, with their default buttons.
    std::vector<std::pair<std::string, int>> caixas() const {
        // Pairs the text with the default button, in the order shown. Other recorded windows, such
        // as the edit window itself, are filtered out by their type.
        std::vector<std::pair<std::string, int>> r;
        for (const auto& d : ui::teste::Mostrados())
            if (d.tipo == QLatin1String("message")) r.emplace_back(d.text.toStdString(), d.padrao);
        return r;
    }
    // Built by SetUp for each test and released in TearDown.
    std::unique_ptr<TfrmCliFor> f_;
};

TEST_F(SubCadastroDb, EachPageListsTheClientsRows) {
    // Client 1 gets a service in company 2 and one in store 2, neither of which may be listed. Its
    // link to product 4 must be listed, making two, while the same link of client 2 must not.
    db_->ExecutarScript(
        "INSERT INTO pdvservicocli_for VALUES (2, 1, 1, 1, 2, 5.00), (1, 2, 1, 1, 2, 6.00);"
        "INSERT INTO cli_forproduto (id_clifor, id_produto, vlr_valor) VALUES (1, '4', 3.5), (2, '4', 3.5);");
    struct Caso {
        // Pointers to members let one table of cases describe pages and grids of whichever window
        // the fixture has built.
        QWidget* TfrmCliFor::*pagina;
        QTableView* TfrmCliFor::*grade;
        int linhas;
        const char* coluna;
        const char* primeiro;
        const char* titulo;
    };
    const Caso casos[] = {
        {&TfrmCliFor::Contatos, &TfrmCliFor::dbContato, 2, "ds_contato", "RESIDENCIAL", "TELEFONE"},
        {&TfrmCliFor::Referencias, &TfrmCliFor::dbgReferencia, 1, "DS_OBS", "CLIENTE HA 5 ANOS", "DATA"},
        {&TfrmCliFor::EndAnt, &TfrmCliFor::dbEndAnt, 1, "ENDERECO", "RUA AUGUSTA", "Endereço"},
        {&TfrmCliFor::Dpessoais, &TfrmCliFor::dbCartao, 2, "validade", "5/2028", "ADMINISTRADORA"},
        {&TfrmCliFor::Profisscional, &TfrmCliFor::dbProfissional, 1, "DS_RAZAOSOCIAL", "ESCOLA ESTADUAL CENTRAL",
         "RAZÃO SOCIAL"},
        // Services of the running company and store only; product links of every company.
        {&TfrmCliFor::tbPDV, &TfrmCliFor::dbPDVServico, 1, "vlr_valor", "10.00", "Serviço"},
        {&TfrmCliFor::TabSheet3, &TfrmCliFor::dbProduto, 2, "ds_produto", "ARROZ TIPO 1 5KG", "Produto"},
    };
    for (const Caso& k : casos) {
        QTableView* g = (*f_).*k.grade;
        mostra((*f_).*k.pagina);
        SCOPED_TRACE(g->objectName().toStdString());
        // The grids share one model, so showing a page replaces the rows and columns of the page
        // before. Row numbers and column indexes must be taken again after each page change.
        EXPECT_EQ(g->model(), f_->qryAdicional);
        EXPECT_EQ(f_->dsAdicional->Linhas(), k.linhas);
        EXPECT_EQ(f_->dsAdicional->Linha(), 0);
        EXPECT_EQ(f_->dsAdicional->Campo(QLatin1String(k.coluna)), k.primeiro);
        // Grid columns can be arranged in another order than the query's. logicalIndex(0) turns
        // the leftmost position into the model column whose title is checked.
        const int primeiraColuna = g->horizontalHeader()->logicalIndex(0);
        EXPECT_EQ(f_->qryAdicional->headerData(primeiraColuna, Qt::Horizontal).toString().toStdString(), k.titulo);
        // The client code is part of the query but hidden from the user.
        EXPECT_TRUE(g->isColumnHidden(f_->qryAdicional->Coluna(QStringLiteral("id_clifor"))));
    }
    EXPECT_EQ(f_->pgPDV->currentWidget(), f_->tbPDVServico);

    // Without a client code the phone list stays closed; the others open empty.
    f_->lblCodigo->clear();
    // The client code is read from the label when the page loads, so clearing the label is enough
    // to change what the next page lists.
    mostra(f_->Contatos);
    EXPECT_FALSE(f_->dsAdicional->Aberta());
    mostra(f_->Referencias);
    EXPECT_TRUE(f_->dsAdicional->Aberta());
    EXPECT_EQ(f_->dsAdicional->Linhas(), 0);
}

TEST_F(SubCadastroDb, EachPageOpensFromItsButtonAndLoadsTheRowFromItsGrid) {
    struct Caso {
        QWidget* TfrmCliFor::*pagina;
        QPushButton* TfrmCliFor::*botao;
        QTableView* TfrmCliFor::*grade;
        int indice;
        const char* caption;
        // Joins an edit's text with a looked-up description, so one comparison proves that both
        // the row and its lookup were loaded. For the phone, "(011)3322-1100" and "RESIDENCIAL"
        // become one string.
        std::function<QString(Janela&)> carregado;
        const char* esperado;
    };
    const Caso casos[] = {
        {&TfrmCliFor::Contatos, &TfrmCliFor::BtTelefConts, &TfrmCliFor::dbContato, pgContato, "Cadastro de Contatos",
         [](Janela& s) { return s.Ed_Fone->text() + s.lblDs_Contato->text(); }, "(011)3322-1100RESIDENCIAL"},
        {&TfrmCliFor::Referencias, &TfrmCliFor::BtCRef, &TfrmCliFor::dbgReferencia, pgReferencia,
         "Cadastro de Referências", [](Janela& s) { return s.Data->text() + s.lblDs_Ref->text(); },
         "10/03/2025COMERCIAL"},
        {&TfrmCliFor::EndAnt, &TfrmCliFor::btnEndAnterior, &TfrmCliFor::dbEndAnt, pgEndereco,
         "Cadastro de Endereços Anteriores", [](Janela& s) { return s.Ed_EndeA->text() + s.Ed_UfA->currentText(); },
         "RUA AUGUSTASP"},
        {&TfrmCliFor::Dpessoais, &TfrmCliFor::btnCartaoCred, &TfrmCliFor::dbCartao, pgCartCredito,
         "Cadastro de Cartão de Crédito",
         [](Janela& s) {
             // The closing sign tells whether the key field can be edited: "05/2028VISA-" means
             // that the administrator is locked. The edit pads the month to two digits, where the
             // list shows "5/2028".
             return s.edtValidade->text() + s.lblDs_Cartao->text() +
                    (s.edtAdministradora->isEnabled() ? QStringLiteral("+") : QStringLiteral("-"));
         },
         "05/2028VISA-"},
        {&TfrmCliFor::Profisscional, &TfrmCliFor::BTArq_Prof, &TfrmCliFor::dbProfissional, pgProfissional,
         "Cadastro de Dados Profissionais", [](Janela& s) { return s.Ed_Sal_Prof->text() + s.lblDs_profissao->text(); },
         "4.200,00PROFESSORA"},
        {&TfrmCliFor::tbPDV, &TfrmCliFor::btnPDVServico, &TfrmCliFor::dbPDVServico, pgPDVServico,
         "Vinculação de Serviços (PDV) ",
         [](Janela& s) { return s.edtValorServico->text() + s.lblDs_PDVServico->text(); }, "10,00ENTREGA EM DOMICILIO"},
        {&TfrmCliFor::TabSheet3, &TfrmCliFor::btnPesqProduto, &TfrmCliFor::dbProduto, pgProdutos,
         "Vinculação de Produtos ",
         [](Janela& s) {
             // A minus again stands for a locked key: the product of an existing link cannot be
             // exchanged.
             return s.edtValorProduto->text() + s.lblCFOP->text() +
                    (s.edtProduto->isEnabled() ? QStringLiteral("+") : QStringLiteral("-"));
         },
         "22,50VENDA DE MERCADORIA-"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.caption);
        mostra((*f_).*k.pagina);
        // The page's button opens the window to add a record, so InclusaoSubCadastro is true and
        // the first row's data must not appear in the fields.
        naJanela([&] { ((*f_).*k.botao)->click(); },
                 [&](Janela& s) {
                     EXPECT_EQ(s.Pagina(), k.indice);
                     EXPECT_EQ(s.windowTitle().toStdString(), k.caption);
                     EXPECT_TRUE(InclusaoSubCadastro);
                     EXPECT_EQ(CodigoCliFor, "1");
                     EXPECT_NE(k.carregado(s).toStdString(), k.esperado);
                 });
        // A double-click opens the same page to change the row, with InclusaoSubCadastro false and
        // the fields filled from it.
        naJanela([&] { duploClique((*f_).*k.grade, 0); },
                 [&](Janela& s) {
                     EXPECT_FALSE(InclusaoSubCadastro);
                     EXPECT_EQ(k.carregado(s).toStdString(), k.esperado);
                 });
    }
    // An empty grid opens nothing.
    f_->lblCodigo->setText(QStringLiteral("2"));
    mostra(f_->Referencias);
    // An invalid index is what a grid without rows has to offer. No handler is queued for this
    // signal.
    Q_EMIT f_->dbgReferencia->doubleClicked(QModelIndex());
    EXPECT_EQ(ui::teste::Pendentes(), 0u);
}

TEST_F(SubCadastroDb, PhonesAreAddedChangedInPlaceAndDeletedAfterANamedConfirmation) {
    mostra(f_->Contatos);
    // One opening of the window covers adding, changing, starting over and deleting, since the
    // state it keeps between saves is what decides between insert and update.
    naJanela([&] { f_->BtTelefConts->click(); },
             [&](Janela& s) {
                 s.Ed_Fone->setText(QStringLiteral("(011)5555-4444"));
                 // A number alone is not enough to save; the kind of contact is needed too.
                 EXPECT_FALSE(s.BtGContatos->isEnabled());
                 s.edtID_Contato->setText(QStringLiteral("2"));
                 EXPECT_TRUE(s.BtGContatos->isEnabled());
                 s.Ed_Nome_Cont->setText(QStringLiteral("JOSE"));
                 s.BtGContatos->click();
                 // The new row is current and loaded: a changed number updates it (no second row).
                 EXPECT_EQ(f_->dsAdicional->Campo("ID_CLIENTECONTATO"), "3");
                 EXPECT_FALSE(InclusaoSubCadastro);
                 s.Ed_Fone->setText(QStringLiteral("(011)5555-0000"));
                 s.BtGContatos->click();
                 // After "&Novo" a number the client has updates that phone.
                 s.BtNContatos->click();
                 // After "&Novo" no row is loaded, so there is nothing to delete until the next
                 // save loads one.
                 EXPECT_FALSE(s.BtEContatos->isEnabled());
                 s.Ed_Fone->setText(QStringLiteral("(011)3322-1100"));
                 s.edtID_Contato->setText(QStringLiteral("3"));
                 s.BtGContatos->click();
                 // Two demo phones and the added one. Saving a number the client already had
                 // changed that row's contact kind to 3 without adding a fourth.
                 EXPECT_EQ(f_->dsAdicional->Linhas(), 3);

                 // Deleting from the window: named, No preselected; No keeps the row.
                 ASSERT_TRUE(s.BtEContatos->isEnabled());
                 // Forgets the boxes shown so far, so that the comparison after the window closes
                 // starts with the first question.
                 ui::teste::Limpar();
                 ui::teste::ResponderBotao(ui::idNo);
                 s.BtEContatos->click();
                 ui::teste::ResponderBotao(ui::idYes);
                 s.BtEContatos->click();
             });
    EXPECT_EQ(caixas(), (std::vector<std::pair<std::string, int>>{
                            {"Confirma a exclusão do fone abaixo ?\r\rTelefone: (011)3322-1100", ui::idNo},
                            {"Confirma a exclusão do fone abaixo ?\r\rTelefone: (011)3322-1100", ui::idNo}}));
    // Reads code, number and contact kind. Phone 2 is untouched, phone 3 has its second number,
    // and the phone deleted with Yes is gone.
    EXPECT_EQ(campo("SELECT GROUP_CONCAT(id_clientecontato, ':', numero, ':', id_contato ORDER BY 1) FROM cli_forfone "
                    "WHERE id_clifor = 1")
                  .toStdString(),
              "2:(011)9988-7766:2,3:(011)5555-0000:2");

    // From the client window: named, No preselected; No still reloads the list.
    mostra(f_->Contatos);
    // Inserted behind the window's back, after the page has loaded its two rows. The count of 3
    // after answering No can therefore only come from a reload.
    db_->ExecutarScript("INSERT INTO cli_forfone VALUES (1, 9, '(011)1111-2222', NULL, 'X', 1);");
    ui::teste::Limpar();
    ui::teste::ResponderBotao(ui::idNo);
    f_->btnExcluiContato->click();
    EXPECT_EQ(f_->dsAdicional->Linhas(), 3);
    ui::teste::ResponderBotao(ui::idYes);
    f_->btnExcluiContato->click();
    // Both questions name the same phone, so the reload after No left the list on the row the user
    // had chosen.
    EXPECT_EQ(caixas(), (std::vector<std::pair<std::string, int>>{
                            {"Confirma a exclusão do registro ?\r\rTelefone: (011)9988-7766", ui::idNo},
                            {"Confirma a exclusão do registro ?\r\rTelefone: (011)9988-7766", ui::idNo}}));
    EXPECT_EQ(f_->dsAdicional->Linhas(), 2);
    EXPECT_EQ(campo("SELECT COUNT(*) FROM cli_forfone WHERE id_clifor = 1 AND id_clientecontato = 2").toStdString(),
              "0");
}

TEST_F(SubCadastroDb, ReferencesCareerAndAddressesAreAddedAndChanged) {
    // References: a blank or invalid date is stored as NULL.
    mostra(f_->Referencias);
    naJanela([&] { f_->BtCRef->click(); },
             [&](Janela& s) {
                 s.edtID_Ref->setText(QStringLiteral("2"));
                 s.Ed_Resp->setText(QStringLiteral("ANA"));
                 // The kind of reference and the person are not enough: the save button waits for
                 // the remark.
                 EXPECT_FALSE(s.BtGReferencia->isEnabled());
                 s.Ed_Obs->setText(QStringLiteral("BANCO X"));
                 ASSERT_TRUE(s.BtGReferencia->isEnabled());
                 s.BtGReferencia->click();
                 EXPECT_EQ(f_->dsAdicional->Campo("SEQUENCIAL_DO_CLIENTE"), "2");
                 // A date of the right shape that the calendar does not have. The save goes
                 // through without a message and the date column becomes NULL.
                 s.Data->setText(QStringLiteral("31/02/2025"));
                 s.Ed_Obs->setText(QStringLiteral("BANCO Y"));
                 s.BtGReferencia->click();
             });
    // Two rows, not three: the second save altered the reference that the first one had added and
    // loaded.
    EXPECT_EQ(campo("SELECT GROUP_CONCAT(sequencial_do_cliente, ':', IFNULL(dt_data, 'NULL'), ':', ds_obs ORDER BY 1) "
                    "FROM cli_forreferencia WHERE id_clifor = 1")
                  .toStdString(),
              "1:2025-03-10:CLIENTE HA 5 ANOS,2:NULL:BANCO Y");

    // Career: the salary with the currency decimals, an invalid admission date NULL.
    mostra(f_->Profisscional);
    naJanela([&] { f_->BTArq_Prof->click(); },
             [&](Janela& s) {
                 EXPECT_EQ(s.Ed_Sal_Prof->text().toStdString(), "0,00");
                 s.Ed_Rs_Prof->setText(QStringLiteral("MERCADO X"));
                 // The company name alone enables the save; the other career fields may stay
                 // blank.
                 ASSERT_TRUE(s.BtEx_Prof->isEnabled());
                 s.edtProfissao->setText(QStringLiteral("2"));
                 s.Ed_Adm->setText(QStringLiteral("99/99/9999"));
                 // The point separates thousands and the comma decimals, so "1.500,5" is stored as
                 // 1500.50.
                 s.Ed_Sal_Prof->setText(QStringLiteral("1.500,5"));
                 s.Ed_Uf_Prof->setEditText(QStringLiteral("PR"));
                 s.BtEx_Prof->click();
                 s.Ed_Fant_Prof->setText(QStringLiteral("MX"));
                 s.BtEx_Prof->click();
             });
    // The demo's record and the new one: a count of 2 with a highest code of 2 shows that the
    // second save did not insert again.
    EXPECT_EQ(campo("SELECT CONCAT_WS('|', COUNT(*), MAX(id_carreira)) FROM cli_forcarreira WHERE id_clifor = 1")
                  .toStdString(),
              "2|2");
    EXPECT_EQ(campo("SELECT CONCAT_WS('|', ds_razaosocial, nm_fantasia, id_profissao, IFNULL(dt_admissao, 'NULL'), "
                    "vlr_salario, ds_estado) FROM cli_forcarreira WHERE id_clifor = 1 AND id_carreira = 2")
                  .toStdString(),
              "MERCADO X|MX|2|NULL|1500.50|PR");

    // Previous addresses: "&Gravar" needs every field.
    mostra(f_->EndAnt);
    naJanela([&] { f_->btnEndAnterior->click(); },
             [&](Janela& s) {
                 // Fills six edits from the end of their own object names, which gives non-empty
                 // texts without a list of values. The state is left out, and that one gap keeps
                 // the save button disabled.
                 for (QLineEdit* e : {s.Ed_EndeA, s.Ed_NrA, s.Ed_ComA, s.Ed_BairroA, s.Ed_CidA, s.Ed_TempoA})
                     e->setText(e->objectName().right(6).toUpper());
                 EXPECT_FALSE(s.BtGEndAnt->isEnabled());
                 s.Ed_UfA->setEditText(QStringLiteral("RJ"));
                 ASSERT_TRUE(s.BtGEndAnt->isEnabled());
                 s.BtGEndAnt->click();
                 // Saving again with a new duration alters the address just added, so the client
                 // ends with two.
                 s.Ed_TempoA->setText(QStringLiteral("1 ANO"));
                 s.BtGEndAnt->click();
             });
    EXPECT_EQ(campo("SELECT GROUP_CONCAT(id_enderecoant, ':', uf, ':', tempo ORDER BY 1) FROM cli_forendant "
                    "WHERE id_clifor = 1")
                  .toStdString(),
              "1:SP:3 ANOS,2:RJ:1 ANO");
}

TEST_F(SubCadastroDb, CardsCheckControlAndValidityAndCancelledCardsStay) {
    // The flag is stored as a lower-case s and must still make the control number compulsory for
    // administrator 2.
    db_->ExecutarScript("UPDATE cartaocred SET sn_controleobrigatorio = 's' WHERE id_administradora = 2;");
    // A snapshot of the client's cards, compared before and after. IFNULL keeps cards without a
    // control number in it, since GROUP_CONCAT leaves out a row when one of its parts is NULL.
    const std::string cartoes =
        "SELECT GROUP_CONCAT(id_administradora, ':', id_cartao, ':', IFNULL(no_controle, ''), ':', dt_validade, ':', "
        "sn_ativo ORDER BY id_administradora, id_cartao) FROM cli_forcartao WHERE id_clifor = 1";
    const std::string antes = campo(cartoes).toStdString();
    mostra(f_->Dpessoais);
    naJanela([&] { f_->btnCartaoCred->click(); },
             [&](Janela& s) {
                 EXPECT_TRUE(s.edtAdministradora->isEnabled());
                 s.edtAdministradora->setText(QStringLiteral("2"));
                 // Entering the administrator is what sets this global; the save consults the rule
                 // afterwards.
                 EXPECT_TRUE(ControleObrigatorio);
                 s.edtNrCartao->setText(QStringLiteral("5555"));
                 s.edtValidade->setText(QStringLiteral("12/2015"));
                 // The first save is refused for the missing control number. With the number
                 // given, the second is refused for month 13.
                 ui::teste::ResponderBotao(ui::idOK);
                 s.BtGD_Pessoais->click();
                 s.edtNrControle->setText(QStringLiteral("9"));
                 s.edtValidade->setText(QStringLiteral("13/2015"));
                 ui::teste::ResponderBotao(ui::idOK);
                 s.BtGD_Pessoais->click();
                 // Neither refused save reached the table.
                 EXPECT_EQ(campo(cartoes).toStdString(), antes);
                 s.edtValidade->setText(QStringLiteral("12/2015"));
                 // Month and year are stored as the first day of that month: 12/2015 becomes
                 // 2015-12-01. The same rule explains the "01/13/2015" in the error message.
                 s.BtGD_Pessoais->click();
                 // The saved card is loaded: its key is locked.
                 EXPECT_FALSE(InclusaoSubCadastro);
                 EXPECT_FALSE(s.edtAdministradora->isEnabled());
             });
    EXPECT_EQ(caixas(), (std::vector<std::pair<std::string, int>>{
                            {"Número de controle obrigatório para essa administradora !", ui::idOK},
                            {"'01/13/2015' não é uma data válida !!!", ui::idOK}}));
    EXPECT_EQ(campo(cartoes).toStdString(), antes + ",2:5555:9:2015-12-01:S");

    // An active card takes a new control number and validity.
    mostra(f_->Dpessoais);
    naJanela([&] { duploClique(f_->dbCartao, 0); },
             [&](Janela& s) {
                 // Confirms that row 0 is the active card before it is changed, as the new card
                 // was added to the same list.
                 EXPECT_EQ(s.edtNrCartao->text().toStdString(), "4111111111111111");
                 s.edtNrControle->setText(QStringLiteral("456"));
                 s.edtValidade->setText(QStringLiteral("06/2029"));
                 s.BtGD_Pessoais->click();
             });
    EXPECT_EQ(campo("SELECT CONCAT_WS('|', no_controle, dt_validade, sn_ativo) FROM cli_forcartao "
                    "WHERE id_clifor = 1 AND id_cartao = '4111111111111111'")
                  .toStdString(),
              "456|2029-06-01|S");

    // A cancelled card is not altered, and cancelling it again only says so.
    mostra(f_->Dpessoais);
    // Looks the card up by number, because its place in the list depends on the sort order. The
    // row number is kept for the double-click below.
    ASSERT_TRUE(f_->dsAdicional->Localiza({{"ID_CARTAO", "5500000000000004"}}));
    const int cancelado = f_->dsAdicional->Linha();
    ui::teste::Limpar();
    naJanela([&] { duploClique(f_->dbCartao, cancelado); },
             [&](Janela& s) {
                 s.edtNrControle->setText(QStringLiteral("88"));
                 ui::teste::ResponderBotao(ui::idOK);
                 s.BtGD_Pessoais->click();
             });
    // The cancelled card is still current after the edit window closes, so the button needs a
    // single answer: there is no question, just the notice.
    ui::teste::ResponderBotao(ui::idOK);
    f_->BitBtn5->click();
    // An active card: the question names it (No preselected); Yes cancels it.
    ASSERT_TRUE(f_->dsAdicional->Localiza({{"ID_CARTAO", "4111111111111111"}}));
    // Answers are used in the order queued: Yes goes to the question and OK to the notice that
    // follows it.
    ui::teste::ResponderBotao(ui::idYes);
    ui::teste::ResponderBotao(ui::idOK);
    f_->BitBtn5->click();
    EXPECT_EQ(caixas(),
              (std::vector<std::pair<std::string, int>>{
                  {"Não é permitido alterar um cartão cancelado !", ui::idOK},
                  {"Cartão de crédito já cancelado !", ui::idOK},
                  {"Deseja cancelar o cartão abaixo ?\r\rAdministradora: VISA\rNúmero: 4111111111111111\rControle: "
                   "456\rValidade: 6/2029\r",
                   ui::idNo},
                  {"Cancelado com sucesso !", ui::idOK}}));
    // The last field of the first card turned from S to N. The cancelled card keeps control number
    // 77, so the 88 typed above was not stored, and card 5555 is unchanged.
    EXPECT_EQ(campo(cartoes).toStdString(),
              "1:4111111111111111:456:2029-06-01:N,2:5500000000000004:77:2024-01-01:N,2:5555:9:2015-12-01:S");

    // Cancelled cards are drawn struck out; active ones normally.
    DelegadoSubCadastro d(DelegadoSubCadastro::Tipo::Cartoes, nullptr);
    // The style follows the row's sn_ativo and not the column, so column 0 is enough. The card
    // cancelled above must already count as inactive here, which needs the list to be current.
    for (int r = 0; r < f_->dsAdicional->Linhas(); ++r) {
        QStyleOptionViewItem o;
        d.Estilo(o, f_->qryAdicional->index(r, 0));
        const bool ativo = f_->qryAdicional->Valor(r, f_->qryAdicional->Coluna(QStringLiteral("sn_ativo"))) == "S";
        EXPECT_EQ(o.font.strikeOut(), !ativo) << r;
    }
}

TEST_F(SubCadastroDb, ServicesNeedAValueAndCopyTheListsFormattedValue) {
    // A row of company 2 with code 7 for the same client. It must neither be listed nor influence
    // the code given to the new row, nor go when that row is deleted.
    db_->ExecutarScript("INSERT INTO pdvservicocli_for VALUES (2, 1, 1, 7, 2, 5.00);");
    mostra(f_->tbPDV);
    naJanela([&] { f_->btnPDVServico->click(); },
             [&](Janela& s) {
                 EXPECT_FALSE(s.btnGravaPDVServico->isEnabled());
                 s.edtPDVServico->setText(QStringLiteral("2"));
                 // Entering the service proposes its value, and with that the record can be saved
                 // at once.
                 EXPECT_EQ(s.edtValorServico->text().toStdString(), "1.500,00");
                 EXPECT_TRUE(s.btnGravaPDVServico->isEnabled());
                 // A value of zero counts as missing and disables the save again.
                 s.edtValorServico->setText(QStringLiteral("0,00"));
                 EXPECT_FALSE(s.btnGravaPDVServico->isEnabled());
                 s.edtValorServico->setText(QStringLiteral("1.234,50"));
                 ASSERT_TRUE(s.btnGravaPDVServico->isEnabled());
                 s.btnGravaPDVServico->click();
                 // The list holds the database's text; the edit shows it in the program's format.
                 EXPECT_EQ(f_->dsAdicional->Campo("vlr_valor"), "1,234.50");
                 EXPECT_EQ(s.edtValorServico->text().toStdString(), "1.234,50");
                 // The loaded row is altered in place.
                 s.edtValorServico->setText(QStringLiteral("2.000,00"));
                 s.btnGravaPDVServico->click();
                 EXPECT_EQ(f_->dsAdicional->Linhas(), 2);
                 EXPECT_EQ(f_->dsAdicional->Campo("vlr_valor"), "2,000.00");
                 // Puts the earlier value back, because the delete question quotes the value of
                 // the loaded row.
                 s.edtValorServico->setText(QStringLiteral("1.234,50"));
                 s.btnGravaPDVServico->click();
                 ui::teste::Limpar();
                 ui::teste::ResponderBotao(ui::idNo);
                 s.btnExcluiPDVServico->click();
                 EXPECT_EQ(f_->dsAdicional->Linhas(), 2);
                 ui::teste::ResponderBotao(ui::idYes);
                 s.btnExcluiPDVServico->click();
                 EXPECT_EQ(f_->dsAdicional->Linhas(), 1);
             });
    EXPECT_EQ(caixas(), (std::vector<std::pair<std::string, int>>{
                            {"Deseja excluir o serviço \r'MONTAGEM DE CESTA' no valor de R$ 1.234,50 ?", ui::idNo},
                            {"Deseja excluir o serviço \r'MONTAGEM DE CESTA' no valor de R$ 1.234,50 ?", ui::idNo}}));
    // The row got code 2 of its company and store; the other company's row stays.
    EXPECT_EQ(campo("SELECT GROUP_CONCAT(id_empresa, ':', id_servicocli_for ORDER BY 1, 2) FROM pdvservicocli_for "
                    "WHERE id_clifor = 1")
                  .toStdString(),
              "1:1,2:7");
    // One log entry remains from the whole test, which made three saves, one declined deletion and
    // one confirmed deletion.
    EXPECT_EQ(campo("SELECT COUNT(*) FROM log_gerais").toInt(), 1);
}

TEST_F(SubCadastroDb, ProductLinksCheckTheirLookupsAndUpdateAnExistingLink) {
    mostra(f_->TabSheet3);
    naJanela([&] { f_->btnPesqProduto->click(); },
             [&](Janela& s) {
                 EXPECT_FALSE(s.btnGravaProduto->isEnabled());
                 // Entering the product fills in its description, a proposed price and the invoice
                 // message, whose full text is in the tooltip. That is enough to enable the save.
                 s.edtProduto->setText(QStringLiteral("4"));
                 EXPECT_EQ(s.lblProduto->text().toStdString(), "REFRIGERANTE COLA 2L");
                 EXPECT_EQ(s.edtValorProduto->text().toStdString(), "6,65");
                 EXPECT_EQ(s.lblMensagemNF->toolTip().toStdString(),
                           "ICMS RECOLHIDO ANTERIORMENTE POR SUBSTITUICAO TRIBUTARIA");
                 EXPECT_TRUE(s.btnGravaProduto->isEnabled());
                 s.edtCFOP->setText(QStringLiteral("1102"));  // a purchase CFOP
                 EXPECT_FALSE(s.btnGravaProduto->isEnabled());
                 s.edtCFOP->setText(QStringLiteral("5405"));
                 ASSERT_TRUE(s.btnGravaProduto->isEnabled());
                 s.edtPerLucro->setText(QStringLiteral("30,00"));
                 // Adding a link ends with an offer to enter another record, with Yes preselected;
                 // No declines it. Updating an existing link, further down, ends with a plain
                 // notice instead.
                 ui::teste::ResponderBotao(ui::idNo);
                 s.btnGravaProduto->click();
                 // A product the client already has: its link is updated, CFOP and message left out.
                 s.btnNovoProduto->click();
                 s.edtProduto->setText(QStringLiteral("1"));
                 // With the message cleared and no CFOP entered after "&Novo", the save still
                 // succeeds: both are optional.
                 s.edtMensagemNF->clear();
                 s.edtValorProduto->setText(QStringLiteral("1.234,50"));
                 ui::teste::ResponderBotao(ui::idOK);
                 s.btnGravaProduto->click();
                 // The updated link becomes the current row, so the delete button that follows
                 // acts on product 1.
                 EXPECT_EQ(f_->dsAdicional->Campo("id_produto"), "1");
                 ui::teste::ResponderBotao(ui::idYes);
                 s.btnExcluiProduto->click();
             });
    EXPECT_EQ(caixas(), (std::vector<std::pair<std::string, int>>{
                            {"Gravado com Sucesso !\rDeseja gravar um novo registro?", ui::idYes},
                            {"Gravado com Sucesso !", ui::idOK},
                            {"Deseja excluir o produto \r'ARROZ TIPO 1 5KG' no valor de R$ 1.234,50 ?", ui::idNo}}));
    // Just the link to product 4 is left. CONCAT_WS skips NULL parts, so IFNULL keeps the
    // remaining fields from moving into the wrong place.
    EXPECT_EQ(campo("SELECT GROUP_CONCAT(CONCAT_WS(':', id_produto, vlr_valor, IFNULL(no_cfop, 'NULL'), "
                    "IFNULL(id_mensagemnota, 'NULL'), per_lucro, sn_substituicao)) FROM cli_forproduto "
                    "WHERE id_clifor = 1")
                  .toStdString(),
              "4:6.6500:5405:1:30.00:S");

    // Numbers of the product grid: right-aligned, thousands separators, currency decimals.
    db_->ExecutarScript("UPDATE cli_forproduto SET vlr_valor = 1234.5 WHERE id_clifor = 1;");
    mostra(f_->TabSheet3);
    DelegadoSubCadastro d(DelegadoSubCadastro::Tipo::Numeros, nullptr);
    QStyleOptionViewItem o;
    // Estilo prepares the drawing options without painting anything, which lets the text and
    // alignment be checked directly.
    d.Estilo(o, f_->qryAdicional->index(0, f_->qryAdicional->Coluna(QStringLiteral("vlr_valor"))));
    EXPECT_EQ(o.text.toStdString(), "1.234,50");
    EXPECT_TRUE(o.displayAlignment & Qt::AlignRight);
}

TEST_F(SubCadastroDb, LookupSearchesListTheirTableAndIncludeThroughTheirRecordWindow) {
    struct Caso {
        QWidget* TfrmCliFor::*pagina;
        QPushButton* TfrmCliFor::*botao;
        // The search button belongs to the edit window, not to the client window, hence the
        // different class in the pointer.
        QPushButton* Janela::*pesquisa;
        int linhas;
        const char* janela;  // the record window of "&Novo"; empty: none
        const char* caption;
    };
    const Caso casos[] = {
        {&TfrmCliFor::Contatos, &TfrmCliFor::BtTelefConts, &Janela::btnPesqContato, 3, "frmContato",
         "Inclusão de Contato"},
        {&TfrmCliFor::Referencias, &TfrmCliFor::BtCRef, &Janela::btnPesqRef, 3, "frmReferencia",
         "Inclusão de Referência"},
        {&TfrmCliFor::Profisscional, &TfrmCliFor::BTArq_Prof, &Janela::btnPesqProfissao, 2, "frmProfissao",
         "Inclusão de Profissão"},
        {&TfrmCliFor::Dpessoais, &TfrmCliFor::btnCartaoCred, &Janela::btnPesqAdministradora, 2, "frmCartCred",
         "Inclusão de Cartão de Crédito"},
        {&TfrmCliFor::tbPDV, &TfrmCliFor::btnPDVServico, &Janela::btnPesqPDVServico, 2, "frmServicos",
         "Inclusão de Serviços"},
        // Sale CFOPs only, with their kind.
        {&TfrmCliFor::TabSheet3, &TfrmCliFor::btnPesqProduto, &Janela::btnPesqCFOP, 2, "", ""},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.janela);
        mostra((*f_).*k.pagina);
        std::vector<std::string> abertas;
        // Modal windows are nested up to three deep: edit window, search, and the record window
        // behind "&Novo". The handler for the next level is queued from inside the one above it,
        // just before the click.
        naJanela([&] { ((*f_).*k.botao)->click(); },
                 [&](Janela& s) {
                     ui::teste::ResponderModal([&](QDialog& d) {
                         auto& procura = static_cast<app::TfrmProcurar&>(d);
                         // Called directly so that the search has its rows before they are
                         // counted.
                         procura.FormActivate();
                         EXPECT_EQ(procura.Linhas(), k.linhas);
                         // An empty name marks the CFOP search, where no record window is tried
                         // and the kind of the listed row is checked instead.
                         if (*k.janela) {
                             ui::teste::ResponderModal([&](QDialog& r) {
                                 abertas.push_back(r.objectName().toStdString() + "|" + r.windowTitle().toStdString());
                                 // The record window is closed without saving, so the looked-up
                                 // tables stay as they were for the cases that follow.
                                 return int(QDialog::Rejected);
                             });
                             procura.BtnNovoClick();
                         } else {
                             EXPECT_EQ(procura.Campo("Tipo"), "Venda");
                         }
                         return int(QDialog::Rejected);
                     });
                     (s.*k.pesquisa)->click();
                 });
        // The whole list is compared, so a window that did not open, opened twice or had another
        // title fails the case. For the CFOP search the list must be empty.
        const std::vector<std::string> esperadas =
            *k.janela ? std::vector<std::string>{std::string(k.janela) + "|" + k.caption} : std::vector<std::string>{};
        EXPECT_EQ(abertas, esperadas);
    }
}

TEST_F(SubCadastroDb, UsersWithoutRightsSeeNoButtonPanels) {
    // The category is changed after the window was built in SetUp but before it is shown, so the
    // rights must take effect at showing and not just at construction.
    app::CategoriaUsuario = "C";
    f_->show();
    for (QWidget* p : {f_->pnContatos, f_->pnReferencias, f_->pnEndAnt, f_->pnCartoes, f_->pnProfissional,
                       f_->pnPDVServico, f_->pnProdutos})
        EXPECT_FALSE(p->isVisibleTo(f_.get())) << p->objectName().toStdString();
    // The edit window is opened by a direct call, since the panel holding its button is hidden for
    // this user.
    naJanela([&] { f_->AbreSubCadastro(pgContato, false); },
             [&](Janela& s) {
                 // Shown before the panels are checked, as was done with the client window.
                 s.show();
                 for (QWidget* p : {s.pnContato, s.pnReferencia, s.pnCartao, s.pnProfissional, s.pnEndereco,
                                    s.pnPDVServico, s.pnProduto})
                     EXPECT_FALSE(p->isVisibleTo(&s)) << p->objectName().toStdString();
             });
}

}  // namespace
}  // namespace zorv::registries
