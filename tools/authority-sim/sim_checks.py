"""Document checks of the authority simulator: XML parsing, schemas,
signatures (through xmlsec1), signing certificates and access keys."""

import base64
import copy
import datetime
import os
import re
import subprocess
import tempfile
import threading

from lxml import etree

NFE_NS = "http://www.portalfiscal.inf.br/nfe"
DSIG_NS = "http://www.w3.org/2000/09/xmldsig#"
C14N = "http://www.w3.org/TR/2001/REC-xml-c14n-20010315"
ENVELOPED = "http://www.w3.org/2000/09/xmldsig#enveloped-signature"

# ICP-Brasil otherName holding the company's CNPJ.
OID_CNPJ = bytes([0x06, 0x05, 0x60, 0x4C, 0x01, 0x03, 0x03])
OID_SAN = bytes([0x06, 0x03, 0x55, 0x1D, 0x11])
OID_CN = bytes([0x06, 0x03, 0x55, 0x04, 0x03])


def nfe(tag):
    return "{%s}%s" % (NFE_NS, tag)


def dsig(tag):
    return "{%s}%s" % (DSIG_NS, tag)


def parse_xml(data):
    """Parses untrusted bytes: no DTD, no entities, no network."""
    parser = etree.XMLParser(resolve_entities=False, no_network=True,
                             load_dtd=False, dtd_validation=False,
                             huge_tree=False, remove_blank_text=False)
    root = etree.fromstring(data, parser)
    if root.getroottree().docinfo.doctype:
        raise etree.XMLSyntaxError("DOCTYPE não permitido", None, 0, 0)
    return root


def standalone(element):
    """The element as its own document, with only the namespaces it uses."""
    return copy.deepcopy(element)


def text_of(parent, path):
    if parent is None:
        return ""
    found = parent.find(path)
    return (found.text or "").strip() if found is not None else ""


def child_text(parent, tag):
    return text_of(parent, nfe(tag))


def uses_prefix(element):
    """True when an NF-e element is written with a namespace prefix."""
    for el in element.iter():
        if not isinstance(el.tag, str):
            continue
        if el.prefix is not None and etree.QName(el).namespace in (NFE_NS, DSIG_NS):
            return True
    return False


class SchemaSet:
    """Published schemas of one folder, loaded once each."""

    def __init__(self, folder):
        self.folder = folder
        self._cache = {}
        self._lock = threading.Lock()

    def file_for(self, stem, version):
        try:
            asked = float(version)
        except ValueError:
            return None
        exact = os.path.join(self.folder, "%s_v%s.xsd" % (stem, version))
        if os.path.isfile(exact):
            return exact
        # The newest version not above the one asked.
        best = None
        pattern = re.compile(re.escape(stem) + r"_v(\d+\.\d+)\.xsd$")
        for name in os.listdir(self.folder):
            m = pattern.match(name)
            if not m:
                continue
            v = float(m.group(1))
            if v <= asked and (best is None or v > best[0]):
                best = (v, os.path.join(self.folder, name))
        return best[1] if best else None

    def validate(self, element, stem, version):
        """Returns None when valid, else a short error text."""
        path = self.file_for(stem, version)
        if path is None:
            return "schema %s versão %s não encontrado" % (stem, version)
        with self._lock:
            schema = self._cache.get(path)
            if schema is None:
                schema = etree.XMLSchema(etree.parse(path))
                self._cache[path] = schema
            ok = schema.validate(standalone(element))
            if ok:
                return None
            err = schema.error_log.last_error
            return str(err.message) if err is not None else "falha no schema"


# --- certificates -----------------------------------------------------------

def _tlv(data, i):
    tag = data[i]
    length = data[i + 1]
    i += 2
    if length & 0x80:
        n = length & 0x7F
        length = int.from_bytes(data[i:i + n], "big")
        i += n
    return tag, data[i:i + length], i + length


def _children(data):
    out = []
    i = 0
    while i < len(data):
        tag, value, i = _tlv(data, i)
        out.append((tag, value))
    return out


def _asn1_time(tag, value):
    text = value.decode("ascii").rstrip("Z")
    fmt = "%y%m%d%H%M%S" if tag == 0x17 else "%Y%m%d%H%M%S"
    parsed = datetime.datetime.strptime(text, fmt)
    return parsed.replace(tzinfo=datetime.timezone.utc)


class CertInfo:
    """What the simulator reads from an X.509 certificate."""

    def __init__(self, der):
        self.der = der
        self.cnpj = ""
        self.common_name = ""
        self.not_before = None
        self.not_after = None
        self._parse()

    def _parse(self):
        _, cert, _ = _tlv(self.der, 0)
        tbs = _children(_children(cert)[0][1])
        off = 1 if tbs[0][0] == 0xA0 else 0
        validity = _children(tbs[off + 3][1])
        self.not_before = _asn1_time(*validity[0])
        self.not_after = _asn1_time(*validity[1])
        subject = tbs[off + 4][1]
        idx = subject.find(OID_CN)
        if idx >= 0:
            _, value, _ = _tlv(subject, idx + len(OID_CN))
            self.common_name = value.decode("utf-8", "replace")
        for tag, value in tbs:
            if tag == 0xA3:
                self._read_extensions(_children(value)[0][1])
        if not self.cnpj and ":" in self.common_name:
            digits = re.sub(r"\D", "", self.common_name.rsplit(":", 1)[1])
            if len(digits) == 14:
                self.cnpj = digits

    def _read_extensions(self, data):
        for _, ext in _children(data):
            parts = _children(ext)
            if not parts or bytes([parts[0][0], len(parts[0][1])]) + parts[0][1] != OID_SAN:
                continue
            names = _children(parts[-1][1])[0][1]
            for tag, value in _children(names):
                if tag != 0xA0 or not value.startswith(OID_CNPJ):
                    continue
                _, explicit, _ = _tlv(value, len(OID_CNPJ))
                _, inner, _ = _tlv(explicit, 0)
                digits = re.sub(rb"\D", b"", inner).decode("ascii")
                if len(digits) >= 14:
                    self.cnpj = digits[:14]

    def expired(self, now=None):
        now = now or datetime.datetime.now(datetime.timezone.utc)
        return now > self.not_after or now < self.not_before


def cert_from_pem_or_der(data):
    if b"-----BEGIN" in data:
        body = re.search(rb"-----BEGIN CERTIFICATE-----(.*?)-----END CERTIFICATE-----",
                         data, re.S).group(1)
        data = base64.b64decode(b"".join(body.split()))
    return CertInfo(data)


# --- signatures ---------------------------------------------------------------

class SignatureResult:
    """Outcome of checking one enveloped signature."""

    def __init__(self, ok, cstat=None, xmotivo="", detail="", cert=None, digest=""):
        self.ok = ok
        self.cstat = cstat
        self.xmotivo = xmotivo
        self.detail = detail
        self.cert = cert
        self.digest = digest


def _fail(cstat, xmotivo, detail=""):
    return SignatureResult(False, cstat, xmotivo, detail)


class SignatureChecker:
    """Verifies the enveloped signature of a signed element with xmlsec1."""

    def __init__(self, ca_file, xmlsec="xmlsec1"):
        self.ca_file = ca_file
        self.xmlsec = xmlsec

    def _run(self, path, signed_tag, strict):
        cmd = [self.xmlsec, "--verify", "--id-attr:Id", "%s:%s" % (NFE_NS, signed_tag)]
        if strict:
            cmd += ["--trusted-pem", self.ca_file]
        else:
            cmd += ["--insecure"]
        cmd.append(path)
        proc = subprocess.run(cmd, capture_output=True, text=True, timeout=30)
        return proc.returncode == 0, proc.stderr.strip().splitlines()[-1:] or [""]

    def check(self, doc, signed_tag):
        """doc: the element that carries the Signature as its last child
        (NFe, evento, inutNFe); signed_tag: infNFe, infEvento or infInut."""
        signed = doc.find(nfe(signed_tag))
        sigs = doc.findall(dsig("Signature"))
        if signed is None or len(sigs) != 1:
            return _fail(298, "Rejeição: Assinatura difere do padrão do Projeto",
                         "Signature ausente ou repetida")
        sig = sigs[0]
        ref_id = signed.get("Id", "")
        refs = sig.findall("%s/%s" % (dsig("SignedInfo"), dsig("Reference")))
        if len(refs) != 1 or refs[0].get("URI") != "#" + ref_id or not ref_id:
            return _fail(298, "Rejeição: Assinatura difere do padrão do Projeto",
                         "Reference não aponta para %s" % signed_tag)
        transforms = [t.get("Algorithm") for t in
                      refs[0].iter(dsig("Transform"))]
        if ENVELOPED not in transforms:
            return _fail(298, "Rejeição: Assinatura difere do padrão do Projeto",
                         "falta a transformação enveloped-signature")
        digest = text_of(refs[0], dsig("DigestValue"))
        cert_text = text_of(sig, ".//" + dsig("X509Certificate"))
        if not cert_text:
            return _fail(290, "Rejeição: Certificado Assinatura inválido",
                         "sem X509Certificate")
        try:
            cert = CertInfo(base64.b64decode("".join(cert_text.split())))
        except Exception as exc:  # noqa: BLE001 - any decoding fault is a bad certificate
            return _fail(290, "Rejeição: Certificado Assinatura inválido", str(exc))
        fd, path = tempfile.mkstemp(suffix=".xml", prefix="authsim-")
        try:
            with os.fdopen(fd, "wb") as out:
                out.write(etree.tostring(standalone(doc), xml_declaration=True,
                                         encoding="UTF-8"))
            ok, err = self._run(path, signed_tag, strict=True)
            if ok:
                return SignatureResult(True, cert=cert, digest=digest)
            loose, _ = self._run(path, signed_tag, strict=False)
        finally:
            os.unlink(path)
        if not loose:
            return _fail(297, "Rejeição: Assinatura difere do calculado", err[0])
        if cert.expired():
            return _fail(291, "Rejeição: Certificado Assinatura Data Validade", err[0])
        return _fail(293, "Rejeição: Certificado Assinatura - erro Cadeia de Certificação",
                     err[0])


# --- access keys ----------------------------------------------------------------

def key_check_digit(first43):
    total = 0
    weight = 2
    for ch in reversed(first43):
        total += int(ch) * weight
        weight = 2 if weight == 9 else weight + 1
    dv = 11 - total % 11
    return 0 if dv >= 10 else dv


def key_valid(key):
    return bool(re.fullmatch(r"\d{44}", key or "")) and \
        key_check_digit(key[:43]) == int(key[43])


def key_cnpj(key):
    return key[6:20]
