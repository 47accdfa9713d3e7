<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>ErrorHandleUIPlugin</name>
    <message>
        <source>IDS_TITLE_NAME</source>
        <translation>Verbindungsfehler</translation>
    </message>
    <message>
        <source>IDS_BUTTON_CANCEL</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>IDS_BUTTON_DIAGNOSE</source>
        <translation>&amp;Diagnose</translation>
    </message>
    <message>
        <source>IDS_ERROR_CODE</source>
        <translation>Fehlercode:</translation>
    </message>
    <message>
        <source>IDS_ICON_WARNING</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>IDS_DIAGNOSE_FAILED</source>
        <translation>Das Diagnoseprogramm konnte nicht gestartet werden.</translation>
    </message>
    <message>
        <source>IDS_ERROR_619</source>
        <translation>Keine Verbindung zum Server möglich oder Ports geschlossen. Prüfen Sie das Kabel und versuchen Sie es später erneut.</translation>
    </message>
    <message>
        <source>IDS_ERROR_633</source>
        <translation>Modem oder Anschluss ist bereits durch eine andere Verbindung belegt. Beenden Sie diese und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>IDS_ERROR_651</source>
        <translation>Modem oder Verbindungsgerät hat einen Fehler gemeldet. Prüfen Sie, ob es eingeschaltet und angeschlossen ist.</translation>
    </message>
    <message>
        <source>IDS_ERROR_678</source>
        <translation>Der Remotecomputer antwortet nicht. Prüfen Sie Leitung bzw. Kabel und die Rufnummer und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>IDS_ERROR_691</source>
        <translation>Der Server hat Benutzername oder Kennwort abgelehnt. Prüfen Sie beides (auch die Feststelltaste) und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>IDS_ERROR_718</source>
        <translation>Der Remotecomputer hat beim Verbindungsaufbau nicht rechtzeitig geantwortet. Versuchen Sie es später erneut.</translation>
    </message>
    <message>
        <source>IDS_ERROR_769</source>
        <translation>Das Ziel ist nicht erreichbar. Prüfen Sie, ob der Netzwerkadapter aktiviert ist, und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>IDS_ERROR_797</source>
        <translation>Das Modem wurde nicht gefunden oder ist belegt. Prüfen Sie, ob es angeschlossen und sein Treiber installiert ist.</translation>
    </message>
    <message>
        <source>IDS_ERROR_800</source>
        <translation>Die Verbindung konnte nicht hergestellt werden, da der Server nicht erreichbar ist. Prüfen Sie Adresse und Netzwerk.</translation>
    </message>
</context>
</TS>
