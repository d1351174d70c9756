/*
 * Checks the window that identifies the consumer of a sale, from typing and lookups to the row in
 * the database. The fixture inserts a bare sale into the test database and reads its consumer
 * columns back as one string. Windows are either built directly, to check validation, masks and
 * lookups, or opened modally by IdentificaConsumidorNFCe, which also stores the result. Choosing
 * the person kind comes before typing the document, because it sets the mask and empties the
 * field.
 */
#include "pos/frmconsumidor.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

#include "app/frmprocurar.h"
#include "registries/frmconsultaibge.h"
#include "tests/pos/bancovenda.h"
#include "tests/pos/janelas_apoio.h"

namespace ui = zorv::platform::ui;
using zorv::pos::TfrmVendaCliente;

using zorv::test::Filho;
using zorv::test::MensagensMostradas;

namespace {

// Builds on the sale database fixture, whose connection c() the windows and the direct queries
// share, so a test sees at once what a window wrote.
class FrmConsumidor : public zorv::test::BancoVenda {
protected:
    void SetUp() override {
        BancoVenda::SetUp();
        // A skip in the base SetUp returns from that function alone, so without this check the
        // insert would run with no usable database.
        if (IsSkipped()) return;
        c().Executar(QStringLiteral("INSERT INTO venda (id_empresa, id_almoxarifado, nm_cliente) VALUES (1, 1, 'X')"));
        // Takes the highest id as the row just inserted, which holds while nothing else inserts
        // sales in between.
        idVenda_ = c().Escalar(QStringLiteral("SELECT MAX(id_venda) FROM venda")).toString().toStdString();
    }
    static void digita(QWidget& f, const char* nome, const QString& texto) {
        auto* e = Filho<QLineEdit>(f, nome);
        e->clear();
        // In a masked edit the typed characters go in at the cursor, so it is put at the first
        // position before typing.
        e->setCursorPosition(0);
        QTest::keyClicks(e, texto);
    }
    // The consumer columns of the sale row, "|"-joined, NULL as "<null>".
    std::string linhaVenda() {
        // Keeps NULL apart from an empty text, since the two mean different outcomes: an untouched
        // column against one written as empty. A missing row gives a text of its own, so it cannot
        // pass for empty columns. The loop bound must match the ten selected columns.
        QSqlQuery q = c().Consultar(
            QStringLiteral("SELECT cgc_cpf, nm_cliente, ds_rua, no_predial, ds_complemento, no_cep, ds_bairro, "
                           "ds_cidade, ds_uf, id_cidade FROM venda WHERE id_venda = ?"),
            {QString::fromStdString(idVenda_)});
        std::string r;
        if (!q.next()) return "<sem venda>";
        for (int i = 0; i < 10; ++i)
            r += (i ? "|" : "") + (q.value(i).isNull() ? std::string("<null>") : q.value(i).toString().toStdString());
        return r;
    }
    std::string idVenda_;
};

using V = std::vector<std::string>;

}  // namespace

TEST_F(FrmConsumidor, GravarChecksDocumentAndAddress) {
    struct Caso {
        // Index in cbPessoa: 0 validates the document as a CPF, 1 as a CNPJ.
        int pessoa;
        const char* documento;
        const char* cidade;
        const char* cep;
        const char* uf;
        const char* ibge;
        const char* mensagem;  // empty: the window closes with OK
        const char* foco;
    };
    // An empty document is accepted for both kinds; a filled one needs correct check digits. For
    // 123456789 the first weighted sum is 210, remainder 1, giving 0; the second is 255, remainder
    // 2, giving 11 - 2 = 9. So "09" passes and "00" fails. A city or a state makes the
    // municipality code required, while a city of blanks counts as empty. The code must also
    // exist: 9999999 is refused, 3550308 accepted.
    const std::vector<Caso> casos = {
        {0, "", "", "", "", "", "", ""},
        {0, "12345678909", "", "", "", "", "", ""},
        {0, "12345678900", "", "", "", "", "CPF inválido !!!", "edtCpfCgc"},
        {0, "1234567", "", "", "", "", "CPF inválido !!!", "edtCpfCgc"},
        {0, "11222333000181", "", "", "", "", "CPF inválido !!!", "edtCpfCgc"},
        {1, "11222333000181", "", "", "", "", "", ""},
        {1, "11222333000180", "", "", "", "", "CNPJ inválido !!!", "edtCpfCgc"},
        {1, "", "", "", "", "", "", ""},
        {0, "", "SAO PAULO", "", "", "", "Para informar o endereço, o código do município deve ser informado.",
         "edtIBGE"},
        {0, "", "   ", "", "", "", "", ""},
        {0, "", "", "", "SP", "", "Para informar o endereço, o código do município deve ser informado.", "edtIBGE"},
        {0, "", "", "01001000", "", "9999999", "Código do município inválido.", "edtIBGE"},
        {0, "", "", "01001000", "", "3550308", "", ""},
        {0, "12345678909", "SAO PAULO", "01001000", "SP", "3550308", "", ""},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::string(k.documento) + " " + k.cidade + " " + k.cep + " " + k.uf + " " + k.ibge);
        TfrmVendaCliente f(nullptr, &c());
        f.show();
        EXPECT_EQ(zorv::pos::frmVendaCliente, &f);
        auto* pessoa = Filho<QComboBox>(f, "cbPessoa");
        pessoa->setCurrentIndex(k.pessoa);
        // setCurrentIndex does not emit the combo's user-choice signal, so the handler is called
        // directly. It has to run before the document is typed, as it clears that field and sets
        // its mask.
        f.cbPessoaSelect();
        digita(f, "edtCpfCgc", QString::fromUtf8(k.documento));
        digita(f, "edtCidade", QString::fromUtf8(k.cidade));
        digita(f, "edtCep", QString::fromUtf8(k.cep));
        Filho<QComboBox>(f, "edtUF")->setEditText(QString::fromUtf8(k.uf));
        digita(f, "edtIBGE", QString::fromUtf8(k.ibge));
        // Queued just for the cases that expect a message, so the accepted ones must get through
        // without a dialog.
        if (*k.mensagem) ui::teste::ResponderBotao(ui::idOK);
        Filho<QPushButton>(f, "BitBtn1")->click();
        if (*k.mensagem) {
            EXPECT_EQ(MensagensMostradas(), V{k.mensagem});
            // Rejected is also the initial result of a QDialog, so this says that the window was
            // not accepted, not that it was closed.
            EXPECT_EQ(f.result(), QDialog::Rejected);
            // After a refusal the focus must be on the field to correct. The null check turns a
            // missing focus into a plain mismatch instead of a crash.
            EXPECT_EQ(f.focusWidget() ? f.focusWidget()->objectName().toStdString() : "", k.foco);
        } else {
            EXPECT_EQ(MensagensMostradas(), V{});
            EXPECT_EQ(f.result(), QDialog::Accepted);
        }
    }
    EXPECT_EQ(zorv::pos::frmVendaCliente, nullptr);
}

TEST_F(FrmConsumidor, MasksFollowThePersonKindAndTheNumberDefaultsToZero) {
    TfrmVendaCliente f(nullptr, &c());
    EXPECT_EQ(f.windowTitle().toStdString(), "Cliente");
    auto* doc = Filho<QLineEdit>(f, "edtCpfCgc");
    digita(f, "edtCpfCgc", QStringLiteral("12345678909"));
    // Just digits were typed; the mask supplies the punctuation, and it is part of the text.
    EXPECT_EQ(doc->text().toStdString(), "123.456.789-09");
    Filho<QComboBox>(f, "cbPessoa")->setCurrentIndex(1);
    f.cbPessoaSelect();
    EXPECT_EQ(Filho<QLabel>(f, "Label3")->text().toStdString(), "C.N.P.J");
    // Changing the kind must empty the document, or a CPF would be left behind in a CNPJ mask.
    EXPECT_EQ(f.Consumidor().cgc_cpf, "");
    digita(f, "edtCpfCgc", QStringLiteral("11222333000181"));
    EXPECT_EQ(doc->text().toStdString(), "11.222.333/0001-81");
    // The letter is refused while typing, so 3550308 remains, and the label shows the name for the
    // completed code.
    digita(f, "edtIBGE", QStringLiteral("35a50308"));
    EXPECT_EQ(Filho<QLineEdit>(f, "edtIBGE")->text().toStdString(), "3550308");
    EXPECT_EQ(Filho<QLabel>(f, "lblIBGE")->text().toStdString(), "SAO PAULO");
    // Typing is forced to upper case and cut at two letters: "spx" ends as "SP".
    QTest::keyClicks(Filho<QComboBox>(f, "edtUF")->lineEdit(), QStringLiteral("spx"));
    EXPECT_EQ(Filho<QComboBox>(f, "edtUF")->currentText().toStdString(), "SP");

    // Saving normalises the house number: "s/n" and an empty text become "0", while "12 B" stays
    // as typed. The document, state and code entered above are valid, so the repeated saves need
    // no queued answer. The window lives on the stack and stays usable after it is accepted.
    for (auto [numero, esperado] : {std::pair{"s/n", "0"}, {"", "0"}, {"12 B", "12 B"}}) {
        digita(f, "edtNumero", QString::fromUtf8(numero));
        Filho<QPushButton>(f, "BitBtn1")->click();
        EXPECT_EQ(Filho<QLineEdit>(f, "edtNumero")->text().toStdString(), esperado);
    }
}

TEST_F(FrmConsumidor, LookupsFillTheFields) {
    TfrmVendaCliente f(nullptr, &c());
    f.show();
    // A registered legal person: "Jurídica" and the CNPJ mask come before the document.
    ui::teste::ResponderModal([](QDialog& d) {
        auto& p = static_cast<zorv::app::TfrmProcurar&>(d);
        p.show();
        auto* edit = p.findChild<QLineEdit*>(QStringLiteral("Edit1"));
        // Typing narrows the search and the arrow key, sent to the same edit, moves the selection
        // in the grid. The code check confirms the row before the double click takes it.
        QTest::keyClicks(edit, QStringLiteral("COMERCIO"));
        QTest::keyClick(edit, Qt::Key_Up);
        EXPECT_EQ(p.Campo("Codigo"), "2");
        p.DBGrid1DblClick();
        return p.result();
    });
    Filho<QPushButton>(f, "btnPesq")->click();
    // The leading true marks a legal person. Document and postal code are expected with their mask
    // punctuation, as that is how the window returns them.
    zorv::pos::ConsumidorNFCe esperado{true,
                                       "11.222.333/0001-81",
                                       "COMERCIO BOA VISTA LTDA",
                                       "AVENIDA BRASIL",
                                       "2500",
                                       "",
                                       "80.010-000",
                                       "JARDIM",
                                       "CURITIBA",
                                       "PR",
                                       "4106902"};
    EXPECT_EQ(f.Consumidor(), esperado);
    EXPECT_EQ(Filho<QLabel>(f, "Label3")->text().toStdString(), "C.N.P.J");
    EXPECT_EQ(Filho<QLabel>(f, "lblIBGE")->text().toStdString(), "CURITIBA");
    EXPECT_EQ(f.focusWidget(), Filho<QLineEdit>(f, "edtCpfCgc"));

    // The municipality lookup, by its button and by F3.
    ui::teste::ResponderModal([](QDialog& d) {
        auto& m = static_cast<zorv::registries::TfrmConsultaIBGE&>(d);
        m.show();
        // The state filter and a lower-case part of the name are enough to find the city. The
        // earlier lookup left Curitiba in the fields, so the checks below also prove that code,
        // city and state are replaced together.
        m.findChild<QComboBox*>(QStringLiteral("cbUF"))->setCurrentText(QStringLiteral("PR"));
        QTest::keyClicks(m.findChild<QLineEdit*>(QStringLiteral("edtCidade")), QStringLiteral("lond"));
        m.findChild<QPushButton*>(QStringLiteral("SpeedButton1"))->click();
        m.DBGrid1DblClick();
        return m.result();
    });
    Filho<QPushButton>(f, "btnPesqIBGE")->click();
    EXPECT_EQ(Filho<QLineEdit>(f, "edtIBGE")->text().toStdString(), "4113700");
    EXPECT_EQ(Filho<QLineEdit>(f, "edtCidade")->text().toStdString(), "LONDRINA");
    EXPECT_EQ(Filho<QComboBox>(f, "edtUF")->currentText().toStdString(), "PR");
    EXPECT_EQ(Filho<QLabel>(f, "lblIBGE")->text().toStdString(), "LONDRINA");
    EXPECT_EQ(zorv::registries::frmConsultaIBGE, nullptr);

    // Cancelling leaves the code as it was, so the flag is needed to prove that F3 opened the
    // lookup at all.
    bool aberto = false;
    ui::teste::ResponderModal([&](QDialog&) {
        aberto = true;
        return int(QDialog::Rejected);
    });
    QTest::keyClick(Filho<QLineEdit>(f, "edtIBGE"), Qt::Key_F3);
    EXPECT_TRUE(aberto);
    EXPECT_EQ(Filho<QLineEdit>(f, "edtIBGE")->text().toStdString(), "4113700");
}

TEST_F(FrmConsumidor, TheConsumerIsWrittenToTheSale) {
    // The call below receives just a parent and the sale id, so the connection comes from this
    // global pointer.
    zorv::app::ConexaoMySQLPtr = &c();
    ui::teste::ResponderBotao(QDialog::Rejected);
    // Cancelling gives an empty optional, distinct from a stored or failed write, and the row
    // keeps its name 'X' and its NULL columns.
    EXPECT_EQ(zorv::pos::IdentificaConsumidorNFCe(nullptr, idVenda_), std::nullopt);
    EXPECT_EQ(linhaVenda(), "<null>|X|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>");

    ui::teste::ResponderModal([](QDialog& d) {
        auto& f = static_cast<TfrmVendaCliente&>(d);
        digita(f, "edtCpfCgc", QStringLiteral("12345678909"));
        // Quotes and SQL in the name must come back unchanged below, which shows that the value
        // reaches the database as data and not as part of the statement.
        Filho<QLineEdit>(f, "edtNome")->setText(QStringLiteral("D'ÁVILA\"; DROP TABLE venda; --"));
        digita(f, "edtEndereco", QStringLiteral("RUA A"));
        digita(f, "edtNumero", QStringLiteral("s/n"));
        digita(f, "edtComplemento", QStringLiteral("FUNDOS"));
        digita(f, "edtBairro", QStringLiteral("CENTRO"));
        digita(f, "edtCep", QStringLiteral("01001000"));
        digita(f, "edtCidade", QStringLiteral("SAO PAULO"));
        Filho<QComboBox>(f, "edtUF")->setEditText(QStringLiteral("SP"));
        digita(f, "edtIBGE", QStringLiteral("3550308"));
        Filho<QPushButton>(f, "BitBtn1")->click();
        return f.result();
    });
    EXPECT_EQ(zorv::pos::IdentificaConsumidorNFCe(nullptr, idVenda_), std::optional<bool>(true));
    // The stored values carry the normalisation of the window: mask punctuation in document and
    // postal code, and "s/n" turned into 0.
    EXPECT_EQ(linhaVenda(),
              "123.456.789-09|D'ÁVILA\"; DROP TABLE venda; --|RUA A|0|FUNDOS|01.001-000|CENTRO|SAO PAULO|SP|3550308");
    EXPECT_EQ(zorv::pos::frmVendaCliente, nullptr);

    // No document and no address: empty texts and no municipality.
    ui::teste::ResponderModal([](QDialog& d) {
        Filho<QPushButton>(d, "BitBtn1")->click();
        return d.result();
    });
    EXPECT_EQ(zorv::pos::IdentificaConsumidorNFCe(nullptr, idVenda_), std::optional<bool>(true));
    // This save overwrites the data of the previous one. Blank fields become empty texts, the
    // house number becomes 0, and just the municipality is NULL.
    EXPECT_EQ(linhaVenda(), "|||0||||||<null>");

    // A value the column refuses: the driver's message and false.
    ui::teste::ResponderBotao(ui::idOK);
    zorv::pos::ConsumidorNFCe longo;
    // The window limits the state to two letters, so the record is filled by hand to reach the
    // database error.
    longo.ds_uf = "SPX";
    EXPECT_FALSE(zorv::pos::GravaConsumidorNFCe(c(), idVenda_, longo));
    auto m = MensagensMostradas();
    ASSERT_EQ(m.size(), 1u);
    // Only the fixed start of the message is compared, because the rest comes from the database
    // driver.
    EXPECT_EQ(m[0].rfind("Ocorreu um erro na instrução: ", 0), 0u);
}
