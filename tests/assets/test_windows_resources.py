# SPDX-FileCopyrightText: 2026 Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Reads the resources of the Windows build's Velmora.exe back, and checks that it is a large-address-aware
32-bit GUI program.

Needs icoutils' wrestool.
"""

import os
import struct
import subprocess
import unittest

PROGRAM = os.environ["VELMORA_EXE"]

IMAGE_FILE_MACHINE_I386 = 0x14C
PE32_MAGIC = 0x10B
IMAGE_SUBSYSTEM_WINDOWS_GUI = 2
IMAGE_FILE_LARGE_ADDRESS_AWARE = 0x20


def resource(kind, name=None):
    command = ["wrestool", "-x", "-R", f"--type={kind}", PROGRAM]
    if name is not None:
        command.insert(3, f"--name={name}")
    return subprocess.run(command, check=True, capture_output=True).stdout


def version_blocks(data, offset=0):
    """One VS_VERSIONINFO-style block: (key, value bytes, children)."""
    length, value_length, is_text = struct.unpack_from("<HHH", data, offset)
    end = offset + length
    key_end = offset + 6
    while data[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = data[offset + 6:key_end].decode("utf-16-le")
    value_start = (key_end + 2 + 3) & ~3
    value_size = value_length * 2 if is_text else value_length
    value = data[value_start:value_start + value_size]
    children, child = [], (value_start + value_size + 3) & ~3
    while child < end:
        children.append(version_blocks(data, child))
        child = (child + struct.unpack_from("<H", data, child)[0] + 3) & ~3
    return key, value, children


class WindowsResourcesTest(unittest.TestCase):
    def test_is_a_large_address_aware_32_bit_windows_gui_program(self):
        self.assertEqual(os.path.basename(PROGRAM), "Velmora.exe")
        with open(PROGRAM, "rb") as program:
            header = program.read(4096)
        self.assertEqual(header[:2], b"MZ")
        pe = struct.unpack_from("<I", header, 0x3C)[0]
        self.assertEqual(header[pe:pe + 4], b"PE\0\0")
        machine = struct.unpack_from("<H", header, pe + 4)[0]
        characteristics, = struct.unpack_from("<H", header, pe + 22)
        magic, = struct.unpack_from("<H", header, pe + 24)
        subsystem, = struct.unpack_from("<H", header, pe + 24 + 68)
        self.assertEqual(machine, IMAGE_FILE_MACHINE_I386, "not an x86 program")
        self.assertEqual(magic, PE32_MAGIC, "not PE32")
        self.assertEqual(subsystem, IMAGE_SUBSYSTEM_WINDOWS_GUI, "not a GUI program")
        self.assertTrue(characteristics & IMAGE_FILE_LARGE_ADDRESS_AWARE,
                        "limited to 2 GB of address space on 64-bit Windows")

    def test_icon_group_has_the_three_images(self):
        group = resource(14)
        reserved, kind, count = struct.unpack_from("<HHH", group)
        self.assertEqual((reserved, kind), (0, 1))
        images = []
        for index in range(count):
            width, height, colours, _, _, bits, _, image_id = struct.unpack_from(
                "<BBBBHHIH", group, 6 + 14 * index)
            header = resource(3, image_id)
            self.assertEqual(struct.unpack_from("<H", header, 14)[0], bits,
                             f"image {image_id}: the bitmap's depth differs from the group's")
            images.append((width, height, colours, bits))
        self.assertEqual(images, [(32, 32, 2, 1), (32, 32, 16, 4), (16, 16, 16, 4)])

    def test_version_record(self):
        key, fixed, children = version_blocks(resource(16))
        self.assertEqual(key, "VS_VERSION_INFO")
        (signature, _, file_ms, file_ls, product_ms, product_ls, _, _, _, file_type,
         _, _, _) = struct.unpack("<13I", fixed)
        self.assertEqual(signature, 0xFEEF04BD)
        self.assertEqual((file_ms, file_ls), (0x00010000, 0), "file version is not 1.0.0.0")
        self.assertEqual((product_ms, product_ls), (0x00010000, 0), "product version is not 1.0.0.0")
        self.assertEqual(file_type, 1, "file type is not an application")

        blocks = {child[0]: child for child in children}
        (table_key, _, strings), = blocks["StringFileInfo"][2]
        self.assertEqual(table_key, "040904B0")
        self.assertEqual(
            {name: value.decode("utf-16-le").rstrip("\0") for name, value, _ in strings},
            {"FileVersion": "1.00", "ProductVersion": "1.00", "ProductName": "Velmora",
             "InternalName": "Velmora", "OriginalFilename": "Velmora.exe"})
        (var_key, translation, _), = blocks["VarFileInfo"][2]
        self.assertEqual(var_key, "Translation")
        self.assertEqual(struct.unpack("<HH", translation), (0x0409, 1200))


if __name__ == "__main__":
    unittest.main(verbosity=2)
