/*
 * Exercises the login rules: how a typed password is compared with a stored one, how a user is
 * looked up and their category returned, and how a plain-text password turns into a hash on first
 * success. The comparison tests need no database. The LoginDb tests each start from a fresh
 * database with three extra users and read ds_senha back to see what a login or a password change
 * wrote. Company, store and user are program globals, so the tests that change them put them back.
 */
#include "app/login.h"

#include <gtest/gtest.h>

#include "app/globais.h"
#include "platform/db/conexao.h"
#include "platform/senha.h"
#include "tests/support/testdb.h"

using zorv::app::ResultadoLogin;

TEST(LoginTest, ComparesNormalisedPasswordsInEachStoredForm) {
    const std::string hash = zorv::platform::HashSenha("SEGREDO1");
    struct Caso {
        const char* digitada;
        std::string armazenada;
        bool confere;
    };
    // Both sides are trimmed and compared without regard to case: " segredo1 " matches the hash of
    // "SEGREDO1", and "ABC " matches a stored " abc". A blank entry matches an empty stored
    // password but not a hash.
    const Caso casos[] = {
        {" segredo1 ", hash, true}, {"SEGREDO1", hash, true}, {"segredo2", hash, false}, {"", hash, false},
        {"abc", "ABC", true},       {"ABC ", " abc", true},   {"abd", "abc", false},     {"", "", true},
        {"  ", "", true},           {"x", "", false},         {"", "abc", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.digitada) + " / " + c.armazenada);
        EXPECT_EQ(zorv::app::SenhaConfere(c.digitada, c.armazenada), c.confere);
    }
}

namespace {
class LoginDb : public ::testing::Test {
protected:
    void SetUp() override {
        // GTEST_SKIP returns from SetUp, so db_ stays null without a server; gtest then leaves the
        // test body out.
        if (!zorv::test::TestDatabase::Disponivel()) GTEST_SKIP() << "no test database server";
        db_ = std::make_unique<zorv::test::TestDatabase>(true);
        // One user per special case: 2 has a plain password, 3 is inactive and 4 has no password.
        // The lower-case categories 's' and 'c' must come back as "S" and "C".
        db_->ExecutarScript(
            "INSERT INTO usuario (id_usuario, nm_usuario, ds_senha, sn_ativo, ds_categoria) VALUES "
            "(2, 'ANTIGO', 'plana', 'S', 's'), (3, 'INATIVO', '', 'N', 'M'), (4, 'SEM SENHA', '', 'S', 'c');");
    }
    zorv::platform::Conexao& c() { return db_->conexao(); }
    std::string senhaDe(int id) {
        return c()
            .Escalar(QStringLiteral("SELECT ds_senha FROM usuario WHERE id_usuario = ?"), {id})
            .toString()
            .toStdString();
    }
    std::unique_ptr<zorv::test::TestDatabase> db_;
};
}  // namespace

TEST_F(LoginDb, ChecksUsersAndUpgradesAPlainPassword) {
    struct Caso {
        const char* id;
        const char* senha;
        ResultadoLogin esperado;
        const char* categoria;
    };
    const Caso casos[] = {
        {"1", "demo", ResultadoLogin::Ok, "M"},
        {"1", "DEMO ", ResultadoLogin::Ok, "M"},
        {"1", "errada", ResultadoLogin::SenhaInvalida, ""},
        {"99", "demo", ResultadoLogin::NaoEncontrado, ""},
        {"3", "", ResultadoLogin::NaoEncontrado, ""},
        {"", "", ResultadoLogin::NaoEncontrado, ""},
        {"1 OR 1=1", "demo", ResultadoLogin::NaoEncontrado, ""},
        {"4", "", ResultadoLogin::SemSenha, "C"},
        {"4", "x", ResultadoLogin::SenhaInvalida, ""},
        {"2", "errada", ResultadoLogin::SenhaInvalida, ""},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(std::string(caso.id) + " / " + caso.senha);
        // Declared inside the loop so that a refused login has to leave it empty, with nothing
        // carried over from the previous case.
        std::string categoria;
        EXPECT_EQ(zorv::app::ConfereUsuario(c(), caso.id, caso.senha, &categoria), caso.esperado);
        EXPECT_EQ(categoria, caso.categoria);
    }
    // The failed attempt on user 2 must not have rewritten the stored password.
    EXPECT_EQ(senhaDe(2), "plana");
    std::string categoria;
    EXPECT_EQ(zorv::app::ConfereUsuario(c(), "2", "PLANA", &categoria), ResultadoLogin::Ok);
    EXPECT_EQ(categoria, "S");
    const std::string nova = senhaDe(2);
    EXPECT_TRUE(zorv::platform::EhHashSenha(nova));
    EXPECT_TRUE(zorv::platform::ConfereHashSenha("PLANA", nova));
    // Logging in against the hash works in either case and leaves the stored value as it is; the
    // upgrade happens once.
    EXPECT_EQ(zorv::app::ConfereUsuario(c(), "2", "plana"), ResultadoLogin::Ok);
    EXPECT_EQ(senhaDe(2), nova);
    // The hash text itself is not accepted as a password.
    EXPECT_EQ(zorv::app::ConfereUsuario(c(), "2", nova), ResultadoLogin::SenhaInvalida);
}

TEST_F(LoginDb, NamesSharingFlagsAndNewPasswords) {
    EXPECT_EQ(zorv::app::NomeDoUsuario(c(), "3"), "INATIVO");
    EXPECT_EQ(zorv::app::NomeDoUsuario(c(), "77"), std::nullopt);

    db_->ExecutarScript("UPDATE empresaalmoxarifado SET sn_cadastrocompartilhado = 'S';");
    zorv::app::IdEmpresa = "1";
    zorv::app::IdAlmoxarifado = "1";
    zorv::app::CarregaCompartilhamento(c());
    EXPECT_TRUE(zorv::app::CadastroCompartilhado);
    EXPECT_FALSE(zorv::app::OperacaoCompartilhada);
    // The update gave 'S' to every existing row, yet store 2 reads false, so loading has to reset
    // the flag left true by store 1.
    zorv::app::IdAlmoxarifado = "2";
    zorv::app::CarregaCompartilhamento(c());
    EXPECT_FALSE(zorv::app::CadastroCompartilhado);
    EXPECT_FALSE(zorv::app::OperacaoCompartilhada);
    zorv::app::IdAlmoxarifado = "1";

    // " nova1 " is normalised before hashing, so "NOVA1" logs in afterwards. An unknown user such
    // as 88 yields false.
    EXPECT_TRUE(zorv::app::GravaSenha(c(), "4", " nova1 "));
    EXPECT_TRUE(zorv::platform::EhHashSenha(senhaDe(4)));
    EXPECT_EQ(zorv::app::ConfereUsuario(c(), "4", "NOVA1"), ResultadoLogin::Ok);
    EXPECT_EQ(zorv::app::ConfereUsuario(c(), "4", ""), ResultadoLogin::SenhaInvalida);
    EXPECT_FALSE(zorv::app::GravaSenha(c(), "88", "x"));
}

TEST(LoginTest, CaptionAfterLogin) {
    zorv::app::NomeUsuario = "DEMO";
    zorv::app::IdUsuario = "1";
    EXPECT_EQ(zorv::app::CaptionLogado(), "[ PDV - Ponto de Venda de Produtos ] Seja bem-vindo DEMO / 1");
    zorv::app::NomeUsuario.clear();
    zorv::app::IdUsuario.clear();
}
