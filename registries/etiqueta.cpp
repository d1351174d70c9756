/*
 * Keeps the label and envelope settings in an INI file and prints client addresses with them.
 * Geometry is stored per mode, while the choice of address lines is shared by both modes. Printing
 * and preview build their lines with the same helper, differing only in where the contact goes.
 * ImprimeEtiquetas sets up the page, then fills it left to right and top to bottom, two addresses
 * a row, in either mode.
 */
#include "registries/etiqueta.h"

#include "app/rotinas.h"
#include "platform/inifile.h"
#include "registries/rprint.h"

namespace zorv::registries {

namespace {

// Gives names such as "ETIQUETA MARGEM"; the blank after the mode is part of the section name.
std::string secao(ModoEtiqueta modo, const char* parte) {
    return std::string(modo == ModoEtiqueta::Etiqueta ? "ETIQUETA " : "ENVELOPE ") + parte;
}

constexpr const char* kCampos = "IMPRIME CAMPO";

}  // namespace

std::string ArquivoIniEtiqueta() { return app::DiretorioWindows() + "/ZORV.INI"; }

ConfiguracaoEtiqueta LeConfiguracaoEtiqueta(ModoEtiqueta modo, const std::string& arquivo) {
    const platform::TIniFile ini(arquivo);
    const std::string margem = secao(modo, "MARGEM");
    const std::string pagina = secao(modo, "PAGINA");
    // Supplies the fallback for each key, so the defaults are stated only in the struct.
    const ConfiguracaoEtiqueta d;
    ConfiguracaoEtiqueta c;
    // Reading and writing must use the same key spelling, "BOTTON" included, or saved values fall
    // back to defaults.
    c.margemInferior = ini.ReadInteger(margem, "BOTTON", d.margemInferior);
    c.margemEsquerda = ini.ReadInteger(margem, "LEFT", d.margemEsquerda);
    c.margemDireita = ini.ReadInteger(margem, "RIGHT", d.margemDireita);
    c.margemSuperior = ini.ReadInteger(margem, "TOP", d.margemSuperior);
    c.tamanhoFonte = ini.ReadInteger(pagina, "FONT SIZE", d.tamanhoFonte);
    c.linhaInicial = ini.ReadInteger(pagina, "LINHA INICIAL", d.linhaInicial);
    // LEFT and RIGHT here are print columns; the same keys in the margin section are millimetres.
    c.colunaEsquerda = ini.ReadInteger(pagina, "LEFT", d.colunaEsquerda);
    c.colunaDireita = ini.ReadInteger(pagina, "RIGHT", d.colunaDireita);
    c.espacamento = ini.ReadInteger(pagina, "ESPACAMENTO", d.espacamento);
    c.linhas = ini.ReadInteger(pagina, "LINHAS", d.linhas);
    return c;
}

void GravaConfiguracaoEtiqueta(ModoEtiqueta modo, const ConfiguracaoEtiqueta& c, const std::string& arquivo) {
    platform::TIniFile ini(arquivo);
    const std::string margem = secao(modo, "MARGEM");
    const std::string pagina = secao(modo, "PAGINA");
    ini.WriteInteger(margem, "TOP", c.margemSuperior);
    ini.WriteInteger(margem, "BOTTON", c.margemInferior);
    ini.WriteInteger(margem, "RIGHT", c.margemDireita);
    ini.WriteInteger(margem, "LEFT", c.margemEsquerda);
    ini.WriteInteger(pagina, "FONT SIZE", c.tamanhoFonte);
    ini.WriteInteger(pagina, "LINHA INICIAL", c.linhaInicial);
    ini.WriteInteger(pagina, "RIGHT", c.colunaDireita);
    ini.WriteInteger(pagina, "LEFT", c.colunaEsquerda);
    ini.WriteInteger(pagina, "ESPACAMENTO", c.espacamento);
    ini.WriteInteger(pagina, "LINHAS", c.linhas);
}

CamposImpressao LeCamposImpressao(const std::string& arquivo) {
    const platform::TIniFile ini(arquivo);
    CamposImpressao c;
    // A missing key counts as true, so a new file prints every line.
    c.tratamento = ini.ReadBool(kCampos, "TRATAMENTO", true);
    c.nome = ini.ReadBool(kCampos, "NOME", true);
    c.endereco = ini.ReadBool(kCampos, "ENDERECO", true);
    c.cuidados = ini.ReadBool(kCampos, "CUIDADOS", true);
    c.bairro = ini.ReadBool(kCampos, "BAIRRO", true);
    c.cep = ini.ReadBool(kCampos, "CEP", true);
    return c;
}

void GravaCamposImpressao(const CamposImpressao& c, const std::string& arquivo) {
    platform::TIniFile ini(arquivo);
    ini.WriteBool(kCampos, "TRATAMENTO", c.tratamento);
    ini.WriteBool(kCampos, "NOME", c.nome);
    ini.WriteBool(kCampos, "ENDERECO", c.endereco);
    ini.WriteBool(kCampos, "CUIDADOS", c.cuidados);
    ini.WriteBool(kCampos, "BAIRRO", c.bairro);
    ini.WriteBool(kCampos, "CEP", c.cep);
}

namespace {

QString linhaCep(const ClienteEtiqueta& c) {
    return c.cep + QString(10, QLatin1Char(' ')) + c.cidade + QStringLiteral(" - ") + c.uf;
}

// A field switched off drops its line and moves the rest up, but an empty field that is switched
// on keeps a blank line. Only the contact is also dropped when blank. At most 6 lines result,
// which is the label height ImprimeEtiquetas counts on.
QStringList linhas(const ClienteEtiqueta& c, const CamposImpressao& f, bool contatoAntesDaRua) {
    QStringList l;
    if (f.tratamento) l << QStringLiteral("PARA");
    if (f.nome) l << c.nome;
    const bool temContato = f.cuidados && !c.contato.trimmed().isEmpty();
    const QString contato = QStringLiteral("ATT: ") + c.contato;
    if (contatoAntesDaRua && temContato) l << contato;
    if (f.endereco) l << c.rua;
    if (!contatoAntesDaRua && temContato) l << contato;
    if (f.bairro) l << c.bairro;
    if (f.cep) l << linhaCep(c);
    return l;
}

}  // namespace

QStringList LinhasEtiqueta(const ClienteEtiqueta& cliente, const CamposImpressao& campos) {
    return linhas(cliente, campos, false);
}

QStringList LinhasPrevia(const ClienteEtiqueta& cliente, const CamposImpressao& campos) {
    return linhas(cliente, campos, true);
}

void ImprimeEtiquetas(TRPrint& rp, const std::vector<ClienteEtiqueta>& clientes, ModoEtiqueta modo,
                      const ConfiguracaoEtiqueta& conf, const CamposImpressao& campos, const InicioImpressao& inicio) {
    const auto mm = [](int v) { return QString::number(v) + QStringLiteral(" mm"); };
    rp.Orientation = inicio.paisagem ? TRPrint::Orientacao::Paisagem : TRPrint::Orientacao::Retrato;
    rp.SetMarginTop(mm(conf.margemSuperior));
    rp.SetMarginBotton(mm(conf.margemInferior));
    rp.SetMarginLeft(mm(conf.margemEsquerda));
    rp.SetMarginRight(mm(conf.margemDireita));
    // QFont needs a size above zero, so other values become 8.
    rp.Font.setPointSize(conf.tamanhoFonte > 0 ? conf.tamanhoFonte : 8);
    // Rows are 6 label lines plus the spacing apart; the start line counts whole rows.
    const int passo = 6 + conf.espacamento;
    int linha = conf.linhaInicial + (inicio.linha - 1) * passo;

    rp.BeginDoc();
    rp.SetColumns(modo == ModoEtiqueta::Etiqueta ? 100 : 170);
    const auto imprime = [&](const ClienteEtiqueta& c, int coluna) {
        int n = 0;
        // n restarts for each address and linha stays put, so both addresses of a row begin on the
        // same line.
        for (const QString& texto : LinhasEtiqueta(c, campos)) rp.PrintAt(linha + n++, coluna, texto, 56, 0);
    };
    std::size_t i = 0;
    // Starting in column 2 leaves the first left position empty; this applies to the first row
    // only.
    bool comecaADireita = inicio.coluna == 2;
    while (i < clientes.size()) {
        if (!comecaADireita) {
            imprime(clientes[i++], conf.colunaEsquerda);
            // An odd last address stays alone on the left.
            if (i >= clientes.size()) break;
        }
        comecaADireita = false;
        imprime(clientes[i++], conf.colunaDireita);
        linha += passo;
        if (linha >= conf.linhas && i < clientes.size()) {
            rp.PrintAt(linha, 0, QString(), 0, TRPrint::NovaPaginaApos);
            // Later sheets start at the top row, whatever start position was chosen for the first.
            linha = conf.linhaInicial;
        }
    }
    rp.EndDoc();
}

}  // namespace zorv::registries
