"""Tests of the authority simulator: a real server process, called through
TLS with the test certificates (Python's ssl/urllib and curl), documents
signed by xmlsec1 and replies checked with xmllint against the schemas."""

import base64
import datetime
import gzip
import json
import os
import re
import shutil
import socket
import ssl
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.error
import urllib.request

from lxml import etree

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
SCHEMAS = os.environ.get("ZORV_SCHEMAS",
                         os.path.normpath(os.path.join(ROOT, "..", "shared", "schemas")))
SAMPLE = os.path.normpath(os.path.join(SCHEMAS, "..", "samples",
                                       "nfce65_NFe_DF_hom_com_qrcode.xml"))
NFE = "http://www.portalfiscal.inf.br/nfe"
WSDL = NFE + "/wsdl/"
SOAP12 = "http://www.w3.org/2003/05/soap-envelope"
DSIG = "http://www.w3.org/2000/09/xmldsig#"
CT = "application/soap+xml; charset=utf-8"
OFFSET_TIME = re.compile(r"^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[-+]\d\d:\d\d$")

SIGNATURE_TEMPLATE = (
    '<Signature xmlns="http://www.w3.org/2000/09/xmldsig#"><SignedInfo>'
    '<CanonicalizationMethod Algorithm="http://www.w3.org/TR/2001/REC-xml-c14n-20010315"/>'
    '<SignatureMethod Algorithm="http://www.w3.org/2000/09/xmldsig#rsa-sha1"/>'
    '<Reference URI="#%s"><Transforms>'
    '<Transform Algorithm="http://www.w3.org/2000/09/xmldsig#enveloped-signature"/>'
    '<Transform Algorithm="http://www.w3.org/TR/2001/REC-xml-c14n-20010315"/></Transforms>'
    '<DigestMethod Algorithm="http://www.w3.org/2000/09/xmldsig#sha1"/><DigestValue/>'
    '</Reference></SignedInfo><SignatureValue/><KeyInfo><X509Data/></KeyInfo></Signature>')

W = {}  # the test run: folder, certificates, server process, port


def n(tag):
    return "{%s}%s" % (NFE, tag)


def run(cmd, **kw):
    return subprocess.run(cmd, capture_output=True, text=True, timeout=60, **kw)


def read_text(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def setUpModule():
    work = tempfile.mkdtemp(prefix="authority-sim-test-")
    certs = os.path.join(work, "certs")
    proc = run([os.path.join(ROOT, "scripts", "make-test-certs"), certs])
    if proc.returncode != 0:
        raise RuntimeError("make-test-certs: " + proc.stderr)
    password = read_text(os.path.join(certs, "password.txt"))
    for name in ("other", "expired"):  # PEM with key, for ssl and xmlsec1
        out = os.path.join(work, name + "-full.pem")
        run(["openssl", "pkcs12", "-in", os.path.join(certs, name + ".pfx"), "-nodes",
             "-passin", "pass:" + password, "-out", out]).check_returncode()
    rogue = os.path.join(work, "rogue.pem")
    run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
         "-subj", "/CN=ROGUE:11222333000181", "-keyout", rogue, "-out", rogue]).check_returncode()
    W.update(work=work, certs=certs, log=os.path.join(work, "sim.log"),
             cnpj=read_text(os.path.join(certs, "cnpj.txt")).strip(),
             keys={"shop": (os.path.join(certs, "shop.pem"), os.path.join(certs, "shop.key")),
                   "other": (os.path.join(work, "other-full.pem"),) * 2,
                   "expired": (os.path.join(work, "expired-full.pem"),) * 2,
                   "rogue": (rogue, rogue)})
    W["proc"], W["port"] = start_simulator(["--log", W["log"]])
    W["nnf"] = int(time.time()) % 100000


def start_simulator(extra):
    port_file = tempfile.mktemp(prefix="port-", dir=W["work"])
    proc = subprocess.Popen([sys.executable, os.path.join(HERE, "authority_sim.py"),
                             "--certs", W["certs"], "--schemas", SCHEMAS,
                             "--port", "0", "--port-file", port_file] + extra,
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    for _ in range(200):
        if os.path.exists(port_file):
            with open(port_file) as f:
                return proc, int(f.read())
        if proc.poll() is not None:
            raise RuntimeError("simulator ended: " + proc.stdout.read().decode())
        time.sleep(0.05)
    proc.kill()
    raise RuntimeError("simulator did not start")


def stop_simulator(proc):
    proc.terminate()
    try:
        proc.wait(10)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()
    proc.stdout.close()


def tearDownModule():
    stop_simulator(W["proc"])
    shutil.rmtree(W["work"], ignore_errors=True)


def ssl_context(cert="shop"):
    ctx = ssl.create_default_context(cafile=os.path.join(W["certs"], "ca.pem"))
    if cert:
        ctx.load_cert_chain(*W["keys"][cert])
    return ctx


def envelope(service, payload, cuf="35", versao="3.10", header_ns=None, body_ns=None):
    ns = WSDL + service
    return ('<soap12:Envelope xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" '
            'xmlns:xsd="http://www.w3.org/2001/XMLSchema" xmlns:soap12="%s"><soap12:Header>'
            '<nfeCabecMsg xmlns="%s"><cUF>%s</cUF><versaoDados>%s</versaoDados></nfeCabecMsg>'
            '</soap12:Header><soap12:Body><nfeDadosMsg xmlns="%s">%s</nfeDadosMsg>'
            '</soap12:Body></soap12:Envelope>'
            % (SOAP12, header_ns or ns, cuf, versao, body_ns or ns, payload)).encode("utf-8")


def post(service, body, action=None, content_type=CT, cert="shop", timeout=15, path=None,
         port=None):
    """(HTTP status, content type, body) of one call."""
    url = "https://127.0.0.1:%d%s" % (port or W["port"], path or "/ws/%s.asmx" % service)
    headers = {"Content-Type": content_type,
               "SOAPAction": '"%s"' % (WSDL + service if action is None else action)}
    req = urllib.request.Request(url, data=body, headers=headers, method="POST")
    try:
        with urllib.request.urlopen(req, context=ssl_context(cert), timeout=timeout) as r:
            return r.status, r.headers.get("Content-Type"), r.read()
    except urllib.error.HTTPError as e:
        return e.code, e.headers.get("Content-Type"), e.read()


def control(data, port=None):
    req = urllib.request.Request("https://127.0.0.1:%d/_control" % (port or W["port"]),
                                 data=json.dumps(data).encode(), method="POST",
                                 headers={"Content-Type": "application/json"})
    with urllib.request.urlopen(req, context=ssl_context(), timeout=10) as r:
        return json.loads(r.read())


def call(service, payload, cuf="35", versao="3.10", **kw):
    """Posts a message and returns the reply's message element (checked form)."""
    status, ctype, body = post(service, envelope(service, payload, cuf, versao), **kw)
    assert status == 200, (status, body[:400])
    assert ctype == CT, ctype
    root = etree.fromstring(body)
    assert root.tag == "{%s}Envelope" % SOAP12, root.tag
    cab = root.find("{%s}Header/{%s}nfeCabecMsg" % (SOAP12, WSDL + service))
    assert cab is not None, body[:400]
    result = root.find("{%s}Body" % SOAP12)[0]
    assert etree.QName(result).namespace == WSDL + service, result.tag
    return result[0]


def valid_reply(test, element, xsd):
    path = os.path.join(W["work"], "reply.xml")
    with open(path, "wb") as f:
        f.write(etree.tostring(element))
    proc = run(["xmllint", "--noout", "--schema", os.path.join(SCHEMAS, xsd), path])
    test.assertEqual(proc.returncode, 0, proc.stderr)


def text(element, path):
    found = element.find(path.replace("{}", "{%s}" % NFE))
    return found.text if found is not None else None


def sign(xml, signed_tag, cert="shop"):
    """Signs the element of the given Id with xmlsec1, the way the program does."""
    ref = re.search(r'<%s [^>]*Id="([^"]+)"' % signed_tag, xml).group(1)
    root_end = xml.rindex("</")
    tpl = xml[:root_end] + SIGNATURE_TEMPLATE % ref + xml[root_end:]
    src = os.path.join(W["work"], "tpl.xml")
    dst = os.path.join(W["work"], "signed.xml")
    with open(src, "w", encoding="utf-8") as f:
        f.write(tpl)
    cert_file, key_file = W["keys"][cert]
    proc = run(["xmlsec1", "--sign", "--privkey-pem", "%s,%s" % (key_file, cert_file),
                "--id-attr:Id", "%s:%s" % (NFE, signed_tag), "--output", dst, src])
    assert proc.returncode == 0, proc.stderr
    with open(dst, encoding="utf-8") as f:
        return re.sub(r"^<\?xml[^>]*\?>\s*", "", f.read())


def check_digit(first43):
    total, weight = 0, 2
    for ch in reversed(first43):
        total += int(ch) * weight
        weight = 2 if weight == 9 else weight + 1
    dv = 11 - total % 11
    return "0" if dv >= 10 else str(dv)


def next_number():
    W["nnf"] += 1
    return W["nnf"]


def make_nfe(nnf=None, cnpj=None, cnf="10203040", cert="shop", tamper=False):
    """(access key, signed NFe text) of an NFC-e built from the shared sample."""
    nnf = nnf or next_number()
    cnpj = cnpj or W["cnpj"]
    with open(SAMPLE, encoding="utf-8") as f:
        xml = re.sub(r"^<\?xml[^>]*\?>\s*", "", f.read())
    xml = re.sub(r"<Signature .*</Signature>", "", xml, flags=re.S)
    first43 = "35" + "1511" + cnpj + "65" + "001" + "%09d" % nnf + "1" + cnf
    key = first43 + check_digit(first43)
    old = re.search(r'Id="NFe(\d{44})"', xml).group(1)
    for tag, value in (("cUF", "35"), ("cNF", cnf), ("nNF", str(nnf)), ("tpEmis", "1"),
                       ("cDV", key[-1])):
        xml = re.sub(r"<%s>[^<]*</%s>" % (tag, tag), "<%s>%s</%s>" % (tag, value, tag), xml, 1)
    xml = xml.replace("<CNPJ>58716523000119</CNPJ>", "<CNPJ>%s</CNPJ>" % cnpj)
    xml = xml.replace(old, key)
    signed = sign(xml, "infNFe", cert)
    if tamper:
        signed = signed.replace("<vNF>10.00</vNF>", "<vNF>1.00</vNF>")
    return key, signed


def envi_nfe(*nfes, sync=True):
    return ('<enviNFe xmlns="%s" versao="3.10"><idLote>1</idLote><indSinc>%d</indSinc>%s'
            '</enviNFe>' % (NFE, 1 if sync else 0, "".join(nfes)))


def authorise(nfe_text):
    ret = call("NfeAutorizacao", envi_nfe(nfe_text))
    return ret, ret.find(n("protNFe") + "/" + n("infProt"))


def cons_sit(key):
    return ('<consSitNFe xmlns="%s" versao="3.10"><tpAmb>2</tpAmb><xServ>CONSULTAR</xServ>'
            '<chNFe>%s</chNFe></consSitNFe>' % (NFE, key))


def cancel_event(key, nprot, cert="shop", tamper=False):
    ev_id = "ID110111%s01" % key
    now = datetime.datetime.now(datetime.timezone(datetime.timedelta(hours=-3)))
    evento = ('<evento xmlns="%s" versao="1.00"><infEvento Id="%s"><cOrgao>%s</cOrgao>'
              '<tpAmb>2</tpAmb><CNPJ>%s</CNPJ><chNFe>%s</chNFe><dhEvento>%s</dhEvento>'
              '<tpEvento>110111</tpEvento><nSeqEvento>1</nSeqEvento><verEvento>1.00</verEvento>'
              '<detEvento versao="1.00"><descEvento>Cancelamento</descEvento><nProt>%s</nProt>'
              '<xJust>Cancelamento para teste do simulador</xJust></detEvento></infEvento>'
              '</evento>' % (NFE, ev_id, key[:2], key[6:20], key,
                             now.replace(microsecond=0).isoformat(), nprot))
    signed = sign(evento, "infEvento", cert)
    if tamper:
        signed = signed.replace("para teste", "para fraude")
    return ('<envEvento xmlns="%s" versao="1.00"><idLote>7</idLote>%s</envEvento>'
            % (NFE, signed))


def inut(ini, fin, cert="shop", cnpj=None):
    cnpj = cnpj or W["cnpj"]
    inut_id = "ID35%s%s65001%09d%09d" % (time.strftime("%y"), cnpj, ini, fin)
    xml = ('<inutNFe xmlns="%s" versao="3.10"><infInut Id="%s"><tpAmb>2</tpAmb>'
           '<xServ>INUTILIZAR</xServ><cUF>35</cUF><ano>%s</ano><CNPJ>%s</CNPJ><mod>65</mod>'
           '<serie>1</serie><nNFIni>%d</nNFIni><nNFFin>%d</nNFFin>'
           '<xJust>Numeracao pulada por falha no sistema</xJust></infInut></inutNFe>'
           % (NFE, inut_id, time.strftime("%y"), cnpj, ini, fin))
    return sign(xml, "infInut", cert)


def status_msg(tpamb="2"):
    return ('<consStatServ xmlns="%s" versao="3.10"><tpAmb>%s</tpAmb><cUF>35</cUF>'
            '<xServ>STATUS</xServ></consStatServ>' % (NFE, tpamb))


def log_lines(service):
    with open(W["log"], encoding="utf-8") as f:
        return [line for line in f if line.split("\t")[1] == service]


class SimTest(unittest.TestCase):
    def setUp(self):
        control({"reset": True})


class TransportTest(SimTest):
    def test_status_answers_like_the_authority(self):
        ret = call("NfeStatusServico2", status_msg())
        self.assertEqual(etree.QName(ret).localname, "retConsStatServ")
        self.assertEqual(text(ret, "{}cStat"), "107")
        self.assertEqual(text(ret, "{}xMotivo"), "Serviço em Operação")
        self.assertRegex(text(ret, "{}dhRecbto"), OFFSET_TIME)
        valid_reply(self, ret, "retConsStatServ_v3.10.xsd")

    def test_curl_with_client_certificate(self):
        cert, key = W["keys"]["shop"]
        nfe_key, signed = make_nfe()
        cases = [("NfeStatusServico2", status_msg(), b"<cStat>107</cStat>"),
                 ("NfeAutorizacao", envi_nfe(signed), b"<cStat>100</cStat>")]
        for service, msg, expected in cases:
            with self.subTest(service):
                proc = subprocess.run(
                    ["curl", "-sS", "--fail", "--cacert", os.path.join(W["certs"], "ca.pem"),
                     "--cert", cert, "--key", key, "-H", "Content-Type: " + CT,
                     "-H", 'SOAPAction: "%s%s"' % (WSDL, service), "--data-binary", "@-",
                     "https://127.0.0.1:%d/ws/%s.asmx" % (W["port"], service)],
                    input=envelope(service, msg), capture_output=True, timeout=30)
                self.assertEqual(proc.returncode, 0, proc.stderr)
                self.assertIn(expected, proc.stdout)
        self.assertIn(nfe_key.encode(), proc.stdout)

    def test_clients_without_a_test_ca_certificate_are_refused(self):
        for cert in (None, "rogue", "expired"):
            with self.subTest(cert=cert):
                with self.assertRaises((ssl.SSLError, urllib.error.URLError,
                                        ConnectionError)):
                    post("NfeStatusServico2", envelope("NfeStatusServico2", status_msg()),
                         cert=cert)
        proc = subprocess.run(
            ["curl", "-sS", "--cacert", os.path.join(W["certs"], "ca.pem"), "-d", "x",
             "https://127.0.0.1:%d/ws/NfeStatusServico2.asmx" % W["port"]],
            capture_output=True, timeout=30)
        self.assertNotEqual(proc.returncode, 0)
        with open(W["log"], encoding="utf-8") as f:
            self.assertIn("tls=recusado", f.read())

    def test_envelope_faults_are_soap_faults(self):
        good = envelope("NfeStatusServico2", status_msg())
        soap11 = good.replace(SOAP12.encode(), b"http://schemas.xmlsoap.org/soap/envelope/")
        cases = [
            ("content type", dict(content_type="text/xml; charset=utf-8"), good, 415),
            ("charset", dict(content_type="application/soap+xml; charset=iso-8859-1"), good, 415),
            ("SOAPAction", dict(action=WSDL + "NfeConsulta2"), good, 400),
            ("body namespace", {}, envelope("NfeStatusServico2", status_msg(),
                                            body_ns=NFE + "/wsdl/Outro"), 400),
            ("header namespace", {}, envelope("NfeStatusServico2", status_msg(),
                                              header_ns=NFE), 400),
            ("not XML", {}, good[:-20], 400),
            ("SOAP 1.1", {}, soap11, 400),
            ("address of another service", dict(path="/ws/NfeConsulta2.asmx"), good, 400),
        ]
        for name, kw, body, expected in cases:
            with self.subTest(name):
                status, _, reply = post("NfeStatusServico2", body, **kw)
                self.assertEqual(status, expected)
                self.assertIn(b"Fault", reply)

    def test_operation_suffix_in_soapaction_is_accepted(self):
        status, _, body = post("NfeStatusServico2", envelope("NfeStatusServico2", status_msg()),
                               action=WSDL + "NfeStatusServico2/nfeStatusServicoNF2")
        self.assertEqual(status, 200)
        self.assertIn(b"<cStat>107</cStat>", body)

    def test_schema_and_environment_faults_carry_the_authoritys_cstat(self):
        broken = status_msg().replace("<xServ>STATUS</xServ>", "<xServ>ESTADO</xServ>")
        cases = [(broken, "215"), (status_msg(tpamb="1"), "252"),
                 (status_msg().replace("<consStatServ xmlns", "<n:consStatServ xmlns:n")
                  .replace("</consStatServ>", "</n:consStatServ>"), "404")]
        for msg, cstat in cases:
            with self.subTest(cstat=cstat):
                ret = call("NfeStatusServico2", msg)
                self.assertEqual(text(ret, "{}cStat"), cstat)


class ScriptedOutcomeTest(SimTest):
    def test_scripted_status_and_retry_count_in_log(self):
        control({"service": "NfeStatusServico2", "cStat": 109, "count": 2,
                 "xMotivo": "Serviço Paralisado sem Previsão", "xObs": "manutenção"})
        before = len(log_lines("NfeStatusServico2"))
        codes = [text(call("NfeStatusServico2", status_msg()), "{}cStat") for _ in range(3)]
        self.assertEqual(codes, ["109", "109", "107"])
        lines = log_lines("NfeStatusServico2")[before:]
        self.assertEqual([line.split("\t")[2].split()[0] for line in lines],
                         ["cStat=109", "cStat=109", "cStat=107"])
        control({"service": "NfeStatusServico2", "cStat": 107, "tMed": 3})
        ret = call("NfeStatusServico2", status_msg())
        self.assertEqual(text(ret, "{}tMed"), "3")
        valid_reply(self, ret, "retConsStatServ_v3.10.xsd")

    def test_transport_faults(self):
        body = envelope("NfeStatusServico2", status_msg())

        def broken_xml(reply):
            status, _, data = reply
            self.assertEqual(status, 200)
            self.assertRaises(etree.XMLSyntaxError, etree.fromstring, data)

        def wrong_namespace(reply):
            status, _, data = reply
            self.assertEqual(status, 200)
            payload = etree.fromstring(data).find("{%s}Body" % SOAP12)[0][0]
            self.assertNotEqual(etree.QName(payload).namespace, NFE)

        cases = [
            ({"fault": "http500"}, lambda r: self.assertEqual(r[0], 500)),
            ({"fault": "http", "status": 503}, lambda r: self.assertEqual(r[0], 503)),
            ({"fault": "malformed"}, broken_xml),
            ({"fault": "cut"}, broken_xml),
            ({"fault": "notxml"}, lambda r: (self.assertTrue(r[1].startswith("text/html")),
                                             broken_xml(r))),
            ({"fault": "wrongns"}, wrong_namespace),
        ]
        for outcome, check in cases:
            with self.subTest(outcome["fault"]):
                control(dict(outcome, service="NfeStatusServico2"))
                check(post("NfeStatusServico2", body))
        with self.subTest("reset"):
            control({"service": "NfeStatusServico2", "fault": "reset"})
            with self.assertRaises((ConnectionError, urllib.error.URLError, ssl.SSLError)):
                post("NfeStatusServico2", body)
        with self.subTest("timeout"):
            control({"service": "NfeStatusServico2", "fault": "timeout", "seconds": 3})
            started = time.monotonic()
            with self.assertRaises((socket.timeout, TimeoutError, urllib.error.URLError)):
                post("NfeStatusServico2", body, timeout=1)
            self.assertLess(time.monotonic() - started, 2.5)
        self.assertEqual(text(call("NfeStatusServico2", status_msg()), "{}cStat"), "107")

    def test_scenario_file_and_control_status(self):
        scenario = os.path.join(W["work"], "scenario.json")
        with open(scenario, "w", encoding="utf-8") as f:
            json.dump({"outcomes": [{"service": "NfeStatusServico2", "cStat": 108}]}, f)
        proc, port = start_simulator(["--scenario", scenario])
        try:
            codes = [text(call("NfeStatusServico2", status_msg(), port=port), "{}cStat")
                     for _ in range(2)]
            with urllib.request.urlopen("https://127.0.0.1:%d/_control" % port,
                                        context=ssl_context(), timeout=10) as r:
                status = json.loads(r.read())
        finally:
            stop_simulator(proc)
        self.assertEqual(codes, ["108", "107"])
        self.assertEqual(status["requests"], {"NfeStatusServico2": 2})
        self.assertEqual(status["queued"], [])

    def test_control_refuses_unknown_services_and_faults(self):
        for bad in ({"service": "Nada", "cStat": 1}, {"service": "NfeConsulta2", "fault": "x"},
                    {"service": "NfeConsulta2"}):
            with self.subTest(bad=bad):
                with self.assertRaises(urllib.error.HTTPError) as ctx:
                    control(bad)
                self.assertEqual(ctx.exception.code, 400)


class AuthorisationTest(SimTest):
    def test_sync_authorisation_gives_protocol_with_digest(self):
        key, signed = make_nfe()
        ret, prot = authorise(signed)
        valid_reply(self, ret, "retEnviNFe_v3.10.xsd")
        self.assertEqual(text(ret, "{}cStat"), "104")
        self.assertEqual(text(prot, "{}cStat"), "100")
        self.assertEqual(text(prot, "{}chNFe"), key)
        digest = re.search(r"<DigestValue>([^<]+)</DigestValue>", signed).group(1)
        self.assertEqual(text(prot, "{}digVal"), digest)
        self.assertRegex(text(prot, "{}nProt"), r"^\d{15}$")
        self.assertRegex(text(prot, "{}dhRecbto"), OFFSET_TIME)

    def test_duplicates(self):
        nnf = next_number()
        key, signed = make_nfe(nnf)
        authorise(signed)
        _, again = authorise(signed)
        self.assertEqual(text(again, "{}cStat"), "204")
        self.assertIn("[nRec:", text(again, "{}xMotivo"))
        _, other_key = authorise(make_nfe(nnf, cnf="55667788")[1])
        self.assertEqual(text(other_key, "{}cStat"), "539")
        self.assertIn(key, text(other_key, "{}xMotivo"))

    def test_document_faults(self):
        expired_nfe = make_nfe(cert="expired")[1]
        cases = [("tampered", make_nfe(tamper=True)[1], "297"),
                 ("other CNPJ", make_nfe(cert="other")[1], "213"),
                 ("expired certificate", expired_nfe, "291"),
                 ("untrusted certificate", make_nfe(cert="rogue")[1], "293")]
        for name, doc, cstat in cases:
            with self.subTest(name):
                ret, prot = authorise(doc)
                self.assertEqual(text(ret, "{}cStat"), "104")
                self.assertEqual(text(prot, "{}cStat"), cstat)
                self.assertIsNone(text(prot, "{}nProt"))

    def test_batch_over_500_kb_answers_214(self):
        _, signed = make_nfe()
        ret = call("NfeAutorizacao", envi_nfe(signed, sync=False).replace(
            "</enviNFe>", signed * 150 + "</enviNFe>"))
        self.assertEqual(text(ret, "{}cStat"), "214")

    def test_schema_failure_answers_225(self):
        _, signed = make_nfe()
        ret = call("NfeAutorizacao", envi_nfe(signed.replace("<natOp>Venda ao consumidor</natOp>", "")))
        self.assertEqual(text(ret, "{}cStat"), "225")
        self.assertIsNone(ret.find(n("protNFe")))
        valid_reply(self, ret, "retEnviNFe_v3.10.xsd")

    def test_scripted_rejections(self):
        for cstat in (110, 301, 302, 204, 539, 297, 225):
            with self.subTest(cStat=cstat):
                key, signed = make_nfe()
                control({"service": "NfeAutorizacao", "cStat": cstat, "xMotivo": "Motivo %d" % cstat})
                ret, prot = authorise(signed)
                if cstat == 225:
                    self.assertEqual(text(ret, "{}cStat"), "225")
                    self.assertIsNone(prot)
                    continue
                self.assertEqual(text(prot, "{}cStat"), str(cstat))
                self.assertEqual(text(prot, "{}xMotivo"), "Motivo %d" % cstat)
                consulted = call("NfeConsulta2", cons_sit(key))
                denied = cstat in (110, 301, 302)
                self.assertEqual(text(consulted, "{}cStat"), str(cstat) if denied else "217")
                self.assertEqual(text(prot, "{}nProt") is not None, denied)

    def test_async_batch_and_receipt(self):
        key, signed = make_nfe()
        ret = call("NfeAutorizacao", envi_nfe(signed, sync=False))
        self.assertEqual(text(ret, "{}cStat"), "103")
        nrec = text(ret, "{}infRec/{}nRec")
        self.assertRegex(nrec, r"^\d{15}$")
        control({"service": "NfeRetAutorizacao", "cStat": 105})
        cons = '<consReciNFe xmlns="%s" versao="3.10"><tpAmb>2</tpAmb><nRec>%s</nRec></consReciNFe>'
        first = call("NfeRetAutorizacao", cons % (NFE, nrec))
        self.assertEqual(text(first, "{}cStat"), "105")
        done = call("NfeRetAutorizacao", cons % (NFE, nrec))
        valid_reply(self, done, "retConsReciNFe_v3.10.xsd")
        self.assertEqual(text(done, "{}cStat"), "104")
        self.assertEqual(text(done, "{}protNFe/{}infProt/{}chNFe"), key)
        self.assertEqual(text(done, "{}protNFe/{}infProt/{}cStat"), "100")
        unknown = call("NfeRetAutorizacao", cons % (NFE, "351000000000001"))
        self.assertEqual(text(unknown, "{}cStat"), "106")


class ConsultationAndEventTest(SimTest):
    def authorised(self):
        key, signed = make_nfe()
        _, prot = authorise(signed)
        return key, text(prot, "{}nProt")

    def test_consultation_of_unknown_and_authorised_keys(self):
        key, _ = make_nfe()
        self.assertEqual(text(call("NfeConsulta2", cons_sit(key)), "{}cStat"), "217")
        key, nprot = self.authorised()
        ret = call("NfeConsulta2", cons_sit(key))
        valid_reply(self, ret, "retConsSitNFe_v3.10.xsd")
        self.assertEqual(text(ret, "{}cStat"), "100")
        self.assertEqual(text(ret, "{}protNFe/{}infProt/{}nProt"), nprot)

    def test_cancellation_then_duplicate(self):
        key, nprot = self.authorised()
        ret = call("RecepcaoEvento", cancel_event(key, nprot))
        valid_reply(self, ret, "retEnvEvento_v1.00.xsd")
        self.assertEqual(text(ret, "{}cStat"), "128")
        self.assertEqual(text(ret, "{}retEvento/{}infEvento/{}cStat"), "135")
        self.assertRegex(text(ret, "{}retEvento/{}infEvento/{}nProt"), r"^\d{15}$")
        consulted = call("NfeConsulta2", cons_sit(key))
        valid_reply(self, consulted, "retConsSitNFe_v3.10.xsd")
        self.assertEqual(text(consulted, "{}cStat"), "101")
        self.assertEqual(text(consulted, "{}procEventoNFe/{}retEvento/{}infEvento/{}cStat"), "135")
        again = call("RecepcaoEvento", cancel_event(key, nprot))
        self.assertEqual(text(again, "{}retEvento/{}infEvento/{}cStat"), "573")

    def test_cancellation_out_of_time(self):
        key, nprot = self.authorised()
        control({"config": {"cancelMinutes": 0}})
        try:
            time.sleep(0.05)
            ret = call("RecepcaoEvento", cancel_event(key, nprot))
        finally:
            control({"config": {"cancelMinutes": 30}})
        self.assertEqual(text(ret, "{}retEvento/{}infEvento/{}cStat"), "155")
        self.assertEqual(text(call("NfeConsulta2", cons_sit(key)), "{}cStat"), "151")

    def test_refused_cancellations(self):
        key, nprot = self.authorised()
        unknown, _ = make_nfe()
        cases = [("wrong protocol", cancel_event(key, "135000000000001"), "222"),
                 ("tampered", cancel_event(key, nprot, tamper=True), "297"),
                 ("unknown key", cancel_event(unknown, nprot), "494"),
                 ("other CNPJ", cancel_event(key, nprot, cert="other"), "213")]
        for name, msg, cstat in cases:
            with self.subTest(name):
                ret = call("RecepcaoEvento", msg)
                self.assertEqual(text(ret, "{}retEvento/{}infEvento/{}cStat"), cstat)
        self.assertEqual(text(call("NfeConsulta2", cons_sit(key)), "{}cStat"), "100")

    def test_preset_document_is_consulted_and_kept_in_state_file(self):
        key, _ = make_nfe()
        state = os.path.join(W["work"], "state.json")
        proc, port = start_simulator(["--state", state])
        try:
            control({"document": {"chNFe": key, "status": "autorizada",
                                  "nProt": "135260000000123"}}, port=port)
        finally:
            stop_simulator(proc)
        proc, port = start_simulator(["--state", state])
        try:
            ret = call("NfeConsulta2", cons_sit(key), port=port)
        finally:
            stop_simulator(proc)
        self.assertEqual(text(ret, "{}cStat"), "100")
        self.assertEqual(text(ret, "{}protNFe/{}infProt/{}nProt"), "135260000000123")


class VoidingAndRegistryTest(SimTest):
    def test_voiding_ranges(self):
        base = next_number() + 1000
        W["nnf"] = base + 100
        ret = call("NfeInutilizacao2", inut(base, base + 5))
        valid_reply(self, ret, "retInutNFe_v3.10.xsd")
        self.assertEqual(text(ret, "{}infInut/{}cStat"), "102")
        self.assertRegex(text(ret, "{}infInut/{}nProt"), r"^\d{15}$")
        authorise(make_nfe(base + 20)[1])
        cases = [("same range", inut(base, base + 5), "563"),
                 ("overlap", inut(base + 3, base + 9), "256"),
                 ("number used", inut(base + 15, base + 25), "241"),
                 ("tampered", inut(base + 50, base + 51).replace("pulada", "saltada"), "297")]
        for name, msg, cstat in cases:
            with self.subTest(name):
                self.assertEqual(text(call("NfeInutilizacao2", msg), "{}infInut/{}cStat"), cstat)

    def test_registry_consultation(self):
        msg = ('<ConsCad xmlns="%s" versao="2.00"><infCons><xServ>CONS-CAD</xServ><UF>SP</UF>'
               '<CNPJ>%s</CNPJ></infCons></ConsCad>' % (NFE, W["cnpj"]))
        ret = call("CadConsultaCadastro2", msg, versao="2.00")
        valid_reply(self, ret, "retConsCad_v2.00.xsd")
        self.assertEqual(text(ret, "{}infCons/{}cStat"), "111")
        self.assertEqual(text(ret, "{}infCons/{}infCad/{}CNPJ"), W["cnpj"])
        control({"service": "CadConsultaCadastro2", "cStat": 259})
        ret = call("CadConsultaCadastro2", msg, versao="2.00")
        self.assertEqual(text(ret, "{}infCons/{}cStat"), "259")
        valid_reply(self, ret, "retConsCad_v2.00.xsd")


class RecipientServicesTest(SimTest):
    def test_recipient_list_and_csc_go_without_schema(self):
        msg = ('<consNFeDest xmlns="%s" versao="1.01"><tpAmb>2</tpAmb><xServ>CONSULTAR NFE DEST</xServ>'
               '<CNPJ>%s</CNPJ><indNFe>0</indNFe><indEmi>0</indEmi><ultNSU>0</ultNSU></consNFeDest>'
               % (NFE, W["cnpj"]))
        ret = call("NfeConsultaDest", msg, versao="1.01",
                   action=WSDL + "NfeConsultaDest/nfeConsultaNFDest")
        self.assertEqual(ret.get("versao"), "1.01")
        self.assertEqual(text(ret, "{}cStat"), "137")
        msg = ('<admCscNFCe xmlns="%s" versao="1.00"><tpAmb>2</tpAmb><indOp>1</indOp>'
               '<raizCNPJ>%s</raizCNPJ></admCscNFCe>' % (NFE, W["cnpj"][:8]))
        ret = call("CscNFCe", msg, versao="1.00", action=WSDL + "CscNFCe/admCscNFCe")
        self.assertEqual(text(ret, "{}cStat"), "150")
        self.assertEqual(text(ret, "{}dadosCsc/{}idCsc"), "000001")

    def test_download_zips_the_known_keys(self):
        key, _ = make_nfe()
        control({"document": {"chNFe": key, "status": "autorizada"}})
        other = key[:-1] + ("0" if key[-1] != "0" else "1")
        msg = ('<downloadNFe xmlns="%s" versao="1.00"><tpAmb>2</tpAmb><xServ>DOWNLOAD NFE</xServ>'
               '<CNPJ>%s</CNPJ><chNFe>%s</chNFe><chNFe>%s</chNFe></downloadNFe>'
               % (NFE, W["cnpj"], key, other))
        ret = call("NfeDownloadNF", msg, versao="1.00", action=WSDL + "NfeDownloadNF/nfeDownloadNF")
        valid_reply(self, ret, "retDownloadNFe_v1.00.xsd")
        self.assertEqual(text(ret, "{}cStat"), "139")
        items = ret.findall("{%s}retNFe" % NFE)
        self.assertEqual([text(i, "{}cStat") for i in items], ["140", "217"])
        proc = gzip.decompress(base64.b64decode(text(items[0], "{}procNFeZip"))).decode("utf-8")
        self.assertIn('<infNFe Id="NFe%s"' % key, proc)

    def test_distribution_has_no_header_and_zips_scripted_documents(self):
        res = ('<resNFe xmlns="%s" versao="1.01"><chNFe>%s</chNFe></resNFe>' % (NFE, "3" * 44))
        control({"service": "NFeDistribuicaoDFe", "cStat": 138,
                 "docs": [{"schema": "resNFe_v1.01.xsd", "xml": res}]})
        ns = WSDL + "NFeDistribuicaoDFe"
        body = ('<soap12:Envelope xmlns:soap12="%s"><soap12:Body><nfeDistDFeInteresse xmlns="%s">'
                '<nfeDadosMsg><distDFeInt xmlns="%s" versao="1.01"><tpAmb>2</tpAmb><cUFAutor>35</cUFAutor>'
                '<CNPJ>%s</CNPJ><distNSU><ultNSU>000000000000000</ultNSU></distNSU></distDFeInt>'
                '</nfeDadosMsg></nfeDistDFeInteresse></soap12:Body></soap12:Envelope>'
                % (SOAP12, ns, NFE, W["cnpj"])).encode("utf-8")
        status, _, reply = post("NFeDistribuicaoDFe", body, action=ns + "/nfeDistDFeInteresse")
        self.assertEqual(status, 200, reply[:400])
        root = etree.fromstring(reply)
        self.assertIsNone(root.find("{%s}Header" % SOAP12))
        ret = root.find("{%s}Body" % SOAP12)[0][0]
        valid_reply(self, ret, "retDistDFeInt_v1.01.xsd")
        doc = ret.find("{%s}loteDistDFeInt/{%s}docZip" % (NFE, NFE))
        self.assertEqual(doc.get("schema"), "resNFe_v1.01.xsd")
        self.assertEqual(gzip.decompress(base64.b64decode(doc.text)).decode("utf-8"), res)
        # The request inside a plain nfeDadosMsg is not this service's form.
        status, _, _ = post("NFeDistribuicaoDFe", envelope("NFeDistribuicaoDFe", "<x/>"),
                            action=ns + "/nfeDistDFeInteresse")
        self.assertEqual(status, 400)


if __name__ == "__main__":
    unittest.main()
