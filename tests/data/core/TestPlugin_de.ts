<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>TestPlugin</name>
    <message>
        <source>IDS_GREETING</source>
        <translation>Guten Tag</translation>
    </message>
    <message>
        <source>IDS_BUTTON_CANCEL</source>
        <translation>Abbrechen (Test)</translation>
    </message>
</context>
</TS>
