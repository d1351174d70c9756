/*
 * Checks the settings of the fiscal receipt on their way from an INI file to a plain structure,
 * from there to the components, and back to the file. Reading fills gaps with defaults and leaves
 * bad values in place; applying converts them and hands them over in a fixed order that ends with
 * opening the printer port, so an error leaves the earlier steps done. A separate check goes over
 * the file before an issue. Secrets are stored protected for the current user, so each test runs
 * in its own user and program folder.
 */
#include "pos/configuranfce.h"

#include <gtest/gtest.h>

#include <functional>

#include "app/registro_janelas.h"
#include "fiscal/services/zorvnfe.h"
#include "platform/inifile.h"
#include "platform/protecao.h"
#include "pos/configuranfcecomponentes.h"
#include "printing/nfedanfeescpos.h"
#include "printing/page/zorvdanfcefortes.h"
#include "printing/zorvposprinter.h"
#include "tests/support/testsupport.h"

using zorv::fiscal::TZorvNFe;
using zorv::platform::TIniFile;
using zorv::pos::ConfiguracaoNFCe;
namespace pos = zorv::pos;
namespace test = zorv::test;

namespace {

// A private user and program folder, the three components and a printer port in a ".TXT" file.
class ConfiguraNFCe : public ::testing::Test {
protected:
    std::string arquivo() const { return (user_.program().path() / "zorv-vendas.ini").string(); }
    std::string portaTxt() const { return (user_.program().path() / "impressora.TXT").string(); }
    // The null stands for the page DANFCe, so a file that asks for it cannot be applied through
    // this fixture.
    pos::DestinoNFCe destino() { return {&nfce_, &danfe_, nullptr, &printer_}; }
    // Reads the file and applies it.
    ConfiguracaoNFCe carrega(bool ssl = true) {
        ConfiguracaoNFCe c = pos::LeConfiguracaoNFCe(arquivo());
        // Applying also writes to c: entries that are empty in the file come back holding the
        // component's values, so c is returned after this step and not before.
        pos::AplicaConfiguracaoNFCe(c, destino(), ssl);
        return c;
    }
    // Turns success and failure into one comparable text: the exception's message, or "(nada)"
    // when f ran to its end.
    std::string mensagem(const std::function<void()>& f) {
        try {
            f();
        } catch (const std::exception& e) {
            return e.what();
        }
        return "(nada)";
    }

    // Declared first, so the private folders exist before the components are built and are removed
    // after them.
    test::IsolatedUser user_;
    TZorvNFe nfce_;
    zorv::printing::TZorvNFeDANFeESCPOS danfe_;
    zorv::printing::TZorvPosPrinter printer_;
};

// Every field changed from its default.
ConfiguracaoNFCe todosAlterados(const std::string& porta) {
    // A field left at its default would pass the round trip even if it were never written or read,
    // so a new field needs a different value here.
    ConfiguracaoNFCe c;
    c.TipoEmissao = 1;
    c.Caminho = "/certs/loja.pfx";
    c.Senha = "senha do certificado";
    c.NumSerie = "0A1B";
    c.AtualizarXML = false;
    c.ExibirErroSchema = false;
    // Percent signs, a semicolon, a hash and brackets have a meaning in some INI dialects and must
    // come back as plain text.
    c.FormatoAlerta = "%TAG% = %MSG% ; 100% # [x]";
    c.FormaEmissao = 8;
    c.ModeloDF = 1;
    c.VersaoDF = 2;
    c.IdToken = "2";
    c.Token = "CSC-SECRETO-123";
    c.TokenSubstituto = "outro";
    c.Salvar = false;
    c.RetirarAcentos = false;
    c.PathSalvar = "/var/logs";
    c.PathSchemas = "/usr/share/schemas";
    c.UF = "PR";
    c.Ambiente = 1;
    c.Visualizar = c.SalvarSOAP = c.AjustarAut = true;
    c.Aguardar = "5";
    c.Tentativas = "3";
    c.Intervalo = "1500";
    c.ArquivoCAs = "/etc/zorv/icp-brasil.pem";
    c.ProxyHost = "proxy.local";
    c.ProxyPorta = "3128";
    c.ProxyUser = "joão";
    // The equals sign and semicolon inside a secret must not cut it short.
    c.ProxyPass = "senha=proxy;";
    c.SalvarArqs = c.PastaMensal = c.AddLiteral = c.EmissaoPathNFe = c.SalvarPathEvento = c.SepararPorCNPJ =
        c.SepararPorModelo = true;
    c.PathNFe = "/d/nfe";
    c.PathInu = "/d/inu";
    c.PathEvento = "/d/evento";
    c.PathCan = "/d/can";
    c.PathCCe = "/d/cce";
    c.PathDPEC = "/d/dpec";
    c.EmitCNPJ = "11.222.333/0001-81";
    c.EmitIE = "123";
    c.EmitRazaoSocial = "Loja Ação Ltda";
    c.EmitFantasia = "Ação";
    c.EmitFone = "(11) 5555-0000";
    c.EmitCEP = "01001-000";
    c.EmitLogradouro = "Rua A";
    c.EmitNumero = "10";
    c.EmitComplemento = "sala 2";
    c.EmitBairro = "Centro";
    c.EmitCodCidade = "3550308";
    c.EmitCidade = "São Paulo";
    c.EmitUF = "SP";
    c.EmailHost = "smtp.local";
    c.EmailPort = "587";
    c.EmailUser = "nfe@loja";
    c.EmailPass = "senha-smtp";
    c.EmailAssunto = "NFC-e [%NUMERO%]";
    c.EmailSSL = true;
    // The blank line in the middle has to survive as an entry of its own.
    c.EmailMensagem = {"Prezado cliente,", "", "segue a nota = anexa; obrigado."};
    c.DanfeTipo = 1;
    c.DanfeTipoImpressao = 0;
    c.LogoMarca = "/img/logo.bmp";
    c.DanfeArquivoPDF = "/var/danfce.pdf";
    // The port comes from the caller, since a usable one lies in the folder of the running test.
    c.Porta = porta;
    c.GavetaAbre = false;
    return c;
}

}  // namespace

TEST_F(ConfiguraNFCe, NoFileGivesTheDefaultsAndSavingWritesEveryKey) {
    // The private folder starts without this file, so what is read here comes from the defaults
    // alone.
    ConfiguracaoNFCe lido = pos::LeConfiguracaoNFCe(arquivo());
    EXPECT_EQ(lido, pos::ConfiguracaoNFCePadrao());
    EXPECT_EQ(lido.PathSalvar, user_.program().str() + "/Logs");
    EXPECT_EQ(lido.PathSchemas, user_.program().str() + "/Schemas/ve200");
    EXPECT_EQ(lido.Porta, "COM3");

    // COM3 has no device here: the loading stops at the printer, after everything before it.
    EXPECT_NE(mensagem([&] { carrega(); }), "(nada)");
    // These values are read after the exception: what was applied before the printer step stays
    // applied.
    const auto& cfg = nfce_.Configuracoes();
    EXPECT_EQ(cfg.Geral().SSLLib(), zorv::fiscal::libNone);
    EXPECT_EQ(cfg.Geral().ModeloDF(), zorv::fiscal::moNFe);
    EXPECT_EQ(cfg.Geral().VersaoDF(), zorv::fiscal::ve200);
    EXPECT_EQ(cfg.WebServices().Ambiente(), zorv::fiscal::taProducao);
    EXPECT_EQ(nfce_.DANFE(), &danfe_);
    EXPECT_EQ(danfe_.TipoDANFE(), zorv::fiscal::tiRetrato);
    // The port name is set before the opening is tried, so a failed opening leaves the name in
    // place and the printer inactive.
    EXPECT_EQ(printer_.Porta(), "COM3");
    EXPECT_FALSE(printer_.Ativo());

    pos::GravaConfiguracaoNFCe(lido, arquivo());
    TIniFile ini(arquivo());
    // At least one key of each section is looked up. Presence is tested and not the value, because
    // a default may be empty.
    for (auto [secao, chave] : {std::pair{"Certificado", "TipoEmissao"},
                                {"Certificado", "Senha"},
                                {"Geral", "PathSchemas"},
                                {"Geral", "Token"},
                                {"WebService", "Intervalo"},
                                {"Proxy", "Pass"},
                                {"Arquivos", "PathDPEC"},
                                {"Emitente", "UF"},
                                {"Email", "Mensagem"},
                                {"DANFE", "LogoMarca"},
                                {"Impressora", "Porta"},
                                {"Gaveta", "Abre"}}) {
        SCOPED_TRACE(std::string(secao) + " " + chave);
        EXPECT_TRUE(ini.ValueExists(secao, chave));
    }
    // The defaults must read the same from a full file as from no file at all.
    EXPECT_EQ(pos::LeConfiguracaoNFCe(arquivo()), lido);
}

TEST_F(ConfiguraNFCe, WrittenFileReadsBackIdenticallyAndByConfigparserWithSecretsProtected) {
    const ConfiguracaoNFCe c = todosAlterados(portaTxt());
    pos::GravaConfiguracaoNFCe(c, arquivo());
    // This equality covers the secrets too: they are protected on writing and come back in clear.
    EXPECT_EQ(pos::LeConfiguracaoNFCe(arquivo()), c);

    const std::string texto = test::ReadFile(arquivo());
    // The raw bytes of the file are searched, so a secret that slipped in under another key would
    // be found as well.
    for (const std::string& segredo : {c.Senha, c.Token, c.ProxyPass, c.EmailPass}) {
        SCOPED_TRACE(segredo);
        EXPECT_EQ(texto.find(segredo), std::string::npos);
    }
    TIniFile ini(arquivo());
    // The stored text is read without the settings reader, which shows that it is in the form
    // DesprotegerTexto takes.
    EXPECT_EQ(zorv::platform::DesprotegerTexto(ini.ReadString("Certificado", "Senha", "")), c.Senha);

    // Python's configparser sees the same values (secrets only as their protected text).
    const std::string script = (user_.program().path() / "le.py").string();
    // Interpolation is off so that % stays as it is, and optionxform = str keeps the case of the
    // keys, which would otherwise be lowered and fail the comparison of names. Each key comes out
    // as one line: section, key and value parted by bars.
    test::WriteFile(script,
                    "import configparser, sys\n"
                    "p = configparser.RawConfigParser(interpolation=None, strict=False)\n"
                    "p.optionxform = str\n"
                    "p.read(sys.argv[1], encoding='utf-8')\n"
                    "for s in p.sections():\n"
                    "    for k, v in p.items(s):\n"
                    "        print(s + '|' + k + '|' + v)\n");
    std::string saida;
    ASSERT_EQ(test::RunCommand("python3 '" + script + "' '" + arquivo() + "'", &saida), 0);
    std::size_t linhas = 0;
    // The next round starts just after the line end. For a last line without one, fim is the size,
    // so i becomes size + 1 and the loop ends.
    for (std::size_t i = 0, fim; i < saida.size(); i = fim + 1) {
        fim = saida.find('\n', i);
        if (fim == std::string::npos) fim = saida.size();
        std::string l = saida.substr(i, fim - i);
        if (l.empty()) continue;
        ++linhas;
        // Only the first two bars are separators; a bar inside the value would stay part of it.
        auto a = l.find('|'), b = l.find('|', a + 1);
        std::string secao = l.substr(0, a), chave = l.substr(a + 1, b - a - 1), valor = l.substr(b + 1);
        SCOPED_TRACE(l);
        // The default marks a key that TIniFile does not find, so a missing key cannot pass for an
        // empty value.
        EXPECT_EQ(valor, ini.ReadString(secao, chave, "<ausente>"));
    }
    // The number of keys in the whole file. It changes with each key added or removed, and without
    // it the loop would also pass on empty output.
    EXPECT_EQ(linhas, 69u);
    // The line end is part of the search, so a value cut short or continued would not match.
    EXPECT_NE(saida.find("Geral|FormatoAlerta|%TAG% = %MSG% ; 100% # [x]\n"), std::string::npos);
    EXPECT_NE(saida.find("Proxy|User|joão\n"), std::string::npos);
}

TEST_F(ConfiguraNFCe, EachKeyReachesTheComponentAndThePrinters) {
    struct Caso {
        const char* secao;
        const char* chave;
        const char* valor;
        // Called after the load, so it gives the component's state at that moment and not when the
        // table is built.
        std::function<std::string()> lido;
        // The component's value, often not the file's text. Some keys hold a list position:
        // ModeloDF 1 becomes code 65, Ambiente 1 becomes code 2 and the DANFE's Tipo 1 becomes 2.
        // IdToken "1" is filled up to "000001", and NumSerie "0a 1b" loses its blank and goes to
        // upper case.
        std::string esperado;
    };
    // The components are shared by the whole table and not reset, so each load has to overwrite
    // what the previous one set.
    const auto& cfg = nfce_.Configuracoes();
    auto& geral = cfg.Geral();
    auto& ws = cfg.WebServices();
    auto& arq = cfg.Arquivos();
    auto b = [](bool v) { return std::string(v ? "1" : "0"); };
    // Waiting times below 1000 are taken as seconds and the others as milliseconds: 5 gives 5000
    // and 999 gives 999000, while 1500 stays 1500. Tentativas 0 gives 5, although the case before
    // it left 7. PathSalvar and PathSchemas gain a final slash, but PathNFe, PathInu and
    // PathEvento do not.
    const std::vector<Caso> casos = {
        {"Certificado", "TipoEmissao", "1", [&] { return std::to_string(geral.SSLLib()); }, "1"},
        {"Certificado", "Caminho", "/c/loja.pfx", [&] { return cfg.Certificados().ArquivoPFX(); }, "/c/loja.pfx"},
        {"Certificado", "Senha", "1234", [&] { return cfg.Certificados().Senha(); }, "1234"},
        {"Certificado", "NumSerie", "0a 1b", [&] { return cfg.Certificados().NumeroSerie(); }, "0A1B"},
        {"Geral", "ExibirErroSchema", "0", [&] { return b(geral.ExibirErroSchema()); }, "0"},
        {"Geral", "FormatoAlerta", "%TAG%: %MSG%", [&] { return geral.FormatoAlerta(); }, "%TAG%: %MSG%"},
        {"Geral", "FormaEmissao", "5", [&] { return std::to_string(geral.FormaEmissao()); }, "5"},
        {"Geral", "ModeloDF", "1", [&] { return std::to_string(geral.ModeloDFCodigo()); }, "65"},
        {"Geral", "VersaoDF", "2", [&] { return std::to_string(geral.VersaoDF()); }, "2"},
        {"Geral", "IdToken", "1", [&] { return geral.IdCSC(); }, "000001"},
        {"Geral", "Token", "ABC-123", [&] { return geral.CSC(); }, "ABC-123"},
        {"Geral", "TokenSubstituto", "xyz", [&] { return geral.TextoCSCSubstituto(); }, "xyz"},
        {"Geral", "Salvar", "0", [&] { return b(geral.Salvar()); }, "0"},
        {"Geral", "RetirarAcentos", "0", [&] { return b(geral.RetirarAcentos()); }, "0"},
        {"Geral", "PathSalvar", "/x/logs", [&] { return arq.PathSalvar(); }, "/x/logs/"},
        {"Geral", "PathSchemas", "/x/sch", [&] { return arq.PathSchemas(); }, "/x/sch/"},
        {"WebService", "UF", "RS", [&] { return ws.UF(); }, "RS"},
        {"WebService", "Ambiente", "1", [&] { return std::to_string(ws.AmbienteCodigo()); }, "2"},
        {"WebService", "Visualizar", "1", [&] { return b(ws.Visualizar()); }, "1"},
        {"WebService", "SalvarSOAP", "1", [&] { return b(ws.Salvar()); }, "1"},
        {"WebService", "AjustarAut", "1", [&] { return b(ws.AjustaAguardaConsultaRet()); }, "1"},
        {"WebService", "Aguardar", "5", [&] { return std::to_string(ws.AguardarConsultaRet()); }, "5000"},
        {"WebService", "Aguardar", "1500", [&] { return std::to_string(ws.AguardarConsultaRet()); }, "1500"},
        {"WebService", "Aguardar", "999", [&] { return std::to_string(ws.AguardarConsultaRet()); }, "999000"},
        {"WebService", "Intervalo", "2", [&] { return std::to_string(ws.IntervaloTentativas()); }, "2000"},
        {"WebService", "Intervalo", "4000", [&] { return std::to_string(ws.IntervaloTentativas()); }, "4000"},
        {"WebService", "Tentativas", "7", [&] { return std::to_string(ws.Tentativas()); }, "7"},
        {"WebService", "Tentativas", "0", [&] { return std::to_string(ws.Tentativas()); }, "5"},
        {"WebService", "ArquivoCAs", "/ca.pem", [&] { return ws.ArquivoCAs(); }, "/ca.pem"},
        {"Proxy", "Host", "p.local", [&] { return ws.ProxyHost(); }, "p.local"},
        {"Proxy", "Porta", "8080", [&] { return ws.ProxyPort(); }, "8080"},
        {"Proxy", "User", "u", [&] { return ws.ProxyUser(); }, "u"},
        {"Proxy", "Pass", "pw", [&] { return ws.ProxyPass(); }, "pw"},
        {"Arquivos", "Salvar", "0", [&] { return b(arq.Salvar()); }, "0"},
        {"Arquivos", "PastaMensal", "1", [&] { return b(arq.SepararPorMes()); }, "1"},
        {"Arquivos", "AddLiteral", "1", [&] { return b(arq.AdicionarLiteral()); }, "1"},
        {"Arquivos", "EmissaoPathNFe", "1", [&] { return b(arq.EmissaoPathNFe()); }, "1"},
        {"Arquivos", "SalvarPathEvento", "1", [&] { return b(arq.SalvarEvento()); }, "1"},
        {"Arquivos", "SepararPorCNPJ", "1", [&] { return b(arq.SepararPorCNPJ()); }, "1"},
        {"Arquivos", "SepararPorModelo", "1", [&] { return b(arq.SepararPorModelo()); }, "1"},
        {"Arquivos", "PathNFe", "/n", [&] { return arq.PathNFe(); }, "/n"},
        {"Arquivos", "PathInu", "/i", [&] { return arq.PathInu(); }, "/i"},
        {"Arquivos", "PathEvento", "/e", [&] { return arq.PathEvento(); }, "/e"},
        {"DANFE", "Tipo", "1", [&] { return std::to_string(danfe_.TipoDANFE()); }, "2"},
        {"DANFE", "LogoMarca", "/l.bmp", [&] { return danfe_.Logo; }, "/l.bmp"},
        {"DANFE", "TipoImpressao", "0", [&] { return b(nfce_.DANFE() == &danfe_ && danfe_.PosPrinter() == &printer_); },
         "1"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.secao) + " " + c.chave + "=" + c.valor);
        // A new file for each case, so that it holds just the port and the key under test.
        std::filesystem::remove(arquivo());
        TIniFile ini(arquivo());
        // Without this key the port would be COM3, which has no device here, and the load would
        // fail at the printer.
        ini.WriteString("Impressora", "Porta", portaTxt());
        // These keys are stored protected, as a save would leave them. Whole names are compared,
        // so TokenSubstituto is written as it stands.
        if (std::string(c.chave) == "Senha" || std::string(c.chave) == "Token" || std::string(c.chave) == "Pass")
            ini.WriteString(c.secao, c.chave, zorv::platform::ProtegerTexto(c.valor));
        else
            ini.WriteString(c.secao, c.chave, c.valor);
        // An assertion and not an expectation: after a failed load the values below would be those
        // of an earlier case.
        ASSERT_EQ(mensagem([&] { carrega(); }), "(nada)");
        EXPECT_EQ(c.lido(), c.esperado);
        EXPECT_EQ(printer_.Porta(), portaTxt());
        // A port that names a .TXT file opens without a device, so the load gets through its last
        // step.
        EXPECT_TRUE(printer_.Ativo());
        EXPECT_FALSE(printer_.ControlePorta);
        EXPECT_EQ(danfe_.Sistema, "PDV - Keldra");
    }
}

TEST_F(ConfiguraNFCe, EmptyEditsShowTheComponentsValues) {
    // Set before the load, so that they differ from what a new component would hold.
    nfce_.Configuracoes().WebServices().SetTentativas(9);
    nfce_.Configuracoes().WebServices().SetAguardarConsultaRet(7000);
    TIniFile ini(arquivo());
    ini.WriteString("Impressora", "Porta", portaTxt());
    // Written empty and not left out, because a missing key takes the reader's default instead of
    // the component's value.
    for (const char* k : {"Aguardar", "Tentativas", "Intervalo"}) ini.WriteString("WebService", k, "");
    ConfiguracaoNFCe c = carrega();
    EXPECT_EQ(c.Tentativas, "9");
    // Shown in milliseconds, as the component keeps it. Applied again, 7000 is not below 1000 and
    // so is not multiplied a second time.
    EXPECT_EQ(c.Aguardar, "7000");
    // Nothing set this one beforehand: it is the component's own initial value.
    EXPECT_EQ(c.Intervalo, "1000");
    // The empty entry did not overwrite the component.
    EXPECT_EQ(nfce_.Configuracoes().WebServices().Tentativas(), 9);
}

TEST_F(ConfiguraNFCe, AValueThatCannotBeAppliedStopsTheLoadingAtItsStep) {
    struct Caso {
        const char* secao;
        const char* chave;
        const char* valor;
        const char* mensagem;
    };
    // The bad values are a position outside the list at either end, an unknown state, a number
    // with a letter behind it, and a choice whose component is absent. The message quotes the
    // value as the file has it, with section and key, except for the absent component.
    const std::vector<Caso> casos = {
        {"Geral", "ModeloDF", "7", "Valor inválido na configuração do cupom fiscal: [Geral] ModeloDF = 7"},
        {"Certificado", "TipoEmissao", "-1",
         "Valor inválido na configuração do cupom fiscal: [Certificado] TipoEmissao = -1"},
        {"WebService", "UF", "XX", "Valor inválido na configuração do cupom fiscal: [WebService] UF = XX"},
        {"WebService", "Aguardar", "5s", "'5s' não é um valor inteiro válido (WebService Aguardar)."},
        {"WebService", "Ambiente", "2", "Valor inválido na configuração do cupom fiscal: [WebService] Ambiente = 2"},
        {"DANFE", "TipoImpressao", "1", "Módulo não disponível"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.chave);
        std::filesystem::remove(arquivo());
        // New for each case, so that nothing applied by an earlier case can satisfy the checks
        // below.
        TZorvNFe nfce;
        zorv::printing::TZorvPosPrinter printer;
        TIniFile ini(arquivo());
        ini.WriteString("Impressora", "Porta", portaTxt());
        ini.WriteString("Certificado", "Caminho", "/antes.pfx");
        ini.WriteString("DANFE", "LogoMarca", "/depois.bmp");
        ini.WriteString(c.secao, c.chave, c.valor);
        // Outside the guarded call on purpose: reading accepts these values without complaint, and
        // the error has to come from applying them.
        ConfiguracaoNFCe cfg = pos::LeConfiguracaoNFCe(arquivo());
        EXPECT_EQ(mensagem([&] {
                      pos::AplicaConfiguracaoNFCe(cfg, {&nfce, &danfe_, nullptr, &printer}, true);
                  }),
                  c.mensagem);
        // The printer step comes last: never reached.
        EXPECT_FALSE(printer.Ativo());
        // TipoEmissao belongs to the same section as the path and is refused before anything is
        // claimed about it; the other cases fail after the path was handed over.
        if (std::string(c.chave) != "TipoEmissao") {
            EXPECT_EQ(nfce.Configuracoes().Certificados().ArquivoPFX(), "/antes.pfx");
        }
    }
    // A port that cannot be opened: everything before it applied.
    std::filesystem::remove(arquivo());
    TIniFile ini(arquivo());
    // The folder does not exist, so the file for the port cannot be created.
    ini.WriteString("Impressora", "Porta", "/pasta/que/nao/existe/x.TXT");
    ini.WriteString("DANFE", "LogoMarca", "/logo.bmp");
    // Only the failure is checked here, not its wording.
    EXPECT_NE(mensagem([&] { carrega(); }), "(nada)");
    EXPECT_EQ(danfe_.Logo, "/logo.bmp");
    EXPECT_EQ(nfce_.DANFE(), &danfe_);
}

TEST_F(ConfiguraNFCe, PlainSecretsAreReadAsTheyStandAndOtherUsersSecretsAsEmpty) {
    std::string deOutro;
    {
        // The other user lasts for this block only; after it the text below is protected for the
        // fixture's user again.
        test::IsolatedUser outro;
        deOutro = zorv::platform::ProtegerTexto("segredo de outro usuário");
    }
    const std::string meu = zorv::platform::ProtegerTexto("meu token");
    TIniFile ini(arquivo());
    // The four secrets cover the four cases: in clear, protected by this user, protected by
    // another user, and empty.
    ini.WriteString("Certificado", "Senha", "senha antiga em claro");
    ini.WriteString("Geral", "Token", meu);
    ini.WriteString("Proxy", "Pass", deOutro);
    ini.WriteString("Email", "Pass", "");
    ConfiguracaoNFCe c = pos::LeConfiguracaoNFCe(arquivo());
    EXPECT_EQ(c.Senha, "senha antiga em claro");
    EXPECT_EQ(c.Token, "meu token");
    // A secret that this user cannot unlock reads as empty: no exception, and the protected text
    // is not passed on as if it were the password.
    EXPECT_EQ(c.ProxyPass, "");
    EXPECT_EQ(c.EmailPass, "");

    // The next save protects the plain one; it survives a new reading (a restart).
    pos::GravaConfiguracaoNFCe(c, arquivo());
    EXPECT_EQ(test::ReadFile(arquivo()).find("senha antiga"), std::string::npos);
    // The default "x" tells a key that is present but empty from a missing one: an empty secret is
    // stored empty and not as protected text.
    EXPECT_EQ(ini.ReadString("Email", "Pass", "x"), "");
    EXPECT_EQ(pos::LeConfiguracaoNFCe(arquivo()).Senha, "senha antiga em claro");
}

TEST_F(ConfiguraNFCe, EmailMemoIsKeptInBinaryForm) {
    ConfiguracaoNFCe c;
    // A blank line, an accent, an equals sign and a semicolon are what a plain one-line entry
    // would be most likely to lose.
    c.EmailMensagem = {"linha 1", "", "ç = ;"};
    pos::GravaConfiguracaoNFCe(c, arquivo());
    TIniFile ini(arquivo());
    // Each line gets a CRLF, the last one too: three entries give three line ends, two of them in
    // a row around the empty entry.
    EXPECT_EQ(ini.ReadBinary("Email", "Mensagem"), "linha 1\r\n\r\nç = ;\r\n");
    EXPECT_EQ(pos::LeConfiguracaoNFCe(arquivo()).EmailMensagem, c.EmailMensagem);
}

TEST_F(ConfiguraNFCe, TipoImpressaoOneLinksThePageDANFCe) {
    // This test supplies the component that the fixture's destino() leaves null; with null the
    // same setting ends in an error.
    zorv::printing::TZorvNFeDANFCeFortes fortes;
    TIniFile ini(arquivo());
    ini.WriteString("Impressora", "Porta", portaTxt());
    ini.WriteString("DANFE", "TipoImpressao", "1");
    ini.WriteString("DANFE", "LogoMarca", "/l.bmp");
    ini.WriteString("DANFE", "ArquivoPDF", "/var/danfce.pdf");
    ConfiguracaoNFCe cfg = pos::LeConfiguracaoNFCe(arquivo());
    ASSERT_EQ(mensagem([&] {
                  pos::AplicaConfiguracaoNFCe(cfg, {&nfce_, &danfe_, &fortes, &printer_}, true);
              }),
              "(nada)");
    // The link goes to the page component although the ESC/POS one was supplied as well.
    EXPECT_EQ(nfce_.DANFE(), &fortes);
    // The link is made in both directions: the page component also knows the fiscal component it
    // serves.
    EXPECT_EQ(fortes.ZorvNFe(), &nfce_);
    EXPECT_EQ(fortes.Logo, "/l.bmp");
    // ArquivoPDF from the file arrives under a different name in the component.
    EXPECT_EQ(fortes.ArquivoImpressao, "/var/danfce.pdf");
    EXPECT_EQ(fortes.Sistema, "PDV - Keldra");
}

TEST(RegistraComponentesNFCeTest, RegistersThePageDANFCe) {
    // The registry is shared by the whole program. Emptied first, it can only return what the next
    // call registers; emptied again at the end, it leaves nothing for other tests.
    zorv::app::LimpaRegistro();
    pos::RegistraComponentesNFCe();
    auto c = zorv::app::CriaComponente(zorv::app::TipoComponente::DANFCeFortes);
    // The cast gives null both for an empty result and for a component of another type, so one
    // check covers the two.
    EXPECT_NE(dynamic_cast<pos::ComponenteDANFCeFortes*>(c.get()), nullptr);
    zorv::app::LimpaRegistro();
}

// Before an issue the whole file is checked: a renamed section or a value out of range stops it,
// naming what is at fault.
TEST_F(ConfiguraNFCe, IssueCheckNamesTheSectionOrKeyAtFault) {
    // Reading takes a missing file as all defaults, but the check before an issue insists that the
    // file is there.
    EXPECT_EQ(mensagem([&] { pos::ConfereConfiguracaoNFCe(arquivo()); }),
              "Arquivo de configuração do cupom fiscal não encontrado: " + arquivo());
    pos::GravaConfiguracaoNFCe(pos::ConfiguracaoNFCePadrao(), arquivo());
    // The defaults pass even though their port COM3 has no device here: the check looks at the
    // contents and does not open the printer.
    EXPECT_EQ(mensagem([&] { pos::ConfereConfiguracaoNFCe(arquivo()); }), "(nada)");
    const std::string texto = test::ReadFile(arquivo());

    std::string renomeado = texto;
    // The 7 is the length of "[Geral]". Only the heading changes, so the keys are still there but
    // under a section nobody asks for, which would otherwise read as defaults.
    renomeado.replace(renomeado.find("[Geral]"), 7, "[Gerall]");
    test::WriteFile(arquivo(), renomeado);
    EXPECT_EQ(mensagem([&] { pos::ConfereConfiguracaoNFCe(arquivo()); }),
              "Seção [Geral] não encontrada na configuração do cupom fiscal (" + arquivo() + ").");

    // The intact text goes back first, so that VersaoDF is the one fault left to report.
    test::WriteFile(arquivo(), texto);
    TIniFile(arquivo()).WriteString("Geral", "VersaoDF", "9");
    EXPECT_EQ(mensagem([&] { pos::ConfereConfiguracaoNFCe(arquivo()); }),
              "Valor inválido na configuração do cupom fiscal: [Geral] VersaoDF = 9");
}

// Secrets written in clear by hand are protected and written back when the file is read; the file
// is owner-only.
TEST_F(ConfiguraNFCe, PlainSecretsAreProtectedWhenRead) {
    // Just two keys are present; the remaining fields take their defaults.
    test::WriteFile(arquivo(), "[Certificado]\nSenha=senha-em-claro\n[Geral]\nToken=CSC-EM-CLARO\n");
    const ConfiguracaoNFCe c = pos::LeConfiguracaoNFCe(arquivo());
    EXPECT_EQ(c.Senha, "senha-em-claro");
    EXPECT_EQ(c.Token, "CSC-EM-CLARO");
    // No save was called in between: the reading itself has replaced the clear text in the file.
    const std::string texto = test::ReadFile(arquivo());
    EXPECT_EQ(texto.find("senha-em-claro"), std::string::npos) << texto;
    EXPECT_EQ(texto.find("CSC-EM-CLARO"), std::string::npos) << texto;
    // The permission bits must be exactly 0600, with nothing for group or others.
    EXPECT_EQ(std::filesystem::status(arquivo()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // The second reading starts from the protected text. Getting the same secrets back shows that
    // they were protected once and not wrapped again.
    const ConfiguracaoNFCe relida = pos::LeConfiguracaoNFCe(arquivo());
    EXPECT_EQ(relida.Senha, "senha-em-claro");
    EXPECT_EQ(relida.Token, "CSC-EM-CLARO");
}
