<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>ErrorHandleUIPlugin</name>
    <message>
        <source>IDS_HOST_LINK_LOST</source>
        <translation>Verbindung weg.</translation>
    </message>
    <message>
        <source>Verbindung weg.</source>
        <translation>Die Verbindung zur Vermittlung ist abgebrochen.</translation>
    </message>
</context>
</TS>
