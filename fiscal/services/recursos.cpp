/*
 * Holds the web service addresses as one INI text built into the program and hands it out by
 * resource name. Nothing is parsed here, so whoever asks has to find the section and follow its
 * Usar key, which names another section to take services from. In this table one step is enough,
 * as no section named by a Usar has a Usar of its own, though the step may cross models: NFCe_AN_P
 * points to NFe_AN_P. A section may combine Usar with its own QR code and consultation addresses,
 * which the shared NFCe_SVRS sections lack, so those keys must be read from the state's section.
 * Some sections are present but empty.
 */
#include "fiscal/services/recursos.h"

#include <algorithm>
#include <cctype>

#include "platform/texto.h"

namespace zorv::fiscal {

namespace {

// Endpoint table of the NF-e and NFC-e services, layout 3.10 (public addresses per state).
constexpr std::string_view kZorvNFeServicos =
    R"INI(; Endereços dos serviços NF-e/NFC-e: seção Modelo_Local_Ambiente, chave Servico_Versao.
[NFe_AC_P]
Usar=NFe_SVRS_P

[NFe_AC_H]
Usar=NFe_SVRS_H

[NFe_AL_P]
Usar=NFe_SVRS_P

[NFe_AL_H]
Usar=NFe_SVRS_H

[NFe_AP_P]
Usar=NFe_SVRS_P

[NFe_AP_H]
Usar=NFe_SVRS_H

[NFe_AM_P]

[NFe_AM_H]

[NFe_BA_P]

[NFe_BA_H]

[NFe_CE_P]

[NFe_CE_H]

[NFe_DF_P]
Usar=NFe_SVRS_P

[NFe_DF_H]
Usar=NFe_SVRS_H

[NFe_ES_P]
Usar=NFe_SVRS_P

[NFe_ES_H]
Usar=NFe_SVRS_H

[NFe_GO_P]

[NFe_GO_H]

[NFe_MA_P]
Usar=NFe_SVAN_P

[NFe_MA_H]
Usar=NFe_SVAN_H

[NFe_MT_P]

[NFe_MT_H]

[NFe_MS_P]

[NFe_MS_H]

[NFe_MG_P]

[NFe_MG_H]

[NFe_PA_P]
Usar=NFe_SVAN_P

[NFe_PA_H]
Usar=NFe_SVAN_H

[NFe_PB_P]
Usar=NFe_SVRS_P

[NFe_PB_H]
Usar=NFe_SVRS_H

[NFe_PR_P]

[NFe_PR_H]

[NFe_PE_P]

[NFe_PE_H]

[NFe_PI_P]
Usar=NFe_SVAN_P

[NFe_PI_H]
Usar=NFe_SVAN_H

[NFe_RJ_P]
Usar=NFe_SVRS_P

[NFe_RJ_H]
Usar=NFe_SVRS_H

[NFe_RN_P]
Usar=NFe_SVRS_P

[NFe_RN_H]
Usar=NFe_SVRS_H

[NFe_RS_P]

[NFe_RS_H]

[NFe_RO_P]
Usar=NFe_SVRS_P

[NFe_RO_H]
Usar=NFe_SVRS_H

[NFe_RR_P]
Usar=NFe_SVRS_P

[NFe_RR_H]
Usar=NFe_SVRS_H

[NFe_SC_P]
Usar=NFe_SVRS_P

[NFe_SC_H]
Usar=NFe_SVRS_H

[NFe_SP_P]

[NFe_SP_H]

[NFe_SE_P]
Usar=NFe_SVRS_P

[NFe_SE_H]
Usar=NFe_SVRS_H

[NFe_TO_P]
Usar=NFe_SVRS_P

[NFe_TO_H]
Usar=NFe_SVRS_H

[NFe_SVAN_P]

[NFe_SVAN_H]

[NFe_SVRS_P]

[NFe_SVRS_H]

[NFe_SVC-AN_P]

[NFe_SVC-AN_H]

[NFe_SVC-RS_P]

[NFe_SVC-RS_H]

[NFe_AN_P]
NfeConsultaDest_1.01=https://www.nfe.fazenda.gov.br/NFeConsultaDest/NFeConsultaDest.asmx
NfeDownloadNF_1.00=https://www.nfe.fazenda.gov.br/NfeDownloadNF/NfeDownloadNF.asmx
NFeDistribuicaoDFe_1.01=https://www1.nfe.fazenda.gov.br/NFeDistribuicaoDFe/NFeDistribuicaoDFe.asmx
RecepcaoEvento_1.00=https://www.nfe.fazenda.gov.br/RecepcaoEvento/RecepcaoEvento.asmx
EventoEPEC_1.00=https://www.nfe.fazenda.gov.br/RecepcaoEvento/RecepcaoEvento.asmx

[NFe_AN_H]
NfeConsultaDest_1.01=https://hom.nfe.fazenda.gov.br/NFeConsultaDest/NFeConsultaDest.asmx
NfeDownloadNF_1.00=https://hom.nfe.fazenda.gov.br/NfeDownloadNF/NfeDownloadNF.asmx
NFeDistribuicaoDFe_1.01=https://hom.nfe.fazenda.gov.br/NFeDistribuicaoDFe/NFeDistribuicaoDFe.asmx
RecepcaoEvento_1.00=https://hom.nfe.fazenda.gov.br/RecepcaoEvento/RecepcaoEvento.asmx
EventoEPEC_1.00=https://hom.nfe.fazenda.gov.br/RecepcaoEvento/RecepcaoEvento.asmx

[NFCe_AC_P]
Usar=NFCe_SVRS_P
URL-QRCode=http://www.sefaznet.ac.gov.br/nfce/qrcode
URL-ConsultaNFCe=http://sefaznet.ac.gov.br/nfce/consulta.xhtml

[NFCe_AC_H]
Usar=NFCe_SVRS_H
URL-QRCode=http://hml.sefaznet.ac.gov.br/nfce/qrcode
URL-ConsultaNFCe=http://sefaznet.ac.gov.br/nfce/consulta.xhtml

[NFCe_AL_P]
Usar=NFCe_SVRS_P
URL-QRCode=http://nfce.sefaz.al.gov.br/QRCode/consultarNFCe.jsp
URL-ConsultaNFCe=http://nfce.sefaz.al.gov.br/consultaNFCe.htm

[NFCe_AL_H]
Usar=NFCe_SVRS_H
URL-QRCode=http://nfce.sefaz.al.gov.br/QRCode/consultarNFCe.jsp
URL-ConsultaNFCe=http://nfce.sefaz.al.gov.br/consultaNFCe.htm

[NFCe_AP_P]
Usar=NFCe_SVRS_P
URL-QRCode=https://www.sefaz.ap.gov.br/nfce/nfcep.php
URL-ConsultaNFCe=http://www.sefaz.ap.gov.br/sate/seg/SEGf_AcessarFuncao.jsp?cdFuncao=FIS_1261

[NFCe_AP_H]
Usar=NFCe_SVRS_H
URL-QRCode=https://www.sefaz.ap.gov.br/nfcehml/nfce.php
URL-ConsultaNFCe=http://www.sefaz.ap.gov.br/sate/seg/SEGf_AcessarFuncao.jsp?cdFuncao=FIS_1261

[NFCe_AM_P]
NfeStatusServico_3.10=https://nfce.sefaz.am.gov.br/nfce-services/services/NfeStatusServico2
NfeAutorizacao_3.10=https://nfce.sefaz.am.gov.br/nfce-services/services/NfeAutorizacao
NfeRetAutorizacao_3.10=https://nfce.sefaz.am.gov.br/nfce-services/services/NfeRetAutorizacao
NfeConsultaProtocolo_3.10=https://nfce.sefaz.am.gov.br/nfce-services/services/NfeConsulta2
NfeInutilizacao_3.10=https://nfce.sefaz.am.gov.br/nfce-services/services/NfeInutilizacao2
RecepcaoEvento_1.00=https://nfce.sefaz.am.gov.br/nfce-services/services/RecepcaoEvento
AdministrarCSCNFCe_1.00=https://nfce.sefaz.am.gov.br/nfce-services/services/CscNFCe
URL-QRCode=http://sistemas.sefaz.am.gov.br/nfceweb/consultarNFCe.jsp
URL-ConsultaNFCe=http://sistemas.sefaz.am.gov.br/nfceweb/formConsulta.do

[NFCe_AM_H]
NfeStatusServico_3.10=https://homnfce.sefaz.am.gov.br/nfce-services/services/NfeStatusServico2
NfeAutorizacao_3.10=https://homnfce.sefaz.am.gov.br/nfce-services/services/NfeAutorizacao
NfeRetAutorizacao_3.10=https://homnfce.sefaz.am.gov.br/nfce-services/services/NfeRetAutorizacao
NfeConsultaProtocolo_3.10=https://homnfce.sefaz.am.gov.br/nfce-services/services/NfeConsulta2
NfeInutilizacao_3.10=https://homnfce.sefaz.am.gov.br/nfce-services/services/NfeInutilizacao2
RecepcaoEvento_1.00=https://homnfce.sefaz.am.gov.br/nfce-services/services/RecepcaoEvento
AdministrarCSCNFCe_1.00=https://homnfce.sefaz.am.gov.br/nfce-services/services/CscNFCe
URL-QRCode=http://homnfce.sefaz.am.gov.br/nfceweb/consultarNFCe.jsp
URL-ConsultaNFCe=http://sistemas.sefaz.am.gov.br/nfceweb/formConsulta.do

[NFCe_BA_P]
Usar=NFCe_SVRS_P
URL-QRCode=http://nfe.sefaz.ba.gov.br/servicos/nfce/modulos/geral/NFCEC_consulta_chave_acesso.aspx
URL-ConsultaNFCe=http://nfe.sefaz.ba.gov.br/servicos/nfce/Modulos/Geral/NFCEC_consulta_chave_acesso.aspx

[NFCe_BA_H]
Usar=NFCe_SVRS_H
URL-QRCode=http://hnfe.sefaz.ba.gov.br/servicos/nfce/modulos/geral/NFCEC_consulta_chave_acesso.aspx
URL-ConsultaNFCe=http://nfe.sefaz.ba.gov.br/servicos/nfce/Modulos/Geral/NFCEC_consulta_chave_acesso.aspx

[NFCe_CE_P]
NfeStatusServico_3.10=https://nfce.sefaz.ce.gov.br/nfce/services/NfeStatusServico2
NfeAutorizacao_3.10=https://nfce.sefaz.ce.gov.br/nfce/services/NfeAutorizacao
NfeRetAutorizacao_3.10=https://nfce.sefaz.ce.gov.br/nfce/services/NfeRetAutorizacao
NfeConsultaProtocolo_3.10=https://nfce.sefaz.ce.gov.br/nfce/services/NfeConsulta2
NfeInutilizacao_3.10=https://nfce.sefaz.ce.gov.br/nfce/services/NfeInutilizacao2
RecepcaoEvento_1.00=https://nfce.sefaz.ce.gov.br/nfce/services/RecepcaoEvento
NfeConsultaCadastro_3.10=https://nfce.sefaz.ce.gov.br/nfce/services/CadConsultaCadastro2
URL-QRCode=http://nfce.sefaz.ce.gov.br/pages/ShowNFCe.html
URL-ConsultaNFCe=http://www.nfce.se.gov.br/portal/portalNoticias.jsp

[NFCe_CE_H]
NfeStatusServico_3.10=https://nfceh.sefaz.ce.gov.br/nfce/services/NfeStatusServico2
NfeAutorizacao_3.10=https://nfceh.sefaz.ce.gov.br/nfce/services/NfeAutorizacao
NfeRetAutorizacao_3.10=https://nfceh.sefaz.ce.gov.br/nfce/services/NfeRetAutorizacao
NfeConsultaProtocolo_3.10=https://nfceh.sefaz.ce.gov.br/nfce/services/NfeConsulta2
NfeInutilizacao_3.10=https://nfceh.sefaz.ce.gov.br/nfce/services/NfeInutilizacao2
RecepcaoEvento_1.00=https://nfceh.sefaz.ce.gov.br/nfce/services/RecepcaoEvento
NfeConsultaCadastro_3.10=https://nfceh.sefaz.ce.gov.br/nfce/services/CadConsultaCadastro2
URL-QRCode=http://nfceh.sefaz.ce.gov.br/pages/ShowNFCe.html
URL-ConsultaNFCe=http://www.nfce.se.gov.br/portal/portalNoticias.jsp

[NFCe_DF_P]
Usar=NFCe_SVRS_P
URL-QRCode=http://dec.fazenda.df.gov.br/ConsultarNFCe.aspx
URL-ConsultaNFCe=https://dec.fazenda.df.gov.br/NFCE/

[NFCe_DF_H]
Usar=NFCe_SVRS_H
URL-QRCode=http://dec.fazenda.df.gov.br/ConsultarNFCe.aspx
URL-ConsultaNFCe=https://dec.fazenda.df.gov.br/NFCE/

[NFCe_ES_P]
Usar=NFCe_SVRS_P
URL-QRCode=http://app.sefaz.es.gov.br/ConsultaNFCe/qrcode.aspx
URL-ConsultaNFCe=http://app.sefaz.es.gov.br/ConsultaNFCe

[NFCe_ES_H]
Usar=NFCe_SVRS_H
URL-QRCode=http://homologacao.sefaz.es.gov.br/ConsultaNFCe/qrcode.aspx
URL-ConsultaNFCe=http://app.sefaz.es.gov.br/ConsultaNFCe

[NFCe_GO_P]
NfeStatusServico_3.10=https://nfe.sefaz.go.gov.br/nfe/services/v2/NfeStatusServico2
NfeAutorizacao_3.10=https://nfe.sefaz.go.gov.br/nfe/services/v2/NfeAutorizacao
NfeRetAutorizacao_3.10=https://nfe.sefaz.go.gov.br/nfe/services/v2/NfeRetAutorizacao
NfeConsultaProtocolo_3.10=https://nfe.sefaz.go.gov.br/nfe/services/v2/NfeConsulta2
NfeInutilizacao_3.10=https://nfe.sefaz.go.gov.br/nfe/services/v2/NfeInutilizacao2
RecepcaoEvento_1.00=https://nfe.sefaz.go.gov.br/nfe/services/v2/RecepcaoEvento
AdministrarCSCNFCe_1.00=https://nfe.sefaz.go.gov.br/nfe/services/v2/CscNFCe
NfeConsultaCadastro_2.00=https://nfe.sefaz.go.gov.br/nfe/services/v2/CadConsultaCadastro2
NfeRecepcao_2.00=https://nfe.sefaz.go.gov.br/nfe/services/v2/NfeRecepcao2
NfeRetRecepcao_2.00=https://nfe.sefaz.go.gov.br/nfe/services/v2/NfeRetRecepcao2
URL-QRCode=https://nfe.sefaz.go.gov.br/nfeweb/sites/nfce/danfeNFCe
URL-ConsultaNFCe=http://www.nfce.go.gov.br/post/ver/214344/consulta-nfce

[NFCe_GO_H]
NfeStatusServico_3.10=https://homolog.sefaz.go.gov.br/nfe/services/v2/NfeStatusServico2
NfeAutorizacao_3.10=https://homolog.sefaz.go.gov.br/nfe/services/v2/NfeAutorizacao
NfeRetAutorizacao_3.10=https://homolog.sefaz.go.gov.br/nfe/services/v2/NfeRetAutorizacao
NfeConsultaProtocolo_3.10=https://homolog.sefaz.go.gov.br/nfe/services/v2/NfeConsulta2
NfeInutilizacao_3.10=https://homolog.sefaz.go.gov.br/nfe/services/v2/NfeInutilizacao2
RecepcaoEvento_1.00=https://homolog.sefaz.go.gov.br/nfe/services/v2/RecepcaoEvento
AdministrarCSCNFCe_1.00=https://homolog.sefaz.go.gov.br/nfe/services/v2/CscNFCe
NfeConsultaCadastro_2.00=https://homolog.sefaz.go.gov.br/nfe/services/v2/CadConsultaCadastro2
NfeRecepcao_2.00=https://homolog.sefaz.go.gov.br/nfe/services/v2/NfeRecepcao2
NfeRetRecepcao_2.00=https://homolog.sefaz.go.gov.br/nfe/services/v2/NfeRetRecepcao2
URL-QRCode=https://homolog.sefaz.go.gov.br/nfeweb/sites/nfce/danfeNFCe
URL-ConsultaNFCe=http://www.nfce.go.gov.br/post/ver/214344/consulta-nfce

[NFCe_MA_P]
Usar=NFCe_SVRS_P
URL-QRCode=http://www.nfce.sefaz.ma.gov.br/portal/consultarNFCe.jsp
URL-ConsultaNFCe=http://www.nfce.sefaz.ma.gov.br/portal/consultaNFe.do?method=preFilterCupom&

[NFCe_MA_H]
Usar=NFCe_SVRS_H
URL-QRCode=http://www.hom.nfce.sefaz.ma.gov.br/portal/consultarNFCe.jsp
URL-ConsultaNFCe=http://www.nfce.sefaz.ma.gov.br/portal/consultaNFe.do?method=preFilterCupom&

[NFCe_MT_P]
NfeStatusServico_3.10=https://nfce.sefaz.mt.gov.br/nfcews/services/NfeStatusServico2
NfeAutorizacao_3.10=https://nfce.sefaz.mt.gov.br/nfcews/services/NfeAutorizacao
NfeRetAutorizacao_3.10=https://nfce.sefaz.mt.gov.br/nfcews/services/NfeRetAutorizacao
NfeConsultaProtocolo_3.10=https://nfce.sefaz.mt.gov.br/nfcews/services/NfeConsulta2
NfeInutilizacao_3.10=https://nfce.sefaz.mt.gov.br/nfcews/services/NfeInutilizacao2
RecepcaoEvento_1.00=https://nfce.sefaz.mt.gov.br/nfcews/services/RecepcaoEvento
URL-QRCode=http://www.sefaz.mt.gov.br/nfce/consultanfce
URL-ConsultaNFCe=https://www.sefaz.mt.gov.br/nfce/consultanfce

[NFCe_MT_H]
NfeStatusServico_3.10=https://homologacao.sefaz.mt.gov.br/nfcews/services/NfeStatusServico2
NfeAutorizacao_3.10=https://homologacao.sefaz.mt.gov.br/nfcews/services/NfeAutorizacao
NfeRetAutorizacao_3.10=https://homologacao.sefaz.mt.gov.br/nfcews/services/NfeRetAutorizacao
NfeConsultaProtocolo_3.10=https://homologacao.sefaz.mt.gov.br/nfcews/services/NfeConsulta2
NfeInutilizacao_3.10=https://homologacao.sefaz.mt.gov.br/nfcews/services/NfeInutilizacao2
RecepcaoEvento_1.00=https://homologacao.sefaz.mt.gov.br/nfcews/services/RecepcaoEvento
URL-QRCode=http://homologacao.sefaz.mt.gov.br/nfce/consultanfce
URL-ConsultaNFCe=https://www.sefaz.mt.gov.br/nfce/consultanfce

[NFCe_MS_P]
NfeStatusServico_3.10=https://nfce.fazenda.ms.gov.br/producao/services2/NfeStatusServico2
NfeAutorizacao_3.10=https://nfce.fazenda.ms.gov.br/producao/services2/NfeAutorizacao
NfeRetAutorizacao_3.10=https://nfce.fazenda.ms.gov.br/producao/services2/NfeRetAutorizacao
NfeConsultaProtocolo_3.10=https://nfce.fazenda.ms.gov.br/producao/services2/NfeConsulta2
NfeInutilizacao_3.10=https://nfce.fazenda.ms.gov.br/producao/services2/NfeInutilizacao2
RecepcaoEvento_1.00=https://nfce.fazenda.ms.gov.br/producao/services2/RecepcaoEvento
URL-QRCode=http://www.dfe.ms.gov.br/nfce/qrcode
URL-ConsultaNFCe=http://www.dfe.ms.gov.br/nfce/

[NFCe_MS_H]
NfeStatusServico_3.10=https://homologacao.nfce.fazenda.ms.gov.br/homologacao/services2/NfeStatusServico2
NfeAutorizacao_3.10=https://homologacao.nfce.fazenda.ms.gov.br/homologacao/services2/NfeAutorizacao
NfeRetAutorizacao_3.10=https://homologacao.nfce.fazenda.ms.gov.br/homologacao/services2/NfeRetAutorizacao
NfeConsultaProtocolo_3.10=https://homologacao.nfce.fazenda.ms.gov.br/homologacao/services2/NfeConsulta2
NfeInutilizacao_3.10=https://homologacao.nfce.fazenda.ms.gov.br/homologacao/services2/NfeInutilizacao2
RecepcaoEvento_1.00=https://homologacao.nfce.fazenda.ms.gov.br/homologacao/services2/RecepcaoEvento
URL-QRCode=http://www.dfe.ms.gov.br/nfce/qrcode
URL-ConsultaNFCe=http://www.dfe.ms.gov.br/nfce/

[NFCe_MG_P]

[NFCe_MG_H]

[NFCe_PA_P]
Usar=NFCe_SVRS_P
URL-QRCode=https://appnfc.sefa.pa.gov.br/portal/view/consultas/nfce/nfceForm.seam
URL-ConsultaNFCe=https://appnfc.sefa.pa.gov.br/portal/view/consultas/nfce/consultanfce.seam

[NFCe_PA_H]
Usar=NFCe_SVRS_H
URL-QRCode=https://appnfc.sefa.pa.gov.br/portal-homologacao/view/consultas/nfce/nfceForm.seam
URL-ConsultaNFCe=https://appnfc.sefa.pa.gov.br/portal/view/consultas/nfce/consultanfce.seam

[NFCe_PB_P]
Usar=NFCe_SVRS_P
URL-QRCode=http://www.receita.pb.gov.br/nfce
URL-ConsultaNFCe=https://www.receita.pb.gov.br/ser/servirtual/documentos-fiscais/nfc-e/consultar-nfc-e

[NFCe_PB_H]
Usar=NFCe_SVRS_H
URL-QRCode=http://www.receita.pb.gov.br/nfcehom
URL-ConsultaNFCe=https://www.receita.pb.gov.br/ser/servirtual/documentos-fiscais/nfc-e/consultar-nfc-e

[NFCe_PR_P]
NfeStatusServico_3.10=https://nfce.fazenda.pr.gov.br/nfce/NFeStatusServico3
NfeAutorizacao_3.10=https://nfce.fazenda.pr.gov.br/nfce/NFeAutorizacao3
NfeRetAutorizacao_3.10=https://nfce.fazenda.pr.gov.br/nfce/NFeRetAutorizacao3
NfeConsultaProtocolo_3.10=https://nfce.fazenda.pr.gov.br/nfce/NFeConsulta3
NfeInutilizacao_3.10=https://nfce.fazenda.pr.gov.br/nfce/NFeInutilizacao3
RecepcaoEvento_1.00=https://nfce.fazenda.pr.gov.br/nfce/NFeRecepcaoEvento
URL-QRCode=http://www.dfeportal.fazenda.pr.gov.br/dfe-portal/rest/servico/consultaNFCe
URL-ConsultaNFCe=http://www.fazenda.pr.gov.br

[NFCe_PR_H]
NfeStatusServico_3.10=https://homologacao.nfce.fazenda.pr.gov.br/nfce/NFeStatusServico3
NfeAutorizacao_3.10=https://homologacao.nfce.fazenda.pr.gov.br/nfce/NFeAutorizacao3
NfeRetAutorizacao_3.10=https://homologacao.nfce.fazenda.pr.gov.br/nfce/NFeRetAutorizacao3
NfeConsultaProtocolo_3.10=https://homologacao.nfce.fazenda.pr.gov.br/nfce/NFeConsulta3
NfeInutilizacao_3.10=https://homologacao.nfce.fazenda.pr.gov.br/nfce/NFeInutilizacao3
RecepcaoEvento_1.00=https://homologacao.nfce.fazenda.pr.gov.br/nfce/NFeRecepcaoEvento
URL-QRCode=http://www.dfeportal.fazenda.pr.gov.br/dfe-portal/rest/servico/consultaNFCe
URL-ConsultaNFCe=http://www.fazenda.pr.gov.br

[NFCe_PE_P]
NfeStatusServico_3.10=https://nfce.svrs.rs.gov.br/ws/NfeStatusServico/NfeStatusServico2.asmx
NfeAutorizacao_3.10=https://nfce.svrs.rs.gov.br/ws/NfeAutorizacao/NfeAutorizacao.asmx
NfeRetAutorizacao_3.10=https://nfce.svrs.rs.gov.br/ws/NfeRetAutorizacao/NfeRetAutorizacao.asmx
NfeConsultaProtocolo_3.10=https://nfce.svrs.rs.gov.br/ws/NfeConsulta/NfeConsulta2.asmx
NfeInutilizacao_3.10=https://nfce.svrs.rs.gov.br/ws/nfeinutilizacao/nfeinutilizacao2.asmx
RecepcaoEvento_1.00=https://nfce.svrs.rs.gov.br/ws/recepcaoevento/recepcaoevento.asmx
URL-QRCode=http://nfce.sefaz.pe.gov.br/nfce-web/consultarNFCe
URL-ConsultaNFCe=http://nfce.sefaz.pe.gov.br/nfce-web/entradaConsNfce?tp=C

[NFCe_PE_H]
NfeStatusServico_3.10=https://nfce-homologacao.svrs.rs.gov.br/ws/NfeStatusServico/NfeStatusServico2.asmx
NfeAutorizacao_3.10=https://nfce-homologacao.svrs.rs.gov.br/ws/NfeAutorizacao/NfeAutorizacao.asmx
NfeRetAutorizacao_3.10=https://nfce-homologacao.svrs.rs.gov.br/ws/NfeRetAutorizacao/NfeRetAutorizacao.asmx
NfeConsultaProtocolo_3.10=https://nfce-homologacao.svrs.rs.gov.br/ws/NfeConsulta/NfeConsulta2.asmx
NfeInutilizacao_3.10=https://nfce-homologacao.svrs.rs.gov.br/ws/nfeinutilizacao/nfeinutilizacao2.asmx
RecepcaoEvento_1.00=https://nfce-homologacao.svrs.rs.gov.br/ws/recepcaoevento/recepcaoevento.asmx
URL-QRCode=http://nfcehomolog.sefaz.pe.gov.br/nfce-web/consultarNFCe
URL-ConsultaNFCe=http://nfce.sefaz.pe.gov.br/nfce-web/entradaConsNfce?tp=C

[NFCe_PI_P]
Usar=NFCe_SVRS_P
URL-ConsultaNFCe=http://webas.sefaz.pi.gov.br/nfceweb/

[NFCe_PI_H]
Usar=NFCe_SVRS_H
URL-ConsultaNFCe=http://webas.sefaz.pi.gov.br/nfceweb/

[NFCe_RJ_P]
Usar=NFCe_SVRS_P
URL-QRCode=http://www4.fazenda.rj.gov.br/consultaNFCe/QRCode?
URL-ConsultaNFCe=http://www4.fazenda.rj.gov.br/consultaDFe/paginas/consultaChaveAcesso.faces

[NFCe_RJ_H]
Usar=NFCe_SVRS_H
URL-QRCode=http://www4.fazenda.rj.gov.br/consultaNFCe/QRCode?
URL-ConsultaNFCe=http://www4.fazenda.rj.gov.br/consultaDFe/paginas/consultaChaveAcesso.faces

[NFCe_RN_P]
Usar=NFCe_SVRS_P
URL-QRCode=http://nfce.set.rn.gov.br/consultarNFCe.aspx
URL-ConsultaNFCe=http://nfce.set.rn.gov.br/portalDFE/NFCe/ConsultaNFCe.aspx

[NFCe_RN_H]
Usar=NFCe_SVRS_H
URL-QRCode=http://hom.nfce.set.rn.gov.br/consultarNFCe.aspx
URL-ConsultaNFCe=http://nfce.set.rn.gov.br/portalDFE/NFCe/ConsultaNFCe.aspx

[NFCe_RS_P]
NfeStatusServico_3.10=https://nfce.sefazrs.rs.gov.br/ws/NfeStatusServico/NfeStatusServico2.asmx
NfeAutorizacao_3.10=https://nfce.sefazrs.rs.gov.br/ws/NfeAutorizacao/NfeAutorizacao.asmx
NfeRetAutorizacao_3.10=https://nfce.sefazrs.rs.gov.br/ws/NfeRetAutorizacao/NfeRetAutorizacao.asmx
NfeConsultaProtocolo_3.10=https://nfce.sefazrs.rs.gov.br/ws/NfeConsulta/NfeConsulta2.asmx
NfeInutilizacao_3.10=https://nfce.sefazrs.rs.gov.br/ws/nfeinutilizacao/nfeinutilizacao2.asmx
RecepcaoEvento_1.00=https://nfce.sefazrs.rs.gov.br/ws/recepcaoevento/recepcaoevento.asmx
URL-QRCode=https://www.sefaz.rs.gov.br/NFCE/NFCE-COM.aspx
URL-ConsultaNFCe=https://www.sefaz.rs.gov.br/NFE/NFE-COM.aspx

[NFCe_RS_H]
NfeStatusServico_3.10=https://nfce-homologacao.sefazrs.rs.gov.br/ws/NfeStatusServico/NfeStatusServico2.asmx
NfeAutorizacao_3.10=https://nfce-homologacao.sefazrs.rs.gov.br/ws/NfeAutorizacao/NfeAutorizacao.asmx
NfeRetAutorizacao_3.10=https://nfce-homologacao.sefazrs.rs.gov.br/ws/NfeRetAutorizacao/NfeRetAutorizacao.asmx
NfeConsultaProtocolo_3.10=https://nfce-homologacao.sefazrs.rs.gov.br/ws/NfeConsulta/NfeConsulta2.asmx
NfeInutilizacao_3.10=https://nfce-homologacao.sefazrs.rs.gov.br/ws/nfeinutilizacao/nfeinutilizacao2.asmx
RecepcaoEvento_1.00=https://nfce-homologacao.sefazrs.rs.gov.br/ws/recepcaoevento/recepcaoevento.asmx
URL-QRCode=https://www.sefaz.rs.gov.br/NFCE/NFCE-COM.aspx
URL-ConsultaNFCe=https://www.sefaz.rs.gov.br/NFE/NFE-COM.aspx

[NFCe_RO_P]
Usar=NFCe_SVRS_P
URL-QRCode=http://www.nfce.sefin.ro.gov.br/consultanfce/consulta.jsp
URL-ConsultaNFCe=http://www.nfce.sefin.ro.gov.br/home.jsp

[NFCe_RO_H]
Usar=NFCe_SVRS_H
URL-QRCode=http://www.nfce.sefin.ro.gov.br/consultanfce/consulta.jsp
URL-ConsultaNFCe=http://www.nfce.sefin.ro.gov.br/home.jsp

[NFCe_RR_P]
Usar=NFCe_SVRS_P
URL-ConsultaNFCe=https://www.sefaz.rr.gov.br/nfce/servlet/wp_consulta_nfce

[NFCe_RR_H]
Usar=NFCe_SVRS_H
URL-ConsultaNFCe=https://www.sefaz.rr.gov.br/nfce/servlet/wp_consulta_nfce

[NFCe_SC_P]
Usar=NFCe_SVRS_P
URL-ConsultaNFCe=http://nfe.sef.sc.gov.br/index.php?option=com_wrapper&Itemid=50

[NFCe_SC_H]
Usar=NFCe_SVRS_H
URL-ConsultaNFCe=http://nfe.sef.sc.gov.br/index.php?option=com_wrapper&Itemid=50

[NFCe_SP_P]
NfeStatusServico_3.10=https://nfce.fazenda.sp.gov.br/ws/nfestatusservico2.asmx
NfeAutorizacao_3.10=https://nfce.fazenda.sp.gov.br/ws/nfeautorizacao.asmx
NfeRetAutorizacao_3.10=https://nfce.fazenda.sp.gov.br/ws/nferetautorizacao.asmx
NfeConsultaProtocolo_3.10=https://nfce.fazenda.sp.gov.br/ws/nfeconsulta2.asmx
NfeInutilizacao_3.10=https://nfce.fazenda.sp.gov.br/ws/nfeinutilizacao2.asmx
RecepcaoEvento_1.00=https://nfce.fazenda.sp.gov.br/ws/recepcaoevento.asmx
EventoEPEC_1.00=https://nfce.epec.fazenda.sp.gov.br/EPECws/RecepcaoEPEC.asmx
URL-QRCode=https://www.nfce.fazenda.sp.gov.br/NFCeConsultaPublica/Paginas/ConsultaQRCode.aspx
URL-ConsultaNFCe=https://www.nfce.fazenda.sp.gov.br/NFCeConsultaPublica/Paginas/ConsultaPublica.aspx

[NFCe_SP_H]
NfeStatusServico_3.10=https://homologacao.nfce.fazenda.sp.gov.br/ws/nfestatusservico2.asmx
NfeAutorizacao_3.10=https://homologacao.nfce.fazenda.sp.gov.br/ws/nfeautorizacao.asmx
NfeRetAutorizacao_3.10=https://homologacao.nfce.fazenda.sp.gov.br/ws/nferetautorizacao.asmx
NfeConsultaProtocolo_3.10=https://homologacao.nfce.fazenda.sp.gov.br/ws/nfeconsulta2.asmx
NfeInutilizacao_3.10=https://homologacao.nfce.fazenda.sp.gov.br/ws/nfeinutilizacao2.asmx
RecepcaoEvento_1.00=https://homologacao.nfce.fazenda.sp.gov.br/ws/recepcaoevento.asmx
EventoEPEC_1.00=https://homologacao.nfce.epec.fazenda.sp.gov.br/EPECws/RecepcaoEPEC.asmx
URL-QRCode=https://www.homologacao.nfce.fazenda.sp.gov.br/NFCeConsultaPublica/Paginas/ConsultaQRCode.aspx
URL-ConsultaNFCe=https://www.nfce.fazenda.sp.gov.br/NFCeConsultaPublica/Paginas/ConsultaPublica.aspx

[NFCe_SE_P]
Usar=NFCe_SVRS_P
URL-QRCode=http://www.nfce.se.gov.br/portal/consultarNFCe.jsp
URL-ConsultaNFCe=http://www.nfce.se.gov.br/portal/portalNoticias.jsp?jsp=barra-menu/servicos/consultaDANFENFCe.htm

[NFCe_SE_H]
Usar=NFCe_SVRS_H
URL-QRCode=http://www.hom.nfe.se.gov.br/portal/consultarNFCe.jsp
URL-ConsultaNFCe=http://www.nfce.se.gov.br/portal/portalNoticias.jsp?jsp=barra-menu/servicos/consultaDANFENFCe.htm

[NFCe_TO_P]
Usar=NFCe_SVRS_P
URL-QRCode=http://apps.sefaz.to.gov.br/portal-nfce/qrcodeNFCe
URL-ConsultaNFCe=https://www.sefaz.rs.gov.br/NFE/NFE-COM.aspx?

[NFCe_TO_H]
Usar=NFCe_SVRS_H
URL-QRCode=http://apps.sefaz.to.gov.br/portal-nfcehomologacao/qrcodeNFCe
URL-ConsultaNFCe=https://www.sefaz.rs.gov.br/NFE/NFE-COM.aspx?

[NFCe_AN_P]
Usar=NFe_AN_P

[NFCe_AN_H]
Usar=NFe_AN_H

[NFCe_SVAN_P]

[NFCe_SVAN_H]

[NFCe_SVRS_P]
NfeStatusServico_3.10=https://nfce.svrs.rs.gov.br/ws/NfeStatusServico/NfeStatusServico2.asmx
NfeAutorizacao_3.10=https://nfce.svrs.rs.gov.br/ws/NfeAutorizacao/NfeAutorizacao.asmx
NfeRetAutorizacao_3.10=https://nfce.svrs.rs.gov.br/ws/NfeRetAutorizacao/NfeRetAutorizacao.asmx
NfeConsultaProtocolo_3.10=https://nfce.svrs.rs.gov.br/ws/NfeConsulta/NfeConsulta2.asmx
NfeInutilizacao_3.10=https://nfce.svrs.rs.gov.br/ws/nfeinutilizacao/nfeinutilizacao2.asmx
RecepcaoEvento_1.00=https://nfce.svrs.rs.gov.br/ws/recepcaoevento/recepcaoevento.asmx

[NFCe_SVRS_H]
NfeStatusServico_3.10=https://nfce-homologacao.svrs.rs.gov.br/ws/NfeStatusServico/NfeStatusServico2.asmx
NfeAutorizacao_3.10=https://nfce-homologacao.svrs.rs.gov.br/ws/NfeAutorizacao/NfeAutorizacao.asmx
NfeRetAutorizacao_3.10=https://nfce-homologacao.svrs.rs.gov.br/ws/NfeRetAutorizacao/NfeRetAutorizacao.asmx
NfeConsultaProtocolo_3.10=https://nfce-homologacao.svrs.rs.gov.br/ws/NfeConsulta/NfeConsulta2.asmx
NfeInutilizacao_3.10=https://nfce-homologacao.svrs.rs.gov.br/ws/nfeinutilizacao/nfeinutilizacao2.asmx
RecepcaoEvento_1.00=https://nfce-homologacao.svrs.rs.gov.br/ws/recepcaoevento/recepcaoevento.asmx
)INI";

}  // namespace

// Looks a built-in text up by name, ignoring case, so "zorvnfeservicos" finds the table as well.
// The caller gets its own copy and may change it without affecting later calls; each successful
// call copies the whole table, so a caller making many lookups does better to keep the result. The
// name is only read during the call and need not outlive it.
std::string TextoRecurso(std::string_view nome) {
    // The conversion is written out because a std::string is not built implicitly from a
    // string_view. The text starts directly with its comment line and ends with a line break, as
    // the raw literal keeps its line breaks exactly as typed. A further resource would need its
    // own test before the final return.
    if (platform::iguaisSemCaixa(nome, "ZorvNFeServicos")) return std::string(kZorvNFeServicos);
    // An unknown name is not an error here: it gives an empty string, which the caller has to test
    // for. It can't be confused with the table, whose text is never empty.
    return {};
}

}  // namespace zorv::fiscal
