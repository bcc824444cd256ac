#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Signs a Windows program or DLL in place with Authenticode (osslsigncode, SHA-256), keeping each signature apart so
# that a rebuild of the same unsigned bytes gets the same signed bytes without the key.
#
# The folder VELMORA_SIGNATURES holds the detached signatures, each named after the file (or NAME) and the SHA-256 of
# its unsigned bytes (Velmora.exe.<sha256>.p7s), and found by that hash. A file whose signature is there gets it
# attached, whoever runs this, unless a certificate is given that did not make it;
# any other file is signed, when a key is given, and its signature replaces any other of the same bytes:
#   VELMORA_SIGN_CERT           the certificate and its chain (PEM or DER)
#   VELMORA_SIGN_KEY            its private key (PEM or DER); VELMORA_SIGN_KEY_PASSWORD_FILE, its passphrase
#   VELMORA_SIGN_TIMESTAMP_URL  an RFC 3161 time-stamping authority: the signature outlives the certificate
# VELMORA_SIGN_CAFILE, when set, holds the certificates that an attached signature (and its time stamp) is checked
# against instead of the system's.
# CPack calls it for every PE file it packs, the NSIS plugins, the uninstaller and the installer
# (cmake/WindowsSigning.cmake).
# Usage: scripts/sign-windows.sh FILE [NAME]
set -euo pipefail

if [ $# -lt 1 ] || [ $# -gt 2 ] || [ -z "${VELMORA_SIGNATURES:-}" ]; then
    echo "Usage: VELMORA_SIGNATURES=FOLDER [VELMORA_SIGN_CERT=CERT VELMORA_SIGN_KEY=KEY" \
        "VELMORA_SIGN_TIMESTAMP_URL=URL] $0 FILE [NAME]" >&2
    exit 2
fi
file=$1
digest=$(sha256sum <"$file" | cut -d' ' -f1)
signature=$(find "$VELMORA_SIGNATURES" -maxdepth 1 -name "*.$digest.p7s" -print -quit 2>/dev/null || true)
signed="$file.signed"
rm -f "$signed"

fail() {
    echo "$1" >&2
    rm -f "$signed"
    echo "Signing $file failed." >&2
    exit 1
}

# fingerprints < PEM certificates: the SHA-256 fingerprint of each, one a line.
fingerprints() {
    local line certificate=""
    while IFS= read -r line; do
        certificate+="$line"$'\n'
        if [ "$line" = "-----END CERTIFICATE-----" ]; then
            openssl x509 -noout -fingerprint -sha256 <<<"$certificate"
            certificate=""
        fi
    done
}

# made_with <signature> <certificate>: whether the signature carries the certificate (the first of the file, PEM or
# DER), that is, was made with its key.
made_with() {
    local wanted
    wanted=$(openssl x509 -in "$2" -noout -fingerprint -sha256 2>/dev/null ||
        openssl x509 -inform DER -in "$2" -noout -fingerprint -sha256) || return 1
    openssl pkcs7 -in "$1" -print_certs | fingerprints | grep -qxF "$wanted"
}

# Signing with another certificate signs anew: the signatures made with an earlier one are not this signer's.
if [ -n "$signature" ] && [ -n "${VELMORA_SIGN_CERT:-}" ] && ! made_with "$signature" "$VELMORA_SIGN_CERT"; then
    signature=""
fi

if [ -n "$signature" ]; then
    checks=()
    if [ -n "${VELMORA_SIGN_CAFILE:-}" ]; then
        checks=(-CAfile "$VELMORA_SIGN_CAFILE" -TSA-CAfile "$VELMORA_SIGN_CAFILE")
    fi
    # Also checks that the signature is this file's.
    output=$(osslsigncode attach-signature "${checks[@]}" -sigin "$signature" -in "$file" -out "$signed" 2>&1) ||
        fail "$output"
else
    if [ -z "${VELMORA_SIGN_CERT:-}" ] || [ -z "${VELMORA_SIGN_KEY:-}" ]; then
        fail "No signature of $file (sha256 $digest) in $VELMORA_SIGNATURES, and no VELMORA_SIGN_CERT and VELMORA_SIGN_KEY to sign it."
    fi
    [ -n "${VELMORA_SIGN_TIMESTAMP_URL:-}" ] || fail "Signing needs VELMORA_SIGN_TIMESTAMP_URL."
    options=(-certs "$VELMORA_SIGN_CERT" -key "$VELMORA_SIGN_KEY" -h sha256 -ts "$VELMORA_SIGN_TIMESTAMP_URL"
        -n Velmora -i https://dubilnya.example/)
    if [ -n "${VELMORA_SIGN_KEY_PASSWORD_FILE:-}" ]; then
        options+=(-readpass "$VELMORA_SIGN_KEY_PASSWORD_FILE")
    fi
    output=$(osslsigncode sign "${options[@]}" -in "$file" -out "$signed" 2>&1) || fail "$output"
    mkdir -p "$VELMORA_SIGNATURES"
    find "$VELMORA_SIGNATURES" -maxdepth 1 -name "*.$digest.p7s" -delete
    signature="$VELMORA_SIGNATURES/${2:-$(basename "$file")}.$digest.p7s"
    output=$(osslsigncode extract-signature -pem -in "$signed" -out "$signature.new" 2>&1) || fail "$output"
    mv -f "$signature.new" "$signature"
fi
chmod --reference="$file" "$signed"
mv -f "$signed" "$file"
