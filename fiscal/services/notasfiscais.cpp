#include "fiscal/services/notasfiscais.h"

#include "fiscal/model/zorvutil_texto.h"
#include "fiscal/services/zorvnfe.h"

namespace zorv::fiscal {

NotaFiscal::NotaFiscal(TZorvNFe& owner) : owner_(owner) {
    const auto& conf = owner_.Configuracoes();
    NFe.Ide.modelo = conf.Geral().ModeloDFCodigo();
    NFe.infNFe.Versao(VersaoDFToDbl(conf.Geral().VersaoDF()));
    NFe.Ide.tpNF = tnSaida;
    NFe.Ide.indPag = ipVista;
    NFe.Ide.verProc = "ZorvNFe";
    NFe.Ide.tpAmb = conf.WebServices().Ambiente();
    NFe.Ide.tpEmis = conf.Geral().FormaEmissao();
    if (owner_.DANFE()) NFe.Ide.tpImp = owner_.DANFE()->TipoDANFE();
    NFe.Emit.EnderEmit.xPais = "BRASIL";
    NFe.Emit.EnderEmit.cPais = 1058;
    NFe.Emit.EnderEmit.nro = "SEM NUMERO";
    NFe.Dest.EnderDest.xPais = "BRASIL";
    NFe.Dest.EnderDest.cPais = 1058;
}

bool NotaFiscal::Confirmada() const { return TZorvNFe::CstatConfirmada(NFe.procNFe.cStat); }

bool NotaFiscal::Processada() const { return TZorvNFe::CstatProcessado(NFe.procNFe.cStat); }

std::string NotaFiscal::NumID() const { return SomenteNumeros(NFe.infNFe.ID); }

void TNotasFiscais::Imprimir() {
    if (!owner_.DANFE()) throw EZorvNFeException("Componente DANFE não associado.");
    owner_.DANFE()->ImprimirDANFE(nullptr);
}

NotaFiscal& TNotasFiscais::Add() {
    itens_.push_back(std::make_unique<NotaFiscal>(owner_));
    return *itens_.back();
}

}  // namespace zorv::fiscal
