#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Signs a Windows program in place with Authenticode (osslsigncode, SHA-256): with the certificate (and its chain) in
# the file VELMORA_SIGN_CERT, its private key in the file VELMORA_SIGN_KEY (PEM or DER) and, when the key has a
# passphrase, that in the file VELMORA_SIGN_KEY_PASSWORD_FILE. The signing time is SOURCE_DATE_EPOCH (or the last
# commit's time), so that signing the same program twice gives the same bytes.
# CPack calls it for Velmora.exe, the uninstaller and the installer (cmake/WindowsSigning.cmake).
# Usage: scripts/sign-windows.sh FILE
set -euo pipefail
source "$(dirname "$0")/lib/build.sh"

if [ $# -ne 1 ] || [ -z "${VELMORA_SIGN_CERT:-}" ] || [ -z "${VELMORA_SIGN_KEY:-}" ]; then
    echo "Usage: VELMORA_SIGN_CERT=CERT VELMORA_SIGN_KEY=KEY $0 FILE" >&2
    exit 2
fi
file=$1
export_source_date_epoch

options=(-certs "$VELMORA_SIGN_CERT" -key "$VELMORA_SIGN_KEY" -h sha256 -time "$SOURCE_DATE_EPOCH"
    -n Velmora -i https://dubilnya.example/)
if [ -n "${VELMORA_SIGN_KEY_PASSWORD_FILE:-}" ]; then
    options+=(-readpass "$VELMORA_SIGN_KEY_PASSWORD_FILE")
fi
signed="$file.signed"
rm -f "$signed"
if ! output=$(osslsigncode sign "${options[@]}" -in "$file" -out "$signed" 2>&1); then
    echo "$output" >&2
    rm -f "$signed"
    echo "Signing $file failed." >&2
    exit 1
fi
chmod --reference="$file" "$signed"
mv -f "$signed" "$file"
