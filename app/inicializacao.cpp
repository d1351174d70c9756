#include "app/inicializacao.h"

#include <QApplication>
#include <QFile>
#include <filesystem>

#include "app/globais.h"
#include "app/mensagens.h"
#include "app/rotinas.h"
#include "platform/caminhos.h"
#include "platform/db/conexao.h"
#include "platform/formatos.h"
#include "platform/inifile.h"
#include "platform/protecao.h"
#include "platform/registro.h"
#include "platform/texto.h"
#include "platform/ui/dialogs.h"

namespace zorv::app {

namespace {
// UTF-8 code points and back, so the scrambler works per character.
std::u32string decode(const std::string& s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        char32_t cp;
        int n;
        if (c < 0x80) {
            cp = c;
            n = 1;
        } else if ((c >> 5) == 6) {
            cp = c & 0x1F;
            n = 2;
        } else if ((c >> 4) == 14) {
            cp = c & 0x0F;
            n = 3;
        } else if ((c >> 3) == 30) {
            cp = c & 0x07;
            n = 4;
        } else {
            cp = c;
            n = 1;
        }
        for (int k = 1; k < n && i + static_cast<std::size_t>(k) < s.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0x3F);
        out += cp;
        i += static_cast<std::size_t>(n);
    }
    return out;
}

std::string encode(const std::u32string& s) {
    std::string out;
    for (char32_t cp : s) {
        if (cp < 0x80)
            out += static_cast<char>(cp);
        else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

// The scrambling key is a setting of "ZORV.INI" (default "#"); it must not be empty.
std::string chaveEmbaralha() {
    std::string k = platform::TIniFile(ArquivoZorvIni()).ReadString("CONFIGURACAO", "CHAVE", "#");
    return k.empty() ? "#" : k;
}

std::optional<std::string> pergunta(const QString& prompt, const QString& padrao, bool senha) {
    auto r = platform::ui::InputBox(QStringLiteral("Conexão ao Banco de Dados"), prompt, padrao, senha);
    if (!r) return std::nullopt;
    return r->toStdString();
}
}  // namespace

ParametrosLinhaComando LeLinhaComando(const QStringList& a) {
    ParametrosLinhaComando p;
    auto arg = [&](int i) { return i < a.size() ? a[i].toStdString() : std::string(); };
    if (std::string v = platform::upper(arg(1)); !v.empty()) p.banco = v;
    if (std::string v = platform::upper(arg(2)); !v.empty()) p.porta = v;
    if (std::string v = arg(3); !v.empty()) p.empresa = v;
    if (std::string v = arg(4); !v.empty()) p.almoxarifado = v;
    return p;
}

std::string EmbaralhaTexto(const std::string& texto, const std::string& chave) {
    std::u32string t = decode(texto), k = decode(chave);
    if (k.empty()) return texto;
    for (std::size_t i = 0; i < t.size(); ++i) {
        char32_t x = t[i] ^ k[i % k.size()];
        if (x != 0) t[i] = x;
    }
    return encode(t);
}

std::string MontaStringConexao(const std::string& banco, const std::string& servidor, const std::string& usuario,
                               const std::string& senha, const std::string& porta) {
    return "DSN=myodbc3-test;DESC=MySQL ODBC 3.51 DSN;DATABASE=" + banco + ";SERVER=" + servidor + ";UID=" + usuario +
           ";PASSWORD=" + senha + ";PORT=" + porta + ";OPTION=3;STMT=;";
}

std::string SubstituiBancoPorta(const std::string& conexao, const std::string& banco, const std::string& porta) {
    std::string out;
    for (int i = 1; i <= 9; ++i) {
        std::string f = ExtraiCampo(conexao, ";", i);
        if (i == 3) f = "DATABASE=" + banco;
        if (i == 7) f = "PORT=" + porta;
        out += f + ";";
    }
    return out;
}

std::string ArquivoZorvIni() { return platform::JuntaCaminho(platform::DiretorioPrograma(), "ZORV.INI"); }

bool ExecutaInicializacao(const QStringList& argumentos, platform::Conexao& conexao) {
    // 1. Formats.
    auto& fmt = platform::Formatos::Padrao();
    fmt.DecimalSeparator = ',';
    fmt.ShortDateFormat = "dd/mm/yyyy";

    // 2. Command line.
    ParametrosLinhaComando p = LeLinhaComando(argumentos);
    IdEmpresa = p.empresa;
    IdAlmoxarifado = p.almoxarifado;
    CasasDecimaisSQL = "," + std::to_string(fmt.CurrencyDecimals);

    // 4-5. Stored connection string; the first run asks for it and stores it only once it connects.
    platform::TRegistry reg(kChaveConexao);
    std::string plain;
    std::string servidorDigitado;
    const bool primeiraVez = !reg.ValueExists("CAMINHO");
    if (primeiraVez) {
        auto usuario = pergunta(QStringLiteral("Digite o Usuário do Banco de Dados:"), QStringLiteral("root"), false);
        if (!usuario || platform::trim(*usuario).empty()) return false;
        auto servidor =
            pergunta(QStringLiteral("Digite o Nome ou I.P. do Servidor:"), QStringLiteral("localhost"), false);
        if (!servidor || platform::trim(*servidor).empty()) return false;
        // An empty password is accepted, and Cancel gives the box's empty default, as an input box does.
        const std::string senha =
            pergunta(QStringLiteral("Digite a Senha do Banco de Dados:"), QString(), true).value_or("");
        servidorDigitado = *servidor;
        plain = MontaStringConexao("KELDRA", *servidor, *usuario, senha, "3306");
    } else {
        std::string stored = reg.ReadString("CAMINHO").value_or("");
        std::string scrambled = platform::DesprotegerTexto(stored).value_or(stored);
        plain = EmbaralhaTexto(Esquerda(scrambled, 255), chaveEmbaralha());
    }
    StringConexao = plain;

    // 6. Another database or port for this run only.
    std::string efetiva = plain;
    if (p.banco != "KELDRA" || p.porta != "3306") efetiva = SubstituiBancoPorta(plain, p.banco, p.porta);
    StringConexao = efetiva;

    // 8. Connect.
    try {
        conexao.Open(efetiva);
    } catch (const std::exception& e) {
        Mensagem(std::string("Erro ao conectar com a base de dados.\r\rErro: ") + e.what(), tmErro);
        return false;
    }
    if (primeiraVez) {
        // A store that cannot be written leaves this run connected; the next start asks again.
        try {
            reg.WriteString("CAMINHO", platform::ProtegerTexto(EmbaralhaTexto(plain, chaveEmbaralha())));
            reg.WriteString("SERVERNAME", servidorDigitado);
        } catch (const std::exception& e) {
            Mensagem(std::string("Não foi possível gravar a configuração da conexão.\r\rErro: ") + e.what(), tmErro);
        }
    }

    // 9. General settings file.
    const std::string ini = ArquivoZorvIni();
    if (!std::filesystem::exists(ini)) {
        try {
            platform::TIniFile f(ini);
            f.WriteString("USUARIO", "NOME", "");
            f.WriteString("USUARIO", "EMPRESA", "");
            f.WriteString("USUARIO", "ALMOXARIFADO", "");
        } catch (const std::exception&) {
            // A read-only program folder only loses the remembered user.
        }
    }

    // 10. Skin: a Qt style sheet file.
    const std::string skin = LeIni(ini, "CONFIGURACAO", "APARECENCIA", "");
    if (!skin.empty() && std::filesystem::is_regular_file(skin)) {
        QFile f(QString::fromStdString(skin));
        if (f.open(QIODevice::ReadOnly) && qApp) qApp->setStyleSheet(QString::fromUtf8(f.readAll()));
    }
    return true;
}

}  // namespace zorv::app
