/*
 * Checks INI handling at two levels: TIniFile against a real file in a temporary folder, and
 * IniText against text held in memory. The tests write first, then compare the bytes on disk or
 * the values read back, so both layout and parsing are pinned. Names match whatever their case,
 * and an absent value gives the caller's default. One test uses Python's configparser as an
 * independent reader.
 */
#include "platform/inifile.h"

#include <gtest/gtest.h>

#include "tests/support/testsupport.h"

using zorv::platform::TIniFile;
using zorv::test::ReadFile;
using zorv::test::TempDir;
using zorv::test::WriteFile;

TEST(TIniFileTest, WriteChangesOnlyItsKeyAndKeepsCommentsAndOrder) {
    TempDir tmp;
    const auto file = tmp / "ZORV.INI";
    WriteFile(file, "; settings\r\n[Usuario]\r\nCodigo=7\r\nNome=Ana\r\n\r\n[Outra]\r\nx = 1\r\n");
    TIniFile ini(file.string());
    // The names differ in case from those in the file, yet the old line is found and keeps its
    // spelling: Codigo=7 becomes Codigo=12.
    ini.WriteString("USUARIO", "CODIGO", "12");
    // A new key goes after the last key of its section, before the blank line. Its value holds an
    // equals sign, so reading must split at the first one only.
    ini.WriteString("outra", "novo", "v=2");
    ini.WriteString("Nova", "Chave", "ç");
    EXPECT_EQ(ReadFile(file),
              "; settings\r\n[Usuario]\r\nCodigo=12\r\nNome=Ana\r\n\r\n[Outra]\r\nx = "
              "1\r\nnovo=v=2\r\n\r\n[Nova]\r\nChave=ç\r\n");
    EXPECT_EQ(ini.ReadString("usuario", "nome", "?"), "Ana");
    EXPECT_EQ(ini.ReadString("OUTRA", "X", "?"), "1");
    EXPECT_EQ(ini.ReadString("Outra", "novo", "?"), "v=2");
    EXPECT_EQ(ini.ReadString("Outra", "falta", "def"), "def");
}

TEST(TIniFileTest, TypedReadsFallBackToTheDefault) {
    TempDir tmp;
    TIniFile ini((tmp / "a.ini").string());
    EXPECT_EQ(ini.ReadInteger("S", "n", 5), 5);  // file missing
    ini.WriteInteger("S", "n", -3);
    ini.WriteString("S", "bad", "12abc");
    ini.WriteString("S", "two", "2");
    ini.WriteBool("S", "b", false);
    EXPECT_EQ(ini.ReadInteger("S", "n", 5), -3);
    EXPECT_EQ(ini.ReadInteger("S", "bad", 5), 5);
    EXPECT_TRUE(ini.ReadBool("S", "two", false));
    EXPECT_FALSE(ini.ReadBool("S", "b", true));
    EXPECT_TRUE(ini.ReadBool("S", "missing", true));
    // The explicit length keeps the embedded zero byte: 7 + 2 + 7 characters, then 00 and FF, make
    // 18. Stored as hexadecimal, the line break inside cannot split the INI line.
    const std::string bytes("linha 1\r\nlinha 2\0\xff", 18);
    ini.WriteBinary("Email", "Mensagem", bytes);
    EXPECT_EQ(ini.ReadString("Email", "Mensagem", ""),
              "6C696E686120310D0A6C696E68612032"
              "00FF");
    EXPECT_EQ(ini.ReadBinary("Email", "Mensagem"), bytes);
}

TEST(TIniFileTest, CorruptFileNeverCrashes) {
    TempDir tmp;
    const auto file = tmp / "x.ini";
    const char raw[] = "\xef\xbb\xbf[a\r\n=\r\n[]\r\nk\r\n\0\0\r\n[b]\r\nz=1";
    // sizeof counts the literal's closing zero, so one is taken off; the two zero bytes inside
    // stay.
    WriteFile(file, std::string(raw, sizeof raw - 1));
    TIniFile ini(file.string());
    EXPECT_EQ(ini.ReadString("b", "z", "?"), "1");
    EXPECT_EQ(ini.ReadString("a", "k", "?"), "?");
    ini.WriteString("b", "z", "2");
    EXPECT_EQ(ini.ReadString("b", "z", "?"), "2");
}

TEST(TIniFileTest, PythonConfigParserReadsWhatWeWrite) {
    TempDir tmp;
    const auto file = tmp / "zorv-vendas.ini";
    TIniFile ini(file.string());
    ini.WriteString("Certificado", "NumSerie", "1A2B");
    ini.WriteString("Geral", "PathSchemas", "/usr/share/schemas");
    ini.WriteString("Geral", "FormatoAlerta", "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.");
    ini.WriteBool("Gaveta", "Abre", true);
    // Written last but expected second in the output, because the key joins its existing section.
    ini.WriteString("Certificado", "Caminho", "/tmp/a b.pfx");
    const std::string py =
        "import configparser,sys\n"
        "c=configparser.RawConfigParser(interpolation=None, strict=False)\n"
        "c.optionxform=str\n"
        "c.read(sys.argv[1], encoding='utf-8')\n"
        "for s in c.sections():\n"
        "  for k,v in c.items(s): print(s+'|'+k+'|'+v)\n";
    zorv::test::WriteFile(tmp / "r.py", py);
    std::string out;
    ASSERT_EQ(zorv::test::RunCommand("/usr/bin/python3 " + (tmp / "r.py").string() + " " + file.string(), &out), 0);
    EXPECT_EQ(out,
              "Certificado|NumSerie|1A2B\nCertificado|Caminho|/tmp/a b.pfx\nGeral|PathSchemas|/usr/share/schemas\n"
              "Geral|FormatoAlerta|TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.\nGaveta|Abre|1\n");
}

// Lookups go through the index; it follows every write and keeps the first of repeated names.
TEST(IniTextTest, IndexFollowsWritesAndKeepsFirstOfRepeatedNames) {
    zorv::platform::IniText ini("x=0\r\n[A]\r\nk=1\r\nK=2\r\n[b]\r\nz=9\r\n[a]\r\nk=3\r\nm=4\r\n");
    EXPECT_FALSE(ini.Ler("", "x"));
    EXPECT_EQ(ini.Ler("a", "K"), "1");
    EXPECT_FALSE(ini.Ler("A", "m"));  // only the first [A] is read
    EXPECT_EQ(ini.Chaves("A"), (std::vector<std::string>{"k", "K"}));
    // The new line shifts those below it, so the next reads check that the index still points at
    // the right ones.
    ini.Gravar("B", "novo", "5");
    EXPECT_EQ(ini.Ler("b", "NOVO"), "5");
    EXPECT_EQ(ini.Ler("b", "z"), "9");
    EXPECT_EQ(ini.Ler("A", "k"), "1");
    // Only the first match goes, which leaves K=2 as the one to be read.
    ini.ApagarChave("a", "k");
    EXPECT_EQ(ini.Ler("A", "k"), "2");
    ini.ApagarSecao("A");
    EXPECT_EQ(ini.Ler("A", "k"), "3");  // the second [a] is now the first
    ini.Gravar("C", "c", "1");
    EXPECT_TRUE(ini.ExisteSecao("c"));
    EXPECT_EQ(ini.Secoes(), (std::vector<std::string>{"b", "a", "C"}));
}
