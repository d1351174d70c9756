"""SOAP 1.2 side of the authority simulator: the service table, reading a
request envelope and writing replies in the form the authorities use."""

from xml.sax.saxutils import escape, quoteattr

from lxml import etree

import sim_checks

SOAP12_NS = "http://www.w3.org/2003/05/soap-envelope"
SOAP11_NS = "http://schemas.xmlsoap.org/soap/envelope/"
WSDL_NS = sim_checks.NFE_NS + "/wsdl/"
CONTENT_TYPE = "application/soap+xml; charset=utf-8"


class Service:
    """One web service: its name, operation, result element, request root
    and schema stem."""

    def __init__(self, name, operation, result, root, stem, extra_actions=(),
                 body_element="nfeDadosMsg", header=True):
        self.name = name
        # stem None: no published schema here, the request is not validated.
        self.body_element = body_element
        self.header = header
        self.operation = operation
        self.result = result
        self.root = root
        self.stem = stem
        self.namespace = WSDL_NS + name
        self.actions = {self.namespace.lower(),
                        (self.namespace + "/" + operation).lower()}
        for extra in extra_actions:
            self.actions.add((self.namespace + "/" + extra).lower())


SERVICES = {s.name: s for s in [
    Service("NfeStatusServico2", "nfeStatusServicoNF2", "nfeStatusServicoNF2Result",
            "consStatServ", "consStatServ"),
    Service("NfeStatusServico", "nfeStatusServicoNF", "nfeStatusServicoNFResult",
            "consStatServ", "consStatServ"),
    Service("NfeAutorizacao", "nfeAutorizacaoLote", "nfeAutorizacaoLoteResult",
            "enviNFe", "enviNFe"),
    Service("NfeRecepcao2", "nfeRecepcaoLote2", "nfeRecepcaoLote2Result",
            "enviNFe", "enviNFe"),
    Service("NfeRetAutorizacao", "nfeRetAutorizacaoLote", "nfeRetAutorizacaoLoteResult",
            "consReciNFe", "consReciNFe"),
    Service("NfeRetRecepcao2", "nfeRetRecepcao2", "nfeRetRecepcao2Result",
            "consReciNFe", "consReciNFe"),
    Service("NfeConsulta2", "nfeConsultaNF2", "nfeConsultaNF2Result",
            "consSitNFe", "consSitNFe"),
    Service("NfeConsulta", "nfeConsultaNF", "nfeConsultaNFResult",
            "consSitNFe", "consSitNFe"),
    Service("RecepcaoEvento", "nfeRecepcaoEvento", "nfeRecepcaoEventoResult",
            "envEvento", "envEvento"),
    Service("NfeInutilizacao2", "nfeInutilizacaoNF2", "nfeInutilizacaoNF2Result",
            "inutNFe", "inutNFe"),
    Service("NfeInutilizacao", "nfeInutilizacaoNF", "nfeInutilizacaoNFResult",
            "inutNFe", "inutNFe", extra_actions=("NfeInutilizacao",)),
    Service("CadConsultaCadastro2", "consultaCadastro2", "consultaCadastro2Result",
            "ConsCad", "consCad"),
    Service("NfeConsultaDest", "nfeConsultaNFDest", "nfeConsultaNFDestResult",
            "consNFeDest", None),
    Service("NfeDownloadNF", "nfeDownloadNF", "nfeDownloadNFResult",
            "downloadNFe", "downloadNFe"),
    Service("CscNFCe", "admCscNFCe", "cscNFCeResult", "admCscNFCe", None),
    Service("NFeDistribuicaoDFe", "nfeDistDFeInteresse", "nfeDistDFeInteresseResult",
            "distDFeInt", "distDFeInt", body_element="nfeDistDFeInteresse", header=False),
]}


class SoapFault(Exception):
    """A request the service cannot even read: answered with a SOAP fault."""

    def __init__(self, http_status, code, reason, service=None):
        super().__init__(reason)
        self.http_status = http_status
        self.code = code
        self.reason = reason
        self.service = service


class Request:
    """A checked request: the service, the header values and the message."""

    def __init__(self, service, cuf, versao_dados, message):
        self.service = service
        self.cuf = cuf
        self.versao_dados = versao_dados
        self.message = message


def _media_type(content_type):
    parts = [p.strip() for p in (content_type or "").split(";")]
    params = {}
    for p in parts[1:]:
        if "=" in p:
            k, v = p.split("=", 1)
            params[k.strip().lower()] = v.strip().strip('"')
    return parts[0].lower(), params


def service_from_path(path):
    """The service named by the last segment of the URL path, if any."""
    last = path.split("?", 1)[0].rstrip("/").rsplit("/", 1)[-1]
    for ext in (".asmx", ".svc"):
        if last.lower().endswith(ext):
            last = last[:-len(ext)]
    for name in SERVICES:
        if name.lower() == last.lower():
            return SERVICES[name]
    return None


def read_request(path, headers, body):
    """Checks the HTTP and SOAP layers; raises SoapFault on any fault."""
    media, params = _media_type(headers.get("Content-Type"))
    if media != "application/soap+xml" or params.get("charset", "").lower() != "utf-8":
        raise SoapFault(415, "Sender",
                        "Content-Type não suportado: %s (esperado %s)"
                        % (headers.get("Content-Type"), CONTENT_TYPE))
    try:
        root = sim_checks.parse_xml(body)
    except etree.XMLSyntaxError as exc:
        raise SoapFault(400, "Sender", "XML mal formado: %s" % exc) from exc
    if root.tag == "{%s}Envelope" % SOAP11_NS:
        raise SoapFault(400, "VersionMismatch", "Somente SOAP 1.2 é aceito")
    if root.tag != "{%s}Envelope" % SOAP12_NS:
        raise SoapFault(400, "Sender", "Elemento raiz não é soap12:Envelope")
    header = root.find("{%s}Header" % SOAP12_NS)
    soap_body = root.find("{%s}Body" % SOAP12_NS)
    if soap_body is None:
        raise SoapFault(400, "Sender", "Envelope sem Body")
    dados = [c for c in soap_body if isinstance(c.tag, str)]
    if len(dados) != 1 or etree.QName(dados[0]).localname not in ("nfeDadosMsg",
                                                                   "nfeDistDFeInteresse"):
        raise SoapFault(400, "Sender", "Body deve conter um único nfeDadosMsg")
    dados = dados[0]
    ns = etree.QName(dados).namespace or ""
    service = None
    if ns.startswith(WSDL_NS):
        service = SERVICES.get(ns[len(WSDL_NS):])
    if service is None:
        raise SoapFault(400, "Sender", "Namespace de nfeDadosMsg desconhecido: %s" % ns)
    if etree.QName(dados).localname != service.body_element:
        raise SoapFault(400, "Sender", "Body de %s deve conter %s"
                        % (service.name, service.body_element), service)
    if service.body_element != "nfeDadosMsg":
        # The distribution wraps the message in its operation element.
        inner = dados.find("{%s}nfeDadosMsg" % service.namespace)
        if inner is None:
            raise SoapFault(400, "Sender", "%s sem nfeDadosMsg" % service.body_element, service)
        dados = inner
    by_path = service_from_path(path)
    if by_path is not None and by_path is not service:
        raise SoapFault(400, "Sender", "Serviço %s enviado ao endereço de %s"
                        % (service.name, by_path.name), service)
    action = headers.get("SOAPAction")
    if action is None:
        action = params.get("action")
    action = (action or "").strip().strip('"')
    if action.lower() not in service.actions:
        raise SoapFault(400, "Sender", "SOAPAction não reconhecido: \"%s\" para %s"
                        % (action, service.name), service)
    message = [c for c in dados if isinstance(c.tag, str)]
    if len(message) != 1:
        raise SoapFault(400, "Sender", "nfeDadosMsg deve conter uma única mensagem", service)
    if not service.header:
        if header is not None and len(header):
            raise SoapFault(400, "Sender", "%s não leva cabeçalho SOAP" % service.name, service)
        cuf = sim_checks.child_text(message[0], "cUFAutor") or "91"
        return Request(service, cuf.zfill(2), message[0].get("versao", ""), message[0])
    cab = header.find("{%s}nfeCabecMsg" % service.namespace) if header is not None else None
    if cab is None:
        raise SoapFault(400, "Sender", "nfeCabecMsg ausente ou de outro namespace (esperado %s)"
                        % service.namespace, service)
    cuf = sim_checks.text_of(cab, "{%s}cUF" % service.namespace)
    versao = sim_checks.text_of(cab, "{%s}versaoDados" % service.namespace)
    if not cuf.isdigit() or len(cuf) != 2 or not versao:
        raise SoapFault(400, "Sender", "nfeCabecMsg sem cUF ou versaoDados válidos", service)
    return Request(service, cuf, versao, message[0])


def reply_envelope(service, cuf, versao_dados, payload, namespace=None):
    """The reply envelope of a service, as the authorities write it."""
    ns = namespace or service.namespace
    return ('<?xml version="1.0" encoding="utf-8"?>'
            '<soap:Envelope xmlns:soap="%s" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"'
            ' xmlns:xsd="http://www.w3.org/2001/XMLSchema">'
            '%s<soap:Body><%s xmlns=%s>%s</%s></soap:Body></soap:Envelope>'
            % (SOAP12_NS, _reply_header(service, ns, cuf, versao_dados),
               service.result, quoteattr(ns), payload, service.result)).encode("utf-8")


def _reply_header(service, ns, cuf, versao_dados):
    if not service.header:
        return ""
    return ('<soap:Header><nfeCabecMsg xmlns=%s><cUF>%s</cUF><versaoDados>%s</versaoDados>'
            '</nfeCabecMsg></soap:Header>' % (quoteattr(ns), escape(cuf), escape(versao_dados)))


def fault_envelope(code, reason):
    """A SOAP 1.2 fault."""
    if code not in ("Sender", "Receiver", "VersionMismatch", "MustUnderstand"):
        code = "Receiver"
    return ('<?xml version="1.0" encoding="utf-8"?>'
            '<soap:Envelope xmlns:soap="%s"><soap:Body><soap:Fault>'
            '<soap:Code><soap:Value>soap:%s</soap:Value></soap:Code>'
            '<soap:Reason><soap:Text xml:lang="pt-BR">%s</soap:Text></soap:Reason>'
            '</soap:Fault></soap:Body></soap:Envelope>'
            % (SOAP12_NS, code, escape(reason))).encode("utf-8")
