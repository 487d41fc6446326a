#!/usr/bin/env python3
"""Writes the package manager's manifests (multi-file form, manifest version 1.6.0) for one
setup medium, and the zip of the medium they point at.

    package-manifests.py --medium DIR --texts TextIndex.inc [--translation xx.txt]
                         --exit-codes ExitCodes.h --web-address URL --download-url URL
                         --locale en-US --output DIR

Every value comes from what the medium and the setup program use themselves: Setup.ini (maker,
version, build, language), the text index and the medium's translation (product name,
publisher, display-name suffix), the licence's title, and the exit codes of the program. The
AppsAndFeaturesEntries are the values the uninstall entry carries. Files are written only when
their bytes change, and the zip is the same bytes for the same medium (fixed times, sorted).
"""
import argparse
import configparser
import hashlib
import io
import os
import re
import sys
import zipfile

MANIFEST_VERSION = "1.6.0"
SCHEMA_URL = "https://aka.ms/winget-manifest.{kind}.1.6.0.schema.json"

# What a deployment tool should do with each of the program's exit codes besides 0.
RETURN_RESPONSES = [
    ("kExitUserCancelled", "cancelledByUser"),
    ("kExitFatalFailure", "contactSupport"),
    ("kExitAnotherSetupRunning", "installInProgress"),
    ("kExitRestartRequired", "rebootRequiredToFinish"),
]


def fail(message):
    sys.exit("package-manifests: " + message)


def read_setup_ini(path):
    # Setup.ini is read as the program reads it: sections and keys without regard to case,
    # values trimmed, defaults where a key is missing or empty.
    parser = configparser.ConfigParser(interpolation=None, strict=False)
    parser.optionxform = str.lower
    with open(path, encoding="latin-1") as f:
        parser.read_string(f.read())

    def value(section, key, default):
        for name in parser.sections():
            if name.lower() == section.lower() and parser.has_option(name, key.lower()):
                text = parser.get(name, key.lower()).strip()
                return text if text else default
        return default

    return {
        "company": value("SETUP", "COMPANYNAME", "Hollenby"),
        "version": value("SETUP", "VERSION", "18.0"),
        "wow64": value("SETUP", "WOW64", "0"),
        "language": value("RES", "LANGUAGE", "").lower(),
    }


def c_string(text):
    # The escapes the texts use: \n, \t, \", \\ and \x or \u with hexadecimal digits.
    simple = {"n": "\n", "t": "\t", '"': '"', "\\": "\\"}

    def unescape(match):
        escape = match.group(1)
        return simple[escape] if escape in simple else chr(int(escape[1:], 16))

    return re.sub(r'\\([nt"\\]|x[0-9A-Fa-f]+|u[0-9A-Fa-f]{4})', unescape, text)


def read_texts(index_path, translation_path, web_address):
    texts = {}
    with open(index_path, encoding="utf-8") as f:
        for match in re.finditer(r'TOLV_TEXT\((\d+),\s*\w+,\s*(L"((?:[^"\\]|\\.)*)"|TOLV_MAKER_WEB_ADDRESS)\)', f.read()):
            texts[int(match.group(1))] = web_address if match.group(3) is None else c_string(match.group(3))
    if translation_path:
        with open(translation_path, encoding="utf-8") as f:
            for line in f:
                match = re.match(r'^(\d+)\s+"((?:[^"\\]|\\.)*)"', line)
                if match:
                    texts[int(match.group(1))] = c_string(match.group(2))
    for needed in (1996, 1997, 1999, 2015):
        if needed not in texts:
            fail(f"text {needed} is not in {index_path}")
    return texts


def licence_title(rtf_path):
    # The licence's title is its first bold paragraph: {\b ... title\par}.
    with open(rtf_path, encoding="latin-1") as f:
        rtf = f.read()
    match = re.search(r"\{\\b(?:\\[a-z]+-?\d*)*\s+([^\\{}]+?)\s*\\par\s*\}", rtf)
    if not match or len(match.group(1).strip()) < 3:
        fail(f"no licence title (a first bold paragraph) found in {rtf_path}")
    return match.group(1).strip()


def exit_codes(header_path):
    with open(header_path, encoding="utf-8") as f:
        source = f.read()
    codes = {}
    for name, response in RETURN_RESPONSES:
        match = re.search(r"constexpr int " + name + r" = (\d+);", source)
        if not match:
            fail(f"{name} is not in {header_path}")
        codes[name] = int(match.group(1))
    return codes


def medium_zip(medium):
    # The medium's files at the zip's root, so Setup.exe is the nested installer's path.
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w", zipfile.ZIP_DEFLATED) as archive:
        names = []
        for folder, _, files in os.walk(medium):
            for name in files:
                names.append(os.path.relpath(os.path.join(folder, name), medium).replace(os.sep, "/"))
        for name in sorted(names):
            info = zipfile.ZipInfo(name, date_time=(1980, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            info.external_attr = 0o644 << 16
            with open(os.path.join(medium, name), "rb") as f:
                archive.writestr(info, f.read())
    if "Setup.exe" not in names:
        fail(f"{medium} has no Setup.exe")
    return buffer.getvalue()


def quoted(text):
    # Double-quoted YAML scalars: every value is written the same way.
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def header(kind):
    return (f"# Generated by the build from the medium; do not edit.\n"
            f"# yaml-language-server: $schema={SCHEMA_URL.format(kind=kind)}\n\n")


def write_if_changed(path, data):
    if isinstance(data, str):
        data = data.encode("utf-8")
    if os.path.exists(path):
        with open(path, "rb") as f:
            if f.read() == data:
                return
    with open(path + ".tmp", "wb") as f:
        f.write(data)
    os.replace(path + ".tmp", path)


def main():
    arguments = argparse.ArgumentParser()
    for name in ("medium", "texts", "exit-codes", "web-address", "download-url", "locale", "output"):
        arguments.add_argument("--" + name, required=True)
    arguments.add_argument("--translation", default="")
    options = arguments.parse_args()

    ini = read_setup_ini(os.path.join(options.medium, "Setup.ini"))
    texts = read_texts(options.texts, options.translation, options.web_address)
    product_name = texts[2015].strip()
    display_name = product_name + (" - " + texts[1999] if texts[1999] else "")
    publisher = texts[1997]
    identifier = f"{ini['company']}.{texts[1996].strip()}".replace(" ", "")
    version = ini["version"]
    architecture = "x64" if ini["wow64"] == "1" else "x86"
    codes = exit_codes(options.exit_codes)
    licence = licence_title(os.path.join(options.medium, "License.rtf"))

    archive = medium_zip(options.medium)
    zip_name = f"{identifier}-{version}-{options.locale}.zip"
    digest = hashlib.sha256(archive).hexdigest().upper()
    os.makedirs(options.output, exist_ok=True)
    write_if_changed(os.path.join(options.output, zip_name), archive)
    write_if_changed(os.path.join(options.output, zip_name + ".sha256"), f"{digest}  {zip_name}\n")

    common = (f"PackageIdentifier: {quoted(identifier)}\n"
              f"PackageVersion: {quoted(version)}\n")
    version_manifest = (header("version") + common +
                        f"DefaultLocale: {quoted(options.locale)}\n"
                        f"ManifestType: version\n"
                        f"ManifestVersion: {MANIFEST_VERSION}\n")
    locale_manifest = (header("defaultLocale") + common +
                       f"PackageLocale: {quoted(options.locale)}\n"
                       f"Publisher: {quoted(publisher)}\n"
                       f"PublisherUrl: {quoted(options.web_address)}\n"
                       f"PackageName: {quoted(display_name)}\n"
                       f"License: {quoted(licence)}\n"
                       f"ShortDescription: {quoted(display_name + ', a CAD product by ' + publisher)}\n"
                       f"ManifestType: defaultLocale\n"
                       f"ManifestVersion: {MANIFEST_VERSION}\n")
    return_codes = "".join(f"  - InstallerReturnCode: {codes[name]}\n    ReturnResponse: {response}\n"
                           for name, response in RETURN_RESPONSES)
    installer_manifest = (header("installer") + common +
                          f"InstallerLocale: {quoted(options.locale)}\n"
                          f"InstallerType: zip\n"
                          f"NestedInstallerType: exe\n"
                          f"NestedInstallerFiles:\n"
                          f"  - RelativeFilePath: \"Setup.exe\"\n"
                          f"Scope: machine\n"
                          f"InstallModes:\n  - silent\n  - interactive\n"
                          f"InstallerSwitches:\n"
                          f"  Silent: \"quiet=1\"\n"
                          f"  SilentWithProgress: \"quiet=1\"\n"
                          f"  InstallLocation: 'TARGETDIR=\"<INSTALLPATH>\"'\n"
                          f"  Log: 'LOG=\"<LOGPATH>\"'\n"
                          f"ExpectedReturnCodes:\n{return_codes}"
                          # A quiet run never asks for elevation: it must start elevated. It takes
                          # both a destination and a log file, so no argument is unsupported.
                          f"ElevationRequirement: elevationRequired\n"
                          f"UnsupportedArguments: []\n"
                          f"AppsAndFeaturesEntries:\n"
                          f"  - DisplayName: {quoted(display_name)}\n"
                          f"    Publisher: {quoted(publisher)}\n"
                          f"    DisplayVersion: {quoted(version)}\n"
                          f"Installers:\n"
                          f"  - Architecture: {architecture}\n"
                          f"    InstallerUrl: {quoted(options.download_url.rstrip('/') + '/' + zip_name)}\n"
                          f"    InstallerSha256: {digest}\n"
                          f"ManifestType: installer\n"
                          f"ManifestVersion: {MANIFEST_VERSION}\n")
    base = os.path.join(options.output, identifier)
    write_if_changed(base + ".yaml", version_manifest)
    write_if_changed(base + f".locale.{options.locale}.yaml", locale_manifest)
    write_if_changed(base + ".installer.yaml", installer_manifest)


if __name__ == "__main__":
    main()
