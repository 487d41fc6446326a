#!/usr/bin/env python3
"""Checks the package manifests the build wrote against the published schemas.

    validate-manifests.py SCHEMA_DIR MANIFEST_DIR...

Each MANIFEST_DIR holds one medium's version, defaultLocale and installer manifests and the zip
they point at. Every manifest must validate against its schema; the three must agree with each
other; the zip must have the SHA-256 the installer manifest gives and hold the nested Setup.exe
and a Setup.ini of the manifest's version. Exits 1 with every fault listed.
"""
import glob
import hashlib
import io
import json
import os
import sys
import zipfile

import jsonschema
import yaml

KINDS = {"version": "manifest.version.1.6.0.json", "defaultLocale": "manifest.defaultLocale.1.6.0.json",
         "installer": "manifest.installer.1.6.0.json"}
EXPECTED_RETURN_CODES = {1602: "cancelledByUser", 1603: "contactSupport", 1618: "installInProgress",
                         3010: "rebootRequiredToFinish"}


def load_schemas(folder):
    if not os.path.isdir(folder):
        sys.exit(f"validate-manifests: the schemas are missing: no folder {folder} "
                 "(the published 1.6.0 schemas are kept beside the checkout, in ../shared/winget-schema-1.6.0)")
    schemas = {}
    for kind, name in KINDS.items():
        path = os.path.join(folder, name)
        if not os.path.isfile(path):
            sys.exit(f"validate-manifests: the schema {path} is missing")
        with open(path, encoding="utf-8") as f:
            schema = json.load(f)
        # The draft the schema names, and Draft 2020-12, which the schemas are published for.
        validators = []
        for validator in (jsonschema.validators.validator_for(schema), jsonschema.Draft202012Validator):
            validator.check_schema(schema)
            validators.append(validator(schema))
        schemas[kind] = validators
    return schemas


def schema_errors(validators, document):
    errors = []
    for validator in validators:
        for e in validator.iter_errors(document):
            error = f"{'/'.join(str(p) for p in e.absolute_path) or '(top)'}: {e.message}"
            if error not in errors:
                errors.append(error)
    return errors


def read_setup_ini_version(archive):
    text = archive.read("Setup.ini").decode("latin-1")
    for line in text.splitlines():
        if line.strip().upper().startswith("VERSION="):
            return line.split("=", 1)[1].strip()
    return "18.0"


def check_folder(folder, schemas):
    faults = []
    manifests = {}
    for path in sorted(glob.glob(os.path.join(folder, "*.yaml"))):
        with open(path, encoding="utf-8") as f:
            document = yaml.safe_load(f)
        kind = document.get("ManifestType")
        if kind not in schemas:
            faults.append(f"{path}: unknown ManifestType {kind!r}")
            continue
        manifests[kind] = document
        faults += [f"{path}: {error}" for error in schema_errors(schemas[kind], document)]
    missing = set(KINDS) - set(manifests)
    if missing:
        return faults + [f"{folder}: no {', '.join(sorted(missing))} manifest"]

    version, locale, installer = manifests["version"], manifests["defaultLocale"], manifests["installer"]
    for key in ("PackageIdentifier", "PackageVersion", "ManifestVersion"):
        values = {str(m.get(key)) for m in manifests.values()}
        if len(values) != 1:
            faults.append(f"{folder}: the manifests differ in {key}: {sorted(values)}")
    if version["DefaultLocale"] != locale["PackageLocale"]:
        faults.append(f"{folder}: DefaultLocale {version['DefaultLocale']} is not the locale manifest's")
    if str(version["ManifestVersion"]) != "1.6.0":
        faults.append(f"{folder}: ManifestVersion {version['ManifestVersion']}, not 1.6.0")

    codes = {c["InstallerReturnCode"]: c["ReturnResponse"] for c in installer.get("ExpectedReturnCodes", [])}
    if codes != EXPECTED_RETURN_CODES:
        faults.append(f"{folder}: ExpectedReturnCodes {codes}, not {EXPECTED_RETURN_CODES}")
    entries = installer.get("AppsAndFeaturesEntries", [])
    if len(entries) != 1 or entries[0].get("DisplayVersion") != installer["PackageVersion"]:
        faults.append(f"{folder}: AppsAndFeaturesEntries {entries} do not carry the package's version")

    for entry in installer["Installers"]:
        name = entry["InstallerUrl"].rsplit("/", 1)[1]
        zip_path = os.path.join(folder, name)
        if not os.path.isfile(zip_path):
            faults.append(f"{folder}: the zip {name} that InstallerUrl names is not there")
            continue
        with open(zip_path, "rb") as f:
            data = f.read()
        if hashlib.sha256(data).hexdigest().upper() != entry["InstallerSha256"].upper():
            faults.append(f"{zip_path}: its SHA-256 is not InstallerSha256 {entry['InstallerSha256']}")
        with zipfile.ZipFile(io.BytesIO(data)) as archive:
            names = set(archive.namelist())
            for nested in installer["NestedInstallerFiles"]:
                if nested["RelativeFilePath"] not in names:
                    faults.append(f"{zip_path}: no nested installer {nested['RelativeFilePath']}")
            if "Setup.ini" not in names or read_setup_ini_version(archive) != installer["PackageVersion"]:
                faults.append(f"{zip_path}: its Setup.ini is missing or not of version {installer['PackageVersion']}")
    return faults


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    schemas = load_schemas(sys.argv[1])
    # The validator must see a fault where there is one, or a pass above means nothing.
    if not schema_errors(schemas["installer"], {"ManifestType": "installer", "ManifestVersion": "1.6.0"}):
        sys.exit("validate-manifests: the installer schema accepts a manifest without package or installers")
    faults = []
    for folder in sys.argv[2:]:
        faults += check_folder(folder, schemas)
        print(f"checked {folder}")
    for fault in faults:
        print("FAULT: " + fault)
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
