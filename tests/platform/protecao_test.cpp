/*
 * Checks text protection, the file-backed registry and Base64. Protection and registry tests first
 * point XDG_CONFIG_HOME at a temporary folder, since the key file and the registry files are both
 * looked up below it. Protected text reads back only with the key of the folder it was made in,
 * and failures are reported as an empty result.
 */
#include "platform/protecao.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/caminhos.h"
#include "platform/registro.h"
#include "tests/support/testsupport.h"

using namespace zorv::platform;

namespace {
// Each test gets its own configuration folder.
class ConfigFolder {
public:
    ConfigFolder() : env_("XDG_CONFIG_HOME", tmp_.str()) {}
    const zorv::test::TempDir& dir() const { return tmp_; }

private:
    // Must stay declared before env_: members are built in declaration order, and env_ takes its
    // value from this folder's path.
    zorv::test::TempDir tmp_;
    zorv::test::ScopedEnv env_;
};
}  // namespace

TEST(ProtecaoTest, RoundTripIsUnreadableAndTamperEvident) {
    ConfigFolder cfg;
    const std::string secret = "PASSWORD=segredo;ção";
    std::string p = ProtegerTexto(secret);
    EXPECT_EQ(p.find("segredo"), std::string::npos);
    EXPECT_NE(ProtegerTexto(secret), p);  // fresh nonce each time
    EXPECT_EQ(DesprotegerTexto(p), secret);
    std::string altered = p;
    // Picks B when the character is already A, so the text surely changes.
    altered[altered.size() / 2] = altered[altered.size() / 2] == 'A' ? 'B' : 'A';
    EXPECT_FALSE(DesprotegerTexto(altered));
    EXPECT_FALSE(DesprotegerTexto("not protected at all"));
    struct stat st {};
    ASSERT_EQ(::stat((cfg.dir() / "zorv/chave-protecao").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(ProtecaoTest, AnotherUsersKeyCannotRead) {
    std::string p;
    {
        ConfigFolder a;
        p = ProtegerTexto("x");
    }
    ConfigFolder b;
    EXPECT_FALSE(DesprotegerTexto(p));
}

TEST(TRegistryTest, ValuesSurviveReopeningAndKeyMirrorsPath) {
    ConfigFolder cfg;
    {
        TRegistry r("VORDAL\\ZORV\\CONEXAO");
        EXPECT_FALSE(r.ValueExists("CAMINHO"));
        r.WriteString("CAMINHO", "abc");
        r.WriteString("SERVERNAME", "localhost");
    }
    TRegistry r("VORDAL\\ZORV\\CONEXAO", false);
    EXPECT_EQ(r.Arquivo(), (cfg.dir() / "VORDAL/ZORV/CONEXAO.ini").string());
    EXPECT_EQ(r.ReadString("caminho"), "abc");
    EXPECT_FALSE(r.ReadString("OUTRO"));
    // Written through a second object while r is open, so r must see the new value. The text %41
    // must come back as it is, not decoded to A.
    TRegistry(std::string("VORDAL\\ZORV\\CONEXAO")).WriteString("RAW", "a\rb%41\n");
    EXPECT_EQ(r.ReadString("RAW"), "a\rb%41\n");
    // The parent steps in the name must not lead out of the configuration folder; rfind at
    // position 0 is a prefix test.
    TRegistry evil("..\\..\\etc\\x");
    EXPECT_EQ(evil.Arquivo().rfind(cfg.dir().str(), 0), 0u);
}

TEST(Base64Test, KnownVectors) {
    EXPECT_EQ(Base64Encode("foobar"), "Zm9vYmFy");
    EXPECT_EQ(Base64Encode("fo"), "Zm8=");
    EXPECT_EQ(Base64Decode("Zm8="), "fo");
    EXPECT_FALSE(Base64Decode("Zm8"));
}
