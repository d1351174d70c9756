#pragma once
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

namespace zorv::registries {

class TRPrint;

// One client's postal address as the labels print it.
struct ClienteEtiqueta {
    QString nome, rua, bairro, cep, cidade, uf, contato;
};

// Which address lines are printed ("IMPRIME CAMPO" of the label settings file).
struct CamposImpressao {
    bool tratamento = true, nome = true, endereco = true, cuidados = true, bairro = true, cep = true;
};

enum class ModoEtiqueta { Etiqueta, Envelope };

// Page geometry of one mode (sections "<mode> MARGEM" and "<mode> PAGINA"), in millimetres and lines.
struct ConfiguracaoEtiqueta {
    int margemSuperior = 15, margemInferior = 0, margemDireita = 3, margemEsquerda = 3;
    int tamanhoFonte = 8, linhaInicial = 0, colunaEsquerda = 0, colunaDireita = 56, espacamento = 1, linhas = 60;
};

// The label settings file: "ZORV.INI" in the Windows directory.
std::string ArquivoIniEtiqueta();
// Reads the mode's geometry; a missing or non-numeric key gives its default.
ConfiguracaoEtiqueta LeConfiguracaoEtiqueta(ModoEtiqueta modo, const std::string& arquivo);
// Writes every value of the mode's sections; throws zorv::platform::Exception when the file cannot be written.
void GravaConfiguracaoEtiqueta(ModoEtiqueta modo, const ConfiguracaoEtiqueta& c, const std::string& arquivo);
CamposImpressao LeCamposImpressao(const std::string& arquivo);
void GravaCamposImpressao(const CamposImpressao& c, const std::string& arquivo);

// The printed lines of a label, in print order (the contact line only when the contact is not blank).
QStringList LinhasEtiqueta(const ClienteEtiqueta& cliente, const CamposImpressao& campos);
// The preview's lines: the contact line before the street.
QStringList LinhasPrevia(const ClienteEtiqueta& cliente, const CamposImpressao& campos);

// What a print run starts from: the position on the first sheet (line 1 to 11, column 1 to 2).
struct InicioImpressao {
    int linha = 1, coluna = 1;
    bool paisagem = false;
};

// Prints the labels (two a row) or the envelope on the engine: margins and font from the settings,
// the first row at "LINHA INICIAL" plus whole label rows, a new sheet past "LINHAS".
void ImprimeEtiquetas(TRPrint& rp, const std::vector<ClienteEtiqueta>& clientes, ModoEtiqueta modo,
                      const ConfiguracaoEtiqueta& conf, const CamposImpressao& campos, const InicioImpressao& inicio);

}  // namespace zorv::registries
