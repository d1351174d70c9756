#!/usr/bin/python3
"""Local tax-authority simulator: an HTTPS server on 127.0.0.1 that speaks the
NF-e/NFC-e web services (SOAP 1.2, client certificate) and answers with
outcomes a test may choose per request. See README.md."""

import argparse
import datetime
import json
import os
import socket
import ssl
import struct
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import sim_checks  # noqa: E402
import sim_services  # noqa: E402
import sim_soap  # noqa: E402

FAULTS = {"timeout", "reset", "http", "http500", "malformed", "notxml", "cut", "wrongns", "doctype"}
# Faults that, unless told otherwise, let the authority process the request first.
PROCESSING_FAULTS = {"timeout", "cut", "wrongns", "doctype"}
MAX_BODY = 8 * 1024 * 1024


class Outcomes:
    """Outcomes queued by tests, taken one per matching request."""

    def __init__(self):
        self._lock = threading.Lock()
        self._queue = []

    @staticmethod
    def check(outcome):
        if not isinstance(outcome, dict):
            raise ValueError("resultado deve ser um objeto JSON")
        service = outcome.get("service")
        if service != "*" and service not in sim_soap.SERVICES:
            raise ValueError("serviço desconhecido: %r" % service)
        fault = outcome.get("fault")
        if fault is not None and fault not in FAULTS:
            raise ValueError("falha desconhecida: %r" % fault)
        if fault is None and outcome.get("cStat") is None:
            raise ValueError("informe cStat ou fault")
        if outcome.get("cStat") is not None:
            outcome["cStat"] = int(outcome["cStat"])
        outcome["count"] = int(outcome.get("count", 1))
        if outcome["count"] < 1:
            raise ValueError("count deve ser ao menos 1")
        return outcome

    def add(self, outcome):
        outcome = self.check(dict(outcome))
        with self._lock:
            self._queue.append(outcome)

    def take(self, service):
        with self._lock:
            for i, outcome in enumerate(self._queue):
                if outcome["service"] in (service, "*"):
                    outcome["count"] -= 1
                    if outcome["count"] == 0:
                        del self._queue[i]
                    taken = dict(outcome)
                    taken.pop("count", None)
                    return taken
        return None

    def clear(self):
        with self._lock:
            self._queue.clear()

    def pending(self):
        with self._lock:
            return [dict(o) for o in self._queue]


class Simulator:
    """Everything the request handler needs."""

    def __init__(self, authority, outcomes, log_path=None):
        self.authority = authority
        self.outcomes = outcomes
        self.log_path = log_path
        self.counts = {}
        self._log_lock = threading.Lock()

    def log(self, service, result):
        with self._log_lock:
            self.counts[service] = self.counts.get(service, 0) + 1
            if not self.log_path:
                return
            stamp = datetime.datetime.now(datetime.timezone.utc).isoformat(timespec="milliseconds")
            line = "%s\t%s\t%s\n" % (stamp, service, " ".join(result.split()))
            with open(self.log_path, "a", encoding="utf-8") as f:
                f.write(line)

    def control(self, data):
        if not isinstance(data, dict):
            raise ValueError("esperado um objeto JSON")
        answer = {"ok": True}
        if data.get("reset"):
            self.outcomes.clear()
            self.authority.state.reset()
            with self._log_lock:
                self.counts.clear()
        config = data.get("config") or {}
        if "cancelMinutes" in config:
            self.authority.cancel_minutes = float(config["cancelMinutes"])
        if "ambiente" in config:
            self.authority.ambiente = str(config["ambiente"])
        if "document" in data:
            answer["document"] = self.authority.preset(data["document"])
        for outcome in data.get("outcomes", []):
            self.outcomes.add(outcome)
        if "service" in data:
            self.outcomes.add(data)
        return answer

    def status(self):
        return {"queued": self.outcomes.pending(), "requests": dict(self.counts),
                "documents": self.authority.state.summary(),
                "cancelMinutes": self.authority.cancel_minutes,
                "ambiente": self.authority.ambiente}


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "SimuladorSefaz/1.0"
    sys_version = ""
    timeout = 120

    def log_message(self, fmt, *args):
        if self.server.verbose:
            sys.stderr.write("authority-sim: %s\n" % (fmt % args))

    @property
    def sim(self):
        return self.server.sim

    def _send(self, status, body, content_type=sim_soap.CONTENT_TYPE, length=None):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body) if length is None else length))
        self.end_headers()
        self.wfile.write(body)
        self.wfile.flush()

    def _reset_connection(self):
        self.close_connection = True
        try:
            self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER,
                                       struct.pack("ii", 1, 0))
        except OSError:
            pass
        self.connection.close()

    def _read_body(self):
        length = self.headers.get("Content-Length")
        if length is None or not length.isdigit():
            self._send(411, b"Content-Length required", "text/plain; charset=utf-8")
            return None
        if int(length) > MAX_BODY:
            self.close_connection = True
            self._send(413, b"Request too large", "text/plain; charset=utf-8")
            return None
        return self.rfile.read(int(length))

    def do_GET(self):
        if self.path.split("?")[0] == "/_control" and self._local():
            body = json.dumps(self.sim.status(), ensure_ascii=False, indent=1).encode("utf-8")
            self._send(200, body, "application/json; charset=utf-8")
            return
        self._send(405, b"Use POST", "text/plain; charset=utf-8")

    def _local(self):
        if self.client_address[0] != "127.0.0.1":
            self._send(403, b"Somente 127.0.0.1", "text/plain; charset=utf-8")
            return False
        return True

    def do_POST(self):
        body = self._read_body()
        if body is None:
            return
        if self.path.split("?")[0] == "/_control":
            if self._local():
                self._control(body)
            return
        try:
            req = sim_soap.read_request(self.path, self.headers, body)
        except sim_soap.SoapFault as fault:
            name = fault.service.name if fault.service else "-"
            self.sim.log(name, "http=%d %s" % (fault.http_status, fault.reason))
            self._send(fault.http_status, sim_soap.fault_envelope(fault.code, fault.reason))
            return
        self._serve(req)

    def _control(self, body):
        try:
            answer = self.sim.control(json.loads(body.decode("utf-8") or "{}"))
        except (ValueError, KeyError, TypeError) as exc:
            self._send(400, json.dumps({"ok": False, "erro": str(exc)},
                                       ensure_ascii=False).encode("utf-8"),
                       "application/json; charset=utf-8")
            return
        self._send(200, json.dumps(answer, ensure_ascii=False).encode("utf-8"),
                   "application/json; charset=utf-8")

    def _serve(self, req):
        service = req.service
        outcome = self.sim.outcomes.take(service.name)
        fault = outcome.get("fault") if outcome else None
        if fault == "http500":
            fault, outcome["status"] = "http", 500
        process = fault is None or bool(outcome.get("process", fault in PROCESSING_FAULTS))
        envelope = None
        summary = ""
        if process:
            scripted = outcome if outcome and outcome.get("cStat") is not None else None
            try:
                reply = self.sim.authority.answer(req, scripted)
            except Exception as exc:  # noqa: BLE001 - a simulator fault must still answer
                self.sim.log(service.name, "http=500 erro interno: %r" % exc)
                self._send(500, sim_soap.fault_envelope("Receiver", "Erro interno: %r" % exc))
                return
            namespace = None
            payload = reply.payload
            if fault == "wrongns":
                other = outcome.get("namespace", "http://www.portalfiscal.inf.br/cte")
                payload = payload.replace(sim_checks.NFE_NS, other)
                namespace = other + "/wsdl/" + service.name
            envelope = sim_soap.reply_envelope(service, req.cuf, req.versao_dados, payload,
                                               namespace)
            summary = "cStat=%s %s" % (reply.cstat, reply.detail)
        if fault:
            summary = ("%s fault=%s" % (summary, fault)).strip()
        self.sim.log(service.name, summary)
        if fault is None or fault == "wrongns":
            self._send(200, envelope)
        elif fault == "timeout":
            time.sleep(float(outcome.get("seconds", 60)))
            if envelope is not None:
                self._send(200, envelope)
            else:
                self.close_connection = True
        elif fault == "reset":
            self._reset_connection()
        elif fault == "http":
            status = int(outcome.get("status", 500))
            self._send(status, sim_soap.fault_envelope("Receiver", "Erro interno do servidor"))
        elif fault == "notxml":
            self._send(200, "<html><body><h1>Serviço indisponível</h1>".encode("utf-8"),
                       "text/html; charset=utf-8")
        elif fault == "malformed":
            broken = (envelope or self._fake(service)).replace(b"</soap:Body>", b"</soap:Bod>")
            self._send(200, broken)
        elif fault == "doctype":
            self._send(200, self._with_doctype(envelope or self._fake(service)))
        elif fault == "cut":
            whole = envelope or self._fake(service)
            self._send(200, whole[:len(whole) // 2])

    @staticmethod
    def _with_doctype(envelope):
        """The reply with a DOCTYPE defining an entity that its first xMotivo uses."""
        doctype = b'<!DOCTYPE soap:Envelope [<!ENTITY xxe "injetado">]>'
        if envelope.startswith(b"<?xml"):
            end = envelope.index(b"?>") + 2
            envelope = envelope[:end] + doctype + envelope[end:]
        else:
            envelope = doctype + envelope
        return envelope.replace(b"<xMotivo>", b"<xMotivo>&xxe; ", 1)

    @staticmethod
    def _fake(service):
        return sim_soap.reply_envelope(service, "35", "3.10",
                                       "<cStat>999</cStat>")


class Server(ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, port, context, sim, verbose=False):
        self.context = context
        self.sim = sim
        self.verbose = verbose
        super().__init__(("127.0.0.1", port), Handler)

    def finish_request(self, request, client_address):
        request.settimeout(30)
        try:
            tls = self.context.wrap_socket(request, server_side=True)
        except (ssl.SSLError, OSError) as exc:
            self.sim.log("-", "tls=recusado %s" % exc)
            try:
                request.close()
            except OSError:
                pass
            return
        tls.settimeout(None)
        try:
            self.RequestHandlerClass(tls, client_address, self)
        except (ssl.SSLError, ConnectionError, OSError):
            pass
        finally:
            try:
                tls.close()
            except OSError:
                pass


def tls_context(ca, cert, key):
    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    ctx.minimum_version = ssl.TLSVersion.TLSv1_2
    ctx.load_cert_chain(cert, key)
    ctx.load_verify_locations(ca)
    ctx.verify_mode = ssl.CERT_REQUIRED
    return ctx


def default_schemas():
    return os.path.normpath(os.path.join(HERE, "..", "..", "..", "shared", "schemas"))


def main(argv=None):
    p = argparse.ArgumentParser(description="Simulador local da autoridade fiscal (NF-e/NFC-e)")
    p.add_argument("--port", type=int, default=0, help="porta (0 = uma livre)")
    p.add_argument("--port-file", help="arquivo onde gravar a porta escolhida")
    p.add_argument("--certs", help="pasta de scripts/make-test-certs (ca.pem, server.pem, server.key)")
    p.add_argument("--ca", help="certificado da AC de teste (PEM)")
    p.add_argument("--cert", help="certificado do servidor (PEM)")
    p.add_argument("--key", help="chave do certificado do servidor (PEM)")
    p.add_argument("--schemas", default=default_schemas(), help="pasta dos schemas XSD")
    p.add_argument("--log", help="arquivo de registro: uma linha por pedido")
    p.add_argument("--state", help="arquivo JSON para guardar o estado entre execuções")
    p.add_argument("--scenario", help="arquivo JSON com resultados roteirizados")
    p.add_argument("--ambiente", default="2", choices=["1", "2"], help="tpAmb atendido")
    p.add_argument("--cancel-minutes", type=float, default=30,
                   help="prazo do cancelamento antes de 155")
    p.add_argument("--verbose", action="store_true")
    args = p.parse_args(argv)

    if args.certs:
        args.ca = args.ca or os.path.join(args.certs, "ca.pem")
        args.cert = args.cert or os.path.join(args.certs, "server.pem")
        args.key = args.key or os.path.join(args.certs, "server.key")
    if not (args.ca and args.cert and args.key):
        p.error("informe --certs ou --ca, --cert e --key")
    if not os.path.isdir(args.schemas):
        p.error("pasta de schemas não encontrada: %s" % args.schemas)

    outcomes = Outcomes()
    if args.scenario:
        with open(args.scenario, encoding="utf-8") as f:
            data = json.load(f)
        for outcome in data if isinstance(data, list) else data.get("outcomes", []):
            outcomes.add(outcome)
    authority = sim_services.Authority(
        sim_checks.SchemaSet(args.schemas), sim_checks.SignatureChecker(args.ca),
        sim_services.State(args.state), args.ambiente, args.cancel_minutes)
    sim = Simulator(authority, outcomes, args.log)
    server = Server(args.port, tls_context(args.ca, args.cert, args.key), sim, args.verbose)
    port = server.server_address[1]
    if args.port_file:
        tmp = args.port_file + ".tmp"
        with open(tmp, "w", encoding="ascii") as f:
            f.write("%d\n" % port)
        os.replace(tmp, args.port_file)
    print("authority-sim: https://127.0.0.1:%d/" % port, flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
