#!/usr/bin/env python3
"""A MIDNAM document of two banks written by orbelune-cli names, read back
with an XML parser, checked against the element structure of the MIDI Name
Document, and set beside the shape of a real document a DAW ships.

Usage: midnam_test.py ORBELUNE_CLI DEMO_BANK SUBSET_DTD
"""
import glob
import os
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

cli, demo_bank, subset_dtd = sys.argv[1:4]
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def run(*args):
    return subprocess.run([cli, *args], capture_output=True, text=True, check=True).stdout


def element_paths(root):
    """Each element's path from the root, with the attributes seen there."""
    paths = {}

    def walk(element, above):
        path = above + "/" + element.tag
        paths.setdefault(path, set()).update(element.attrib)
        for child in element:
            walk(child, path)

    walk(root, "")
    return paths


with tempfile.TemporaryDirectory() as folder:
    bank = os.path.join(folder, "a.syx")
    subprocess.run([demo_bank, bank], check=True)
    # XML's own characters and trailing spaces in a name.
    tricky = os.path.join(folder, "tricky.syx")
    run("edit", bank, "--position", "2", "--name", "Pads & <Str> \"1\"", "-o", tricky, "-q")
    document = os.path.join(folder, "names.midnam")
    run("names", bank, tricky, "--as", "A", "--as", "C", "--midnam", "-o", document, "-q")
    with open(document, "rb") as f:
        text = f.read()

    check(text.startswith(b'<?xml version="1.0" encoding="UTF-8"?>\n<!DOCTYPE MIDINameDocument PUBLIC '
                          b'"-//MIDI Manufacturers Association//DTD MIDINameDocument 1.0//EN" '
                          b'"http://www.midi.org/dtds/MIDINameDocument10.dtd">'), "the declaration and DOCTYPE")
    root = ET.fromstring(text)
    devices = root.find("MasterDeviceNames")
    check(root.tag == "MIDINameDocument", "the root element")
    check(devices.findtext("Manufacturer") == "Behringer", "the manufacturer")
    check([m.text for m in devices.findall("Model")] == ["DeepMind 12", "DeepMind 6", "DeepMind 12D"], "the models")
    channels = devices.findall("ChannelNameSet/AvailableForChannels/AvailableChannel")
    check([c.get("Channel") for c in channels] == [str(n) for n in range(1, 17)], "all 16 channels")
    banks = devices.findall("ChannelNameSet/PatchBank")
    check([b.get("Name") for b in banks] == ["Bank A", "Bank C"], "one PatchBank per bank")
    check([[(c.get("Control"), c.get("Value")) for c in b.findall("MIDICommands/ControlChange")] for b in banks]
          == [[("0", "0"), ("32", "0")], [("0", "0"), ("32", "2")]], "bank select CC 0 and CC 32")
    check([b.find("UsesPatchNameList").get("Name") for b in banks] == ["Bank A", "Bank C"], "each bank's name list")
    lists = devices.findall("PatchNameList")
    check([l.get("Name") for l in lists] == ["Bank A", "Bank C"], "one PatchNameList per bank")
    patches = lists[1].findall("Patch")
    check(len(patches) == 12, "every program of the bank")
    check((patches[1].get("Number"), patches[1].get("Name"), patches[1].get("ProgramChange"))
          == ("C-2", 'Pads & <Str> "1"', "1"), "an escaped name read back as the synth shows it")
    check(patches[0].get("Name") == "Moving Strings", "trailing spaces dropped")

    xmllint = shutil.which("xmllint")
    if xmllint:
        # --nonet: the DOCTYPE's own DTD is on the web; ours is checked instead.
        valid = subprocess.run([xmllint, "--nonet", "--noout", "--dtdvalid", subset_dtd, document],
                               capture_output=True, text=True)
        check(valid.returncode == 0, "valid against the MIDNAM structure: " + valid.stderr[-400:])
    else:
        print("xmllint is not installed: the DTD check was skipped")

    real = sorted(glob.glob("/usr/share/ardour*/patchfiles/*.midnam"))
    shaped = [f for f in real if b"UsesPatchNameList" in open(f, "rb").read()]
    if shaped:
        theirs = element_paths(ET.parse(shaped[0]).getroot())
        for path, attributes in element_paths(root).items():
            check(path in theirs, f"{path} is where {os.path.basename(shaped[0])} has it")
            check(attributes <= theirs.get(path, set()), f"{path} carries the attributes a real document does")
    else:
        print("ardour-data is not installed: the comparison with a real MIDNAM was skipped")

for failure in failures:
    print("FAILED:", failure)
sys.exit(1 if failures else 0)
