<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>ErrorHandleUIPlugin</name>
    <message>
        <source>IDS_TITLE_NAME</source>
        <translation>Connection Error</translation>
    </message>
    <message>
        <source>IDS_BUTTON_CANCEL</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>IDS_BUTTON_DIAGNOSE</source>
        <translation>&amp;Diagnose</translation>
    </message>
    <message>
        <source>IDS_ERROR_CODE</source>
        <translation>Error code:</translation>
    </message>
    <message>
        <source>IDS_ICON_WARNING</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>IDS_DIAGNOSE_FAILED</source>
        <translation>The diagnostic tool could not be started.</translation>
    </message>
    <message>
        <source>IDS_ERROR_619</source>
        <translation>A connection to the remote server could not be established, or its ports are closed. Check the cable and try again later.</translation>
    </message>
    <message>
        <source>IDS_ERROR_633</source>
        <translation>The modem or port is already in use by another connection. Close that connection and try again.</translation>
    </message>
    <message>
        <source>IDS_ERROR_651</source>
        <translation>The modem or other connecting device reported an error. Check that it is switched on and connected.</translation>
    </message>
    <message>
        <source>IDS_ERROR_678</source>
        <translation>The remote computer did not answer. Check the line or cable and the phone number, then try again.</translation>
    </message>
    <message>
        <source>IDS_ERROR_691</source>
        <translation>The remote server did not accept the user name or password. Check both, and Caps Lock, then try again.</translation>
    </message>
    <message>
        <source>IDS_ERROR_718</source>
        <translation>The remote computer did not respond in time while the connection was being set up. Try again later.</translation>
    </message>
    <message>
        <source>IDS_ERROR_769</source>
        <translation>The destination cannot be reached. Check that the network adapter is enabled, then try again.</translation>
    </message>
    <message>
        <source>IDS_ERROR_797</source>
        <translation>The modem was not found or is busy. Check that it is connected and that its driver is installed.</translation>
    </message>
    <message>
        <source>IDS_ERROR_800</source>
        <translation>The connection could not be set up because the server is unreachable. Check the address and the network.</translation>
    </message>
</context>
</TS>
