/*
 * Checks the carrier dialog of a client by its effect on that client's cli_for row.
 * DadosTransportador loads the row, runs the dialog and returns true only when the data was
 * stored. Each test queues the dialog's answer first, then an OK if a message is to follow, makes
 * the call and reads the columns back. The recorded windows include the dialog itself at index 0,
 * so a message that follows it is at index 1.
 */
#include "registries/frmnotafiscaltransportador.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTest>

#include "tests/registries/bancoregistros.h"

namespace ui = zorv::platform::ui;
using zorv::registries::TfrmNotaFiscalTransportador;

namespace {
class TransportadorTest : public zorv::test::BancoRegistros {
protected:
    // Returns eight values in the order of the SELECT, which the expected lists must follow. NULL
    // becomes the word "NULL" to tell it from an empty text. An unknown client gives an empty
    // vector, so taking element 0 requires that the client exists.
    std::vector<std::string> colunas(int cliente) {
        QSqlQuery q = c().Consultar(
            QStringLiteral("SELECT nm_transportador, id_frete, no_placa, ds_uftransportador, no_cnpjtransportador, "
                           "ds_enderecotransportador, ds_municipiotransportador, no_ietransportador "
                           "FROM cli_for WHERE id_clifor = ?"),
            {cliente});
        std::vector<std::string> r;
        if (q.next())
            for (int i = 0; i < 8; ++i) r.push_back(q.value(i).isNull() ? "NULL" : q.value(i).toString().toStdString());
        return r;
    }
    // Looks a control up by object name and type. A wrong name or type gives a null pointer, which
    // the callers dereference without a check.
    template <typename T>
    static T* campo(QDialog& d, const char* nome) {
        return d.findChild<T*>(QLatin1String(nome));
    }
};
using V = std::vector<std::string>;
}  // namespace

// Covers a client with no carrier yet, from the blank form to the stored row.
TEST_F(TransportadorTest, EmptyCarrierOpensBlankAndStoresWhatIsTyped) {
    ui::teste::ResponderModal([](QDialog& d) {
        d.show();
        EXPECT_EQ(d.windowTitle().toStdString(), "Transportador");
        EXPECT_TRUE(campo<QWidget>(d, "Panel1")->isVisible());
        EXPECT_TRUE(campo<QLineEdit>(d, "edtTransportador")->text().isEmpty());
        // With no freight value stored, the issuer option is preselected; left alone, it is saved
        // as 0.
        EXPECT_TRUE(campo<QRadioButton>(d, "rbEmitente")->isChecked());
        QTest::keyClicks(campo<QLineEdit>(d, "edtTransportador"), QStringLiteral("TRANSPORTES D'OESTE"));
        auto* cnpj = campo<QLineEdit>(d, "edtCnpj");
        // Typing starts at the cursor, so it is moved to the beginning of the field first. Bare
        // characters go in and the formatted value is stored: 11222333000181 becomes
        // 11.222.333/0001-81, and ABC1234 becomes ABC-1234.
        cnpj->setCursorPosition(0);
        QTest::keyClicks(cnpj, QStringLiteral("11222333000181"));
        auto* placa = campo<QLineEdit>(d, "edtPlaca");
        placa->setCursorPosition(0);
        QTest::keyClicks(placa, QStringLiteral("ABC1234"));
        campo<QComboBox>(d, "cbUf")->setCurrentText(QStringLiteral("SC"));
        return static_cast<int>(QDialog::Accepted);
    });
    ui::teste::ResponderBotao(ui::idOK);
    EXPECT_TRUE(zorv::registries::DadosTransportador(nullptr, "1"));
    // The last three columns are address, city and state registration. They were left blank, and
    // blanks are stored as NULL instead of empty text.
    EXPECT_EQ(colunas(1),
              (V{"TRANSPORTES D'OESTE", "0", "ABC-1234", "SC", "11.222.333/0001-81", "NULL", "NULL", "NULL"}));
    ASSERT_EQ(ui::teste::Mostrados().size(), 2u);
    EXPECT_EQ(ui::teste::Mostrados()[1].text.toStdString(), "Gravado com sucesso !");
    EXPECT_EQ(zorv::registries::frmNotaFiscalTransportador, nullptr);
    // Untouched clients keep their data.
    EXPECT_EQ(colunas(2), (V{"NULL", "NULL", "NULL", "NULL", "NULL", "NULL", "NULL", "NULL"}));
}

TEST_F(TransportadorTest, StoredCarrierIsShownAndDestinatarioStoresOne) {
    db_->ExecutarScript(
        "UPDATE cli_for SET nm_transportador='RAPIDO', id_frete=0, no_placa='XYZ-9876', ds_uftransportador='PR', "
        "no_cnpjtransportador='11.222.333/0001-81', ds_municipiotransportador='CURITIBA' WHERE id_clifor = 2;");
    ui::teste::ResponderModal([](QDialog& d) {
        d.show();
        EXPECT_EQ(campo<QLineEdit>(d, "edtTransportador")->text().toStdString(), "RAPIDO");
        EXPECT_EQ(campo<QLineEdit>(d, "edtPlaca")->text().toStdString(), "XYZ-9876");
        EXPECT_EQ(campo<QComboBox>(d, "cbUf")->currentText().toStdString(), "PR");
        EXPECT_EQ(campo<QLineEdit>(d, "edtMunicipio")->text().toStdString(), "CURITIBA");
        // The sole change made in the dialog: freight goes from 0 to 1. The other columns must
        // come back from the form exactly as they were loaded.
        campo<QRadioButton>(d, "rbDestinatario")->click();
        return static_cast<int>(QDialog::Accepted);
    });
    // Answers the success message, which would otherwise block after the dialog is accepted.
    ui::teste::ResponderBotao(ui::idOK);
    EXPECT_TRUE(zorv::registries::DadosTransportador(nullptr, "2"));
    EXPECT_EQ(colunas(2), (V{"RAPIDO", "1", "XYZ-9876", "PR", "11.222.333/0001-81", "NULL", "CURITIBA", "NULL"}));

    // Cancel writes nothing.
    ui::teste::ResponderModal([](QDialog& d) {
        campo<QLineEdit>(d, "edtTransportador")->setText(QStringLiteral("OUTRO"));
        return static_cast<int>(QDialog::Rejected);
    });
    EXPECT_FALSE(zorv::registries::DadosTransportador(nullptr, "2"));
    // The name was changed on screen before the dialog was cancelled, so the old value shows that
    // nothing was written.
    EXPECT_EQ(colunas(2)[0], "RAPIDO");
}

TEST_F(TransportadorTest, OtherCategoriesSeeNoButtonsAndCannotStore) {
    // The category has to be set before the call, since the dialog's buttons depend on it.
    zorv::app::CategoriaUsuario = "C";
    ui::teste::ResponderModal([](QDialog& d) {
        d.show();
        EXPECT_FALSE(campo<QWidget>(d, "Panel1")->isVisible());
        campo<QLineEdit>(d, "edtTransportador")->setText(QStringLiteral("OUTRO"));
        // Accepts although the buttons are hidden, so the refusal has to come from the storing
        // code and not just from the missing buttons.
        return static_cast<int>(QDialog::Accepted);
    });
    EXPECT_FALSE(zorv::registries::DadosTransportador(nullptr, "1"));
    EXPECT_EQ(colunas(1)[0], "NULL");
    // The one entry is the dialog. No message follows, which is why no OK was queued.
    EXPECT_EQ(ui::teste::Mostrados().size(), 1u);
}

// Forces the database to reject the update, to see the failure reported to the user and to the
// caller.
TEST_F(TransportadorTest, FailedUpdateShowsTheCarrierError) {
    ui::teste::ResponderModal([](QDialog& d) {
        // Sixty letters: the carrier's name is not the value meant to fail here.
        campo<QLineEdit>(d, "edtTransportador")->setText(QString(70, QLatin1Char('A')).left(60));
        campo<QLineEdit>(d, "edtIE")->setText(QString(20, QLatin1Char('9')));
        campo<QComboBox>(d, "cbUf")->setCurrentText(QStringLiteral("XXXX"));  // longer than the column
        return static_cast<int>(QDialog::Accepted);
    });
    ui::teste::ResponderBotao(ui::idOK);
    EXPECT_FALSE(zorv::registries::DadosTransportador(nullptr, "1"));
    ASSERT_EQ(ui::teste::Mostrados().size(), 2u);
    EXPECT_EQ(ui::teste::Mostrados()[1].text.toStdString(), "Não foi possível alterar informações do transportador");
    EXPECT_EQ(ui::teste::Mostrados()[1].caption.toStdString(), "Erro");
    // The rejected update leaves the whole row untouched, including the name, whose own value was
    // not the cause.
    EXPECT_EQ(colunas(1)[0], "NULL");
}
