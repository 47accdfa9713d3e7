#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Quillfen
# SPDX-License-Identifier: MIT
"""Reads the error dialog of the demo host over AT-SPI, as a screen reader
does, and checks what a blind user would hear: the dialog's role and name
(the title once), the message and the error-code line, the buttons in the
order they are seen with Diagnose as the default, the warning icon, the
dialog's activation when it appears, and the notice when Diagnose fails.
The dialog's own alerts never reach AT-SPI (Qt's bridge drops them):
tst_a11y_alert hears them inside the program.

    read_dialog.py DEMOHOST PLUGIN PLUGIN_DATA_DIR CATALOG.ts

The demo host runs against a copy of the plugin data folder without
Config.xml, so that Diagnose cannot start the tool.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

import pyatspi
from gi.repository import GLib

TIMEOUT_S = 60


def catalog(path):
    texts = {}
    for message in ElementTree.parse(path).getroot().iter("message"):
        texts[message.findtext("source")] = message.findtext("translation")
    return texts


def without_mnemonic(text):
    return text.replace("&&", "\0").replace("&", "").replace("\0", "&")


def walk(node):
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


class Client:
    def __init__(self, host, plugin, data_dir, texts):
        self.texts = texts
        self.failures = []
        self.events = []
        self.step = self.find_dialog
        self.dialog = None
        self.program = None
        self.folder = tempfile.mkdtemp(prefix="eh-a11y-")
        target = os.path.join(self.folder, "plugins", "ErrorHandleUIPlugin")
        shutil.copytree(data_dir, target,
                        ignore=shutil.ignore_patterns("Config.xml", "*.so", "*.dll"))
        self.command = [host, "--plugin", plugin, "691"]
        self.env = dict(os.environ,
                        CORE_PLUGIN_LIBRARY_PATH=self.folder,
                        QT_QPA_PLATFORM="xcb",
                        QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                        QT_ACCESSIBILITY="1",
                        QT_FONT_DPI="96")

    def check(self, condition, message):
        if not condition:
            self.failures.append(message)
        return condition

    def on_event(self, event):
        try:
            self.events.append((event.type, event.detail1, event.source.getRole(),
                                event.source.name))
        except Exception:  # the source may be gone already
            pass

    def start(self):
        pyatspi.Registry.registerEventListener(
            self.on_event, "window:activate", "object:state-changed:showing")
        self.program = subprocess.Popen(self.command, env=self.env)
        GLib.timeout_add(100, self.tick)
        GLib.timeout_add_seconds(TIMEOUT_S, self.time_out)
        pyatspi.Registry.start()

    def stop(self):
        pyatspi.Registry.stop()

    def tick(self):
        if self.program.poll() is not None:
            self.failures.append("the demo host ended early (status %d)" % self.program.returncode)
            self.stop()
            return False
        try:
            done = self.step()
        except Exception as error:  # a node that went away mid-walk: try again
            print("retrying after: %r" % error)
            return True
        if done:
            self.stop()
            return False
        return True

    def time_out(self):
        self.failures.append("timed out in %s; events seen: %r" % (self.step.__name__, self.events))
        self.stop()
        return False

    def application(self):
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == "ErrorHandleDemoHost":
                return app
        return None

    # Steps: each returns True when the client is done.
    def find_dialog(self):
        app = self.application()
        if app is None:
            return False
        title = self.texts["IDS_TITLE_NAME"]
        for node in walk(app):
            if node.getRole() == pyatspi.ROLE_DIALOG and node.name == title:
                self.dialog = node
                self.step = self.wait_for_buttons
                return False
        return False

    def buttons(self):
        return [n for n in walk(self.dialog) if n.getRole() == pyatspi.ROLE_PUSH_BUTTON]

    def wait_for_buttons(self):
        if len(self.buttons()) < 2:
            return False
        self.read_dialog()
        self.step = self.wait_for_appearance
        return False

    def read_dialog(self):
        texts = self.texts
        title = texts["IDS_TITLE_NAME"]
        dialog = self.dialog
        nodes = list(walk(dialog))
        for node in nodes:
            print("read: %s %r %r" % (node.getRoleName(), node.name, node.description))

        self.check(dialog.getRole() == pyatspi.ROLE_DIALOG, "the dialog's role is %s"
                   % dialog.getRoleName())
        named = [n.getRoleName() for n in nodes if n.name == title]
        self.check(named == ["dialog"], "the title is read %d times, by %r"
                   % (len(named), named))

        message = texts["IDS_ERROR_691"]
        code_line = texts["IDS_ERROR_CODE"] + " 691"
        heard = [dialog.description] + [n.name for n in nodes]
        for n in nodes:
            try:
                text = n.queryText()
                heard.append(text.getText(0, text.characterCount))
            except NotImplementedError:
                pass
        for wanted in (message, code_line):
            self.check(any(wanted in h for h in heard if h),
                       "%r is not read anywhere in the dialog" % wanted)

        buttons = self.buttons()
        names = [b.name for b in buttons]
        expected = [without_mnemonic(texts["IDS_BUTTON_DIAGNOSE"]),
                    without_mnemonic(texts["IDS_BUTTON_CANCEL"])]
        self.check(names == expected, "buttons read as %r, expected %r" % (names, expected))
        self.check(not any("&" in n for n in names), "mnemonic marks read out: %r" % names)
        if len(buttons) == 2:
            left = [b.queryComponent().getExtents(pyatspi.DESKTOP_COORDS).x for b in buttons]
            self.check(left[0] < left[1], "Diagnose is not first on screen: x = %r" % left)
            self.check(buttons[0].getState().contains(pyatspi.STATE_IS_DEFAULT),
                       "Diagnose is not the default button")
            self.check(not buttons[1].getState().contains(pyatspi.STATE_IS_DEFAULT),
                       "Cancel is a default button")

        images = [n for n in nodes if n.getRole() == pyatspi.ROLE_IMAGE]
        warning = texts["IDS_ICON_WARNING"]
        self.check([i.name for i in images] == [warning],
                   "icons read as %r, expected one %r" % ([i.name for i in images], warning))

    def wait_for_appearance(self):
        title = self.texts["IDS_TITLE_NAME"]
        if not any(e[0] == "window:activate" and e[2] == pyatspi.ROLE_DIALOG and e[3] == title
                   for e in self.events):
            return False
        # Sent by Qt for any window that is activated, not by the dialog.
        print("activated: window:activate %r" % title)
        # A screen reader's user presses Diagnose through the button's action.
        diagnose = self.buttons()[0]
        action = diagnose.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        self.check("Press" in names, "Diagnose offers no Press action: %r" % names)
        action.doAction(names.index("Press") if "Press" in names else 0)
        self.step = self.wait_for_notice
        return False

    def wait_for_notice(self):
        notice = self.texts["IDS_DIAGNOSE_FAILED"]
        for event in self.events:
            if (event[0].startswith("object:state-changed:showing") and event[1] == 1
                    and event[3] == notice):
                self.check(event[2] == pyatspi.ROLE_ALERT,
                           "the notice is announced as %s, not as an alert" % event[2])
                print("announced: %s %r" % (event[2], event[3]))
                self.check(self.dialog.getState().contains(pyatspi.STATE_SHOWING),
                           "the dialog went away after the failed Diagnose")
                return True
        return False

    def finish(self):
        if self.program is not None and self.program.poll() is None:
            self.program.terminate()
            try:
                self.program.wait(10)
            except subprocess.TimeoutExpired:
                self.program.kill()
                self.program.wait()
        shutil.rmtree(self.folder, ignore_errors=True)


def main():
    if len(sys.argv) != 5:
        print(__doc__)
        return 2
    host, plugin, data_dir, catalog_file = sys.argv[1:]
    client = Client(host, plugin, data_dir, catalog(catalog_file))
    try:
        client.start()
    finally:
        client.finish()
    for failure in client.failures:
        print("FAIL: " + failure)
    if client.failures:
        return 1
    print("PASS: the dialog reads as expected over AT-SPI")
    return 0


if __name__ == "__main__":
    sys.exit(main())
