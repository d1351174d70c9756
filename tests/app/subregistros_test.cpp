/*
 * Tests the records that hang off a client: telephones, cards, careers, references and previous
 * addresses, along with the lookups that validate their codes. Each write checks its codes and
 * dates first, and on a bad one shows a message, returns false and stores nothing. The tests write
 * through the routines and read the rows back with SQL, mainly to see how empty fields, dates and
 * amounts are stored. The company and store come from program globals set by the base fixture.
 */
#include "app/subregistros.h"

#include <gtest/gtest.h>

#include "app/existencia.h"
#include "tests/app/registros.h"

namespace app = zorv::app;

namespace {

class SubRegistrosDb : public zorv::test::Registros {
protected:
    void SetUp() override {
        Registros::SetUp();
        // A skip in the base SetUp returns only from that function, so without this check the
        // script would run with no database.
        if (IsSkipped()) return;
        // Gives each lookup table a known valid code. Class 8 is stored under company 2, while the
        // fixture runs as company 1.
        db_->ExecutarScript(
            "INSERT INTO contato VALUES (3, 'CELULAR');"
            "INSERT INTO cartaocred (id_administradora, nm_administradora) VALUES (2, 'VISA');"
            "INSERT INTO profissao VALUES (4, 'PEDREIRO');"
            "INSERT INTO referencia VALUES (6, 'COMERCIAL');"
            "INSERT INTO classe (id_empresa, id_almoxarifado, id_classe) VALUES (2, 1, 8);"
            "INSERT INTO estadocivil VALUES (1, 'SOLTEIRO');");
    }
};

TEST_F(SubRegistrosDb, ChecksRefuseMissingCodesWithTheirMessages) {
    struct Caso {
        const char* nome;
        std::function<bool()> grava;
        const char* mensagem;
    } casos[] = {
        {"contato",
         [&] {
             // The client is valid, so contact 99 alone causes the refusal. The next case shows
             // that an empty contact is refused with the same message.
             return app::InsereTelefone(c(), {"1", "1", "3333", "", "", "99"});
         },
         "Contato inválido !!!\rOperação Cancelada."},
        {"contato vazio",
         [&] {
             return app::InsereTelefone(c(), {"1", "1", "3333", "", "", ""});
         },
         "Contato inválido !!!\rOperação Cancelada."},
        {"cliente",
         [&] {
             // Contact 3 exists, which leaves the client as the reason for the refusal.
             return app::InsereTelefone(c(), {"999", "1", "3333", "", "", "3"});
         },
         "'999' não é um cliente válido !!!"},
        {"administradora",
         [&] {
             return app::InsereCartao(c(), {"1", "5", "4111", "", "31/12/2030"});
         },
         "'5' não é uma administradora válida !!!"},
        {"validade",
         [&] {
             // Administrator 2 exists, so the check gets as far as the date: February has no day
             // 31.
             return app::InsereCartao(c(), {"1", "2", "4111", "", "31/02/2030"});
         },
         "'31/02/2030' não é uma data válida !!!"},
        {"profissao",
         [&] {
             // A profession that is filled in must exist; a blank one is accepted, as the career
             // test shows.
             app::CarreiraCliente t;
             t.cliente = "1";
             t.sequencia = "1";
             t.profissao = "7";
             return app::InsereCarreira(c(), t);
         },
         "'7' não é uma profissão válida !!!"},
        {"referencia",
         [&] {
             // Unlike the profession, the reference is required, and the update checks it just as
             // an insert would.
             return app::AlteraReferencia(c(), {"1", "1", "", "", "", ""});
         },
         "'' não é uma referência válida !!!"},
        {"endereco",
         [&] {
             return app::InsereEnderecoAnterior(c(), {"12", "1", "", "", "", "", "", "", "", ""});
         },
         "'12' não é um cliente válido !!!"},
    };
    for (auto& caso : casos) {
        // Drops the previous case's messages, so the comparison below sees exactly the one this
        // case shows.
        zorv::platform::ui::teste::Limpar();
        ok();
        EXPECT_FALSE(caso.grava()) << caso.nome;
        EXPECT_EQ(mostrados(), std::vector<std::string>{caso.mensagem}) << caso.nome;
    }
    // Every refusal must come before the write, so all five tables stay empty.
    for (const char* t : {"cli_forfone", "cli_forcartao", "cli_forcarreira", "cli_forreferencia", "cli_forendant"})
        EXPECT_EQ(contagem(t), 0) << t;
}

TEST_F(SubRegistrosDb, TelephoneAndCard) {
    // The values are client, sequence, number, extension, name and contact.
    ASSERT_TRUE(app::InsereTelefone(c(), {"1", "1", "3333-4444", "12", "JOSE", "3"}));
    ASSERT_TRUE(app::InsereTelefone(c(), {"1", "2", "5555", "", "", "3"}));
    ASSERT_TRUE(app::AlteraTelefone(c(), {"1", "1", "9999-0000", "", "JOSE", "3"}));
    // concat_ws leaves out NULL values, so ifnull is needed to see that the emptied extension was
    // stored as NULL and did not keep the old 12.
    EXPECT_EQ(valor("select concat_ws('|', numero, ifnull(ramal, 'NULL'), nome, id_contato) from cli_forfone "
                    "where id_clientecontato = 1"),
              "9999-0000|NULL|JOSE|3");
    // The update matches client and sequence together; the client's second telephone is untouched.
    EXPECT_EQ(valor("select numero from cli_forfone where id_clientecontato = 2"), "5555");
    EXPECT_TRUE(app::ExisteTelefone(c(), "1", "5555"));
    // The whole number has to match, and it has to belong to the given client.
    EXPECT_FALSE(app::ExisteTelefone(c(), "1", "555"));
    EXPECT_FALSE(app::ExisteTelefone(c(), "2", "5555"));

    ASSERT_TRUE(app::InsereCartao(c(), {"1", "2", "4111", "77", "31/12/2030"}));
    // The typed 31/12/2030 is stored as 2030-12-31. The insert sets the card active by itself, and
    // the update below keeps it so.
    EXPECT_EQ(valor("select concat_ws('|', no_controle, dt_validade, sn_ativo) from cli_forcartao"), "77|2030-12-31|S");
    ASSERT_TRUE(app::AlteraCartao(c(), {"1", "2", "4111", "78", "01/01/2031"}));
    EXPECT_EQ(valor("select concat_ws('|', no_controle, dt_validade, sn_ativo) from cli_forcartao"), "78|2031-01-01|S");
    EXPECT_TRUE(mostrados().empty());
}

TEST_F(SubRegistrosDb, CareerReferenceAndPreviousAddress) {
    app::CarreiraCliente carreira;
    carreira.cliente = "1";
    carreira.sequencia = "1";
    carreira.razaoSocial = "OBRAS LTDA";
    carreira.admissao = "02/05/2019";
    // Typed with a thousands point and a decimal comma; the column receives 1500.50.
    carreira.salario = "1.500,5";
    ASSERT_TRUE(app::InsereCarreira(c(), carreira));  // no profession: not checked
    EXPECT_EQ(valor("select concat_ws('|', ds_razaosocial, dt_admissao, vlr_salario, ifnull(id_profissao, 'NULL')) "
                    "from cli_forcarreira"),
              "OBRAS LTDA|2019-05-02|1500.50|NULL");
    carreira.profissao = "4";
    carreira.salario = "2000";
    ASSERT_TRUE(app::AlteraCarreira(c(), carreira));
    EXPECT_EQ(valor("select concat_ws('|', vlr_salario, id_profissao) from cli_forcarreira"), "2000.00|4");

    // An empty date is NULL on insert and on update, never the text "Null".
    ASSERT_TRUE(app::InsereReferencia(c(), {"1", "1", "", "6", "ANA", "BOM PAGADOR"}));
    EXPECT_EQ(valor("select ifnull(dt_data, 'NULL') from cli_forreferencia"), "NULL");
    ASSERT_TRUE(app::AlteraReferencia(c(), {"1", "1", "10/10/2020", "6", "ANA", ""}));
    EXPECT_EQ(valor("select concat_ws('|', dt_data, ifnull(ds_obs, 'NULL')) from cli_forreferencia"),
              "2020-10-10|NULL");
    // The blank date mask counts as empty and must clear the 2020-10-10 stored by the previous
    // update.
    ASSERT_TRUE(app::AlteraReferencia(c(), {"1", "1", "  /  /    ", "6", "ANA", ""}));
    EXPECT_EQ(valor("select ifnull(dt_data, 'NULL') from cli_forreferencia"), "NULL");

    // Sequences restart for each client, so 1/1, 1/2 and 2/1 share parts of their keys. Changing
    // 1/2 must leave the other two alone, which an update matching just one part would not.
    ASSERT_TRUE(app::InsereEnderecoAnterior(c(), {"1", "1", "RUA A", "1", "", "CENTRO", "", "", "SP", "2 ANOS"}));
    ASSERT_TRUE(app::InsereEnderecoAnterior(c(), {"1", "2", "RUA B", "2", "", "", "", "", "", ""}));
    ASSERT_TRUE(app::InsereEnderecoAnterior(c(), {"2", "1", "RUA C", "3", "", "", "", "", "", ""}));
    ASSERT_TRUE(app::AlteraEnderecoAnterior(c(), {"1", "2", "RUA NOVA", "20", "", "", "", "", "", ""}));
    EXPECT_EQ(valor("select group_concat(concat(id_clifor, '/', id_enderecoant, '=', endereco) order by id_clifor, "
                    "id_enderecoant) from cli_forendant"),
              "1/1=RUA A,1/2=RUA NOVA,2/1=RUA C");
    EXPECT_TRUE(mostrados().empty());
}

TEST_F(SubRegistrosDb, ExistenceChecks) {
    EXPECT_TRUE(app::ExisteProfissao(c(), "4"));
    EXPECT_FALSE(app::ExisteProfissao(c(), "5"));
    EXPECT_TRUE(app::ExisteReferencia(c(), "6"));
    EXPECT_TRUE(app::ExisteAdministradora(c(), "2"));
    EXPECT_TRUE(app::ExisteEstadoCivil(c(), "1"));
    // The quotes belong to the value being looked up, so the text is compared as a whole and finds
    // nothing.
    EXPECT_FALSE(app::ExisteEstadoCivil(c(), "x' or '1'='1"));
    EXPECT_TRUE(app::ExisteCliente(c(), "3"));
    EXPECT_TRUE(app::ExisteContato(c(), " 3"));
    // MySQL turns a text compared with a number into its leading digits, so "3 or 1=1" would match
    // 3 if passed on as text. The code must be refused as a whole, while the leading blank in " 3"
    // is tolerated.
    EXPECT_FALSE(app::ExisteContato(c(), "3 or 1=1"));
    // Classifications belong to a company and store.
    EXPECT_FALSE(app::ExisteClasse(c(), "8"));
    // The same code is found once the running company is the one that owns it. TearDown sets the
    // company back to "1".
    app::IdEmpresa = "2";
    EXPECT_TRUE(app::ExisteClasse(c(), "8"));
}

}  // namespace
