/*
 * Checks a certificate repository kept in a folder: PKCS#12 files made on the spot are imported,
 * listed by serial number and opened again without the password being given. The stored password
 * is tied to the user, so each test sets XDG_CONFIG_HOME to a temporary folder before it imports.
 * The second test changes that variable between import and opening to act as two users.
 */
#include "platform/repositoriocertificados.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "platform/exception.h"
#include "tests/support/testsupport.h"

using namespace zorv::platform;
using zorv::test::ReadFile;
using zorv::test::RunCommand;
using zorv::test::TempDir;

namespace {

// A self-signed PKCS#12 with the given serial number and password.
std::string pkcs12(const TempDir& tmp, const std::string& serie, const std::string& senha) {
    // The serial number doubles as the file name, so two certificates of one test need different
    // serials.
    const std::string base = (tmp / serie).string();
    // -nodes leaves the key unencrypted, so the export asks for no input password; senha protects
    // the .pfx alone.
    RunCommand("openssl req -x509 -newkey rsa:2048 -nodes -subj /CN=teste -days 2 -set_serial 0x" + serie +
               " -keyout '" + base + ".key' -out '" + base + ".pem' 2>/dev/null && openssl pkcs12 -export -inkey '" +
               base + ".key' -in '" + base + ".pem' -passout pass:" + senha + " -out '" + base + ".pfx'");
    return ReadFile(base + ".pfx");
}

TEST(RepositorioCertificadosTest, ImportsListsAndOpensWithoutAskingThePassword) {
    TempDir tmp, config;
    zorv::test::ScopedEnv usuario("XDG_CONFIG_HOME", config.str());
    const RepositorioCertificados rep((tmp / "My").string());
    EXPECT_TRUE(rep.NumerosSerie().empty());
    const std::string a = pkcs12(tmp, "0A1B2C", "segredo");
    EXPECT_EQ(rep.Importar(a, "segredo"), "0A1B2C");
    EXPECT_EQ(rep.Importar(pkcs12(tmp, "01", "outra"), "outra"), "01");
    // "01" was imported last but comes first: the list is sorted, not in order of import.
    EXPECT_EQ(rep.NumerosSerie(), (std::vector<std::string>{"01", "0A1B2C"}));

    // Lower case finds the entry too, and the entry reports the stored upper-case form.
    const auto e = rep.Abrir("0a1b2c");
    ASSERT_TRUE(e);
    EXPECT_EQ(e->numeroSerie, "0A1B2C");
    EXPECT_EQ(e->pkcs12, a);
    EXPECT_EQ(e->senha, "segredo");
    // The password is kept protected, the files private to the user.
    EXPECT_EQ(ReadFile(tmp / "My" / "0A1B2C.senha").find("segredo"), std::string::npos);
    struct stat st {};
    ASSERT_EQ(stat((tmp / "My" / "0A1B2C.pfx").c_str(), &st), 0);
    // Mask 077 keeps the group and other bits; mode 0600 gives 0, mode 0644 would give 044.
    EXPECT_EQ(st.st_mode & 077, 0u);

    EXPECT_FALSE(rep.Abrir("FFFF"));
    // Joined to the folder as a path, this text would lead back to the existing files, so it must
    // be refused as a serial number.
    EXPECT_FALSE(rep.Abrir("../My/0A1B2C"));
    EXPECT_THROW(rep.Importar(a, "errada"), Exception);
}

TEST(RepositorioCertificadosTest, PasswordProtectedForAnotherUserIsAClearError) {
    TempDir tmp, config, outro;
    const RepositorioCertificados rep((tmp / "My").string());
    {
        zorv::test::ScopedEnv usuario("XDG_CONFIG_HOME", outro.str());
        rep.Importar(pkcs12(tmp, "0B", "segredo"), "segredo");
    }
    zorv::test::ScopedEnv usuario("XDG_CONFIG_HOME", config.str());
    // Listing reads no password, so it still works for the second user.
    EXPECT_EQ(rep.NumerosSerie(), std::vector<std::string>{"0B"});
    try {
        rep.Abrir("0B");
        FAIL() << "opened";
    } catch (const Exception& e) {
        EXPECT_EQ(std::string(e.what()),
                  "A senha do certificado 0B no repositório não pôde ser lida por este usuário.\r\n"
                  "Importe o certificado novamente.");
    }
}

}  // namespace
