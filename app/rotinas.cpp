/*
 * Gathers general helpers for the windows: running a statement, converting amounts between
 * Brazilian notation and SQL or double, checking CPF and CNPJ numbers, splitting text, finding the
 * user's settings folder, asking for an option and reading INI files. The functions keep no state
 * of their own, but the amount conversions share the program's default formats. Bad input is
 * reported in different ways, by a message, an exception, false or an empty result, so each caller
 * must handle the way its function uses.
 */
#include "app/rotinas.h"

#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <filesystem>

#include "app/mensagens.h"
#include "platform/caminhos.h"
#include "platform/db/conexao.h"
#include "platform/exception.h"
#include "platform/formatos.h"
#include "platform/inifile.h"
#include "platform/texto.h"
#include "platform/ui/dialogs.h"

namespace zorv::app {

// Turns any standard exception into false. With mostraErro off the failure is silent, so the
// result is then the only sign of it.
bool ExecutaInstrucao(platform::Conexao& conexao, const QString& sql, const std::vector<QVariant>& params,
                      bool mostraErro) {
    try {
        conexao.Executar(sql, params);
        return true;
    } catch (const std::exception& e) {
        if (mostraErro) Mensagem(std::string("Ocorreu um erro na instrução: \r") + e.what(), tmErro);
        return false;
    }
}

std::string RetiraPontos(const std::string& texto) {
    std::string t = platform::trim(texto);
    if (t.empty()) return "0,00";
    // The cut comes before the dots are removed, so thousands dots count towards the 14
    // characters. "1.234,56" becomes "1234,56".
    t = Esquerda(t, 14);
    t.erase(std::remove(t.begin(), t.end(), '.'), t.end());
    return t;
}

std::string ValorSQL(const std::string& texto) {
    const auto& f = platform::Formatos::Padrao();
    auto v = platform::StrToFloat(RetiraPontos(texto), f);
    // The message quotes the text as typed, not the form already cut and stripped of dots.
    if (!v) throw platform::EConvertError("'" + texto + "' não é um valor válido");
    std::string s = platform::FloatToStrF(*v, f.CurrencyDecimals, f);
    // SQL needs a point as decimal mark: with two currency decimals "1.234,56" ends as "1234.56",
    // and blank text, which RetiraPontos turns into "0,00", as "0.00".
    std::replace(s.begin(), s.end(), ',', '.');
    return s;
}

std::string FormataValor(const std::string& texto, CopiaFormataValor copia) {
    std::string t = platform::trim(texto);
    if (t.empty()) return "0,00";
    const auto& f = platform::Formatos::Padrao();
    auto v = platform::StrToFloat(t, f);
    if (!v) {
        // Both paths report the same problem; copia only chooses the box, and the second one also
        // shows the rejected text. The empty result tells the caller that the value was refused,
        // since blank input gives "0,00".
        if (copia == CopiaFormataValor::Criterio) {
            Mensagem("Valor inválido!", tmErro);
        } else {
            platform::ui::MessageBox(QString::fromStdString(t + " Valor inválido!"), QStringLiteral("Erro"),
                                     platform::ui::Icone::Erro, platform::ui::Botoes::Ok);
        }
        return {};
    }
    std::string pattern = "###,###,##0";
    // Two currency decimals give "###,###,##0.00"; with zero the pattern keeps no point at all.
    if (f.CurrencyDecimals > 0) pattern += "." + std::string(static_cast<std::size_t>(f.CurrencyDecimals), '0');
    return platform::FormatFloat(pattern, *v, f);
}

// Accepts a point or a comma as decimal mark. A point counts as decimal only when exactly
// `decimais` characters follow it; other points are taken as thousands marks. With 2, "1.234.56"
// has length 8, the point at position 6 becomes a comma and the result is 1234.56, while "1.234"
// is read as 1234. Blank text gives 0, and so does invalid text, after a message.
double StringToFloat(const std::string& texto, int decimais) {
    std::string t = platform::trim(texto);
    if (t.empty()) return 0;
    int len = Comprimento(t);
    int pos = len - decimais;  // 1-based position of the possible decimal point
    if (pos >= 1 && pos <= len && t[static_cast<std::size_t>(pos - 1)] == '.')
        t[static_cast<std::size_t>(pos - 1)] = ',';
    // Must follow the step above, or the decimal point would be removed with the others.
    t.erase(std::remove(t.begin(), t.end(), '.'), t.end());
    auto v = platform::StrToFloat(t, platform::Formatos::Padrao());
    if (!v) {
        Mensagem("Ocorreu um erro inesperado na função StringToFloat. \rProcure o responsável pelo sistema.", tmErro);
        return 0;
    }
    return *v;
}

std::string RetiraAcentos(const std::string& texto) {
    static const char* const com[] = {"à", "â", "ê", "ô", "û", "ã", "õ", "á", "é", "í", "ó", "ú", "ç", "ü",
                                      "À", "Â", "Ê", "Ô", "Û", "Ã", "Õ", "Á", "É", "Í", "Ó", "Ú", "Ç", "Ü"};
    // Each letter stands at the index of its accented form in `com`, so a new pair must go into
    // both tables at the same place and the loop limit of 28 must grow.
    static const char sem[] = "aaeouaoaeioucuAAEOUAOAEIOUCU";
    std::string out;
    for (std::size_t i = 0; i < texto.size();) {
        bool hit = false;
        for (int k = 0; k < 28; ++k) {
            // An accented letter takes more than one byte in UTF-8, so the comparison and the step
            // forward use its full length.
            std::size_t n = std::char_traits<char>::length(com[k]);
            if (texto.compare(i, n, com[k]) == 0) {
                out += sem[k];
                i += n;
                hit = true;
                break;
            }
        }
        // Other bytes are copied one by one, which leaves characters outside the table whole.
        if (!hit) out += texto[i++];
    }
    return out;
}

bool ValidaCPF(const std::string& texto) {
    std::string d;
    for (char c : texto) {
        if (c >= '0' && c <= '9')
            d += c;
        else if (c != ' ' && c != '-' && c != '.')
            return false;
    }
    // Text with no digits passes, so a field that must be filled needs its own check.
    if (d.empty()) return true;
    if (d.size() != 11) return false;
    auto dig = [&](std::size_t i) { return d[i] - '0'; };
    int s = 0;
    for (int i = 1; i <= 9; ++i) s += dig(static_cast<std::size_t>(i - 1)) * i;
    // A remainder of 10 becomes 0 through the second modulo. For the digits 111444777 the weights
    // 1 to 9 give 234, remainder 3, so the first check digit is 3.
    int d1 = s % 11 % 10;
    s = 0;
    // The second sum leaves out the first digit and gives the first check digit weight 9: in the
    // same example 198 + 27 = 225, remainder 5, so the number ends in 35. The computed d1 is used,
    // not the typed one, and both are compared at the end.
    for (int i = 1; i <= 8; ++i) s += dig(static_cast<std::size_t>(i)) * i;
    s += d1 * 9;
    int d2 = s % 11 % 10;
    return d1 == dig(9) && d2 == dig(10);
}

bool ValidaCNPJ(const std::string& texto) {
    std::string d;
    for (char c : texto) {
        if (c >= '0' && c <= '9')
            d += c;
        else if (c != ' ' && c != '-' && c != '.' && c != '/')
            return false;
    }
    if (d.empty()) return true;
    if (d.size() != 14) return false;
    static const int w1[] = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    static const int w2[] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3};
    // Remainders 0 and 1 give 0, as 11 - r would have two digits. For 112223330001 the first sum
    // is 102, remainder 3, digit 8; the second is 104 + 8 * 2 = 120, remainder 10, digit 1.
    auto check = [](int sum) {
        int r = sum % 11;
        return r < 2 ? 0 : 11 - r;
    };
    int s = 0;
    for (int i = 0; i < 12; ++i) s += (d[static_cast<std::size_t>(i)] - '0') * w1[i];
    int d1 = check(s);
    s = 0;
    for (int i = 0; i < 12; ++i) s += (d[static_cast<std::size_t>(i)] - '0') * w2[i];
    s += d1 * 2;
    int d2 = check(s);
    return d1 == d[12] - '0' && d2 == d[13] - '0';
}

std::optional<platform::TDateTime> DataVariant(const std::string& texto) {
    // The second test catches a date mask left unfilled, which still holds its slashes and so is
    // not blank after trimming.
    if (platform::trim(texto).empty() || texto == "  /  /    ") return std::nullopt;
    return platform::ParseDateBR(texto);
}

// Fields count from 1 and the separator is matched without regard to case. In "a;;b" field 2 is
// empty and field 3 is "b", while "a;" has one field only, because nothing follows the last
// separator. A number beyond the last field also gives an empty text, so the caller cannot tell it
// from an empty field.
std::string ExtraiCampo(const std::string& texto, const std::string& separador, int n) {
    if (n < 1) return {};
    std::vector<std::string> fields;
    if (separador.empty()) {
        fields.push_back(texto);
    } else {
        // Positions found in the lowercase copies are used on the original text, so lowering must
        // not change the byte length.
        const std::string lt = platform::lower(texto), ls = platform::lower(separador);
        std::size_t pos = 0;
        while (true) {
            std::size_t f = lt.find(ls, pos);
            if (f == std::string::npos) {
                if (pos < texto.size()) fields.push_back(texto.substr(pos));
                break;
            }
            fields.push_back(texto.substr(pos, f - pos));
            pos = f + separador.size();
        }
    }
    return n <= static_cast<int>(fields.size()) ? fields[static_cast<std::size_t>(n - 1)] : std::string();
}

// Without the platform prefix this would call itself.
std::string DiretorioWindows() { return platform::DiretorioWindows(); }

std::string DiretorioConfiguracao(const std::string& usuario) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path root = fs::path(platform::DiretorioPrograma()) / "Configuracao";
    // create_directories returns false for a folder that already exists, so existence is tested
    // first. With `ec` a failed creation gives false instead of throwing.
    if (!fs::is_directory(root) && !fs::create_directories(root, ec)) {
        Mensagem("Não foi possível criar o diretório raiz de configuração !", tmErro);
        return {};
    }
    fs::path user = root / platform::NomeArquivoSeguro(usuario);
    if (!fs::is_directory(user) && !fs::create_directories(user, ec)) {
        Mensagem("Não foi possível criar o diretório de configuração do Usuário !", tmErro);
        return {};
    }
    return user.string();
}

bool EscolheOpcao(const std::string& caption, const std::string& prompt, const std::vector<std::string>& opcoes,
                  int padrao, int& indice, std::string& texto) {
    QDialog dlg;
    dlg.setObjectName(QStringLiteral("EscolheOpcao"));
    dlg.setWindowTitle(QString::fromStdString(caption));
    // Dialog units of the window's font.
    QFontMetrics fm(dlg.font());
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // A horizontal unit is a quarter of the average letter width and a vertical one an eighth of
    // the font height, so the layout scales with the font. With letters averaging 6 pixels and a
    // height of 16, the units are 1.5 and 2, and the 180 by 63 window measures 270 by 126 pixels.
    const double bu = fm.horizontalAdvance(letters) / 52.0 / 4.0;
    const double bv = fm.height() / 8.0;
    auto X = [&](int v) { return static_cast<int>(v * bu + 0.5); };
    auto Y = [&](int v) { return static_cast<int>(v * bv + 0.5); };
    dlg.setFixedSize(X(180), Y(63));
    auto* label = new QLabel(QString::fromStdString(prompt), &dlg);
    label->move(X(8), Y(8));
    label->adjustSize();
    auto* combo = new QComboBox(&dlg);
    combo->setObjectName(QStringLiteral("cbOpcoes"));
    combo->setFont(QFont(QStringLiteral("Verdana"), 8));
    combo->setEditable(false);
    // The font is set before this line because sizeHint depends on it.
    combo->setGeometry(X(8), Y(19), X(164), combo->sizeHint().height());
    for (const auto& o : opcoes) combo->addItem(QString::fromStdString(o));
    // A default outside the list selects nothing; confirming in that state returns index -1 and an
    // empty text.
    combo->setCurrentIndex(padrao >= 0 && padrao < combo->count() ? padrao : -1);
    auto* ok = new QPushButton(QStringLiteral("OK"), &dlg);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    ok->setGeometry(X(38), Y(41), X(50), Y(14));
    auto* cancel = new QPushButton(QStringLiteral("Cancelar"), &dlg);
    cancel->setObjectName(QStringLiteral("btnCancelar"));
    cancel->setGeometry(X(92), Y(41), X(50), Y(14));
    QObject::connect(ok, &QPushButton::clicked, &dlg, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dlg, &QDialog::reject);
    combo->setFocus();
    // On cancel `indice` and `texto` keep the values the caller gave them.
    if (platform::ui::ExecModal(dlg) != QDialog::Accepted) return false;
    indice = combo->currentIndex();
    texto = combo->currentText().toStdString();
    return true;
}

// This and the five functions below open a TIniFile for a single operation, so no file object is
// kept between calls.
std::string LeIni(const std::string& a, const std::string& s, const std::string& k, const std::string& p) {
    return platform::TIniFile(a).ReadString(s, k, p);
}
void GravaIni(const std::string& a, const std::string& s, const std::string& k, const std::string& v) {
    platform::TIniFile(a).WriteString(s, k, v);
}
int LeIniInteiro(const std::string& a, const std::string& s, const std::string& k, int p) {
    return platform::TIniFile(a).ReadInteger(s, k, p);
}
void GravaIniInteiro(const std::string& a, const std::string& s, const std::string& k, int v) {
    platform::TIniFile(a).WriteInteger(s, k, v);
}
bool LeIniLogico(const std::string& a, const std::string& s, const std::string& k, bool p) {
    return platform::TIniFile(a).ReadBool(s, k, p);
}
void GravaIniLogico(const std::string& a, const std::string& s, const std::string& k, bool v) {
    platform::TIniFile(a).WriteBool(s, k, v);
}

}  // namespace zorv::app
