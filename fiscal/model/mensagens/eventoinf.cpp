/*
 * Derives the parts of an event that are computed from its fields: authority, description, code
 * and identifier. The description comes from a table indexed by the event type, while the code
 * comes from the type's text conversion. The identifier joins that code with the key's digits and
 * the sequence number. A missing authority or an unknown type raises EventoException, so callers
 * get no placeholder value.
 */
#include "fiscal/model/mensagens/eventoinf.h"

#include <cstdio>

#include "fiscal/model/util/excecoes.h"

namespace zorv::fiscal {

const char* const CondicoesDeUsoCCe =
    "A Carta de Correcao e disciplinada pelo paragrafo 1o-A do art. 7o do Convenio S/N, de 15 de dezembro de "
    "1970 e pode ser utilizada para regularizacao de erro ocorrido na emissao de documento fiscal, desde que o "
    "erro nao esteja relacionado com: I - as variaveis que determinam o valor do imposto tais como: base de "
    "calculo, aliquota, diferenca de preco, quantidade, valor da operacao ou da prestacao; II - a correcao de "
    "dados cadastrais que implique mudanca do remetente ou do destinatario; III - a data de emissao ou de saida.";

// The standard text is stored only when this setter receives an empty value; an event on which it
// was never called still has an empty xCondUso.
void TDetEvento::SetxCondUso(const std::string& valor) { xCondUso_ = valor.empty() ? CondicoesDeUsoCCe : valor; }

int TInfEvento::GetcOrgao() const {
    // A stored value is returned as it is, without looking at the key.
    if (cOrgao != 0) return cOrgao;
    int v = 0;
    // The length test comes first, so a short key is never indexed. A key starting with 35 gives 3
    // * 10 + 5 = 35; a non-digit in either place leaves v at 0 and ends in the exception.
    if (chNFe.size() >= 2 && chNFe[0] >= '0' && chNFe[0] <= '9' && chNFe[1] >= '0' && chNFe[1] <= '9')
        v = (chNFe[0] - '0') * 10 + (chNFe[1] - '0');
    if (v == 0) throw EventoException("Campo cOrgao não informado");
    return v;
}

std::string TInfEvento::DescricaoEvento() const {
    // The entry is picked by the numeric value of TnfTpEvento, so the order here must match the
    // enum. Repeated texts are separate types and cannot be merged without shifting the entries
    // after them.
    static const char* const descricoes[] = {"Carta de Correcao",
                                             "Cancelamento",
                                             "Confirmacao da Operacao",
                                             "Ciencia da Operacao",
                                             "Desconhecimento da Operacao",
                                             "Operacao nao Realizada",
                                             "Encerramento",
                                             "EPEC",
                                             "Inclusao Condutor",
                                             "Registro Multimodal",
                                             "Registro de Passagem",
                                             "Registro de Passagem BRId",
                                             "EPEC",
                                             "CT-e Autorizado para NF-e",
                                             "Registro de Passagem para NF-e Cancelado",
                                             "Registro de Passagem para NF-e RFID",
                                             "CT-e Cancelado",
                                             "MDF-e Cancelado",
                                             "Vistoria SUFRAMA",
                                             "Pedido de Prorrogacao",
                                             "Pedido de Prorrogacao",
                                             "Cancelamento de Pedido de Prorrogacao",
                                             "Cancelamento de Pedido de Prorrogacao",
                                             "Evento Fisco",
                                             "Evento Fisco",
                                             "Evento Fisco",
                                             "Evento Fisco",
                                             "Registro de Passagem NF-e",
                                             "Confirmacao de Internalizacao da Mercadoria na SUFRAMA",
                                             "CT-e Autorizado",
                                             "MDF-e Autorizado"};
    const int i = static_cast<int>(tpEvento);
    if (i < 0 || i >= static_cast<int>(std::size(descricoes)))
        throw EventoException("Descrição do Evento não Implementado!");
    return descricoes[i];
}

std::string TInfEvento::CodigoEvento() const {
    const std::string codigo = TpEventoToStr(tpEvento);
    if (codigo.empty()) throw EventoException("Tipo do Evento não Implementado!");
    return codigo;
}

std::string TInfEvento::GerarId() const {
    std::string digitos;
    // Characters other than digits are dropped from the key. With 44 digits, a six-digit code and
    // sequence 1 the length is 2 + 6 + 44 + 2 = 54, ending in 01.
    for (char c : chNFe)
        if (c >= '0' && c <= '9') digitos += c;
    char seq[16];
    // Two digits is a minimum, not a limit: 1 gives 01, but 100 gives 100 and makes the identifier
    // one character longer.
    std::snprintf(seq, sizeof seq, "%.2d", nSeqEvento);
    return "ID" + CodigoEvento() + digitos + seq;
}

}  // namespace zorv::fiscal
