<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>NetTriage</name>
    <message>
        <source>Explains a connection error code.</source>
        <translation>Erklärt einen Verbindungsfehlercode.</translation>
    </message>
    <message>
        <source>Print the advice instead of showing a window.</source>
        <translation>Die Hinweise ausgeben, statt ein Fenster zu zeigen.</translation>
    </message>
    <message>
        <source>User-interface language as a BCP 47 name, e.g. en, de, ar.</source>
        <translation>Sprache der Benutzeroberfläche als BCP-47-Name, z. B. en, de, ar.</translation>
    </message>
    <message>
        <source>The error code in decimal, e.g. 691 or -12.</source>
        <translation>Der Fehlercode dezimal, z. B. 691 oder -12.</translation>
    </message>
    <message>
        <source>expected exactly one argument, the error code (got %1); see --help</source>
        <translation>genau ein Argument erwartet, der Fehlercode (erhalten: %1); siehe --help</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid error code; expected a 32-bit decimal integer</source>
        <translation>„%1“ ist kein gültiger Fehlercode; erwartet wird eine 32-Bit-Dezimalzahl</translation>
    </message>
    <message>
        <source>Connection diagnosis</source>
        <translation>Verbindungsdiagnose</translation>
    </message>
    <message>
        <source>The connection to the remote server could not be established, or its ports are closed.</source>
        <translation>Die Verbindung zum Remoteserver konnte nicht hergestellt werden, oder seine Ports sind geschlossen.</translation>
    </message>
    <message>
        <source>Check that the cable is firmly connected at both ends.</source>
        <translation>Prüfen Sie, ob das Kabel an beiden Enden fest eingesteckt ist.</translation>
    </message>
    <message>
        <source>Wait a few minutes, then try again; the server may be busy.</source>
        <translation>Warten Sie einige Minuten und versuchen Sie es erneut; der Server ist vielleicht ausgelastet.</translation>
    </message>
    <message>
        <source>If it keeps happening, ask your service provider whether the server is available.</source>
        <translation>Wenn es wieder geschieht, fragen Sie Ihren Anbieter, ob der Server erreichbar ist.</translation>
    </message>
    <message>
        <source>The modem or port is already in use by another connection.</source>
        <translation>Modem oder Anschluss wird bereits von einer anderen Verbindung verwendet.</translation>
    </message>
    <message>
        <source>Close the other connection and any program that uses the modem, such as fax software.</source>
        <translation>Beenden Sie die andere Verbindung und jedes Programm, das das Modem verwendet, etwa eine Faxsoftware.</translation>
    </message>
    <message>
        <source>Wait a few seconds and try again.</source>
        <translation>Warten Sie einige Sekunden und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>If the port stays busy, restart the computer.</source>
        <translation>Bleibt der Anschluss belegt, starten Sie den Computer neu.</translation>
    </message>
    <message>
        <source>The modem or other connecting device reported an error.</source>
        <translation>Das Modem oder ein anderes Verbindungsgerät hat einen Fehler gemeldet.</translation>
    </message>
    <message>
        <source>Check that the device is switched on and its cables are connected.</source>
        <translation>Prüfen Sie, ob das Gerät eingeschaltet ist und seine Kabel angeschlossen sind.</translation>
    </message>
    <message>
        <source>Switch the device off and on again, wait until it is ready, then try again.</source>
        <translation>Schalten Sie das Gerät aus und wieder ein, warten Sie, bis es bereit ist, und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Check that the device driver is installed and working.</source>
        <translation>Prüfen Sie, ob der Gerätetreiber installiert ist und funktioniert.</translation>
    </message>
    <message>
        <source>The remote computer did not answer.</source>
        <translation>Der Remotecomputer hat nicht geantwortet.</translation>
    </message>
    <message>
        <source>Check that the phone line or cable is connected.</source>
        <translation>Prüfen Sie, ob Telefonleitung oder Kabel angeschlossen sind.</translation>
    </message>
    <message>
        <source>Check the number you dial, including any prefix for an outside line.</source>
        <translation>Prüfen Sie die gewählte Nummer, auch eine Vorwahl für die Amtsleitung.</translation>
    </message>
    <message>
        <source>Try again later; the remote side may be down or overloaded.</source>
        <translation>Versuchen Sie es später erneut; die Gegenstelle ist vielleicht ausgefallen oder überlastet.</translation>
    </message>
    <message>
        <source>The user name or password was not accepted by the remote server.</source>
        <translation>Benutzername oder Kennwort wurde vom Remoteserver nicht angenommen.</translation>
    </message>
    <message>
        <source>Check the user name and the password; both may be case sensitive.</source>
        <translation>Prüfen Sie Benutzername und Kennwort; bei beiden kann die Groß- und Kleinschreibung zählen.</translation>
    </message>
    <message>
        <source>Make sure Caps Lock is off, then try again.</source>
        <translation>Vergewissern Sie sich, dass die Feststelltaste aus ist, und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Ask your service provider whether your account is active.</source>
        <translation>Fragen Sie Ihren Anbieter, ob Ihr Konto aktiv ist.</translation>
    </message>
    <message>
        <source>The remote computer did not respond in time while the connection was being set up.</source>
        <translation>Der Remotecomputer hat beim Verbindungsaufbau nicht rechtzeitig geantwortet.</translation>
    </message>
    <message>
        <source>Wait a moment and try again.</source>
        <translation>Warten Sie einen Moment und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>A noisy line can cause this; try again later.</source>
        <translation>Eine gestörte Leitung kann die Ursache sein; versuchen Sie es später erneut.</translation>
    </message>
    <message>
        <source>If it keeps happening, contact your service provider.</source>
        <translation>Wenn es wieder geschieht, wenden Sie sich an Ihren Anbieter.</translation>
    </message>
    <message>
        <source>The destination cannot be reached.</source>
        <translation>Das Ziel ist nicht erreichbar.</translation>
    </message>
    <message>
        <source>Check that the network adapter is enabled.</source>
        <translation>Prüfen Sie, ob der Netzwerkadapter aktiviert ist.</translation>
    </message>
    <message>
        <source>Check the network cable or the wireless connection.</source>
        <translation>Prüfen Sie das Netzwerkkabel oder die Funkverbindung.</translation>
    </message>
    <message>
        <source>Disable and re-enable the adapter, then try again.</source>
        <translation>Deaktivieren Sie den Adapter, aktivieren Sie ihn wieder und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>The modem was not found or is busy.</source>
        <translation>Das Modem wurde nicht gefunden oder ist belegt.</translation>
    </message>
    <message>
        <source>Check that the modem is connected and switched on.</source>
        <translation>Prüfen Sie, ob das Modem angeschlossen und eingeschaltet ist.</translation>
    </message>
    <message>
        <source>Check that the modem driver is installed.</source>
        <translation>Prüfen Sie, ob der Modemtreiber installiert ist.</translation>
    </message>
    <message>
        <source>Close other programs that use the modem and try again.</source>
        <translation>Beenden Sie andere Programme, die das Modem verwenden, und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>The connection could not be set up because the server is unreachable.</source>
        <translation>Die Verbindung konnte nicht hergestellt werden, da der Server nicht erreichbar ist.</translation>
    </message>
    <message>
        <source>Check the server address in the connection settings.</source>
        <translation>Prüfen Sie die Serveradresse in den Verbindungseinstellungen.</translation>
    </message>
    <message>
        <source>Check that your network connection works.</source>
        <translation>Prüfen Sie, ob Ihre Netzwerkverbindung funktioniert.</translation>
    </message>
    <message>
        <source>A firewall may block the connection; check its settings.</source>
        <translation>Eine Firewall blockiert vielleicht die Verbindung; prüfen Sie ihre Einstellungen.</translation>
    </message>
    <message>
        <source>Check that the cable or line and the modem are connected.</source>
        <translation>Prüfen Sie, ob Kabel bzw. Leitung und Modem angeschlossen sind.</translation>
    </message>
    <message>
        <source>Switch the modem off and on again, then try again.</source>
        <translation>Schalten Sie das Modem aus und wieder ein und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Check the connection settings: number, user name and password.</source>
        <translation>Prüfen Sie die Verbindungseinstellungen: Rufnummer, Benutzername und Kennwort.</translation>
    </message>
    <message>
        <source>If it keeps happening, contact your service provider and quote the error code.</source>
        <translation>Wenn es wieder geschieht, wenden Sie sich an Ihren Anbieter und nennen Sie den Fehlercode.</translation>
    </message>
    <message>
        <source>This error code is not known to NetTriage.</source>
        <translation>Dieser Fehlercode ist NetTriage nicht bekannt.</translation>
    </message>
    <message>
        <source>Error %1: %2</source>
        <translation>Fehler %1: %2</translation>
    </message>
    <message>
        <source>What to try:</source>
        <translation>Was Sie versuchen können:</translation>
    </message>
    <message>
        <source>General steps to try:</source>
        <translation>Allgemeine Schritte:</translation>
    </message>
</context>
</TS>
