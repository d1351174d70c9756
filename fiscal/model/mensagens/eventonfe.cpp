/*
 * Writes a batch of events, each with a header, an author, the invoice key, a time and a detail
 * group whose fields depend on the event type. GerarXML loops over the events and hands the detail
 * to a helper, which passes EPEC events on to a writer of their own. They all write to the same
 * generator, so alerts from every event add up and one of them makes the whole batch return false.
 * Exceptions from the event's own methods are not caught here and leave the generator with a
 * partly written batch.
 */
#include "fiscal/model/mensagens/eventonfe.h"

#include "fiscal/model/codigos/chaveacesso.h"
#include "fiscal/model/codigos/codigosfiscais.h"
#include "fiscal/model/codigos/fusohorario.h"
#include "fiscal/model/mensagens/consmensagem.h"
#include "fiscal/model/util/zorvutil_texto.h"
#include "fiscal/model/xml/textoxml.h"

namespace zorv::fiscal {

namespace {

// Date and time with the offset of the state of that code (91, the national authority, counts as DF).
std::string dataHoraComFuso(platform::TDateTime d, int codigoUF) {
    return DataHoraParaTextoXML(d) + FusoHorarioUF(CodigoUFParaUF(codigoUF), d);
}

// The number of digits picks the element: 14 writes CNPJ and 11 writes CPF, each under its own
// field id. With any other length, empty included, neither element is written and no alert is
// added here.
void escreverAutor(TGerador& g, const std::string& doc, const char* idCNPJ, const char* idCPF) {
    const std::string d = SomenteNumeros(doc);
    if (d.size() == 14) {
        g.EscreverCampo(tcTexto, idCNPJ, "CNPJ", 14, 14, 1, d);
        if (!CNPJValido(d)) g.AdicionarAlerta(idCNPJ, "CNPJ", "CNPJ(MF)", "Conteúdo inválido");
    } else if (d.size() == 11) {
        g.EscreverCampo(tcTexto, idCPF, "CPF", 11, 11, 1, d);
        if (!CPFValido(d)) g.AdicionarAlerta(idCPF, "CPF", "CPF", "Conteúdo inválido");
    }
}

void escreverEPEC(TGerador& g, const TInfEvento& ev) {
    const TDetEvento& det = ev.detEvento;
    // The model is read from characters 21 and 22 of the key. The length test makes a shorter key
    // count as another model, where substr could otherwise throw.
    const bool modelo55 = ev.chNFe.size() >= 22 && ev.chNFe.substr(20, 2) == "55";
    g.EscreverCampo(tcInteiro, "P20", "cOrgaoAutor", 1, 2, 1, det.cOrgaoAutor);
    g.EscreverCampo(tcTexto, "P21", "tpAutor", 1, 1, 1, TipoAutorToStr(det.tpAutor));
    g.EscreverCampo(tcTexto, "P22", "verAplic", 1, 20, 1, det.verAplic);
    // The offset here follows the author's authority, cOrgaoAutor, whereas dhEvento in the header
    // uses the receiving one.
    g.EscreverCampo(tcTexto, "P23", "dhEmi", 1, 50, 1, dataHoraComFuso(det.dhEmi, det.cOrgaoAutor));
    g.EscreverCampo(tcTexto, "P24", "tpNF", 1, 1, 1, TipoNFeToStr(det.tpNF));
    g.EscreverCampo(tcTexto, "P25", "IE", 2, 14, 1, det.IE);
    g.EscreverGrupo("dest");
    g.EscreverCampo(tcTexto, "P27", "UF", 2, 2, 1, det.dest.UF);
    // A tax number is written only for a recipient without a foreign identifier whose UF is not
    // EX; either condition alone switches to idEstrangeiro.
    if (det.dest.idEstrangeiro.empty() && det.dest.UF != "EX")
        escreverAutor(g, det.dest.CNPJCPF, "P28", "P29");
    else
        g.EscreverCampo(tcTexto, "P30", "idEstrangeiro", 5, 20, 1, det.dest.idEstrangeiro);
    // The two layouts close dest at different points. For model 55 the totals stay inside it, with
    // vST and an optional IE; for other models dest closes first, vNF and vICMS follow it, and
    // neither vST nor the recipient's IE is written.
    if (modelo55) {
        if (!det.dest.IE.empty()) g.EscreverCampo(tcTexto, "P31", "IE", 2, 14, 1, det.dest.IE);
        g.EscreverCampo(tcDecimal2, "P32", "vNF", 1, 15, 1, det.vNF, "Valor Total da NF-e");
        g.EscreverCampo(tcDecimal2, "P33", "vICMS", 1, 15, 1, det.vICMS, "Valor do ICMS");
        g.EscreverCampo(tcDecimal2, "P34", "vST", 1, 15, 1, det.vST, "Valor TOTAL Icms substituição Tributária");
        g.EscreverGrupo("/dest");
    } else {
        g.EscreverGrupo("/dest");
        g.EscreverCampo(tcDecimal2, "P32", "vNF", 1, 15, 1, det.vNF, "Valor Total da NF-e");
        g.EscreverCampo(tcDecimal2, "P33", "vICMS", 1, 15, 1, det.vICMS, "Valor do ICMS");
    }
}

void escreverDetalhe(TGerador& g, const TInfEvento& ev, const std::string& versao) {
    const TDetEvento& det = ev.detEvento;
    g.EscreverGrupo("detEvento versao=\"" + versao + "\"");
    g.EscreverCampo(tcTexto, "HP19", "descEvento", 5, 60, 1, ev.DescricaoEvento());
    switch (ev.tpEvento) {
        case teCCe:
            g.EscreverCampo(tcTexto, "HP20", "xCorrecao", 15, 1000, 1, det.xCorrecao);
            g.EscreverCampo(tcTexto, "HP20a", "xCondUso", 1, 5000, 1, det.xCondUso());
            break;
        case teCancelamento:
            g.EscreverCampo(tcTexto, "HP20", "nProt", 15, 15, 1, det.nProt);
            g.EscreverCampo(tcTexto, "HP21", "xJust", 15, 255, 1, det.xJust);
            break;
        case teManifDestOperNaoRealizada:
            g.EscreverCampo(tcTexto, "HP21", "xJust", 15, 255, 1, det.xJust);
            break;
        case teEPECNFe:
            escreverEPEC(g, ev);
            break;
        case tePedProrrog1:
        case tePedProrrog2:
            g.EscreverCampo(tcTexto, "P19", "nProt", 15, 15, 1, det.nProt);
            // One group per item, in list order; an empty list writes no group and adds no alert
            // here.
            for (int i = 0; i < det.itemPedido.Count(); ++i) {
                const auto& item = det.itemPedido.Items(i);
                g.EscreverGrupo("itemPedido numItem=\"" + std::to_string(item.numItem) + "\"");
                g.EscreverCampo(tcDecimal2, "P22", "qtdeItem", 1, 15, 1, item.qtdeItem, "***");
                g.EscreverGrupo("/itemPedido");
            }
            break;
        case teCanPedProrrog1:
        case teCanPedProrrog2:
            g.EscreverCampo(tcTexto, "P19", "idPedidoCancelado", 54, 54, 1, det.idPedidoCancelado);
            g.EscreverCampo(tcTexto, "P20", "nProt", 15, 15, 1, det.nProt);
            break;
        // Types without a case of their own carry only descEvento in the detail group.
        default:
            break;
    }
    g.EscreverGrupo("/detEvento");
}

}  // namespace

bool TEventoNFe::GerarXML() {
    TGerador& g = Gerador;
    detail::abrirRaiz(g, "envEvento", Versao);
    g.EscreverCampo(tcInteiro, "HP03", "idLote", 1, 15, 1, idLote, "Numero do Lote");
    for (int i = 0; i < Evento.Count(); ++i) {
        // Held by reference, so the Id assigned below stays in the batch for the caller to use
        // once the text is written.
        TInfEvento& ev = Evento.Items(i).InfEvento;
        ev.Id = ev.GerarId();
        // Resolved once and used for both cOrgao and the offset of dhEvento, so the two agree.
        // This call and GerarId can throw, and they run before any group of this event is opened.
        const int orgao = ev.GetcOrgao();
        g.EscreverGrupo("evento xmlns=\"" + std::string(detail::NamespaceNFe) + "\" versao=\"" + Versao + "\"");
        g.EscreverGrupo("infEvento Id=\"" + ev.Id + "\"");
        // A key with only 43 digits gives 2 + 6 + 43 + 2 = 53 characters and is reported here;
        // only identifiers that are too short are caught.
        if (ev.Id.size() < 54) g.AdicionarAlerta("HP07", "ID", "", "ID de Evento inválido");
        g.EscreverCampo(tcInteiro, "HP08", "cOrgao", 1, 2, 1, orgao);
        g.EscreverCampo(tcTexto, "HP09", "tpAmb", 1, 1, 1, TipoAmbienteToStr(ev.tpAmb), "Identificação do Ambiente");
        escreverAutor(g, ev.CNPJ, "HP10", "HP11");
        g.EscreverCampo(tcTexto, "HP12", "chNFe", 44, 44, 1, ev.chNFe, "Chave da NFe");
        if (!ValidarChave(ev.chNFe)) g.AdicionarAlerta("HP12", "chNFe", "Chave da NFe", "Chave de NFe inválida");
        g.EscreverCampo(tcTexto, "HP13", "dhEvento", 1, 50, 1, dataHoraComFuso(ev.dhEvento, orgao));
        g.EscreverCampo(tcInteiro, "HP14", "tpEvento", 6, 6, 1, std::stoi(ev.CodigoEvento()));
        g.EscreverCampo(tcInteiro, "HP15", "nSeqEvento", 1, 2, 1, ev.nSeqEvento);
        g.EscreverCampo(tcTexto, "HP16", "verEvento", 1, 4, 1, ev.VersaoEvento());
        // The batch's Versao goes into detEvento, as it does into the evento element, while
        // verEvento above takes its value from VersaoEvento().
        escreverDetalhe(g, ev, Versao);
        g.EscreverGrupo("/infEvento");
        g.EscreverGrupo("/evento");
    }
    g.EscreverGrupo("/envEvento");
    return g.ListaDeAlertas.empty();
}

}  // namespace zorv::fiscal
