#pragma once
// Invoice XML writer: turns a TNFe into the NF-e/NFC-e layout (3.10, 3.00 and 2.00).
#include <string>
#include <vector>

#include "fiscal/model/codigos/enumeracoes.h"
#include "fiscal/model/codigos/enumeracoes_impostos.h"
#include "fiscal/model/xml/gerador.h"
#include "fiscal/model/xml/geradorvariant.h"

namespace zorv::fiscal {

class TNFe;
struct TDetCollectionItem;
struct TICMS;

// TXT layout of a layout version ("3.10", "2.00" or "1.10", compared exactly) as its upper-case
// lines; empty for any other text, which leaves the generator without TXT output.
std::vector<std::string> LayoutTXTNFe(const std::string& versao);

// Writes one invoice; never throws for bad values: each broken rule is an alert in
// Gerador.ListaDeAlertas and the XML is written anyway.
class TNFeW {
public:
    // The writer's own options.
    struct TGeradorOpcoes {
        bool AjustarTagNro = true;
        bool GerarTagIPIparaNaoTributado = true;
        bool GerarTXTSimultaneamente = false;
        bool NormatizarMunicipios = false;
        TnfTagAssinatura GerarTagAssinatura = taSomenteSeAssinada;
        std::string PathArquivoMunicipios;
        bool ValidarInscricoes = false;
        bool ValidarListaServicos = false;
    };

    // Keeps the document (not owned); the generator leaves the frame groups out of alert paths.
    explicit TNFeW(TNFe& AOwner);

    TGerador Gerador;
    TNFe& NFe;
    TGeradorOpcoes Opcoes;

    // Writes the document into Gerador.ArquivoFormatoXML and stores the access key in the
    // model (infNFe.ID, Ide.cDV, Ide.cNF); true when the alert list is empty at the end.
    bool GerarXML();

private:
    bool v310_ = false;
    // Layout version times 100 (310 for 3.10), set at the start of each run.
    int ver_ = 200;
    std::string versaoDF_;

    // Shorthands over the generator.
    void campo(TTipoCampo tipo, const std::string& id, const std::string& tag, int min, int max, int ocorrencia,
               const Variant& valor, const std::string& descricao = "", bool tratarTexto = true);
    void taxa(const std::string& id, const std::string& tag, int ocorrencia, const Variant& valor,
              const std::string& descricao);
    void grupo(const std::string& tag, const std::string& id = "");
    void fecha(const std::string& tag);
    void alerta(const std::string& id, const std::string& tag, const std::string& descricao, const std::string& texto);
    void alertaLimite(const std::string& id, const std::string& tag, const std::string& descricao, int limite);
    std::string dataHoraComFuso(platform::TDateTime dataHora) const;
    double versao() const;

    // Frame and identification.
    void GerarInfNFe();
    void GerarIde();
    void GerarIdeNFref();
    std::string textoProtocolo() const;

    // Parties and places.
    void GerarEmit();
    void GerarEmitEnderEmit();
    void GerarAvulsa();
    void GerarDest();
    std::string GerarDestEnderDest();
    void GerarRetirada();
    void GerarEntrega();
    void GerarautXML();
    void NormatizarMunicipio(int cPais, std::string& UF, std::string& xMun, int& cMun) const;
    std::string ObterMunicipioArquivo(const std::string& xMun, const std::string& UF, int cMun) const;

    // Items and product detail.
    void GerarDet();
    void GerarDetProd(int i);
    void GerarDetProdNVE(int i);
    void GerarDetProdDI(int i);
    void GerarDetProdDIadi(int i, int j);
    void GerarDetProddetExport(int i);
    void GerarDetProdVeicProd(int i);
    void GerarDetProdMed(int i);
    void GerarDetProdArma(int i);
    void GerarDetProdComb(int i);
    void GerarDetProdCombCIDE(int i);
    void GerarDetProdCombEncerrante(int i);
    void GerarDetProdCombICMS(int i);
    void GerarDetProdCombICMSInter(int i);
    void GerarDetProdCombICMSCons(int i);
    void GerarDetImposto(int i);

    // ICMS.
    void GerarDetImpostoICMS(int i);
    static std::string NomeGrupoICMS(TnfCSTIcms cst);
    void GerarDetImpostoICMSUFDest(int i);
    void icmsCST(const TICMS& icms);
    void icmsCSOSN(const TICMS& icms);
    void icmsProprio(const TICMS& icms);
    void icmsST(const TICMS& icms, bool pMVASTDuasCasas);
    void icmsDeson(const TICMS& icms, const std::string& idValor, const std::string& idMotivo, int desdeVersao);
    void icmsCampo(const TICMS& icms, const std::string& tag, int ocorrencia = 1);

    // Other item taxes.
    void GerarDetImpostoIPI(int i);
    void GerarDetImpostoII(int i);
    void GerarDetImpostoPIS(int i);
    void GerarDetImpostoPISST(int i);
    void GerarDetImpostoCOFINS(int i);
    void GerarDetImpostoCOFINSST(int i);
    void GerarDetImpostoISSQN(int i);
    void GerarDetImpostoDevol(int i);
    struct Contribuicao;
    void contribuicao(const Contribuicao& c);
    void contribuicaoST(const Contribuicao& c);

    // Totals, transport, billing, payments and additional data.
    void GerarTotal();
    void GerarTotalICMSTotal();
    void GerarTotalISSQNtot();
    void GerarTotalretTrib();
    void GerarTransp();
    void GerarTranspTransporta();
    void GerarTranspRetTransp();
    void GerarTranspVeicTransp();
    void GerarTranspReboque();
    void GerarTranspVol();
    void GerarTranspVolLacres(int i);
    void GerarCobr();
    void GerarCobrFat();
    void GerarCobrDup();
    void GerarPag();
    void GerarInfAdic();
    void GerarInfAdicObsCont();
    void GerarInfAdicObsFisco();
    void GerarInfAdicProcRef();
    void GerarExporta();
    void GerarCompra();
    void GerarCana();
    void GerarCanaForDia();
    void GerarCanaDeduc();
};

}  // namespace zorv::fiscal
