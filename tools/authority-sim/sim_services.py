"""The services of the authority simulator: per-key state and the answer
of each service to a request whose envelope has already been checked."""

import base64
import datetime
import gzip
import json
import os
import threading
import time
from xml.sax.saxutils import escape

from lxml import etree

import sim_checks
from sim_checks import nfe, child_text, text_of

VER_APLIC = "SIM-ZORV-1.00"

MOTIVOS = {
    100: "Autorizado o uso da NF-e",
    101: "Cancelamento de NF-e homologado",
    102: "Inutilização de número homologado",
    103: "Lote recebido com sucesso",
    104: "Lote processado",
    105: "Lote em processamento",
    106: "Lote não localizado",
    107: "Serviço em Operação",
    108: "Serviço Paralisado Momentaneamente (curto prazo)",
    109: "Serviço Paralisado sem Previsão",
    110: "Uso Denegado",
    111: "Consulta cadastro com uma ocorrência",
    137: "Nenhum documento localizado",
    138: "Documento localizado",
    139: "Pedido de Download processado",
    140: "Download disponibilizado",
    152: "CSC revogado",
    128: "Lote de Evento Processado",
    135: "Evento registrado e vinculado a NF-e",
    136: "Evento registrado, mas não vinculado a NF-e",
    150: "Autorizado o uso da NF-e, autorização fora de prazo",
    151: "Cancelamento de NF-e homologado fora de prazo",
    155: "Cancelamento homologado fora de prazo",
    204: "Rejeição: Duplicidade de NF-e",
    205: "Rejeição: NF-e está denegada na base de dados da SEFAZ",
    213: "Rejeição: CNPJ-Base do Emitente difere do CNPJ-Base do Certificado Digital",
    214: "Rejeição: Tamanho da mensagem excedeu o limite estabelecido",
    215: "Rejeição: Falha no schema XML",
    217: "Rejeição: NF-e não consta na base de dados da SEFAZ",
    222: "Rejeição: Protocolo de Autorização de Uso difere do cadastrado",
    225: "Rejeição: Falha no Schema XML do lote de NFe",
    236: "Rejeição: Chave de Acesso com dígito verificador inválido",
    239: "Rejeição: Cabeçalho - Versão do arquivo XML não suportada",
    241: "Rejeição: Um número da faixa já foi utilizado",
    252: "Rejeição: Ambiente informado diverge do Ambiente de recebimento",
    256: "Rejeição: Uma NF-e da faixa já está inutilizada na Base de dados da SEFAZ",
    259: "Rejeição: CNPJ da consulta não cadastrado como contribuinte na UF",
    292: "Rejeição: Certificado Assinatura sem CNPJ",
    297: "Rejeição: Assinatura difere do calculado",
    301: "Uso Denegado: Irregularidade fiscal do emitente",
    302: "Uso Denegado: Irregularidade fiscal do destinatário",
    303: "Uso Denegado: Destinatário não habilitado a operar na UF",
    404: "Rejeição: Uso de prefixo de namespace não permitido",
    452: "Rejeição: Solicitada resposta síncrona para Lote com mais de uma NF-e (indSinc=1)",
    494: "Rejeição: Chave de Acesso inexistente",
    502: "Rejeição: Erro na Chave de Acesso - Campo Id não corresponde à concatenação dos campos correspondentes",
    539: "Rejeição: Duplicidade de NF-e com diferença na Chave de Acesso",
    563: "Rejeição: Já existe pedido de Inutilização com a mesma faixa de inutilização",
    573: "Rejeição: Duplicidade de Evento",
    580: "Rejeição: O evento exige uma NF-e autorizada",
    999: "Rejeição: Erro não catalogado",
}

# The CSC service's own texts (150 and 151 mean other things for invoices).
CSC_MOTIVOS = {150: "Consulta de CSC realizada", 151: "Novo CSC gerado", 152: "CSC revogado",
               153: "Novo CSC gerado e anterior revogado"}

MAX_BATCH = 500 * 1024
AUTHORISED = {100, 150}
DENIED = {110, 301, 302, 303}
EVENT_REGISTERED = {135, 136, 155}
# Codes a scripted outcome answers for the whole batch, not per document.
BATCH_CODES = {103, 104, 105, 106, 108, 109, 128, 214, 215, 225, 238, 239, 242,
               243, 252, 280, 281, 282, 283, 284, 285, 286, 404, 452, 999}
DOCUMENT_SERVICES = {"NfeAutorizacao", "NfeRecepcao2", "NfeRetAutorizacao",
                     "NfeRetRecepcao2", "RecepcaoEvento"}

ZONES = {"11": "America/Porto_Velho", "12": "America/Rio_Branco", "13": "America/Manaus",
         "14": "America/Boa_Vista", "50": "America/Campo_Grande", "51": "America/Cuiaba"}
UF_SIGLA = {"12": "AC", "27": "AL", "16": "AP", "13": "AM", "29": "BA", "23": "CE",
            "53": "DF", "32": "ES", "52": "GO", "21": "MA", "51": "MT", "50": "MS",
            "31": "MG", "15": "PA", "25": "PB", "41": "PR", "26": "PE", "22": "PI",
            "33": "RJ", "24": "RN", "43": "RS", "11": "RO", "14": "RR", "42": "SC",
            "35": "SP", "28": "SE", "17": "TO"}
SIGLA_UF = {v: k for k, v in UF_SIGLA.items()}


def now_in(cuf):
    """Now, in the state's time zone (with its UTC offset)."""
    try:
        from zoneinfo import ZoneInfo
        zone = ZoneInfo(ZONES.get(cuf, "America/Sao_Paulo"))
    except Exception:  # noqa: BLE001 - no time-zone data: Brasília time
        zone = datetime.timezone(datetime.timedelta(hours=-3))
    return datetime.datetime.now(zone).replace(microsecond=0)


def iso(dt):
    return dt.isoformat(timespec="seconds")


def el(tag, value):
    return "<%s>%s</%s>" % (tag, escape(str(value)), tag)


def motivo(cstat, scripted=None, extra=""):
    if scripted and scripted.get("xMotivo"):
        return scripted["xMotivo"]
    return MOTIVOS.get(cstat, "Rejeição: simulada") + extra


def scripted_cstat(scripted):
    if scripted and scripted.get("cStat") is not None:
        return int(scripted["cStat"])
    return None


def batch_level(service_name, scripted):
    """Whether a scripted cStat answers the batch (True) or each document."""
    cstat = scripted_cstat(scripted)
    if cstat is None:
        return False
    level = scripted.get("level")
    if level in ("lote", "batch"):
        return True
    if level in ("documento", "document"):
        return False
    return service_name in DOCUMENT_SERVICES and cstat in BATCH_CODES


def to_text(element):
    return etree.tostring(sim_checks.standalone(element), encoding="unicode")


class Reply:
    """A service's answer: the payload and a summary for the log."""

    def __init__(self, payload, cstat, detail=""):
        self.payload = payload
        self.cstat = cstat
        self.detail = detail


class State:
    """What the authority knows: documents by key, receipts, voided ranges."""

    def __init__(self, path=None):
        self.path = path
        self.lock = threading.RLock()
        self.docs = {}
        self.receipts = {}
        self.voided = []
        self.counter = int(time.time()) % 1000000000
        if path and os.path.isfile(path):
            with open(path, encoding="utf-8") as f:
                data = json.load(f)
            self.docs = data.get("docs", {})
            self.receipts = data.get("receipts", {})
            self.voided = data.get("voided", [])
            self.counter = max(self.counter, data.get("counter", 0))

    def next_number(self):
        with self.lock:
            self.counter += 1
            return self.counter

    def protocol(self, cuf):
        return "1%s%s%010d" % (cuf, time.strftime("%y"), self.next_number() % 10 ** 10)

    def receipt_number(self, cuf):
        return "%s1%012d" % (cuf, self.next_number() % 10 ** 12)

    def reset(self):
        with self.lock:
            self.docs.clear()
            self.receipts.clear()
            self.voided.clear()
            self.save()

    def save(self):
        if not self.path:
            return
        with self.lock:
            tmp = self.path + ".tmp"
            with open(tmp, "w", encoding="utf-8") as f:
                json.dump({"docs": self.docs, "receipts": self.receipts,
                           "voided": self.voided, "counter": self.counter}, f,
                          ensure_ascii=False, indent=1)
            os.replace(tmp, self.path)

    def summary(self):
        with self.lock:
            return {k: {"status": d["status"], "cStat": d["cStat"], "nProt": d.get("nProt", ""),
                        "digVal": d.get("digVal", ""),
                        "eventos": [e["cStat"] for e in d.get("events", [])]}
                    for k, d in self.docs.items()}


class Authority:
    """Answers each service."""

    def __init__(self, schemas, signatures, state, ambiente="2", cancel_minutes=30):
        self.schemas = schemas
        self.signatures = signatures
        self.state = state
        self.ambiente = str(ambiente)
        self.cancel_minutes = cancel_minutes

    # --- entry -------------------------------------------------------------

    def answer(self, req, scripted):
        """The reply to a request; scripted is a test's chosen outcome or None."""
        name = req.service.name
        msg = req.message
        if etree.QName(msg).namespace != sim_checks.NFE_NS or \
                etree.QName(msg).localname != req.service.root:
            return self._schema_fault(req, "mensagem %s não esperada em %s"
                                      % (msg.tag, name))
        if sim_checks.uses_prefix(msg):
            return self._reject(req, 404, motivo(404))
        if name in ("NfeAutorizacao", "NfeRecepcao2") and \
                len(etree.tostring(msg)) > MAX_BATCH:
            return self._reject(req, 214, motivo(214))
        versao = msg.get("versao", "")
        stem = self._schema_stem(req)
        # Services without a published schema here are not validated.
        if stem is not None:
            if self.schemas.file_for(stem, versao or "0") is None:
                return self._reject(req, 239, motivo(239), "sem schema %s v%s" % (stem, versao))
            problem = self.schemas.validate(msg, stem, versao)
            if problem:
                return self._schema_fault(req, problem)
        if batch_level(name, scripted):
            cstat = scripted_cstat(scripted)
            return self._reject(req, cstat, motivo(cstat, scripted), "roteiro", scripted)
        handler = {
            "NfeStatusServico2": self._status, "NfeStatusServico": self._status,
            "NfeAutorizacao": self._authorise, "NfeRecepcao2": self._authorise,
            "NfeRetAutorizacao": self._receipt, "NfeRetRecepcao2": self._receipt,
            "NfeConsulta2": self._consult, "NfeConsulta": self._consult,
            "RecepcaoEvento": self._events,
            "NfeInutilizacao2": self._void, "NfeInutilizacao": self._void,
            "CadConsultaCadastro2": self._registry,
            "NfeConsultaDest": self._recipient_list, "NfeDownloadNF": self._download,
            "CscNFCe": self._csc, "NFeDistribuicaoDFe": self._distribution,
        }[name]
        with self.state.lock:
            reply = handler(req, scripted)
            self.state.save()
        return reply

    def _schema_stem(self, req):
        if req.service.root == "envEvento":
            types = {text_of(e, "%s/%s" % (nfe("infEvento"), nfe("tpEvento")))
                     for e in req.message.findall(nfe("evento"))}
            if types == {"110111"}:
                return "envEventoCancNFe"
        return req.service.stem

    def _schema_fault(self, req, detail):
        cstat = 225 if req.service.root == "enviNFe" else 215
        return self._reject(req, cstat, motivo(cstat), detail)

    # --- minimal replies -----------------------------------------------------

    def _reject(self, req, cstat, xmotivo, detail="", scripted=None):
        """A reply of the service's own form carrying only a status."""
        msg = req.message
        cuf = req.cuf
        now = iso(now_in(cuf))
        amb = self.ambiente
        root = req.service.root
        base = el("tpAmb", amb) + el("verAplic", VER_APLIC)
        status = el("cStat", cstat) + el("xMotivo", xmotivo)
        if root == "consStatServ":
            body = base + status + el("cUF", cuf) + el("dhRecbto", now)
            if scripted:
                body += self._status_extras(scripted)
            payload = self._wrap("retConsStatServ", "3.10", body)
        elif root == "enviNFe":
            payload = self._wrap("retEnviNFe", "3.10",
                                 base + status + el("cUF", cuf) + el("dhRecbto", now))
        elif root == "consReciNFe":
            nrec = child_text(msg, "nRec")
            nrec = nrec if nrec.isdigit() and len(nrec) == 15 else "0" * 15
            payload = self._wrap("retConsReciNFe", "3.10",
                                 base + el("nRec", nrec) + status + el("cUF", cuf)
                                 + el("dhRecbto", now))
        elif root == "consSitNFe":
            key = child_text(msg, "chNFe")
            key = key if key.isdigit() and len(key) == 44 else "0" * 44
            payload = self._wrap("retConsSitNFe", "3.10",
                                 base + status + el("cUF", key[:2] if key[0] != "0" else cuf)
                                 + el("dhRecbto", now) + el("chNFe", key))
        elif root == "envEvento":
            lote = child_text(msg, "idLote")
            lote = lote if lote.isdigit() else "0"
            payload = self._wrap("retEnvEvento", "1.00",
                                 el("idLote", lote) + base + el("cOrgao", cuf) + status)
        elif root == "inutNFe":
            payload = self._wrap("retInutNFe", "3.10",
                                 "<infInut>" + base + status + el("cUF", cuf)
                                 + el("dhRecbto", now) + "</infInut>")
        elif root == "consNFeDest":
            payload = self._wrap("retConsNFeDest", msg.get("versao") or "1.01",
                                 base + status + el("dhResp", now) + el("indCont", 0)
                                 + el("ultNSU", "0"))
        elif root == "downloadNFe":
            payload = self._wrap("retDownloadNFe", msg.get("versao") or "1.00",
                                 base + status + el("dhResp", now))
        elif root == "admCscNFCe":
            payload = self._wrap("retAdmCscNFCe", msg.get("versao") or "1.00",
                                 el("tpAmb", amb) + el("indOp", child_text(msg, "indOp") or "1")
                                 + status)
        elif root == "distDFeInt":
            payload = self._wrap("retDistDFeInt", msg.get("versao") or "1.01",
                                 base + status + el("dhResp", now) + el("ultNSU", "0" * 15)
                                 + el("maxNSU", "0" * 15))
        else:
            payload = self._registry_reply(msg, cuf, cstat, xmotivo, with_record=False)
        return Reply(payload, cstat, detail)

    @staticmethod
    def _wrap(tag, versao, body):
        return '<%s xmlns="%s" versao="%s">%s</%s>' % (tag, sim_checks.NFE_NS, versao, body, tag)

    @staticmethod
    def _status_extras(scripted):
        out = ""
        for tag in ("tMed", "dhRetorno", "xObs"):
            if scripted.get(tag):
                out += el(tag, scripted[tag])
        return out

    def _wrong_ambiente(self, msg):
        amb = child_text(msg, "tpAmb")
        return amb and amb != self.ambiente

    # --- status -------------------------------------------------------------

    def _status(self, req, scripted):
        if self._wrong_ambiente(req.message):
            return self._reject(req, 252, motivo(252))
        cstat = scripted_cstat(scripted) or 107
        extras = dict(scripted or {})
        extras.setdefault("tMed", "1")
        body = (el("tpAmb", self.ambiente) + el("verAplic", VER_APLIC) + el("cStat", cstat)
                + el("xMotivo", motivo(cstat, scripted))
                + el("cUF", child_text(req.message, "cUF") or req.cuf)
                + el("dhRecbto", iso(now_in(req.cuf))) + self._status_extras(extras))
        return Reply(self._wrap("retConsStatServ", req.message.get("versao"), body), cstat)

    # --- authorisation ----------------------------------------------------------

    def _authorise(self, req, scripted):
        msg = req.message
        nfes = msg.findall(nfe("NFe"))
        sync = child_text(msg, "indSinc") == "1"
        if sync and len(nfes) > 1:
            return self._reject(req, 452, motivo(452))
        nrec = self.state.receipt_number(req.cuf)
        now = iso(now_in(req.cuf))
        head = (el("tpAmb", self.ambiente) + el("verAplic", VER_APLIC))
        if sync:
            prot, cstat = self._process_nfe(nfes[0], nrec, req.cuf, scripted)
            body = (head + el("cStat", 104) + el("xMotivo", motivo(104)) + el("cUF", req.cuf)
                    + el("dhRecbto", now) + prot)
            return Reply(self._wrap("retEnviNFe", "3.10", body), 104, "protNFe=%d" % cstat)
        self.state.receipts[nrec] = {"cUF": req.cuf, "dhRecbto": now,
                                     "nfes": [to_text(n) for n in nfes],
                                     "scripted": scripted, "protocolos": None}
        body = (head + el("cStat", 103) + el("xMotivo", motivo(103)) + el("cUF", req.cuf)
                + el("dhRecbto", now) + "<infRec>" + el("nRec", nrec) + el("tMed", 1)
                + "</infRec>")
        return Reply(self._wrap("retEnviNFe", "3.10", body), 103, "nRec=" + nrec)

    def _receipt(self, req, scripted):
        msg = req.message
        if self._wrong_ambiente(msg):
            return self._reject(req, 252, motivo(252))
        nrec = child_text(msg, "nRec")
        receipt = self.state.receipts.get(nrec)
        if receipt is None:
            return self._reject(req, 106, motivo(106))
        if receipt["protocolos"] is None:
            chosen = scripted if scripted_cstat(scripted) else receipt["scripted"]
            parser = etree.XMLParser(resolve_entities=False, no_network=True)
            prots = [self._process_nfe(etree.fromstring(t.encode("utf-8"), parser), nrec,
                                       receipt["cUF"], chosen)
                     for t in receipt["nfes"]]
            receipt["protocolos"] = [p for p, _ in prots]
            receipt["cStats"] = [c for _, c in prots]
        body = (el("tpAmb", self.ambiente) + el("verAplic", VER_APLIC) + el("nRec", nrec)
                + el("cStat", 104) + el("xMotivo", motivo(104)) + el("cUF", receipt["cUF"])
                + el("dhRecbto", iso(now_in(receipt["cUF"]))) + "".join(receipt["protocolos"]))
        return Reply(self._wrap("retConsReciNFe", msg.get("versao"), body), 104,
                     "protNFe=" + ",".join(str(c) for c in receipt.get("cStats", [])))

    def _check_signed(self, doc, signed_tag, cnpj):
        """(cStat, xMotivo, digest) of a signature fault, or (None, '', digest)."""
        result = self.signatures.check(doc, signed_tag)
        if not result.ok:
            return result.cstat, result.xmotivo, result.digest
        if not result.cert.cnpj:
            return 292, motivo(292), result.digest
        if cnpj and result.cert.cnpj[:8] != cnpj[:8]:
            return 213, motivo(213), result.digest
        return None, "", result.digest

    def _process_nfe(self, doc, nrec, cuf, scripted):
        """Judges one invoice; returns its protNFe and the status given."""
        inf = doc.find(nfe("infNFe"))
        ide = inf.find(nfe("ide"))
        emit_cnpj = text_of(inf, "%s/%s" % (nfe("emit"), nfe("CNPJ")))
        key = inf.get("Id", "")[3:]
        sig = doc.find("%s/%s/%s/%s" % (sim_checks.dsig("Signature"), sim_checks.dsig("SignedInfo"),
                                         sim_checks.dsig("Reference"),
                                         sim_checks.dsig("DigestValue")))
        digest = (sig.text or "").strip() if sig is not None else ""
        fields = (child_text(ide, "cUF") + child_text(ide, "dhEmi")[2:4]
                  + child_text(ide, "dhEmi")[5:7] + emit_cnpj.zfill(14)
                  + child_text(ide, "mod") + child_text(ide, "serie").zfill(3)
                  + child_text(ide, "nNF").zfill(9) + child_text(ide, "tpEmis")
                  + child_text(ide, "cNF").zfill(8) + child_text(ide, "cDV"))
        number = {"cnpj": emit_cnpj, "mod": child_text(ide, "mod"),
                  "serie": child_text(ide, "serie"), "nNF": child_text(ide, "nNF")}
        cstat, xmotivo, _ = self._check_signed(doc, "infNFe", emit_cnpj)
        if cstat is None:
            cstat, xmotivo = self._judge_nfe(key, fields, ide, number, scripted)
        now = iso(now_in(cuf))
        nprot = ""
        if cstat in AUTHORISED or cstat in DENIED:
            nprot = self.state.protocol(cuf)
        prot = ('<protNFe versao="3.10"><infProt>' + el("tpAmb", self.ambiente)
                + el("verAplic", VER_APLIC) + el("chNFe", key if len(key) == 44 else "0" * 44)
                + el("dhRecbto", now) + (el("nProt", nprot) if nprot else "")
                + (el("digVal", digest) if digest else "") + el("cStat", cstat)
                + el("xMotivo", xmotivo) + "</infProt></protNFe>")
        if nprot:
            self.state.docs[key] = dict(
                number, chNFe=key, cUF=cuf, status="autorizada" if cstat in AUTHORISED else "denegada",
                cStat=cstat, xMotivo=xmotivo, nProt=nprot, dhRecbto=now, epoch=time.time(),
                digVal=digest, nRec=nrec, prot=prot, events=[])
        return prot, cstat

    def _judge_nfe(self, key, fields, ide, number, scripted):
        if not sim_checks.key_valid(key):
            return 236, motivo(236)
        if fields != key:
            return 502, motivo(502)
        if child_text(ide, "tpAmb") != self.ambiente:
            return 252, motivo(252)
        known = self.state.docs.get(key)
        if known is not None:
            if known["status"] == "denegada":
                return 205, motivo(205, None, " [nRec:%s]" % known["nRec"])
            return 204, motivo(204, None, " [nRec:%s]" % known["nRec"])
        for other in self.state.docs.values():
            if all(str(other.get(k)) == str(v) for k, v in number.items()):
                return 539, motivo(539, None, " [chNFe:%s][nRec:%s]"
                                   % (other["chNFe"], other["nRec"]))
        cstat = scripted_cstat(scripted)
        if cstat is not None:
            return cstat, motivo(cstat, scripted)
        return 100, motivo(100)

    # --- consultation -----------------------------------------------------------

    def _consult(self, req, scripted):
        msg = req.message
        if self._wrong_ambiente(msg):
            return self._reject(req, 252, motivo(252))
        key = child_text(msg, "chNFe")
        if not sim_checks.key_valid(key):
            return self._reject(req, 236, motivo(236))
        doc = self.state.docs.get(key)
        cstat = scripted_cstat(scripted)
        if cstat is not None:
            xmotivo = motivo(cstat, scripted)
        elif doc is None:
            cstat, xmotivo = 217, motivo(217)
        elif doc["status"] == "cancelada":
            cstat = 151 if doc.get("cancelStat") == 155 else 101
            xmotivo = motivo(cstat)
        else:
            cstat, xmotivo = doc["cStat"], doc["xMotivo"]
        body = (el("tpAmb", self.ambiente) + el("verAplic", VER_APLIC) + el("cStat", cstat)
                + el("xMotivo", xmotivo) + el("cUF", key[:2]) + el("dhRecbto", iso(now_in(key[:2])))
                + el("chNFe", key))
        if doc is not None:
            body += doc["prot"]
            for ev in doc.get("events", []):
                body += ('<procEventoNFe versao="1.00">%s%s</procEventoNFe>'
                         % (ev["evento"], ev["ret"]))
        return Reply(self._wrap("retConsSitNFe", msg.get("versao"), body), cstat)

    # --- events ---------------------------------------------------------------

    def _events(self, req, scripted):
        msg = req.message
        rets = []
        codes = []
        for ev in msg.findall(nfe("evento")):
            ret, cstat = self._event(ev, scripted)
            rets.append(ret)
            codes.append(str(cstat))
        inf0 = msg.find("%s/%s" % (nfe("evento"), nfe("infEvento")))
        body = (el("idLote", child_text(msg, "idLote")) + el("tpAmb", self.ambiente)
                + el("verAplic", VER_APLIC) + el("cOrgao", child_text(inf0, "cOrgao") or req.cuf)
                + el("cStat", 128) + el("xMotivo", motivo(128)) + "".join(rets))
        return Reply(self._wrap("retEnvEvento", msg.get("versao"), body), 128,
                     "eventos=" + ",".join(codes))

    def _event(self, ev, scripted):
        inf = ev.find(nfe("infEvento"))
        key = child_text(inf, "chNFe")
        tp = child_text(inf, "tpEvento")
        seq = child_text(inf, "nSeqEvento")
        corgao = child_text(inf, "cOrgao")
        cstat, xmotivo, _ = self._check_signed(ev, "infEvento",
                                               child_text(inf, "CNPJ") or None)
        doc = self.state.docs.get(key)
        if cstat is None:
            cstat, xmotivo = self._judge_event(inf, key, tp, seq, doc, scripted)
        now = now_in(corgao if corgao in UF_SIGLA else "35")
        nprot = self.state.protocol(corgao) if cstat in EVENT_REGISTERED else ""
        xevento = {"110111": "Cancelamento", "110110": "Carta de Correção"}.get(tp, "Evento")
        ret = ('<retEvento versao="1.00"><infEvento%s>' % (' Id="ID%s"' % nprot if nprot else "")
               + el("tpAmb", self.ambiente) + el("verAplic", VER_APLIC) + el("cOrgao", corgao)
               + el("cStat", cstat) + el("xMotivo", xmotivo) + el("chNFe", key)
               + el("tpEvento", tp) + el("xEvento", xevento) + el("nSeqEvento", seq)
               + el("dhRegEvento", iso(now)) + (el("nProt", nprot) if nprot else "")
               + "</infEvento></retEvento>")
        if nprot and doc is not None:
            doc.setdefault("events", []).append({"tpEvento": tp, "nSeqEvento": seq,
                                                 "cStat": cstat, "nProt": nprot,
                                                 "evento": to_text(ev), "ret": ret})
            if tp == "110111":
                doc["status"] = "cancelada"
                doc["cancelStat"] = cstat
        return ret, cstat

    def _judge_event(self, inf, key, tp, seq, doc, scripted):
        if child_text(inf, "tpAmb") != self.ambiente:
            return 252, motivo(252)
        if not sim_checks.key_valid(key):
            return 236, motivo(236)
        if doc is None:
            if tp == "110140":
                return 136, motivo(136)
            return 494, motivo(494)
        for done in doc.get("events", []):
            if done["tpEvento"] == tp and done["nSeqEvento"] == seq:
                return 573, motivo(573)
        if doc["status"] == "denegada":
            return 580, motivo(580)
        if tp == "110111":
            if doc["status"] == "cancelada":
                return 573, motivo(573)
            nprot = text_of(inf, "%s/%s" % (nfe("detEvento"), nfe("nProt")))
            if nprot != doc["nProt"]:
                return 222, motivo(222, None, " [nProt:%s]" % doc["nProt"])
        elif doc["status"] == "cancelada":
            return 580, motivo(580)
        cstat = scripted_cstat(scripted)
        if cstat is not None:
            return cstat, motivo(cstat, scripted)
        if tp == "110111" and time.time() - doc.get("epoch", time.time()) > self.cancel_minutes * 60:
            return 155, motivo(155)
        return 135, motivo(135)

    # --- number-range voiding ----------------------------------------------------

    def _void(self, req, scripted):
        msg = req.message
        inf = msg.find(nfe("infInut"))
        rng = {k: child_text(inf, k) for k in ("cUF", "ano", "CNPJ", "mod", "serie",
                                                "nNFIni", "nNFFin")}
        cstat, xmotivo, _ = self._check_signed(msg, "infInut", rng["CNPJ"])
        if cstat is None:
            cstat, xmotivo = self._judge_void(inf, rng, scripted)
        now = iso(now_in(rng["cUF"]))
        nprot = self.state.protocol(rng["cUF"]) if cstat == 102 else ""
        if nprot:
            self.state.voided.append(dict(rng, nProt=nprot, dhRecbto=now))
        body = ("<infInut%s>" % (' Id="ID%s"' % nprot if nprot else "")
                + el("tpAmb", self.ambiente) + el("verAplic", VER_APLIC) + el("cStat", cstat)
                + el("xMotivo", xmotivo) + el("cUF", rng["cUF"]) + el("ano", rng["ano"])
                + el("CNPJ", rng["CNPJ"]) + el("mod", rng["mod"]) + el("serie", rng["serie"])
                + el("nNFIni", rng["nNFIni"]) + el("nNFFin", rng["nNFFin"])
                + el("dhRecbto", now) + (el("nProt", nprot) if nprot else "") + "</infInut>")
        return Reply(self._wrap("retInutNFe", msg.get("versao"), body), cstat)

    def _judge_void(self, inf, rng, scripted):
        if child_text(inf, "tpAmb") != self.ambiente:
            return 252, motivo(252)
        ini, fin = int(rng["nNFIni"]), int(rng["nNFFin"])
        same = ("CNPJ", "mod", "serie")
        for done in self.state.voided:
            if any(done[k] != rng[k] for k in same):
                continue
            if int(done["nNFIni"]) == ini and int(done["nNFFin"]) == fin:
                return 563, motivo(563)
            if int(done["nNFIni"]) <= fin and ini <= int(done["nNFFin"]):
                return 256, motivo(256)
        for doc in self.state.docs.values():
            if doc.get("cnpj") == rng["CNPJ"] and doc.get("mod") == rng["mod"] and \
                    str(int(doc.get("serie") or 0)) == str(int(rng["serie"])) and \
                    ini <= int(doc.get("nNF") or 0) <= fin:
                return 241, motivo(241)
        cstat = scripted_cstat(scripted)
        if cstat is not None:
            return cstat, motivo(cstat, scripted)
        return 102, motivo(102)

    # --- registry ----------------------------------------------------------------

    def _registry(self, req, scripted):
        cstat = scripted_cstat(scripted) or 111
        payload = self._registry_reply(req.message, req.cuf, cstat, motivo(cstat, scripted),
                                       with_record=cstat in (111, 112))
        return Reply(payload, cstat)

    def _registry_reply(self, msg, cuf, cstat, xmotivo, with_record):
        inf = msg.find(nfe("infCons"))
        uf = child_text(inf, "UF") or UF_SIGLA.get(cuf, "SP")
        asked = ""
        ident = {}
        for tag in ("IE", "CNPJ", "CPF"):
            value = child_text(inf, tag)
            if value:
                asked = el(tag, value)
                ident[tag] = value
                break
        if not asked:
            asked = el("CNPJ", "00000000000000")
        record = ""
        if with_record:
            doc_id = el("CPF", ident["CPF"]) if "CPF" in ident else \
                el("CNPJ", ident.get("CNPJ", "00000000000191"))
            record = ("<infCad>" + el("IE", ident.get("IE", "ISENTO")) + doc_id
                      + el("UF", uf) + el("cSit", 1) + el("indCredNFe", 1) + el("indCredCTe", 4)
                      + el("xNome", "CONTRIBUINTE SIMULADO LTDA") + "</infCad>")
        body = ("<infCons>" + el("verAplic", VER_APLIC) + el("cStat", cstat)
                + el("xMotivo", xmotivo) + el("UF", uf) + asked
                + el("dhCons", iso(now_in(SIGLA_UF.get(uf, cuf))))
                + el("cUF", SIGLA_UF.get(uf, cuf)) + record + "</infCons>")
        return self._wrap("retConsCad", "2.00", body)

    # --- recipient list, download, CSC, distribution ------------------------------

    @staticmethod
    def _zip(text):
        """A document as the authorities send it: gzip, then Base64."""
        return base64.b64encode(gzip.compress(text.encode("utf-8"))).decode("ascii")

    def _nfe_proc(self, key):
        """A processed invoice of a known key (only what the summaries read)."""
        doc = self.state.docs[key]
        return ('<nfeProc xmlns="%s" versao="3.10"><NFe><infNFe Id="NFe%s" versao="3.10">'
                '<ide><cUF>%s</cUF><mod>%s</mod><dhEmi>%s</dhEmi><tpNF>1</tpNF></ide>'
                '<emit><CNPJ>%s</CNPJ><xNome>EMITENTE SIMULADO</xNome></emit></infNFe></NFe>%s'
                '</nfeProc>' % (sim_checks.NFE_NS, key, key[:2], key[20:22], doc["dhRecbto"],
                                doc["cnpj"], doc["prot"]))

    def _recipient_list(self, req, scripted):
        msg = req.message
        cstat = scripted_cstat(scripted) or 137
        now = iso(now_in(req.cuf))
        rets = ""
        for i, r in enumerate((scripted or {}).get("ret", []), 1):
            rets += ('<ret><resNFe NSU="%015d">' % i + el("chNFe", r.get("chNFe", "0" * 44))
                     + el("CNPJ", r.get("CNPJ", "00000000000191")) + el("xNome", r.get("xNome", "EMITENTE"))
                     + el("IE", "ISENTO") + el("dEmi", now[:10]) + el("tpNF", 1)
                     + el("vNF", r.get("vNF", "1.00")) + el("digVal", "AAAA")
                     + el("dhRecbto", now) + el("cSitNFe", 1) + el("cSitConf", 0)
                     + "</resNFe></ret>")
        body = (el("tpAmb", self.ambiente) + el("verAplic", VER_APLIC) + el("cStat", cstat)
                + el("xMotivo", motivo(cstat, scripted)) + el("dhResp", now)
                + el("indCont", 0) + el("ultNSU", "%015d" % len((scripted or {}).get("ret", [])))
                + rets)
        return Reply(self._wrap("retConsNFeDest", msg.get("versao"), body), cstat,
                     "versao=%s" % msg.get("versao"))

    def _download(self, req, scripted):
        msg = req.message
        cstat = scripted_cstat(scripted) or 139
        now = iso(now_in(req.cuf))
        items = ""
        if scripted and "retNFe" in scripted:
            for r in scripted["retNFe"]:
                zipped = "<procNFeZip>%s</procNFeZip>" % self._zip(r["xml"]) if r.get("xml") else ""
                items += ("<retNFe>" + el("chNFe", r["chNFe"]) + el("cStat", r.get("cStat", 140))
                          + el("xMotivo", motivo(int(r.get("cStat", 140)))) + zipped + "</retNFe>")
        else:
            for key_el in msg.findall(nfe("chNFe")):
                key = (key_el.text or "").strip()
                if key in self.state.docs:
                    items += ("<retNFe>" + el("chNFe", key) + el("cStat", 140) + el("xMotivo", motivo(140))
                              + "<procNFeZip>%s</procNFeZip>" % self._zip(self._nfe_proc(key))
                              + "</retNFe>")
                else:
                    items += ("<retNFe>" + el("chNFe", key) + el("cStat", 217) + el("xMotivo", motivo(217))
                              + "</retNFe>")
        body = (el("tpAmb", self.ambiente) + el("verAplic", VER_APLIC) + el("cStat", cstat)
                + el("xMotivo", motivo(cstat, scripted)) + el("dhResp", now) + items)
        return Reply(self._wrap("retDownloadNFe", msg.get("versao"), body), cstat,
                     "versao=%s" % msg.get("versao"))

    def _csc(self, req, scripted):
        msg = req.message
        ind_op = child_text(msg, "indOp")
        cstat = scripted_cstat(scripted) or {"1": 150, "2": 151, "3": 152}.get(ind_op, 999)
        dados = ""
        if cstat in (150, 151):
            dados = ("<dadosCsc>" + el("idCsc", "000001") + el("codigoCsc", "SIMULADO0000CSC1")
                     + "</dadosCsc>")
        body = (el("tpAmb", self.ambiente) + el("indOp", ind_op) + el("cStat", cstat)
                + el("xMotivo", motivo(cstat, scripted) if cstat not in CSC_MOTIVOS or
                     (scripted and scripted.get("xMotivo")) else CSC_MOTIVOS[cstat])
                + dados)
        return Reply(self._wrap("retAdmCscNFCe", msg.get("versao"), body), cstat,
                     "versao=%s" % msg.get("versao"))

    def _distribution(self, req, scripted):
        msg = req.message
        docs = (scripted or {}).get("docs", [])
        cstat = scripted_cstat(scripted) or (138 if docs else 137)
        now = iso(now_in(req.cuf))
        lote = ""
        for i, d in enumerate(docs, 1):
            lote += '<docZip NSU="%015d" schema="%s">%s</docZip>' % (
                i, escape(d.get("schema", "resNFe_v1.01.xsd")), self._zip(d["xml"]))
        body = (el("tpAmb", self.ambiente) + el("verAplic", VER_APLIC) + el("cStat", cstat)
                + el("xMotivo", motivo(cstat, scripted)) + el("dhResp", now)
                + el("ultNSU", "%015d" % len(docs)) + el("maxNSU", "%015d" % len(docs))
                + ("<loteDistDFeInt>%s</loteDistDFeInt>" % lote if lote else ""))
        return Reply(self._wrap("retDistDFeInt", msg.get("versao"), body), cstat,
                     "versao=%s" % msg.get("versao"))

    # --- control ------------------------------------------------------------------

    def preset(self, spec):
        """Registers a document a test says the authority already knows."""
        key = spec["chNFe"]
        status = spec.get("status", "autorizada")
        cstat = int(spec.get("cStat", {"autorizada": 100, "cancelada": 100}.get(status, 301)))
        cuf = key[:2]
        with self.state.lock:
            nprot = spec.get("nProt") or self.state.protocol(cuf)
            now = iso(now_in(cuf))
            digest = spec.get("digVal", "")
            prot = ('<protNFe versao="3.10"><infProt>' + el("tpAmb", self.ambiente)
                    + el("verAplic", VER_APLIC) + el("chNFe", key) + el("dhRecbto", now)
                    + el("nProt", nprot) + (el("digVal", digest) if digest else "")
                    + el("cStat", cstat) + el("xMotivo", motivo(cstat)) + "</infProt></protNFe>")
            self.state.docs[key] = {
                "chNFe": key, "cUF": cuf, "status": status, "cStat": cstat,
                "xMotivo": motivo(cstat), "nProt": nprot, "dhRecbto": now,
                "epoch": time.time() - float(spec.get("ageSeconds", 0)), "digVal": digest,
                "nRec": spec.get("nRec", self.state.receipt_number(cuf)), "prot": prot,
                "cnpj": sim_checks.key_cnpj(key), "mod": key[20:22],
                "serie": str(int(key[22:25])), "nNF": str(int(key[25:34])), "events": [],
                "cancelStat": 135 if status == "cancelada" else None}
            self.state.save()
        return {"chNFe": key, "nProt": nprot}
