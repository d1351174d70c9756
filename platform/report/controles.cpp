/*
 * Builds report controls in layers: Rotulo fills the common fields, CampoDe starts from a Rotulo,
 * and ExpressaoDe starts from a CampoDe, so a change to Rotulo reaches all three.
 */
#include "platform/report/controles.h"

namespace zorv::platform::report {

Controle Rotulo(const QString& nome, const QString& texto, QRectF geometria, Alinhamento alinhamento) {
    Controle c;
    c.nome = nome;
    c.texto = texto;
    c.geometria = geometria;
    c.alinhamento = alinhamento;
    return c;
}

Controle CampoDe(const QString& nome, const QString& campo, QRectF geometria, Alinhamento alinhamento,
                 const QString& mascara) {
    // The field name travels in `texto`, the member that holds a label's words; `tipo` tells the
    // two apart.
    Controle c = Rotulo(nome, campo, geometria, alinhamento);
    c.tipo = TipoControle::Campo;
    c.mascara = mascara;
    return c;
}

Controle ExpressaoDe(const QString& nome, const QString& expressao, QRectF geometria, Alinhamento alinhamento,
                     const QString& mascara) {
    Controle c = CampoDe(nome, expressao, geometria, alinhamento, mascara);
    // Replaces the Campo type set by CampoDe; the expression stays in `texto`.
    c.tipo = TipoControle::Expressao;
    return c;
}

Controle LinhaHorizontal(const QString& nome, QRectF geometria, double caneta) {
    Controle c;
    c.nome = nome;
    c.tipo = TipoControle::Linha;
    c.geometria = geometria;
    c.caneta = caneta;
    return c;
}

void AdicionaDataHoraPagina(Banda& banda, double x, double y, double largura, double passo) {
    const struct {
        const char* nome;
        const char* rotulo;
        DadoSistema dado;
    } itens[] = {{"lblData", "Data: ", DadoSistema::Data},
                 {"lblHora", "Hora: ", DadoSistema::Hora},
                 {"lblPagina", "Página: ", DadoSistema::Pagina}};
    // With y = 0 and passo = 20 the controls land at 0, 20 and 40. Each is 16 high, so a smaller
    // step makes them overlap.
    for (const auto& i : itens) {
        Controle c = Rotulo(QString::fromUtf8(i.nome), QString::fromUtf8(i.rotulo), QRectF(x, y, largura, 16));
        c.tipo = TipoControle::Sistema;
        c.sistema = i.dado;
        banda.adiciona(c);
        y += passo;
    }
}

}  // namespace zorv::platform::report
