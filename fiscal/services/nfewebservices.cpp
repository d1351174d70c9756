/*
 * Runs the sending of a batch of invoices from start to finish. EnviarNotas checks the count,
 * signs, validates, calls TWebServices::Envia and then prints. Envia sends the batch, polls for
 * the result when it is asynchronous, and looks through the invoices for a denied one.
 */
#include "fiscal/services/nfewebservices.h"

#include "fiscal/services/notasfiscais.h"
#include "fiscal/services/zorvnfe.h"

namespace zorv::fiscal {

bool CstatAutorizada(int cStat) { return situacoes::Autorizada.contem(cStat); }

// The services receive references to the owner's invoice list, download model and event model, so
// the owner must have built those before it creates this object.
TWebServices::TWebServices(TZorvNFe& owner)
    : StatusServico(owner),
      Enviar(owner, owner.NotasFiscais()),
      Retorno(owner, owner.NotasFiscais()),
      Recibo(owner, owner.NotasFiscais()),
      Consulta(owner, owner.NotasFiscais()),
      Inutilizacao(owner),
      ConsultaCadastro(owner),
      ConsNFeDest(owner),
      DownloadNFe(owner, owner.Download().Download),
      AdministrarCSCNFCe(owner),
      DistribuicaoDFe(owner),
      EnvioWebService(owner),
      EnvEvento(owner, owner.EventoNFe()),
      owner_(owner) {}

bool TWebServices::Envia(const std::string& lote, bool sincrono) {
    Enviar.NumeroLote = lote;
    Enviar.EnvioSincrono = sincrono;
    if (!Enviar.Executar()) {
        Enviar.GerarException(Enviar.Msg);
        return false;
    }
    // An asynchronous send only yields a receipt number, so the protocols are known after Retorno
    // has polled with it. Enviar must have run first.
    if (!sincrono) {
        Retorno.NumeroRecibo = Enviar.NumeroRecibo;
        if (!Retorno.Executar()) {
            Retorno.GerarException(Retorno.Msg);
            return false;
        }
    }
    auto& notas = owner_.NotasFiscais();
    for (std::size_t i = 0; i < notas.Count(); ++i) {
        const auto& n = notas.Items(i);
        // Confirmed but not authorised means denied, and the first such invoice ends the loop. An
        // unconfirmed invoice is passed over, so a true result does not prove that each one was
        // authorised.
        if (TZorvNFe::CstatConfirmada(n.NFe.procNFe.cStat) && !CstatAutorizada(n.NFe.procNFe.cStat)) {
            Enviar.Msg = "Uso denegado da NF-e " + n.NumID() + ": " + n.Msg();
            bool tratado = false;
            owner_.FazerLog(Enviar.Msg, tratado);
            return false;
        }
    }
    return true;
}

bool EnviarNotas(TZorvNFe& nfe, TWebServices& ws, const std::string& lote, bool imprimir, bool sincrono) {
    auto& notas = nfe.NotasFiscais();
    if (notas.Count() == 0) nfe.GerarException("ERRO: Nenhuma NF-e adicionada ao Lote");
    if (notas.Count() > 50)
        nfe.GerarException("ERRO: Conjunto de NF-e transmitidas (máximo de 50 NF-e) excedido. Quantidade atual: " +
                           std::to_string(notas.Count()));
    // Signing comes first because validation works on the signed text.
    notas.Assinar();
    notas.Validar();
    const bool resultado = ws.Envia(lote, sincrono);
    // Printing does not depend on resultado: if one invoice of the batch was denied, the
    // authorised ones are still printed.
    if (nfe.DANFE() && imprimir)
        for (std::size_t i = 0; i < notas.Count(); ++i)
            if (CstatAutorizada(notas.Items(i).NFe.procNFe.cStat)) notas.Items(i).Imprimir();
    return resultado;
}

}  // namespace zorv::fiscal
