# SPDX-FileCopyrightText: 2026 Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Signing the Windows packages with a throw-away certificate: CPack, given the certificate and its key, signs
Velmora.exe, the installer and the uninstaller inside it; every signature verifies, signing twice gives the same
bytes, and the signed installer, program and uninstaller still run under Wine. The packages made without a
certificate carry no signature."""

import hashlib
import os
import shutil
import subprocess
import tempfile
import unittest
import zipfile

from winesession import Calculator, wait_for, wine_session

BUILD = os.environ["VELMORA_BUILD"]
SIGN_SCRIPT = os.environ["VELMORA_SIGN_SCRIPT"]
INSTALL_TIMEOUT = 120.0


def run(*command, env=None):
    done = subprocess.run(command, capture_output=True, text=True, env=env)
    if done.returncode != 0:
        raise AssertionError(f"{command} failed:\n{done.stdout}{done.stderr}")
    return done.stdout


def sha256(path):
    with open(path, "rb") as opened:
        return hashlib.sha256(opened.read()).hexdigest()


def program_in_zip(archive, folder):
    """Unpacks Velmora.exe of the ZIP into folder and returns its path."""
    with zipfile.ZipFile(archive) as opened:
        name = next(name for name in opened.namelist() if name.endswith("/Velmora.exe"))
        with opened.open(name) as source, open(os.path.join(folder, "Velmora.exe"), "wb") as target:
            shutil.copyfileobj(source, target)
    return os.path.join(folder, "Velmora.exe")


def setUpModule():
    global folder, certificate, signing, signed, unsigned, prefix, INSTALLER, ZIP
    folder = unittest.enterModuleContext(tempfile.TemporaryDirectory(prefix="velmora-signing-"))
    certificate = os.path.join(folder, "certificate.pem")
    key = os.path.join(folder, "key.pem")
    run("openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
        "-subj", "/CN=Velmora throw-away signing", "-addext", "extendedKeyUsage=codeSigning",
        "-keyout", key, "-out", certificate)
    signing = dict(os.environ, VELMORA_SIGN_CERT=certificate, VELMORA_SIGN_KEY=key)
    # The time the unsigned packages carry (scripts/lib/build.sh): strip writes it into the PE headers.
    if not signing.get("SOURCE_DATE_EPOCH"):
        signing["SOURCE_DATE_EPOCH"] = run("git", "-C", os.environ["VELMORA_SOURCE"], "log", "-1",
                                           "--format=%ct").strip()
    unsigned = os.path.join(BUILD, "package")
    # Named by the version, as the executable's record spells it.
    INSTALLER, = (name for name in os.listdir(unsigned) if name.endswith("-win32.exe"))
    ZIP, = (name for name in os.listdir(unsigned) if name.endswith("-win32.zip"))
    signed = os.path.join(folder, "signed")
    run("cpack", "--config", os.path.join(BUILD, "CPackConfig.cmake"), "-B", signed, env=signing)
    prefix = unittest.enterModuleContext(wine_session())


def signature_problem(program):
    """None when the program's Authenticode signature verifies against the certificate, else what was said."""
    done = subprocess.run(["osslsigncode", "verify", "-CAfile", certificate, "-in", program],
                          capture_output=True, text=True)
    return None if done.returncode == 0 else done.stdout + done.stderr


class SignedFilesTest(unittest.TestCase):
    def test_signed_installer_and_program_verify_and_unsigned_ones_do_not(self):
        with tempfile.TemporaryDirectory(dir=folder) as signed_zip, \
                tempfile.TemporaryDirectory(dir=folder) as unsigned_zip:
            cases = [
                ("the signed installer", os.path.join(signed, INSTALLER), True),
                ("the signed ZIP's Velmora.exe", program_in_zip(os.path.join(signed, ZIP), signed_zip), True),
                ("the unsigned installer", os.path.join(unsigned, INSTALLER), False),
                ("the unsigned ZIP's Velmora.exe",
                 program_in_zip(os.path.join(unsigned, ZIP), unsigned_zip), False),
            ]
            for name, program, should_verify in cases:
                with self.subTest(name):
                    problem = signature_problem(program)
                    if should_verify:
                        self.assertIsNone(problem)
                    else:
                        self.assertIsNotNone(problem, "signed although no certificate was given")

    def test_signing_twice_gives_the_same_bytes_as_the_package(self):
        with tempfile.TemporaryDirectory(dir=folder) as work:
            first = program_in_zip(os.path.join(unsigned, ZIP), work)
            second = os.path.join(work, "second.exe")
            shutil.copyfile(first, second)
            for program in (first, second):
                run(SIGN_SCRIPT, program, env=signing)
            self.assertEqual(sha256(first), sha256(second))
            with tempfile.TemporaryDirectory(dir=folder) as packed:
                self.assertEqual(sha256(first), sha256(program_in_zip(os.path.join(signed, ZIP), packed)),
                                 "the signed ZIP's Velmora.exe is not the unsigned one signed")

    def test_signing_without_a_key_fails(self):
        without_key = dict(signing, VELMORA_SIGN_KEY="")
        with tempfile.TemporaryDirectory(dir=folder) as work:
            program = program_in_zip(os.path.join(unsigned, ZIP), work)
            done = subprocess.run([SIGN_SCRIPT, program], env=without_key, capture_output=True)
            self.assertNotEqual(done.returncode, 0)
            self.assertIsNotNone(signature_problem(program))


class SignedInstallTest(unittest.TestCase):
    def test_signed_installer_installs_a_signed_program_and_uninstaller_that_run(self):
        status, printed = prefix.run(os.path.join(signed, INSTALLER), "/S", "/AllUsers", timeout=INSTALL_TIMEOUT)
        self.assertEqual(status, 0, printed)
        installed = os.path.join(prefix.path, "drive_c", "Program Files", "Velmora")
        for name in ("Velmora.exe", "Uninstall.exe"):
            with self.subTest(name):
                self.assertIsNone(signature_problem(os.path.join(installed, name)))

        calculator = Calculator(prefix, os.path.join(installed, "Velmora.exe"))
        self.addCleanup(calculator.stop)
        self.assertEqual(calculator.client_geometry()[2:], (162, 137))
        calculator.click("Command3")
        self.assertEqual(calculator.wait_for_exit(), 0)

        # The uninstaller copies itself into the temporary folder, starts the copy and returns.
        status, printed = prefix.run(os.path.join(installed, "Uninstall.exe"), "/S", "/AllUsers",
                                     timeout=INSTALL_TIMEOUT)
        self.assertEqual(status, 0, printed)
        wait_for("the install folder to be removed", lambda: not os.path.exists(installed),
                 timeout=INSTALL_TIMEOUT)
        wait_for("the uninstaller's copy to end", lambda: not prefix.programs(), timeout=INSTALL_TIMEOUT)

if __name__ == "__main__":
    unittest.main(verbosity=2)
