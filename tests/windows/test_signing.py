# SPDX-FileCopyrightText: 2026 Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Signing the Windows packages with a throw-away certificate and a time-stamping authority of the test's own on the
loopback address: CPack signs every PE file that the packages ship (the program, the Qt, plugin and runtime DLLs, the
NSIS plugins that the installer unpacks, the uninstaller and the installer); each signature verifies after the
certificate has expired; a second clone that rebuilds the unsigned files and attaches the detached signatures, with no
key, gets the signed files byte for byte; and the signed installer, program and uninstaller run under Wine."""

import glob
import hashlib
import http.server
import os
import shutil
import subprocess
import tempfile
import threading
import time
import unittest
import zipfile

from winesession import Calculator, WindowsProgram, wait_for, wine_session

BUILD = os.environ["VELMORA_BUILD"]
SOURCE = os.environ["VELMORA_SOURCE"]
SIGN_SCRIPT = os.environ["VELMORA_SIGN_SCRIPT"]
INSTALL_TIMEOUT = 120.0
REBUILD_TIMEOUT = 1200


def run(*command, env=None, cwd=None, timeout=600):
    done = subprocess.run(command, capture_output=True, text=True, env=env, cwd=cwd, timeout=timeout)
    if done.returncode != 0:
        raise AssertionError(f"{command} failed:\n{done.stdout}{done.stderr}")
    return done.stdout


def sha256(path):
    with open(path, "rb") as opened:
        return hashlib.sha256(opened.read()).hexdigest()


def is_pe(name):
    return name.lower().endswith((".exe", ".dll"))


def zip_members(archive):
    """{name: sha256} of the ZIP's programs and DLLs."""
    with zipfile.ZipFile(archive) as opened:
        return {name: hashlib.sha256(opened.read(name)).hexdigest()
                for name in opened.namelist() if is_pe(name)}


def time_stamping_authority(folder):
    """An RFC 3161 authority on 127.0.0.1 (openssl ts answers each request); returns (its URL, its certificate)."""
    key, certificate = os.path.join(folder, "tsa-key.pem"), os.path.join(folder, "tsa.pem")
    run("openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "3650",
        "-subj", "/CN=Velmora throw-away time stamps", "-addext", "extendedKeyUsage=critical,timeStamping",
        "-keyout", key, "-out", certificate)
    config = os.path.join(folder, "tsa.cnf")
    with open(config, "w") as file:
        file.write(f"[tsa]\ndefault_tsa = authority\n[authority]\nserial = {folder}/tsa-serial\nsigner_digest = sha256\n"
                   "default_policy = 1.3.6.1.4.1.0.1\ndigests = sha256\ness_cert_id_alg = sha256\n")
    with open(os.path.join(folder, "tsa-serial"), "w") as file:
        file.write("01\n")
    lock = threading.Lock()

    class Answer(http.server.BaseHTTPRequestHandler):
        def do_POST(self):
            query = os.path.join(folder, "query.tsq")
            with lock:
                with open(query, "wb") as file:
                    file.write(self.rfile.read(int(self.headers["Content-Length"])))
                reply = subprocess.run(["openssl", "ts", "-reply", "-config", config, "-queryfile", query,
                                        "-inkey", key, "-signer", certificate],
                                       capture_output=True, timeout=60).stdout
            self.send_response(200 if reply else 500)
            self.send_header("Content-Type", "application/timestamp-reply")
            self.send_header("Content-Length", str(len(reply)))
            self.end_headers()
            self.wfile.write(reply)

        def log_message(self, *arguments):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Answer)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    unittest.addModuleCleanup(server.server_close)
    unittest.addModuleCleanup(server.shutdown)
    return f"http://127.0.0.1:{server.server_port}/", certificate


def setUpModule():
    global folder, trusted, after_expiry, signing, signed, unsigned, prefix, INSTALLER, ZIP
    folder = unittest.enterModuleContext(tempfile.TemporaryDirectory(prefix="velmora-signing-"))
    certificate, key = os.path.join(folder, "certificate.pem"), os.path.join(folder, "key.pem")
    run("openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
        "-subj", "/CN=Velmora throw-away signing", "-addext", "extendedKeyUsage=codeSigning",
        "-keyout", key, "-out", certificate)
    url, tsa_certificate = time_stamping_authority(folder)
    trusted = os.path.join(folder, "trusted.pem")
    with open(trusted, "w") as file:
        for name in (certificate, tsa_certificate):
            with open(name) as part:
                file.write(part.read())
    end = run("openssl", "x509", "-in", certificate, "-noout", "-enddate").split("=", 1)[1].strip()
    after_expiry = int(time.mktime(time.strptime(end, "%b %d %H:%M:%S %Y GMT"))) + 30 * 86400
    signing = dict(os.environ, VELMORA_SIGN_CERT=certificate, VELMORA_SIGN_KEY=key, VELMORA_SIGN_TIMESTAMP_URL=url,
                   VELMORA_SIGNATURES=os.path.join(folder, "signatures"), VELMORA_SIGN_CAFILE=trusted)
    # The time that the unsigned packages carry (scripts/lib/build.sh): strip writes it into the PE headers.
    if not signing.get("SOURCE_DATE_EPOCH"):
        signing["SOURCE_DATE_EPOCH"] = run("git", "-C", SOURCE, "log", "-1", "--format=%ct").strip()
    unsigned = os.path.join(BUILD, "package")
    INSTALLER, = (name for name in os.listdir(unsigned) if name.endswith("-win32.exe"))
    ZIP, = (name for name in os.listdir(unsigned) if name.endswith("-win32.zip"))
    signed = os.path.join(folder, "signed")
    run("cpack", "--config", os.path.join(BUILD, "CPackConfig.cmake"), "-B", signed, env=signing)
    prefix = unittest.enterModuleContext(wine_session())


def signature_problem(program, certificates=None):
    """None when the program's signature and its time stamp verify a month after the certificate has expired, against
    the certificates given (by default the signing one and the time-stamping authority's), else what osslsigncode
    said."""
    certificates = certificates or trusted
    done = subprocess.run(["osslsigncode", "verify", "-CAfile", certificates, "-TSA-CAfile", trusted,
                           "-time", str(after_expiry), "-in", program], capture_output=True, text=True)
    return None if done.returncode == 0 else done.stdout + done.stderr


class SignedFilesTest(unittest.TestCase):
    def test_every_shipped_pe_file_verifies_after_the_certificate_has_expired(self):
        with tempfile.TemporaryDirectory(dir=folder) as work:
            with zipfile.ZipFile(os.path.join(signed, ZIP)) as archive:
                archive.extractall(os.path.join(work, "zip"))
            files = [os.path.join(signed, INSTALLER)] + sorted(
                path for path in glob.glob(os.path.join(work, "zip", "**", "*"), recursive=True) if is_pe(path))
            # The installer's own plugins, as it unpacks them when it starts.
            # The user's TEMP: users\NAME\Temp up to Wine 8, users\NAME\AppData\Local\Temp in Wine 10.
            temporary = next(path for name in ("Temp", os.path.join("AppData", "Local", "Temp"))
                             for path in glob.glob(os.path.join(prefix.path, "drive_c", "users", "*", name)))
            before = set(os.listdir(temporary))
            setup = WindowsProgram(prefix, os.path.join(signed, INSTALLER), "Velmora Setup")
            try:
                plugins = wait_for("the installer's plugins", lambda: [
                    path for name in set(os.listdir(temporary)) - before
                    for path in glob.glob(os.path.join(temporary, name, "*.dll"))])
                for path in plugins:
                    shutil.copy(path, work)
            finally:
                setup.stop()
            self.assertIn("System.dll", {os.path.basename(path) for path in plugins})
            files += [os.path.join(work, os.path.basename(path)) for path in plugins]
            self.assertGreaterEqual(len(files), 13, files)
            for path in files:
                with self.subTest(os.path.relpath(path, work) if path.startswith(work) else INSTALLER):
                    self.assertIsNone(signature_problem(path))

    def test_unsigned_packages_carry_no_signature(self):
        with tempfile.TemporaryDirectory(dir=folder) as work:
            with zipfile.ZipFile(os.path.join(unsigned, ZIP)) as archive:
                program, = (name for name in archive.namelist() if name.endswith("/Velmora.exe"))
                archive.extract(program, work)
            for path in (os.path.join(unsigned, INSTALLER), os.path.join(work, program)):
                with self.subTest(os.path.basename(path)):
                    self.assertIsNotNone(signature_problem(path), "signed although no certificate was given")

    def test_a_second_clone_attaches_the_signatures_and_gets_the_same_bytes(self):
        # The sources as they are, changes not yet committed included; the time is the packages' own.
        commit = run("git", "-C", SOURCE, "stash", "create").strip() or "HEAD"
        with tempfile.TemporaryDirectory(dir=folder) as work:
            clone = os.path.join(work, "clone")
            run("git", "clone", "-q", "--no-checkout", SOURCE, clone)
            run("git", "-C", clone, "checkout", "-q", commit)
            attaching = {name: value for name, value in signing.items()
                         if not name.startswith(("VELMORA_SIGN_CERT", "VELMORA_SIGN_KEY", "VELMORA_SIGN_TIMESTAMP"))}
            run(os.path.join(clone, "scripts", "windows.sh"), "-DBUILD_TESTING=OFF", env=attaching,
                timeout=REBUILD_TIMEOUT)
            rebuilt = os.path.join(clone, "build-windows", "package")
            self.assertEqual(sha256(os.path.join(rebuilt, INSTALLER)), sha256(os.path.join(signed, INSTALLER)))
            self.assertEqual(zip_members(os.path.join(rebuilt, ZIP)), zip_members(os.path.join(signed, ZIP)))

    def test_a_file_without_its_signature_and_without_a_key_fails(self):
        attaching = {name: value for name, value in signing.items() if name != "VELMORA_SIGN_KEY"}
        with tempfile.TemporaryDirectory(dir=folder) as work:
            program = os.path.join(work, "Other.exe")
            shutil.copy(os.path.join(unsigned, INSTALLER), program)
            with open(program, "ab") as file:
                file.write(b"another build")
            before = sha256(program)
            done = subprocess.run([SIGN_SCRIPT, program], env=attaching, capture_output=True)
            self.assertNotEqual(done.returncode, 0)
            self.assertEqual(sha256(program), before)


    def test_another_key_signs_anew_and_its_signature_replaces_the_earlier_one(self):
        with tempfile.TemporaryDirectory(dir=folder) as work:
            certificate, key = os.path.join(work, "other.pem"), os.path.join(work, "other-key.pem")
            run("openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
                "-subj", "/CN=Velmora another throw-away signing", "-addext", "extendedKeyUsage=codeSigning",
                "-keyout", key, "-out", certificate)
            other_trusted = os.path.join(work, "other-trusted.pem")
            with open(other_trusted, "w") as file:
                for name in (certificate, os.path.join(folder, "tsa.pem")):
                    with open(name) as part:
                        file.write(part.read())
            with zipfile.ZipFile(os.path.join(unsigned, ZIP)) as archive:
                program, = (name for name in archive.namelist() if name.endswith("/Velmora.exe"))
                archive.extract(program, work)
            program = os.path.join(work, program)
            # The first key's signature of these very bytes, kept as a release manager keeps them.
            signatures = shutil.copytree(signing["VELMORA_SIGNATURES"], os.path.join(work, "signatures"))
            first = os.path.join(work, "First.exe")
            shutil.copy(program, first)
            run(SIGN_SCRIPT, first, "Velmora.exe", env=dict(signing, VELMORA_SIGNATURES=signatures))
            self.assertIsNone(signature_problem(first))
            # Signed as a release manager does it, with no certificates to check against.
            other = {name: value for name, value in signing.items() if name != "VELMORA_SIGN_CAFILE"}
            other.update(VELMORA_SIGN_CERT=certificate, VELMORA_SIGN_KEY=key, VELMORA_SIGNATURES=signatures)
            attaching = {name: value for name, value in other.items()
                         if not name.startswith(("VELMORA_SIGN_CERT", "VELMORA_SIGN_KEY", "VELMORA_SIGN_TIMESTAMP"))}
            attaching["VELMORA_SIGN_CAFILE"] = other_trusted
            for who, environment in (("the other key", other), ("the other key's signature", attaching)):
                with self.subTest(who):
                    copy = os.path.join(work, "Velmora.exe")
                    shutil.copy(program, copy)
                    run(SIGN_SCRIPT, copy, env=environment)
                    self.assertIsNone(signature_problem(copy, other_trusted))
                    self.assertIsNotNone(signature_problem(copy), "signed with the first key")


class SignedInstallTest(unittest.TestCase):
    def test_signed_installer_installs_a_signed_program_and_uninstaller_that_run(self):
        status, printed = prefix.run(os.path.join(signed, INSTALLER), "/S", "/AllUsers", timeout=INSTALL_TIMEOUT)
        self.assertEqual(status, 0, printed)
        installed = os.path.join(prefix.path, "drive_c", "Program Files", "Velmora")
        for name in ("Velmora.exe", "Uninstall.exe", "Qt6Core.dll", os.path.join("platforms", "qwindows.dll")):
            with self.subTest(name):
                self.assertIsNone(signature_problem(os.path.join(installed, name)))

        calculator = Calculator(prefix, os.path.join(installed, "Velmora.exe"))
        self.addCleanup(calculator.stop)
        self.assertEqual(calculator.client_geometry()[2:], (162, 137))
        calculator.click("Command3")
        self.assertEqual(calculator.wait_for_exit(timeout=INSTALL_TIMEOUT), 0)

        status, printed = prefix.run(os.path.join(installed, "Uninstall.exe"), "/S", "/AllUsers",
                                     timeout=INSTALL_TIMEOUT)
        self.assertEqual(status, 0, printed)
        wait_for("the install folder to be removed", lambda: not os.path.exists(installed),
                 timeout=INSTALL_TIMEOUT)
        wait_for("the uninstaller's copy to end", lambda: not prefix.programs(), timeout=INSTALL_TIMEOUT)


if __name__ == "__main__":
    unittest.main(verbosity=2)
